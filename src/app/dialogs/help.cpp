/*
 * Finds the installed HTML help for the interface language and shows it in a text browser with its
 * own navigation buttons. The search tries each help folder in turn for <language>/quorvel.htm.
 * When none has it, the constructor sends the system's browser to the online help instead. Every
 * clicked link goes through follow(), which keeps file and resource pages in the viewer and hands
 * any other scheme to the desktop. Back and Forward follow the browser's history signals, and Home
 * returns to the first page found, looking again if none was found at the opening.
 */
#include "app/dialogs/help.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "app/update_check.h"
#include "app/language_pick.h"
#include "platform/language.h"
#include "platform/profile.h"

namespace quorvel::app {

namespace {

constexpr const char* kFirstPage = "quorvel.htm";

struct ButtonTexts {
    const char* back;
    const char* forward;
    const char* home;
    const char* quit;
};

const ButtonTexts& button_texts(int langue) {
    static const ButtonTexts kFrench{"&Arrière", "A&vant", "Home", "Quitter"};
    static const ButtonTexts kEnglish{"&Back", "&Front", "Home", "Quit"};
    static const ButtonTexts kItalian{"Indietro", "Prima", "Home", "Invia"};
    static const ButtonTexts kSpanish{"<<", ">>", "Inicio", "Dejar"};
    return pick_texts(langue, kFrench, kEnglish, kItalian, &kSpanish);
}

// Our pages are files (or built-in resources); every other scheme belongs to another program.
bool shown_here(const QUrl& url) {
    // A link without a scheme counts as ours. follow() resolves links against the page shown
    // first, so a relative link is normally a file URL by the time it gets here.
    return url.isLocalFile() || url.scheme() == QLatin1String("qrc") || url.scheme().isEmpty();
}

}  // namespace

QString help_language_folder(int langue) {
    switch (langue) {
        case platform::LANG_ENGLISH:
            return QStringLiteral("en");
        case platform::LANG_ITALIAN:
            return QStringLiteral("it");
        default:
            return QStringLiteral("fr");
    }
}

QStringList help_folders() {
    QStringList folders;
    // A HELP_PATH made only of spaces is treated as unset.
    if (const auto value = platform::machine_value("HELP_PATH")) {
        const QString folder = QString::fromStdU16String(*value).trimmed();
        if (!folder.isEmpty()) folders << folder;
    }
    // bin/../share/quorvel/help: the installed tree, wherever it was installed (the build tree
    // keeps a copy at the same place relative to the program).
    folders << QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/quorvel/help"));
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders << QDir::cleanPath(data + QStringLiteral("/quorvel/help"));
    // Duplicates are dropped keeping the first one, so a folder listed twice is tried at its
    // earliest place in the order.
    folders.removeDuplicates();
    return folders;
}

QString find_help_page(int langue) {
    const QString relative = help_language_folder(langue) + u'/' + QLatin1String(kFirstPage);
    for (const QString& folder : help_folders()) {
        const QFileInfo page(QDir(folder).filePath(relative));
        // A page that exists but cannot be read is passed over, and the next folder is tried.
        if (page.isFile() && page.isReadable()) return page.absoluteFilePath();
    }
    return {};
}

QUrl online_help_url(int langue) {
    const QString path = langue == platform::LANG_ENGLISH ? QStringLiteral("/quorvel/help/") : QStringLiteral("/quorvel/aide/");
    QUrl url = update_url(update_host());
    // When the configured host gives an invalid URL, the default update host is used instead.
    if (!url.isValid()) url = update_url(QString::fromLatin1(kDefaultUpdateHost));
    // Only the path is replaced; the scheme and host of the update URL stay.
    url.setPath(path);
    return url;
}

HELP::HELP(int langue, QWidget* parent) : QDialog(parent), langue_(langue) {
    setObjectName(QStringLiteral("HELP"));
    const ButtonTexts& t = button_texts(langue);

    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("browser"));
    browser_->setOpenLinks(false);  // links are ours to sort: see follow()
    connect(browser_, &QTextBrowser::anchorClicked, this, &HELP::follow);
    // The window title follows the title of each page shown, whether reached by a link, Back,
    // Forward or Home.
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] { setWindowTitle(browser_->documentTitle()); });

    back_ = new QPushButton(QString::fromUtf8(t.back), this);
    back_->setObjectName(QStringLiteral("back"));
    forward_ = new QPushButton(QString::fromUtf8(t.forward), this);
    forward_->setObjectName(QStringLiteral("forward"));
    auto* home = new QPushButton(QString::fromUtf8(t.home), this);
    home->setObjectName(QStringLiteral("home"));
    auto* quit = new QPushButton(QString::fromUtf8(t.quit), this);
    quit->setObjectName(QStringLiteral("quit"));
    quit->setDefault(true);
    back_->setEnabled(false);
    forward_->setEnabled(false);
    connect(back_, &QPushButton::clicked, this, &HELP::go_back);
    connect(forward_, &QPushButton::clicked, this, &HELP::go_forward);
    connect(home, &QPushButton::clicked, this, &HELP::go_home);
    connect(quit, &QPushButton::clicked, this, &QDialog::accept);
    // These keep Back and Forward enabled only while the browser's history has a page in that
    // direction.
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QPushButton::setEnabled);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back_);
    buttons->addWidget(forward_);
    buttons->addWidget(home);
    buttons->addStretch(1);
    buttons->addWidget(quit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(browser_, 1);
    layout->addLayout(buttons);
    resize(820, 640);

    const QString page = find_help_page(langue);
    // In that case home_ stays empty and the browser shows nothing. go_home() can still load the
    // pages if they appear later.
    if (page.isEmpty()) {
        QDesktopServices::openUrl(online_help_url(langue));
        return;
    }
    home_ = QUrl::fromLocalFile(page);
    browser_->setSource(home_);
}

void HELP::follow(const QUrl& link) {
    const QUrl target = browser_->source().resolved(link);
    if (shown_here(target))
        browser_->setSource(target);
    else
        QDesktopServices::openUrl(target);
}

void HELP::go_back() { browser_->backward(); }

void HELP::go_forward() { browser_->forward(); }

void HELP::go_home() {
    // Pages that were missing at the opening may be there now.
    if (home_.isEmpty()) {
        const QString page = find_help_page(langue_);
        // Still no page: Home does nothing, and home_ stays empty for the next try.
        if (page.isEmpty()) return;
        home_ = QUrl::fromLocalFile(page);
    }
    browser_->setSource(home_);
}

}  // namespace quorvel::app
