// The date format, symbol, title and place format dialogs and the commands that run them.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <fstream>
#include <string>
#include <vector>

#include "app/dialogs/formatdate.h"
#include "app/dialogs/gedcom2.h"
#include "app/dialogs/textef.h"
#include "app/dialogs/titre.h"
#include "app/quorvel_view.h"
#include "app/text_dialog_commands.h"
#include "model/chart_state.h"
#include "model/gedcom_reader.h"
#include "platform/language.h"
#include "platform/profile.h"
#include "test_paths.h"

using namespace quorvel::app;
namespace platform = quorvel::platform;
namespace model = quorvel::model;

namespace {

// A view over a recording in-memory profile; messages and status texts are kept.
struct ViewFixture {
    // Every setting the view reads or writes goes through this profile. With writes recorded, a
    // test can check which settings a command stored and in what order.
    platform::MemoryProfile profile;
    // Members are built in declaration order, so the profile exists before the view's constructor
    // receives it.
    CQuorvelView view{profile};
    // Holds every text the view sends to its status sink, in arrival order, so a test can look for
    // a given status after a command.
    std::vector<QString> status;

    ViewFixture() {
        // Without this the profile keeps no write list, and written() would always be empty.
        profile.record_writes = true;
        // Answers every message box with OK at once, so no test waits on a modal box.
        view.message_hook = [](std::u16string_view, std::u16string_view, int) { return platform::ID_OK; };
        // The sink captures this, so the texts land in this fixture's status vector for as long as
        // the view lives.
        view.status_sink = [this](const QString& text) { status.push_back(text); };
        view.resize(600, 400);
    }

    // Returns only the setting names, in the order they were written, with repeats kept. Comparing
    // against a vector therefore checks both the set of names and their order.
    std::vector<std::string> written() const {
        std::vector<std::string> names;
        for (const platform::ProfileWrite& w : profile.writes) names.push_back(w.name);
        return names;
    }
};

// Returns the row texts from top to bottom; an empty list gives an empty vector.
std::vector<QString> items(const QListWidget* list) {
    std::vector<QString> out;
    for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->text());
    return out;
}

// Adapts a test body written for one dialog class to a DialogRun, which the command calls with the
// QDialog it built. The body's return value becomes the result the command acts on.
template <typename Dialog>
DialogRun as(std::function<int(Dialog&)> body) {
    // The body is copied into the closure, so the DialogRun still works after as() has returned.
    return [body](QDialog& dialog) {
        auto* typed = dynamic_cast<Dialog*>(&dialog);
        EXPECT_NE(typed, nullptr);
        // If the command built some other dialog class, the cast gives null and the expectation
        // fails. Rejected is then returned, so the command takes its cancel path instead of
        // calling the body on a null pointer.
        return typed ? body(*typed) : int(QDialog::Rejected);
    };
}

}  // namespace

// ---- Date format.

TEST(DateFormatDialog, LanguageRewritesTheSamplesAndKeepsTheFormat) {
    // The dialog takes its starting format and language from the members set before setup(), not
    // from any view.
    formatdate dialog(platform::LANG_FRENCH);
    dialog.typeformat = 2;
    dialog.langue = 4;  // Français
    // setup() fills six samples, selects the sample at typeformat and the language entry at
    // langue.
    dialog.setup();
    ASSERT_EQ(dialog.format_list()->count(), 6);
    EXPECT_EQ(dialog.format_list()->currentRow(), 2);
    EXPECT_EQ(dialog.language_list()->currentText(), QStringLiteral("Français"));
    // With language index 4, sample 2 shows a French month abbreviation.
    EXPECT_TRUE(dialog.format_list()->item(2)->text().contains(QStringLiteral("déc")))
        << dialog.format_list()->item(2)->text().toStdString();

    // Changing the language entry updates langue to the new index and rewrites every sample in
    // that language. The selected row, and so typeformat, stays at 2.
    dialog.language_list()->setCurrentIndex(1);  // Anglais
    EXPECT_EQ(dialog.langue, 1);
    EXPECT_EQ(dialog.typeformat, 2);
    EXPECT_EQ(dialog.format_list()->currentRow(), 2);
    EXPECT_TRUE(dialog.format_list()->item(2)->text().contains(QStringLiteral("Dec")))
        << dialog.format_list()->item(2)->text().toStdString();
    // Every sample, whatever its format, contains "99".
    for (const QString& sample : items(dialog.format_list())) EXPECT_TRUE(sample.contains(QStringLiteral("99")));
}

// On OK the command copies the dialog's format row and language index into the view's state. It
// writes typeformat before langue.
TEST(DateFormatCommand, OkStoresAndWritesCancelKeepsTheView) {
    ViewFixture f;
    on_date_format(f.view, as<formatdate>([](formatdate& d) {
        d.language_list()->setCurrentIndex(0);
        d.format_list()->setCurrentRow(3);
        return int(QDialog::Accepted);
    }));
    // Row 3 becomes typeformat 3 and combo index 0 becomes langue 0.
    EXPECT_EQ(f.view.state().typeformat, 3);
    EXPECT_EQ(f.view.state().langue, 0);
    EXPECT_EQ(f.written(), (std::vector<std::string>{"typeformat", "langue"}));

    // Clearing the write list means the next check sees only what the second run wrote.
    f.profile.writes.clear();
    // The body changes both controls and then cancels. Neither change may reach the state.
    on_date_format(f.view, as<formatdate>([](formatdate& d) {
        d.language_list()->setCurrentIndex(6);
        d.format_list()->setCurrentRow(0);
        return int(QDialog::Rejected);
    }));
    EXPECT_EQ(f.view.state().typeformat, 3);
    EXPECT_EQ(f.view.state().langue, 0);
    EXPECT_TRUE(f.profile.writes.empty());
}

// ---- Symbol characters.

TEST(SymbolDialog, ScriptNamesAndSignTexts) {
    // alphabet_name looks up a script name from the page number (the high byte of the character).
    // These pairs check the edges of the named ranges: pages 78 through 158 are CJC, 159 has no
    // name, 172 through 215 are Coréen and 216 has no name.
    const struct {
        std::uint32_t page;
        std::u16string_view name;
    } names[] = {{0, u"Latin de Base"}, {4, u"Cyrillique"}, {17, u""},    {78, u"CJC"},   {158, u"CJC"},
                 {159, u""},            {163, u"Yi"},       {172, u"Coréen"}, {215, u"Coréen"}, {216, u""},
                 {255, u""}};
    for (const auto& c : names) EXPECT_EQ(alphabet_name(c.page), c.name) << c.page;

    // sign_text(page, low) shows the character page*256+low, so (4, 0x10) gives U+0410. Page 0,
    // low 0 gives an empty string rather than a NUL character.
    EXPECT_EQ(sign_text(0, 0), QString());
    EXPECT_EQ(sign_text(0, 0xB0), QString(QChar(0xB0)));
    EXPECT_EQ(sign_text(4, 0x10), QString(QChar(0x410)));
    // Lone surrogates cannot be shown: the replacement character stands for them.
    EXPECT_EQ(sign_text(0xD8, 0), QString(QChar(0xFFFD)));
    // 0xDF,0xFF is the last code in the surrogate range. 0xE0,0 gives 0xE000, the first code after
    // it, which is shown as itself.
    EXPECT_EQ(sign_text(0xDF, 0xFF), QString(QChar(0xFFFD)));
    EXPECT_EQ(sign_text(0xE0, 0), QString(QChar(0xE000)));
}

TEST(SymbolDialog, ButtonsStepWithinTheirBounds) {
    // Each entry of low holds the low byte of one sign, indexed by kBirth, kDeath and kMarriage.
    // All three share the single page member.
    textef dialog(platform::LANG_FRENCH);
    dialog.low = {0xB0, '+', '='};
    dialog.page = 0;
    // show_members copies page and low into the edits and also sets the script name.
    dialog.show_members();
    EXPECT_EQ(dialog.sign_edit(textef::kBirth)->text(), QStringLiteral("°"));
    EXPECT_EQ(dialog.sign_edit(textef::kDeath)->text(), QStringLiteral("+"));
    EXPECT_EQ(dialog.sign_edit(textef::kMarriage)->text(), QStringLiteral("="));
    EXPECT_EQ(dialog.script_edit()->text(), QStringLiteral("Latin de Base"));
    EXPECT_EQ(dialog.page_edit()->text(), QStringLiteral("0"));

    // The page is set directly and shown before the click, so the click steps from 3 rather than
    // from 0.
    dialog.page = 3;
    dialog.show_members();
    dialog.page_plus_button()->click();
    EXPECT_EQ(dialog.page, 4u);
    EXPECT_EQ(dialog.script_edit()->text(), QStringLiteral("Cyrillique"));
    // Birth keeps its low byte 0xB0 on the new page 4, giving 4*256+0xB0 = 0x4B0. Marriage '='
    // (0x3D) becomes 0x43D.
    EXPECT_EQ(dialog.sign_edit(textef::kBirth)->text(), QString(QChar(0x4B0)));
    EXPECT_EQ(dialog.sign_edit(textef::kMarriage)->text(), QString(QChar(0x43D)));

    dialog.page_minus_button()->click();
    EXPECT_EQ(dialog.page, 3u);
    // The page buttons stop at 0 and 255. A click at a bound changes nothing.
    dialog.page = 0;
    dialog.page_minus_button()->click();
    EXPECT_EQ(dialog.page, 0u);
    dialog.page = 255;
    dialog.page_plus_button()->click();
    EXPECT_EQ(dialog.page, 255u);

    // The low-byte buttons stop at 0 and 255 in the same way. Birth at 0 stays 0 and death at 255
    // stays 255. Marriage goes 7, then 8, 7 and 6.
    dialog.low = {0, 255, 7};
    dialog.minus_button(textef::kBirth)->click();
    dialog.plus_button(textef::kDeath)->click();
    dialog.plus_button(textef::kMarriage)->click();
    dialog.minus_button(textef::kMarriage)->click();
    dialog.minus_button(textef::kMarriage)->click();
    EXPECT_EQ(dialog.low, (std::array<std::uint32_t, 3>{0, 255, 6}));
    // The page is still 255, so low byte 1 shows 255*256+1 = 0xFF01.
    dialog.plus_button(textef::kBirth)->click();
    EXPECT_EQ(dialog.low[0], 1u);
    EXPECT_EQ(dialog.sign_edit(textef::kBirth)->text(), QString(QChar(0xFF01)));
}

// The state holds full code points. The dialog works on one page and three low bytes.
TEST(SymbolCommand, OkMovesAllThreeSignsToThePageShown) {
    ViewFixture f;
    model::ChartState& s = f.view.state();
    // 0x3B1 lies on page 3, while the marriage sign '=' lies on page 0.
    s.format_signe_naissance = 0x3B1;  // on another page than the marriage sign
    on_symbols(f.view, as<textef>([](textef& d) {
        // The dialog opens at the marriage sign's page. Each sign contributes only its low byte,
        // so birth 0x3B1 arrives as 0xB1 and its own page 3 is dropped.
        EXPECT_EQ(d.page, 0u);  // the page comes from the marriage sign
        EXPECT_EQ(d.low, (std::array<std::uint32_t, 3>{0xB1, '+', '='}));
        d.page_plus_button()->click();
        d.plus_button(textef::kDeath)->click();
        return int(QDialog::Accepted);
    }));
    // On OK every sign is rebuilt as page*256+low with the shown page. The page step moved all
    // three to page 1, and the death sign also gained one in its low byte.
    EXPECT_EQ(s.format_signe_naissance, 0x1B1);
    EXPECT_EQ(s.format_signe_dece, 0x100 + '+' + 1);
    EXPECT_EQ(s.format_signe_mariage, 0x100 + '=');
    // The three signs are written in the order birth, death, marriage.
    EXPECT_EQ(f.written(),
              (std::vector<std::string>{"format_signe_naissance", "format_signe_dece", "format_signe_mariage"}));

    // On cancel the page step is discarded, so the marriage sign keeps 0x13D and nothing is
    // written.
    f.profile.writes.clear();
    on_symbols(f.view, as<textef>([](textef& d) {
        d.page_plus_button()->click();
        return int(QDialog::Rejected);
    }));
    EXPECT_EQ(s.format_signe_mariage, 0x100 + '=');
    EXPECT_TRUE(f.profile.writes.empty());
}

// ---- Title.

TEST(TitleDialog, CornersNeverShared) {
    // p_titre and d_titre hold a corner from 1 to 4, or 0 for none. A click never leaves both on
    // the same corner.
    ViewFixture f;
    titre dialog(platform::LANG_FRENCH, f.view.state());
    // Example trace of the first case: the title is on corner 2 and the date has none. Clicking
    // date box 2 moves the date to 2 and clears the title to 0.
    const struct {
        int p, d;           // before
        bool title;         // click on the title box (else the date box)
        int corner;
        int p_after, d_after;
    } cases[] = {
        {2, 0, false, 2, 0, 2},  // the date takes the title's corner
        {2, 3, true, 2, 0, 3},   // a click on the checked box clears it
        {1, 3, true, 3, 3, 0},   // the title takes the date's corner
        {1, 3, true, 4, 4, 3},   // a free corner: only the title moves
        {0, 0, false, 1, 0, 1},
        {4, 1, false, 1, 4, 0},
    };
    // One dialog serves every case. show_members resets the boxes from the members each time, so
    // checks left by the previous case do not carry over.
    for (const auto& c : cases) {
        dialog.p_titre = c.p;
        dialog.d_titre = c.d;
        dialog.show_members();
        (c.title ? dialog.title_box(c.corner) : dialog.date_box(c.corner))->click();
        EXPECT_EQ(dialog.p_titre, c.p_after) << c.p << c.d << c.title << c.corner;
        EXPECT_EQ(dialog.d_titre, c.d_after) << c.p << c.d << c.title << c.corner;
        // The boxes show the members, nothing else.
        for (int k = 1; k <= 4; ++k) {
            EXPECT_EQ(dialog.title_box(k)->isChecked(), c.p_after == k);
            EXPECT_EQ(dialog.date_box(k)->isChecked(), c.d_after == k);
        }
    }
}

// The font chooses its effect at once, while text and corners wait for OK.
TEST(TitleCommand, TextAndCornersAfterOkFontKeptAfterCancel) {
    ViewFixture f;
    model::ChartState& s = f.view.state();
    s.titre = u"Famille";
    // Title on corner 1, so the dialog should open with title box 1 checked.
    s.p_titre = 1;
    // A font chosen, then cancel: the font and colour stay and are written, the rest is not.
    on_title(f.view, as<titre>([](titre& d) {
        EXPECT_EQ(d.text_edit()->text(), QStringLiteral("Famille"));
        EXPECT_TRUE(d.title_box(1)->isChecked());
        // Replacing font_chooser keeps the system font dialog from opening. Returning true tells
        // the dialog to take the font and colour.
        d.font_chooser = [](platform::LogFont& font, std::uint32_t& colour) {
            font.weight = 700;
            font.height = -30;
            colour = 0x0000FF;
            return true;
        };
        d.font_button()->click();
        d.text_edit()->setText(QStringLiteral("Autre"));
        // These edits come after the font and are discarded when the dialog is cancelled.
        d.date_box(2)->click();
        return int(QDialog::Rejected);
    }));
    // The font and colour reached the state even though the dialog was cancelled. Text and date
    // corner kept their old values.
    EXPECT_EQ(s.lf_titre.weight, 700);
    EXPECT_EQ(s.lf_titre.height, -30);
    EXPECT_EQ(s.rgbColors_titre, 0x0000FFu);
    EXPECT_EQ(s.titre, u"Famille");
    EXPECT_EQ(s.d_titre, 0);
    // All thirteen font values are written, in this order: the fields, then height and width, and
    // the colour last.
    const std::vector<std::string> font_values{
        "lf_titre.lfWeight",   "lf_titre.lfItalic",       "lf_titre.lfUnderline",      "lf_titre.lfStrikeOut",
        "lf_titre.lfCharSet",  "lf_titre.lfOutPrecision", "lf_titre.lfClipPrecision",  "lf_titre.lfQuality",
        "lf_titre.lfPitchAndFamily", "lf_titre.lfFaceName", "lf_titre.lfHeight", "lf_titre.lfWidth",
        "lf_titre.couleur"};
    EXPECT_EQ(f.written(), font_values);
    // Reads back the stored weight from the Settings section to show the write reached the
    // profile.
    EXPECT_EQ(f.profile.get_int("Settings", "lf_titre.lfWeight", 0), 700u);

    // A cancelled font chooser changes nothing.
    f.profile.writes.clear();
    on_title(f.view, as<titre>([](titre& d) {
        // A chooser that returns false has its changes to the font it was given ignored. The
        // weight set to 100 here never reaches the state.
        d.font_chooser = [](platform::LogFont& font, std::uint32_t&) {
            font.weight = 100;
            return false;
        };
        d.font_button()->click();
        return int(QDialog::Rejected);
    }));
    EXPECT_EQ(s.lf_titre.weight, 700);
    EXPECT_TRUE(f.profile.writes.empty());

    // accept() runs the dialog's own OK handling. result() then reports what that handling
    // decided.
    on_title(f.view, as<titre>([](titre& d) {
        d.text_edit()->setText(QStringLiteral("Arbre"));
        d.date_box(1)->click();
        d.accept();
        return d.result();
    }));
    EXPECT_EQ(s.titre, u"Arbre");
    // The title was on corner 1. Putting the date there cleared the title to 0.
    EXPECT_EQ(s.p_titre, 0);
    EXPECT_EQ(s.d_titre, 1);
    // Only text and corners are written on OK. The font, stored earlier, is not written again.
    EXPECT_EQ(f.written(), (std::vector<std::string>{"titre", "p_titre", "d_titre"}));
    EXPECT_EQ(f.profile.get_string("Settings", "titre", u""), u"Arbre");
}

TEST(TitleDialog, TextOverTheLimitIsRefusedOnOk) {
    ViewFixture f;
    // The dialog is built with English, yet the expected message is French.
    titre dialog(platform::LANG_ENGLISH, f.view.state());
    std::vector<QString> messages;
    // The hook replaces the message box for every dialog. It is set back to empty at the end so
    // later tests get the default.
    set_message_hook([&messages](const QString& text, const QString&, int type) {
        EXPECT_EQ(type, platform::MB_EXCLAMATION);
        messages.push_back(text);
        return platform::ID_OK;
    });
    dialog.show_members();
    // 129 characters is one past the limit. OK shows one exclamation message and leaves the dialog
    // open with text untaken.
    dialog.text_edit()->setText(QString(129, u'x'));
    dialog.accept();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], QStringLiteral("Tapez 128 caractères au maximum."));
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(dialog.text.isEmpty());

    // Exactly 128 characters passes: the limit includes 128. The dialog closes as Accepted without
    // a second message.
    dialog.text_edit()->setText(QString(128, u'x'));
    dialog.accept();
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.text.size(), 128);
    set_message_hook({});
}

// ---- Place format.

namespace {

// A file whose places are numbered: place i is "Ti,Pi,Di,Ri,Ci" for a five-part place.
std::string write_places(const QTemporaryDir& dir, const std::vector<std::string>& lines) {
    // The file lives in the temporary directory and is deleted along with it.
    const std::string path = dir.filePath(QStringLiteral("places.ged")).toStdString();
    // Binary mode writes the CRLF line ends exactly as given.
    std::ofstream out(path, std::ios::binary);
    // The places end up at level 2 under the single individual's BIRT record.
    out << "0 HEAD\r\n1 CHAR ANSI\r\n0 @I1@ INDI\r\n1 BIRT\r\n";
    for (const std::string& line : lines) out << line << "\r\n";
    out << "0 TRLR\r\n";
    return path;
}

}  // namespace

// Each place is split at commas. Part k goes into list k, up to five parts. A place with fewer
// parts adds nothing to the higher lists, so the lists can differ in length.
TEST(PlaceFormatDialog, SplitsPlacesIntoFiveListsElevenAtATime) {
    QTemporaryDir dir;
    std::vector<std::string> lines{
        "2 PLAC Town1,75001,Dept1,Region1,Country1",  // five parts: one entry in each list
        "2 PLAC Town2",                              // one part: the first list only
        "2 PLAC a,b,c,d,e,f,g",                      // seven parts: the first five
        "2 PLACE Town4,Code4",                       // the tag begins with PLAC
        "1 PLAC Not a place",                        // wrong level
        "2 PLAC",                                    // no value
        "2 DATE 1900",
        "2 PLAC Caf\xE9,,x",                         // Windows-1252, an empty part kept
    };
    // These add Town5 to Town25, for 26 accepted places in all. At eleven a page that makes pages
    // of 11, 11 and 4.
    for (int i = 5; i <= 25; ++i) lines.push_back("2 PLAC Town" + std::to_string(i));
    const std::string path = write_places(dir, lines);

    gedcom2 dialog(platform::LANG_FRENCH);
    dialog.file_name = QString::fromStdString(path);
    // The high byte in "Caf\xE9" is decoded with this code page.
    dialog.code_page = 1;
    dialog.setup();
    // The file stays open while the dialog pages through it.
    EXPECT_TRUE(dialog.file_open());
    // Only the levels, tags and values that pass fill the first page, in file order. The wrong
    // level, the empty PLAC and the DATE line add nothing.
    EXPECT_EQ(items(dialog.part_list(0)),
              (std::vector<QString>{"Town1", "Town2", "a", "Town4", QStringLiteral("Café"), "Town5", "Town6", "Town7",
                                    "Town8", "Town9", "Town10"}));
    // "Code4" comes from the PLACE line. The trailing empty string is the empty middle part of
    // "Café,,x".
    EXPECT_EQ(items(dialog.part_list(1)), (std::vector<QString>{"75001", "b", "Code4", ""}));
    EXPECT_EQ(items(dialog.part_list(2)), (std::vector<QString>{"Dept1", "c", "x"}));
    EXPECT_EQ(items(dialog.part_list(3)), (std::vector<QString>{"Region1", "d"}));
    EXPECT_EQ(items(dialog.part_list(4)), (std::vector<QString>{"Country1", "e"}));
    EXPECT_TRUE(dialog.next_button()->isEnabled());

    // The second page holds Town11 to Town21. Each has one part, so list 1 is empty.
    dialog.next_button()->click();
    EXPECT_EQ(dialog.part_list(0)->count(), 11);
    EXPECT_EQ(dialog.part_list(0)->item(0)->text(), QStringLiteral("Town11"));
    EXPECT_EQ(dialog.part_list(1)->count(), 0);
    EXPECT_TRUE(dialog.next_button()->isEnabled());

    // Only four places are left. Once the file is used up, next is disabled.
    dialog.next_button()->click();
    EXPECT_EQ(items(dialog.part_list(0)), (std::vector<QString>{"Town22", "Town23", "Town24", "Town25"}));
    EXPECT_FALSE(dialog.next_button()->isEnabled());

    // Rejecting the dialog closes the file.
    dialog.reject();
    EXPECT_FALSE(dialog.file_open());
}

TEST(PlaceFormatDialog, RolesFollowTheChoosersAndTheSwaps) {
    // The role names are interface texts of the program's language.
    struct Italian {
        Italian() { platform::LANGUE = platform::LANG_ITALIAN; }
        ~Italian() { platform::LANGUE = platform::LANG_FRENCH; }
    } italian;
    gedcom2 dialog(platform::LANG_ITALIAN);
    dialog.t = {1, 2, 3, 4, 5};
    // With no file name the lists stay empty, but the role choosers are still filled.
    dialog.setup();  // no file: "-"
    EXPECT_FALSE(dialog.file_open());
    EXPECT_FALSE(dialog.next_button()->isEnabled());
    for (int k = 0; k < gedcom2::kParts; ++k) EXPECT_EQ(dialog.part_list(k)->count(), 0);
    ASSERT_EQ(dialog.role_chooser(0)->count(), 7);
    EXPECT_EQ(dialog.role_chooser(0)->itemText(0), QStringLiteral("Comune"));
    EXPECT_EQ(dialog.role_chooser(4)->currentText(), QStringLiteral("Paese"));

    // The swap button exchanges entries 0 and 1 of t, and the two choosers follow the swap.
    dialog.swap_button(0)->click();
    EXPECT_EQ(dialog.t, (std::array<int, 5>{2, 1, 3, 4, 5}));
    EXPECT_EQ(dialog.role_chooser(0)->currentIndex(), 1);
    EXPECT_EQ(dialog.role_chooser(1)->currentIndex(), 0);

    // Choosing index 6 sets t[3] to 7. Swapping 3 then gives {2,1,3,5,7}, so chooser 4 shows the
    // seventh name.
    dialog.role_chooser(3)->setCurrentIndex(6);
    EXPECT_EQ(dialog.t[3], 7);
    dialog.swap_button(3)->click();
    EXPECT_EQ(dialog.t, (std::array<int, 5>{2, 1, 3, 5, 7}));
    EXPECT_EQ(dialog.role_chooser(4)->currentText(), QStringLiteral("Ignorato"));

    // A role out of range read from the profile selects nothing until one is chosen.
    dialog.t = {0, 2, 3, 4, 9};
    dialog.show_members();
    EXPECT_EQ(dialog.role_chooser(0)->currentIndex(), -1);
    EXPECT_EQ(dialog.role_chooser(4)->currentIndex(), -1);
}

TEST(PlaceFormatDialog, PreviewsARealFileInItsCodePage) {
    gedcom2 dialog(platform::LANG_FRENCH);
    dialog.file_name = QString::fromStdString(quorvel::test::gedcom_dir() + "/bourbon.ged");
    // The file is decoded with the code page set here, not guessed from its bytes.
    dialog.code_page = 65001;
    dialog.setup();
    ASSERT_EQ(dialog.part_list(0)->count(), 11);
    // ", Fontainebleau, 77186, Seine-et-Marne, Île-de-France, FRANCE": six parts, five shown.
    EXPECT_EQ(dialog.part_list(0)->item(0)->text(), QString());
    EXPECT_EQ(dialog.part_list(1)->item(0)->text(), QStringLiteral(" Fontainebleau"));
    EXPECT_EQ(dialog.part_list(4)->item(0)->text(), QStringLiteral(" Île-de-France"));
    EXPECT_EQ(dialog.part_list(0)->item(1)->text(), QStringLiteral("Château"));
    EXPECT_TRUE(dialog.next_button()->isEnabled());
}

TEST(PlaceFormatDialog, PreviewsAUtf16FileAsTheReaderReadsIt) {
    for (const char* name : {"utf16le_bom.ged", "utf16be.ged"}) {
        gedcom2 dialog(platform::LANG_FRENCH);
        const std::string path = quorvel::test::data_dir() + "/charset/" + name;
        dialog.file_name = QString::fromStdString(path);
        // The code page comes from the file itself, one with a byte order mark and one without.
        // The preview then decodes the file the way the reader would.
        dialog.code_page = model::file_code_page(path);
        dialog.setup();
        ASSERT_EQ(dialog.part_list(0)->count(), 1) << name;
        // Each file holds one place whose expected text is these four characters, identical for
        // both byte orders.
        EXPECT_EQ(dialog.part_list(0)->item(0)->text(), QStringLiteral("\u0141\u00F3d\u017A")) << name;
    }
}

TEST(PlaceFormatCommand, WritesTheRolesAndReadsTheFileAgain) {
    ViewFixture f;
    model::ChartState& s = f.view.state();

    // A file listed from an earlier session, before anything is read: its header's code page.
    f.view.recent_files().add(QString::fromStdString(quorvel::test::gedcom_dir() + "/bourbon.ged").toStdU16String());
    on_place_format(f.view, as<gedcom2>([](gedcom2& d) {
        EXPECT_EQ(d.code_page, 65001);
        EXPECT_EQ(d.part_list(4)->item(0)->text(), QStringLiteral(" Île-de-France"));
        return int(QDialog::Rejected);
    }));
    // A "-" entry on top makes the next command see no file.
    f.view.recent_files().add(u"-");
    f.profile.writes.clear();

    // Before any file: the roles are written, nothing is redrawn.
    on_place_format(f.view, as<gedcom2>([](gedcom2& d) {
        EXPECT_FALSE(d.file_open());
        d.swap_button(0)->click();
        return int(QDialog::Accepted);
    }));
    EXPECT_EQ(f.written(), (std::vector<std::string>{"m_gedcom.t0", "m_gedcom.t1", "m_gedcom.t2", "m_gedcom.t3",
                                                     "m_gedcom.t4"}));
    // The swap exchanged the first two roles: t0 is now 2 and t1 is 1.
    EXPECT_EQ(s.t0, 2);
    EXPECT_EQ(s.t1, 1);
    EXPECT_EQ(s.asc_count + s.desc_count, 0);

    const std::string path = quorvel::test::gedcom_dir() + "/kennedy.ged";
    ASSERT_EQ(f.view.open_file(path), 0);
    // Adding the opened file to the recent list is how the command finds the file to preview.
    f.view.recent_files().add(QString::fromStdString(path).toStdU16String());
    ASSERT_NE(s.cache_file, nullptr);
    // Saves the number of descendant boxes so the chart rebuilt on OK can be compared with it.
    const int boxes = s.desc_count;
    ASSERT_GT(boxes, 0);

    // Cancel writes nothing and keeps the snapshot.
    f.profile.writes.clear();
    on_place_format(f.view, as<gedcom2>([](gedcom2& d) {
        d.swap_button(1)->click();
        return int(QDialog::Rejected);
    }));
    EXPECT_TRUE(f.profile.writes.empty());
    EXPECT_EQ(s.t1, 1);
    EXPECT_NE(s.cache_file, nullptr);

    // OK: the preview showed the file; the chart is rebuilt from the file read again.
    f.status.clear();
    // The preview is read in the file's code page. Swapping back restores t0=1 and t1=2.
    on_place_format(f.view, as<gedcom2>([](gedcom2& d) {
        EXPECT_TRUE(d.file_open());
        EXPECT_EQ(d.code_page, 65001);
        EXPECT_EQ(d.part_list(0)->item(0)->text(), QStringLiteral("East Boston"));
        EXPECT_EQ(d.part_list(4)->item(0)->text(), QStringLiteral(" USA"));
        d.swap_button(0)->click();
        return int(QDialog::Accepted);
    }));
    EXPECT_EQ(s.t0, 1);
    EXPECT_EQ(s.t1, 2);
    EXPECT_EQ(f.profile.get_int("Settings", "m_gedcom.t0", 0), 1u);
    // OK writes the five roles again.
    EXPECT_EQ(f.written().size(), 5u);
    // Rebuilding after OK reports this status text.
    EXPECT_NE(std::find(f.status.begin(), f.status.end(), QStringLiteral("Calcul de l'arbre")), f.status.end());
    EXPECT_NE(s.cache_file, nullptr);  // read again: a new snapshot
    // The chart rebuilt from the reread file has as many descendant boxes as before.
    EXPECT_EQ(s.desc_count, boxes);
}
