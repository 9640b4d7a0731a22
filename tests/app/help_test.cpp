// The help viewer: where it finds the pages, how it moves between them, and the pages themselves
// (every page opens, every link inside the help leads somewhere).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocument>
#include <optional>

#include "app/dialogs/help.h"

using namespace quorvel::app;

namespace {

// Makes the parent folders first, because QFile does not create them, then replaces any earlier
// content. The fatal ASSERT_TRUE ends only this helper, so callers go on even when the file could
// not be opened.
void write_file(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// Catches the links handed to the system's browser.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    // Sends every http, https and mailto URL given to QDesktopServices to the slot `open`, found
    // by its name, instead of a browser. That slot must therefore stay a slot with this name.
    UrlCatcher() {
        for (const char* scheme : {"http", "https", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    // Unregisters all three schemes, so that no later test delivers URLs to a destroyed catcher.
    ~UrlCatcher() override {
        for (const char* scheme : {"http", "https", "mailto"}) QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    // Every URL received, in the order it arrived, so tests can check both what was opened and how
    // many times.
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened << url; }
};

// Each test names its own "HELP_PATH" and has no data folders of the system.
class HelpViewer : public testing::Test {
protected:
    // Points the system and user data folders into `data_`, so only help pages a test writes there
    // can be found. It also removes any configuration file left by an earlier test.
    void SetUp() override {
        ASSERT_TRUE(data_.isValid());
        saved_dirs_ = qgetenv("XDG_DATA_DIRS");
        saved_home_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_DIRS", (data_.path() + "/system").toUtf8());
        qputenv("XDG_DATA_HOME", (data_.path() + "/user").toUtf8());
        set_help_path(std::nullopt);
    }
    // Removes the configuration file before restoring the saved data-folder variables.
    void TearDown() override {
        set_help_path(std::nullopt);
        qputenv("XDG_DATA_DIRS", saved_dirs_);
        qputenv("XDG_DATA_HOME", saved_home_);
    }

    // Writes the configuration file under XDG_CONFIG_DIRS, which the test main sets to a folder of
    // its own. For example, "/tmp/h" becomes "[QUORVEL]\nHELP_PATH=/tmp/h\n". An empty optional
    // removes the file instead, so the viewer falls back to the data folders.
    static void set_help_path(const std::optional<QString>& folder) {
        const QString file = qEnvironmentVariable("XDG_CONFIG_DIRS") + "/tamsord/quorvel.conf";
        if (!folder) {
            QFile::remove(file);
            return;
        }
        write_file(file, ("[QUORVEL]\nHELP_PATH=" + *folder + "\n").toUtf8());
    }

    // Root of the "system" and "user" data folders that SetUp names in the environment.
    QTemporaryDir data_;
    QByteArray saved_dirs_, saved_home_;
};

// The folder is changed between calls without restarting anything. Here index 1 finds "en", 2
// finds "it", 0 finds "fr" and 3 falls back to "fr", so each call must read the configuration
// again.
TEST_F(HelpViewer, ThePathIsFoundAgainAtEveryOpening) {
    QTemporaryDir first, second;
    write_file(first.filePath("en/quorvel.htm"), "<html><title>one</title></html>");
    write_file(first.filePath("it/quorvel.htm"), "<html><title>uno</title></html>");
    write_file(second.filePath("fr/quorvel.htm"), "<html><title>deux</title></html>");

    set_help_path(first.path());
    EXPECT_EQ(find_help_page(1), first.filePath("en/quorvel.htm"));
    EXPECT_EQ(find_help_page(2), first.filePath("it/quorvel.htm"));
    EXPECT_EQ(find_help_page(0), QString());  // no French pages there, nor anywhere else

    set_help_path(second.path());
    EXPECT_EQ(find_help_page(0), second.filePath("fr/quorvel.htm"));
    EXPECT_EQ(find_help_page(3), second.filePath("fr/quorvel.htm"));  // Spanish reads French
    // The dialog opens the page for language 0 and takes its window title from that page's
    // <title>.
    HELP box(0, nullptr);
    EXPECT_EQ(box.browser()->source(), QUrl::fromLocalFile(second.filePath("fr/quorvel.htm")));
    EXPECT_EQ(box.windowTitle(), QStringLiteral("deux"));

    // Without "HELP_PATH", the data folders installed with the program.
    set_help_path(std::nullopt);
    // With no configuration file, the page under XDG_DATA_DIRS/quorvel/help is found. The result
    // is compared in cleaned form.
    write_file(data_.filePath("system/quorvel/help/en/quorvel.htm"), "<html></html>");
    EXPECT_EQ(find_help_page(1), QDir::cleanPath(data_.filePath("system/quorvel/help/en/quorvel.htm")));
    // The first folder searched lies beside the executable, in ../share/quorvel/help.
    EXPECT_EQ(help_folders().value(0),
              QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share/quorvel/help"));
}

TEST_F(HelpViewer, BackForwardHomeAndLinksToOtherSites) {
    QTemporaryDir help;
    write_file(help.filePath("en/quorvel.htm"),
               "<html><title>Home</title><a href=\"second.htm\">2</a> <a href=\"https://example.org/x\">site</a></html>");
    write_file(help.filePath("en/second.htm"), "<html><a href=\"third.htm#end\">3</a></html>");
    write_file(help.filePath("en/third.htm"), "<html><p>text</p><a name=\"end\">end</a></html>");
    set_help_path(help.path());
    // The catcher has to exist before the first follow to another site, or a real browser would be
    // started.
    UrlCatcher catcher;

    HELP box(1, nullptr);
    const QUrl home = QUrl::fromLocalFile(help.filePath("en/quorvel.htm"));
    const QUrl second = QUrl::fromLocalFile(help.filePath("en/second.htm"));
    // The buttons are found by object name, so renaming them breaks these lookups.
    QPushButton* back = box.findChild<QPushButton*>("back");
    QPushButton* forward = box.findChild<QPushButton*>("forward");
    EXPECT_EQ(back->text(), QStringLiteral("&Back"));
    EXPECT_EQ(forward->text(), QStringLiteral("&Front"));
    EXPECT_EQ(box.findChild<QPushButton*>("quit")->text(), QStringLiteral("Quit"));
    ASSERT_EQ(box.browser()->source(), home);
    // On the first page there is no history, so Back starts disabled.
    EXPECT_FALSE(back->isEnabled());

    // An absolute https URL goes to the catcher and leaves the shown page unchanged.
    box.follow(QUrl("https://example.org/x"));  // another site: the system's browser
    EXPECT_EQ(catcher.opened, QList<QUrl>{QUrl("https://example.org/x")});
    EXPECT_EQ(box.browser()->source(), home);

    // A relative link resolves against the current page's folder, "en".
    box.follow(QUrl("second.htm"));
    EXPECT_EQ(box.browser()->source(), second);
    box.follow(QUrl("third.htm#end"));
    EXPECT_EQ(box.browser()->source().fileName(), QStringLiteral("third.htm"));
    EXPECT_EQ(box.browser()->source().fragment(), QStringLiteral("end"));
    // Going back from "third" to "second" leaves a page ahead, so Forward becomes enabled.
    box.go_back();
    EXPECT_EQ(box.browser()->source(), second);
    EXPECT_TRUE(forward->isEnabled());
    back->click();
    EXPECT_EQ(box.browser()->source(), home);
    EXPECT_FALSE(back->isEnabled());
    forward->click();
    EXPECT_EQ(box.browser()->source(), second);
    // Home returns to quorvel.htm. Across the whole test, only the one outside link reached the
    // catcher.
    box.findChild<QPushButton*>("home")->click();
    EXPECT_EQ(box.browser()->source(), home);
    EXPECT_EQ(catcher.opened.size(), 1);
}

// With an empty help folder the viewer shows nothing and opens the online help in the browser
// exactly once. That address differs from one language to another.
TEST_F(HelpViewer, WithoutPagesTheOnlineHelpOpensAndHomeTriesAgain) {
    QTemporaryDir help;
    set_help_path(help.path());
    UrlCatcher catcher;
    HELP box(1, nullptr);
    EXPECT_TRUE(box.browser()->source().isEmpty());
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened[0].scheme(), QStringLiteral("https"));
    EXPECT_EQ(catcher.opened[0], online_help_url(1));
    EXPECT_NE(online_help_url(1), online_help_url(0));

    // Home searches for the page again each time: first still nothing, then the newly written
    // page. Neither call opens the online help a second time.
    box.go_home();  // still nothing to show
    EXPECT_TRUE(box.browser()->source().isEmpty());
    write_file(help.filePath("en/quorvel.htm"), "<html><title>Now</title></html>");
    box.go_home();
    EXPECT_EQ(box.browser()->source(), QUrl::fromLocalFile(help.filePath("en/quorvel.htm")));
    EXPECT_EQ(catcher.opened.size(), 1);
}

// Our own pages, as shipped.
TEST(HelpPages, EveryPageOpensAndEveryLinkLeadsSomewhere) {
    // The shipped pages are read from the source tree, one folder for each language.
    const QDir root(QStringLiteral(QUORVEL_SOURCE_DIR "/resources/help"));
    const QStringList languages{QStringLiteral("fr"), QStringLiteral("en"), QStringLiteral("it")};
    // Captures the href value of each <a> tag, ignoring case. script_pattern flags a <script> tag,
    // a javascript: URL or any on...= event attribute.
    const QRegularExpression link_pattern(QString::fromLatin1(R"re(<a\s[^>]*href\s*=\s*"([^"]*)")re"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression script_pattern(QStringLiteral("<script|javascript:|\\son[a-z]+\\s*="),
                                            QRegularExpression::CaseInsensitiveOption);
    // Holds the first language's page list; each other language must have exactly the same pages.
    std::optional<QStringList> first_pages;
    for (const QString& language : languages) {
        const QDir dir(root.filePath(language));
        // Sorted by name, so the lists can be compared as they are.
        const QStringList pages = dir.entryList({QStringLiteral("*.htm")}, QDir::Files, QDir::Name);
        ASSERT_TRUE(pages.contains(QStringLiteral("quorvel.htm"))) << language.toStdString();
        if (!first_pages) first_pages = pages;
        EXPECT_EQ(pages, *first_pages) << language.toStdString() << " has other pages";

        // The start page counts as reached without any link to it; every other page must be the
        // target of at least one link.
        QSet<QString> linked{QStringLiteral("quorvel.htm")};
        for (const QString& page : pages) {
            const std::string where = (language + u'/' + page).toStdString();
            QFile file(dir.filePath(page));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << where;
            const QString html = QString::fromUtf8(file.readAll());
            EXPECT_FALSE(script_pattern.match(html).hasMatch()) << where << ": the help runs no scripts";

            // It opens in the viewer with a title and some text.
            QTextBrowser browser;
            // Loads the page in the same widget class the viewer uses. It must yield a title and
            // more than 200 characters of text.
            browser.setSource(QUrl::fromLocalFile(dir.filePath(page)));
            EXPECT_FALSE(browser.documentTitle().isEmpty()) << where;
            EXPECT_GT(browser.toPlainText().size(), 200) << where;

            for (auto it = link_pattern.globalMatch(html); it.hasNext();) {
                const QUrl link(it.next().captured(1));
                // Any link with a scheme leads out of the help, so it is checked only for being
                // https.
                if (!link.scheme().isEmpty()) {
                    EXPECT_EQ(link.scheme(), QStringLiteral("https")) << where << ": " << link.toString().toStdString();
                    continue;
                }
                // A fragment-only link such as "#top" points into the same page.
                const QString target = link.path().isEmpty() ? page : link.path();
                if (!dir.exists(target)) {
                    ADD_FAILURE() << where << ": no page " << link.toString().toStdString();
                    continue;
                }
                linked << target;
                // Anchors are checked by searching the text. For example, "third.htm#end" needs
                // id="end" or name="end" in third.htm.
                if (!link.fragment().isEmpty()) {
                    QFile target_file(dir.filePath(target));
                    ASSERT_TRUE(target_file.open(QIODevice::ReadOnly));
                    const QString text = QString::fromUtf8(target_file.readAll());
                    EXPECT_TRUE(text.contains("id=\"" + link.fragment() + '"') ||
                                text.contains("name=\"" + link.fragment() + '"'))
                        << where << ": no anchor " << link.toString().toStdString();
                }
            }
        }
        // A page that no link in its language reaches fails here.
        for (const QString& page : pages)
            EXPECT_TRUE(linked.contains(page)) << language.toStdString() << '/' << page.toStdString() << " is linked from nowhere";
    }
}

}  // namespace

#include "help_test.moc"
