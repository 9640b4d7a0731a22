#include "app/person_card.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <fstream>
#include <string>
#include <vector>

#include "app/dialogs/visu.h"
#include "app/quorvel_view.h"
#include "platform/language.h"
#include "platform/profile.h"
#include "test_chooser.h"
#include "test_paths.h"

using namespace quorvel::app;
namespace model = quorvel::model;
namespace platform = quorvel::platform;

namespace {

// A view over a file, remembering how many records the drawing copy holds.
struct CardFixture {
    platform::MemoryProfile profile;
    CQuorvelView view{profile};
    std::vector<std::u16string> messages;
    int copied = 0;

    explicit CardFixture(const std::string& path) {
        view.message_hook = [this](std::u16string_view text, std::u16string_view, int) {
            messages.emplace_back(text);
            return platform::ID_OK;
        };
        view.chooser_hook = [this](model::PersonRecord* persons, int count) {
            copied = count;
            return quorvel::test::most_descendants(persons, count);
        };
        EXPECT_EQ(view.open_file(path), 0);
    }

    // The drawing copy's index of the INDI record whose reference reads as `id`.
    int person(int id) const {
        for (int i = 1; i <= copied; ++i)
            if (view.state().persons_copy[i].gedcom_id == id) return i;
        ADD_FAILURE() << "no person " << id;
        return 0;
    }

    PersonCard card(int id) const {
        PersonCard c;
        EXPECT_EQ(read_person_card(view.state(), person(id), c), CardSource::read);
        return c;
    }
};

struct Expected {
    const char* page;  // "p" personal, "e" events, "r" religion
    int id;
    std::u16string text;
};

void expect_card(const PersonCard& card, const std::vector<Expected>& expected, const char* who) {
    for (const Expected& e : expected) {
        const auto& page = e.page[0] == 'p' ? card.personal : e.page[0] == 'e' ? card.events : card.religion;
        const auto it = page.find(e.id);
        const std::u16string shown = it == page.end() ? std::u16string() : it->second;
        EXPECT_EQ(shown, e.text) << who << " page " << e.page << " field " << e.id;
    }
}

std::string write_file(const QTemporaryDir& dir, const std::string& name, const std::string& bytes) {
    const std::string path = dir.filePath(QString::fromStdString(name)).toStdString();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

}  // namespace

TEST(PersonCard, ShowsTheEventsOfPersonsOfRealFiles) {
    platform::LANGUE = platform::LANG_FRENCH;
    {
        CardFixture f(quorvel::test::gedcom_dir() + "/kennedy.ged");
        const PersonCard card = f.card(105);
        const model::PersonRecord& p = f.view.state().persons_copy[f.person(105)];
        EXPECT_EQ(card.personal.at(1016), std::u16string(p.surname));
        expect_card(card,
                    {{"p", 1017, u"Masculin"},
                     {"p", 1026, u"Ambassador"},
                     {"p", 1049, u"Joseph KENNEDY"},  // a level-2 TITL under OBJE
                     {"e", 1041, u"6 SEP 1888"},
                     {"e", 1042, u"East Boston"},
                     {"e", 1045, u"18 NOV 1969"},
                     {"e", 1046, u"Hyannis Port"},
                     {"e", 1047, u"AFT 18 NOV 1969"},
                     {"e", 1048, u"Brookline"},
                     {"r", 1043, u"9 SEP 1888"},
                     {"r", 1044, u"East Boston"}},
                    "kennedy I105");
    }
    {
        // ANSEL, CR LF, identifiers that are not plain numbers, every tag of the format.
        CardFixture f(quorvel::test::gedcom_dir() + "/TGC551LF.ged");
        const PersonCard card = f.card(1);  // @PERSON1@
        expect_card(card,
                    {{"p", 1016, u"Torture"},
                     {"p", 1017, u"Masculin"},
                     {"p", 1019, u"Torture"},         // level-2 SURN
                     {"p", 1020, u"6942"},
                     {"p", 1021, u"Religion"},
                     {"p", 1026, u"Another occupation"},  // the last OCCU
                     {"p", 1027, u"Cast name"},
                     {"p", 1049, u"GIF Image File"},  // NPFX "Prof." first, the last level-2 TITL wins
                     {"e", 1041, u"31 DEC 1965"},
                     {"e", 1042, u"Salt Lake City"},
                     {"e", 1045, u"ABT 15 JAN 2001"},
                     {"e", 1046, u"New York"},
                     {"e", 1047, u"5 VEND 0010"},
                     {"e", 1049, u"11 NIVO 0006"},  // retirement: a date, no place
                     {"e", 1060, u""},              // CREM Y without a date
                     {"r", 1043, u"ABT 31 DEC 1997"},  // BAPM, two CHR, then CHRA: the first with a date
                     {"r", 1044, u"The place"},
                     {"r", 1050, u"5 MAY 0005 B.C."},
                     {"r", 1051, u"Salt Lake City"},
                     {"r", 1052, u"FROM 31 DEC 1997"},  // BARM then BASM share the row
                     {"r", 1054, u"BEF 31 DEC 1997"}},
                    "TGC551LF PERSON1");
        expect_card(f.card(13), {{"p", 1017, u"Féminin"}, {"e", 1045, u"31 DEC 1990"}}, "TGC551LF I13");
    }
}

TEST(PersonCard, ReadsOnlyThePersonsRecordByTheTagRules) {
    QTemporaryDir dir;
    std::string long_note(4094 - 7, 'x');  // "1 NOTE " + this: a reader cutting at 4094 reads the tail as a line
    const std::string file =
        "0 HEAD\r\n1 CHAR ANSI\r\n"
        "0 @I1@ INDI\r\n1 NAME Anne /Lenoir/\r\n1 SEX F\r\n"
        "1 BIRT\r\n2 DATE 31 DEC 1999\r\n2 PLAC Lyon, 69000, , , France\r\n"
        "1 RESI\r\n2 DATE 1 JAN 2000\r\n2 PLAC Nice\r\n"
        "1 CHAN\r\n2 DATE 2 FEB 2002\r\n"
        "1 CHRA\r\n2 DATE 2 JAN 2000\r\n"
        "1 OCCU Ing\xE9nieur\r\n"
        "1 NOTE " + long_note + "1 OCCU Wrong\r\n"
        "1 NAME Anne /Lenoir/\r\n2 NPFX Dr\r\n"
        "1 RETI\r\n2 DATE 2030\r\n2 PLAC Paris\r\n"
        "1 CAST Noble\r\n"
        "0 @F1@ FAM\r\n1 HUSB @I2@\r\n1 BIRT\r\n2 DATE 1 JAN 1900\r\n1 OCCU Family\r\n1 SEX M\r\n"
        "0 @I2@ INDI\r\n1 NAME Bob /Lenoir/\r\n1 SEX U\r\n2 CAST Second\r\n2 SURN Bobby\r\n"
        "0 @I3@ INDI\r\n1 NAME Carl /Lenoir/\r\n1 SEX Male\r\n1 OCCU " + std::string(300, 'o') + "\r\n"
        "0 @I4@ INDI\r\n1 NAME Dan\r\n1 NAME Danny /Lenoir/\r\n1 SEX m\r\n"
        "0 TRLR\r\n";
    CardFixture f(write_file(dir, "card.ged", file));
    expect_card(f.card(1),
                {{"p", 1018, u"Anne"},
                 {"p", 1017, u"Féminin"},
                 {"p", 1026, u"Ingénieur"},  // one line, read whole
                 {"p", 1049, u"Dr"},
                 {"p", 1027, u"Noble"},
                 {"e", 1041, u"31 DEC 1999"},  // not the family's birth, not the residence's date
                 {"e", 1042, u"Lyon"},
                 {"e", 1049, u"2030"},
                 {"r", 1043, u"2 JAN 2000"}},
                "I1");
    EXPECT_EQ(f.card(1).events.count(1046), 0u);  // nothing else on the events page
    expect_card(f.card(2), {{"p", 1017, u"Féminin"}, {"p", 1027, u"Second"}, {"p", 1019, u"Bobby"}}, "I2");
    const PersonCard carl = f.card(3);
    EXPECT_EQ(carl.personal.at(1017), u"Masculin");
    EXPECT_EQ(carl.personal.at(1026), std::u16string(255, u'o'));
    // A man written in lower case; a later NAME completes the surname only.
    expect_card(f.card(4), {{"p", 1017, u"Masculin"}, {"p", 1018, u"Dan"}, {"p", 1016, u"Lenoir"}}, "I4");
}

// The rows that tell a birth or death (birth, baptism, death, burial) show one event each, whole,
// the one the chart takes: the first with a date, else the first with a place, over every record
// of the person's identifier. Other rows show each line's value as it comes.
TEST(PersonCard, BirthAndDeathRowsShowOneEventWhole) {
    QTemporaryDir dir;
    CardFixture f(write_file(dir, "events.ged",
                             "0 @I1@ INDI\n1 NAME Anne /Lenoir/\n"
                             "1 BIRT\n2 PLAC Paris\n1 BIRT\n2 DATE 1900\n2 PLAC Lyon\n1 BIRT\n2 DATE 1901\n2 PLAC Nice\n"
                             "1 CHRA\n2 DATE 1899\n2 PLAC Roma\n"
                             "1 BURI\n2 DATE ABT ?\n1 DEAT\n2 PLAC Roma\n"
                             "1 BARM\n2 DATE 1913\n2 PLAC Lyon\n1 BASM\n2 PLAC Nice\n"
                             "0 @F1@ FAM\n1 WIFE @I1@\n1 CHIL @I2@\n"
                             "0 @I1@ INDI\n1 BURI\n2 PLAC Nice\n1 DEAT\n2 DATE 1950\n"
                             "1 CHR\n2 DATE 1902\n1 BAPM\n2 DATE 1903\n2 PLAC Genova\n"
                             "0 @I2@ INDI\n1 NAME Paul /Lenoir/\n"));
    const PersonCard card = f.card(1);
    expect_card(card,
                {{"e", 1041, u"1900"},
                 {"e", 1042, u"Lyon"},
                 {"e", 1045, u"1950"},
                 {"e", 1048, u"Nice"},
                 {"r", 1043, u"1902"},
                 {"r", 1052, u"1913"},
                 {"r", 1053, u"Nice"}},
                "I1");
    EXPECT_EQ(card.events.count(1046), 0u);  // the death dated in the second record has no place
    EXPECT_EQ(card.events.count(1047), 0u);  // the burial with a place beats the one with "ABT ?"
    EXPECT_EQ(card.religion.count(1044), 0u);  // an adult christening shows only when no christening tells
    // The chart tells the same birth and death.
    const model::PersonRecord& p = f.view.state().persons_copy[f.person(1)];
    EXPECT_EQ(p.birth_date.year, 1900);
    EXPECT_EQ(std::u16string(p.birth_place), u"Lyon");
    EXPECT_EQ(p.death_date.year, 1950);
    EXPECT_EQ(std::u16string(p.death_place), u"");
}

// A UTF-16 file's card reads as the same file's in UTF-8 (the reader converts it the same way).
TEST(PersonCard, Utf16FileReadsAsItsUtf8Text) {
    QTemporaryDir dir;
    const std::u16string text = u"0 HEAD\r\n1 CHAR UNICODE\r\n0 @I1@ INDI\r\n1 NAME Zo\u00EB /\u00D8rsted/\r\n"
                                u"1 OCCU \u0141\u00F3d\u017A " + std::u16string(600, u'o') + u"\r\n1 BIRT\r\n2 DATE 1 JAN 1900\r\n0 TRLR\r\n";
    for (const bool big : {false, true}) {
        std::string bytes = big ? "\xFE\xFF" : "\xFF\xFE";
        for (const char16_t unit : text) {
            const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
            bytes += big ? std::string{high, low} : std::string{low, high};
        }
        CardFixture f(write_file(dir, big ? "be.ged" : "le.ged", bytes));
        expect_card(f.card(1),
                    {{"p", 1018, u"Zo\u00EB"},
                     {"p", 1026, (u"\u0141\u00F3d\u017A " + std::u16string(600, u'o')).substr(0, 255)},
                     {"e", 1041, u"1 JAN 1900"}},
                    big ? "big-endian" : "little-endian");
    }
}

// Identifiers that do not number their persons (one number twice, a name): each card is the
// record of the person's own identifier.
TEST(PersonCard, IdentifiersWithoutAUsableNumberFindTheirOwnRecord) {
    QTemporaryDir dir;
    CardFixture f(write_file(dir, "named.ged",
                             "0 @I5@ INDI\n1 NAME Abe /Simpson/\n1 OCCU Farmer\n"
                             "0 @P5@ INDI\n1 NAME Mona /Simpson/\n1 OCCU Activist\n"
                             "0 @Homer_Simpson@ INDI\n1 NAME Homer /Simpson/\n1 OCCU Safety inspector\n"
                             "0 @F1@ FAM\n1 HUSB @I5@\n1 WIFE @P5@\n1 CHIL @Homer_Simpson@\n"));
    const char16_t* occupations[] = {u"Farmer", u"Activist", u"Safety inspector"};
    for (int k = 1; k <= 3; ++k) {
        PersonCard card;
        ASSERT_EQ(read_person_card(f.view.state(), k, card), CardSource::read);
        expect_card(card, {{"p", 1026, occupations[k - 1]}}, "reading order");
    }
}

TEST(PersonCard, WithoutAFileNothingIsShownAndAnUnreadableFileIsReported) {
    QTemporaryDir dir;
    const std::string path = write_file(dir, "one.ged", "0 @I1@ INDI\n1 NAME A /B/\n1 SEX M\n");
    CardFixture f(path);
    PersonCard card;
    model::ChartState& s = f.view.state();
    s.gedcom_path.clear();
    EXPECT_EQ(read_person_card(s, 1, card), CardSource::no_file);
    show_person_card(f.view, 1);
    EXPECT_TRUE(f.messages.empty());
    s.gedcom_path = path + ".gone";
    show_person_card(f.view, 1);
    EXPECT_EQ(f.messages, std::vector<std::u16string>{u"QuorvelView : fopen : 1722"});
}

TEST(PersonCard, TheSheetShowsTheCardOnItsThreePages) {
    PersonCard card;
    card.personal[1049] = u"Prof.";
    card.events[1049] = u"2030";
    card.religion[1060] = u"1 MAY 1950";
    card.events[1060] = u"3 MAR 1990";
    for (int langue : {platform::LANG_FRENCH, platform::LANG_ENGLISH, platform::LANG_ITALIAN}) {
        visu sheet(langue);
        sheet.show_card(card);
        EXPECT_EQ(sheet.m_indi_pers->field(1049)->text(), QStringLiteral("Prof."));
        EXPECT_EQ(sheet.m_evenement->field(1049)->text(), QStringLiteral("2030"));
        EXPECT_EQ(sheet.m_evenement->field(1060)->text(), QStringLiteral("3 MAR 1990"));
        EXPECT_EQ(sheet.m_religion->field(1060)->text(), QStringLiteral("1 MAY 1950"));
        EXPECT_EQ(sheet.m_indi_pers->field(1018)->text(), QString());
        EXPECT_EQ(sheet.tabs->count(), 3);
    }
    EXPECT_EQ(visu(platform::LANG_ENGLISH).windowTitle(), QStringLiteral("Card"));
    EXPECT_EQ(visu(platform::LANG_ITALIAN).windowTitle(), QStringLiteral("Foglio"));
    EXPECT_EQ(visu(platform::LANG_SPANISH).windowTitle(), QStringLiteral("Fiche"));
}
