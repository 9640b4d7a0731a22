/*
 * Tests application start-up: how the machine-wide LANGUE value chooses the language, resource
 * ids, texts and locale; how the tool bars are laid out; how a file named on the command line is
 * opened and listed; how a read failure is reported; and how the frame commands behave. The
 * StartUp fixture wipes the user configuration directory and LANGUE before each test, so the first
 * CQuorvelApp in a test starts from an empty profile. Apps started later in the same test share
 * the profile left by the earlier ones. start installs a message hook that records messages
 * instead of showing them, then runs InitInstance. The tests then inspect the frame, the view and
 * the profile that the app exposes.
 */
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QPushButton>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/system_reason.h"
#include "app/command_actions.h"
#include "app/main_frame.h"
#include "app/quorvel_app.h"
#include "app/quorvel_view.h"
#include "app/resource_ids.h"
#include "platform/language.h"
#include "test_paths.h"

using namespace quorvel::app;
namespace platform = quorvel::platform;

namespace {

// The sample GEDCOM file from the source tree, located through QUORVEL_SOURCE_DIR.
const QString kSample = QString::fromStdString(std::string(QUORVEL_SOURCE_DIR) + "/resources/sample/quorvel-sample.ged");

// Starts each test from an empty profile and writes the machine-wide "LANGUE" it needs.
class StartUp : public testing::Test {
protected:
    void SetUp() override {
        // Removes the directory named by XDG_CONFIG_HOME, so recent files and the remembered
        // folder do not carry over from another test.
        QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).removeRecursively();
        set_langue(std::nullopt);
    }
    // Removes the file again so that later tests start without LANGUE.
    void TearDown() override { set_langue(std::nullopt); }

    // Writes LANGUE under the [QUORVEL] group of quorvel.conf, below the directory named by
    // XDG_CONFIG_DIRS; std::nullopt deletes the file, leaving LANGUE missing.
    static void set_langue(const std::optional<std::string>& value) {
        const QString dir = qEnvironmentVariable("XDG_CONFIG_DIRS") + "/tamsord";
        // Creates the folder first so that opening the file for writing can succeed on a fresh
        // system.
        QDir().mkpath(dir);
        QFile file(dir + "/quorvel.conf");
        if (!value) {
            file.remove();
            return;
        }
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(("[QUORVEL]\nLANGUE=" + *value + "\n").c_str());
    }

    // Starts the application, recording its messages instead of showing them.
    void start(CQuorvelApp& app, const QStringList& arguments = {QStringLiteral("quorvel")}) {
        // Answers every message with ID_OK, as though the user had confirmed it, so no dialog
        // blocks the test; the caption and style arguments are ignored.
        app.message_hook = [this](std::u16string_view text, std::u16string_view, int) {
            messages.emplace_back(text);
            return platform::ID_OK;
        };
        ASSERT_TRUE(app.InitInstance(arguments));
    }

    // Collects messages from every app started in one test; a test with several starts checks them
    // all at once.
    std::vector<std::u16string> messages;
};

}  // namespace

// A value of one or two characters counts only when its first character is a digit, which gives
// the language; "21" gives 2. A value that is missing, empty, longer (such as "123"), or that
// starts with a space, sign or letter gives 0.
TEST(Langue, OnlyTheFirstCharacterOfAShortValueCounts) {
    struct Case {
        std::optional<std::u16string> value;
        int langue;
    };
    const Case cases[] = {
        {std::nullopt, 0}, {u"", 0},  {u"1", 1},  {u"2", 2},   {u"3", 3},  {u"9", 9},
        {u"21", 2},        {u"12", 1}, {u"x", 0}, {u" 2", 0}, {u"-1", 0}, {u"123", 0},
    };
    for (const Case& c : cases) {
        const std::string shown = c.value ? std::string(c.value->begin(), c.value->end()) : "(missing)";
        EXPECT_EQ(langue_from_value(c.value), c.langue) << shown;
    }
}

TEST(Langue, SpanishRunsWithTheItalianLocale) {
    EXPECT_EQ(locale_names_for(platform::LANG_SPANISH), locale_names_for(platform::LANG_ITALIAN));
    EXPECT_STREQ(locale_names_for(platform::LANG_ENGLISH).front(), "en_US.UTF-8");
    EXPECT_STREQ(locale_names_for(platform::LANG_FRENCH).front(), "fr_FR.UTF-8");
    // Language 9, like the default, starts from the French locale.
    EXPECT_STREQ(locale_names_for(9).front(), "fr_FR.UTF-8");
}

TEST_F(StartUp, EachLangueValueChoosesItsResourceSetTextsAndLocale) {
    struct Case {
        std::optional<std::string> value;
        int langue;
        int idr_main;
        int idd_titre;
        const char* caption;
        const char* presentation_bar;
        const char* idle;
        const char* menus;
        int presentation_buttons;
    };
    // The Spanish row shares idd_titre 1818 with Italian but has its own idr_main, French caption
    // and idle texts, a Display menu still in French, and no presentation buttons. "21" behaves
    // like "2", and "9" like a missing value.
    const Case cases[] = {
        {"2", 2, 1723, 1818, "Genealogia : ", "Presentazione", "Per ulteriori informazioni, premere F1",
         "&File|&Presentazione|&Formato|&Visualizzazione|&?", 6},
        // Spanish: its own menus, the French texts built in code, no presentation buttons.
        {"3", 3, 1821, 1818, "Généalogie : ", "Présentation", "Pour l'aide, appuyer sur F1",
         "&Archivo|&Presentación|&Formato|&Affichage|&?", 0},
        {"21", 2, 1723, 1818, "Genealogia : ", "Presentazione", "Per ulteriori informazioni, premere F1",
         "&File|&Presentazione|&Formato|&Visualizzazione|&?", 6},
        {"9", 9, 128, 451, "Généalogie : ", "Présentation", "Pour l'aide, appuyer sur F1",
         "&Fichier|&Présentation|&Format|&Affichage|&?", 15},
        {std::nullopt, 0, 128, 451, "Généalogie : ", "Présentation", "Pour l'aide, appuyer sur F1",
         "&Fichier|&Présentation|&Format|&Affichage|&?", 15},
        {"1", 1, 1722, 1747, "Genealogy : ", "Presentation", "For help, press F1",
         "&File|&Presentation|&Format|&Display|&?", 15},
    };
    for (const Case& c : cases) {
        const std::string shown = c.value.value_or("(missing)");
        // LANGUE must be written before the app is built, because construction alone already sets
        // langue(), platform::LANGUE and resource_ids(), all checked before start.
        set_langue(c.value);
        CQuorvelApp app;
        EXPECT_EQ(app.langue(), c.langue) << shown;
        EXPECT_EQ(platform::LANGUE, c.langue) << shown;
        EXPECT_EQ(resource_ids().idr_main, c.idr_main) << shown;
        EXPECT_EQ(resource_ids().idd_titre, c.idd_titre) << shown;
        start(app);
        EXPECT_EQ(app.frame()->windowTitle(), QString::fromUtf8(c.caption)) << shown;
        EXPECT_EQ(app.frame()->tool_bar(CMainFrame::kPresentation)->windowTitle(),
                  QString::fromUtf8(c.presentation_bar))
            << shown;
        EXPECT_EQ(app.frame()->message(), QString::fromUtf8(c.idle)) << shown;
        QStringList menus;
        for (const QAction* menu : app.frame()->menuBar()->actions()) menus << menu->text();
        EXPECT_EQ(menus.join('|'), QString::fromUtf8(c.menus)) << shown;
        int buttons = 0;
        for (const QAction* action : app.frame()->tool_bar(CMainFrame::kPresentation)->actions())
            buttons += action->isSeparator() ? 0 : 1;
        EXPECT_EQ(buttons, c.presentation_buttons) << shown;
        // Numbers print and parse alike in every language.
        EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C") << shown;
    }
    // Checked once, after all six starts: none of them reported anything.
    EXPECT_TRUE(messages.empty());
}

TEST_F(StartUp, ToolBarsStartDockedInOneRowFilePresentationFormatDisplay) {
    CQuorvelApp app;
    start(app);
    const CMainFrame* frame = app.frame();
    std::vector<std::pair<int, CMainFrame::Bar>> row;
    // The bars are visited in a different order from the expected one, so the result comes only
    // from sorting by x; a shared top area and no break between bars put them in one row.
    for (CMainFrame::Bar bar : {CMainFrame::kPresentation, CMainFrame::kFile, CMainFrame::kDisplay, CMainFrame::kFormat}) {
        QToolBar* tool_bar = frame->tool_bar(bar);
        EXPECT_EQ(frame->toolBarArea(tool_bar), Qt::TopToolBarArea);
        EXPECT_FALSE(frame->toolBarBreak(tool_bar));
        EXPECT_TRUE(tool_bar->isFloatable());
        EXPECT_TRUE(tool_bar->isMovable());
        row.emplace_back(tool_bar->x(), bar);
    }
    std::sort(row.begin(), row.end());
    const std::vector<CMainFrame::Bar> order{row[0].second, row[1].second, row[2].second, row[3].second};
    EXPECT_EQ(order, (std::vector<CMainFrame::Bar>{CMainFrame::kFile, CMainFrame::kPresentation, CMainFrame::kFormat,
                                                   CMainFrame::kDisplay}));
}

TEST_F(StartUp, AFileOnTheCommandLineIsMadeAbsoluteOpenedAndListedFirst) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QFile::copy(kSample, dir.filePath("family.ged")));
    const QString previous = QDir::currentPath();
    // The relative name on the command line is resolved against the current folder at start-up, so
    // the folder is changed only around start and restored at once.
    QDir::setCurrent(dir.path());
    CQuorvelApp app;
    start(app, {QStringLiteral("quorvel"), QStringLiteral("family.ged")});
    QDir::setCurrent(previous);

    const QString absolute = QDir(dir.path()).absoluteFilePath("family.ged");
    const auto& state = app.view()->state();
    // More than one descendant shows that the file was actually read.
    EXPECT_GT(state.desc_count, 1);
    EXPECT_EQ(state.gedcom_path, absolute.toStdString());
    EXPECT_EQ(app.view()->recent_files().entry(0), absolute.toStdU16String());
    EXPECT_EQ(app.view()->recent_files().entry(1), u"-");
    EXPECT_EQ(app.profile()->get_string("Settings", "file1", u""), absolute.toStdU16String());
    // The command of slot 0 (32793) is labelled with the new first entry, and the command of slot
    // 1 shows "-" for a free slot.
    EXPECT_EQ(app.frame()->commands().action(32793)->text(), absolute);
    EXPECT_EQ(app.frame()->commands().action(32790)->text(), QStringLiteral("-"));
    // The profile's "open" key remembers the file's folder, with a trailing slash.
    EXPECT_EQ(app.profile()->get_string("Settings", "open", u""), (dir.path() + "/").toStdU16String());
    // The caption names the file shown.
    EXPECT_EQ(app.frame()->windowTitle(), QStringLiteral("Généalogie : ") + absolute);
    EXPECT_TRUE(messages.empty());
}

TEST_F(StartUp, ACommandLineFileKeepsTheRecentFilesOfEarlierRuns) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString other = dir.filePath("other.ged");
    ASSERT_TRUE(QFile::copy(kSample, other));
    // Three runs share one profile, because the fixture clears it only once per test. A final run
    // with no file then shows the list those runs left: the sample, opened twice, appears once at
    // the top above other.
    for (const QString& file : {kSample, other, kSample}) {
        CQuorvelApp app;
        start(app, {QStringLiteral("quorvel"), file});
    }
    CQuorvelApp last;
    start(last);
    // The same file started twice is listed once, at the top.
    const RecentFiles& recent = last.view()->recent_files();
    EXPECT_EQ(recent.entry(0), kSample.toStdU16String());
    EXPECT_EQ(recent.entry(1), other.toStdU16String());
    EXPECT_EQ(recent.entry(2), u"-");
}

TEST_F(StartUp, AFileThatCannotBeReadIsReportedAndTheProgramGoesOn) {
    CQuorvelApp app;
    start(app, {QStringLiteral("quorvel"), QStringLiteral("/nonexistent/folder/missing.ged")});
    ASSERT_EQ(messages.size(), 1u);
    // The message names the reading routine and its code, then the path, then the system's text
    // for ENOENT.
    EXPECT_EQ(messages[0], u"lireged : openCL : 137\n/nonexistent/folder/missing.ged\n" +
                               QString::fromStdString(quorvel::platform::system_reason(ENOENT)).toStdU16String());
    // The read failure does not stop start-up: the frame is shown, nothing is loaded, the recent
    // list stays empty and the caption names no file.
    EXPECT_TRUE(app.frame()->isVisible());
    EXPECT_EQ(app.view()->state().desc_count, 0);
    EXPECT_TRUE(app.view()->recent_files().is_free(0));
    EXPECT_EQ(app.frame()->windowTitle(), QStringLiteral("Généalogie : "));
}

TEST_F(StartUp, TheFrameCommandsWork) {
    CQuorvelApp app;
    start(app);
    CMainFrame* frame = app.frame();
    CommandActions& commands = frame->commands();
    // Bars: the framework's toggle for the presentation bar, the view's flags for the others.
    ASSERT_TRUE(commands.dispatch(59392));
    EXPECT_FALSE(frame->tool_bar(CMainFrame::kPresentation)->isVisible());
    EXPECT_TRUE(frame->tool_bar(CMainFrame::kFile)->isVisible());
    // Unlike 59392, this command also clears the view's show_file_bar flag and unchecks its own
    // action.
    ASSERT_TRUE(commands.dispatch(32880));
    EXPECT_FALSE(frame->tool_bar(CMainFrame::kFile)->isVisible());
    EXPECT_EQ(app.view()->state().show_file_bar, 0);
    EXPECT_FALSE(commands.action(32880)->isChecked());
    // The frame's commands have their handlers.
    EXPECT_TRUE(commands.action(57607)->isEnabled());
    EXPECT_TRUE(commands.action(32839)->isEnabled());
    // Quit closes the window.
    ASSERT_TRUE(commands.dispatch(57665));
    EXPECT_FALSE(frame->isVisible());
}

// Qt's own dialogs speak the interface language while the application runs, and stop when it
// ends (the next start may choose another language).
TEST_F(StartUp, StandardDialogsSpeakTheInterfaceLanguage) {
    struct Case {
        std::optional<std::string> value;
        const char* cancel;
        const char* translation;  // Qt's own, which the system may lack
    };
    const Case cases[] = {
        {std::nullopt, "Annuler", "qtbase_fr"}, {"1", "Cancel", nullptr},
        {"2", "Annulla", "qtbase_it"},         {"3", "Cancelar", "qtbase_es"},
    };
    // Builds a new button box on each call, so the text reflects whichever Qt translation is
    // installed at that moment.
    const auto cancel_text = [] {
        QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        // Without the mnemonic, which depends on the desktop's theme.
        return buttons.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')).toStdString();
    };
    // Taken before any app starts, as the untranslated baseline.
    const std::string english = cancel_text();
    for (const Case& c : cases) {
        const std::string shown = c.value.value_or("(missing)");
        if (c.translation) {
            const QString file = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + '/' + c.translation + ".qm";
            // GTEST_SKIP ends the whole test, so a missing translation also skips the cases after
            // it; English needs no file and is never skipped.
            if (!QFile::exists(file)) GTEST_SKIP() << file.toStdString() << " is not installed";
        }
        set_langue(c.value);
        {
            CQuorvelApp app;
            start(app);
            EXPECT_EQ(cancel_text(), c.cancel) << shown;
        }
        EXPECT_EQ(cancel_text(), english) << shown;
    }
}
