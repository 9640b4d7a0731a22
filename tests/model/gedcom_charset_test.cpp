// The character set of a file as a whole: what its bytes and its header say, and the names and
// places of the fixtures in every set read as their UTF-8 text.
#include "model/gedcom_charset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/charset.h"
#include "model/gedcom_lines.h"
#include "model/gedcom_reader.h"
#include "platform/host.h"
#include "platform/text_codec.h"
#include "test_paths.h"

using namespace quorvel;
using namespace quorvel::model;

namespace {

std::string fixture(const char* name) { return test::data_dir() + "/charset/" + name; }

// Builds the text as a loaded buffer is built: the padding newlines lie beyond the length passed
// to detect_charset.
FileCharset detect(std::string text) {
    text.append(gedcom::kLinePadding, '\n');  // as a loaded buffer is padded
    return detect_charset(text.data(), text.size() - gedcom::kLinePadding, false);
}

}  // namespace

TEST(GedcomCharset, HeaderAndBytesDecideTheSet) {
    // Literals are split before a letter that is a hex digit, as with \xE2 followed by e, which
    // would otherwise be read as one escape.
    const struct {
        const char* what;
        std::string text;
        // Code page the text starts in; 65001 is the UTF-8 code page.
        int initial;
        // True when the bytes fix UTF-8 for the whole file; the loop then expects even the name
        // ANSEL to map to CP_UTF8.
        bool fixed;
        int unicode;  // what CHAR UNICODE means
    } cases[] = {
        {"CHAR line, ASCII", "0 HEAD\n1 CHAR ANSEL\n0 @I1@ INDI\n1 NAME Jean\n", 1, false, 1},
        {"CHAR line, its own set", "0 HEAD\n1 CHAR ANSEL\n0 @I1@ INDI\n1 NAME \xE2" "e\n", 1, false, 1},
        {"CHAR ANSI, Windows-1252", "0 HEAD\n1 CHAR ANSI\n0 @I1@ INDI\n1 NAME C\xE9line\n", 1, false, 1},
        {"CHAR ANSI, UTF-8 then a stray byte", "0 HEAD\n1 CHAR ANSI\n1 NAME C\xC3\xA9line\n1 NAME C\xE9line\n", 1, false, 1},
        // An 8-bit set named over UTF-8 text: the text is UTF-8.
        {"CHAR ANSEL, UTF-8", "0 HEAD\n1 CHAR ANSEL\n0 @I1@ INDI\n1 NAME \xC3\xA9\n", 65001, true, 65001},
        {"CHAR ANSI, UTF-8", "0 HEAD\n1 CHAR ANSI\n1 NAME Ren\xC3\xA9" "e\n", 65001, true, 65001},
        {"CHAR ASCII, UTF-8", "0 HEAD\n1 CHAR ASCII\n1 NAME Sch\xC3\xB6naich\n", 65001, true, 65001},
        {"CHAR IBMPC, UTF-8", "0 HEAD\n1 CHAR IBMPC\n1 NAME Sch\xC3\xB6naich\n", 65001, true, 65001},
        {"CHAR UTF-8, UTF-8", "0 HEAD\n1 CHAR UTF-8\n1 NAME Sch\xC3\xB6naich\n", 1, false, 1},
        {"no CHAR, ASCII", "0 HEAD\n0 @I1@ INDI\n1 NAME Jean\n", 1, false, 1},
        {"no CHAR, UTF-8", "0 HEAD\n0 @I1@ INDI\n1 NAME C\xC3\xA9line\n", 65001, false, 65001},
        {"no CHAR, Windows-1252", "0 HEAD\n0 @I1@ INDI\n1 NAME C\xE9line\n", 1, false, 1},
        {"no CHAR, UTF-8 then a stray byte", "0 HEAD\n1 NAME C\xC3\xA9line\n1 NAME C\xE9line\n", 1, false, 1},
        {"no CHAR, overlong form", "0 HEAD\n1 NAME \xC0\xAF\n", 1, false, 1},
        {"no CHAR, cut sequence at the end", "0 HEAD\n1 NAME \xC3", 1, false, 1},
        {"CHAR in a later record only", "0 HEAD\n0 @U1@ SUBM\n1 CHAR ANSEL\n1 NAME \xC3\xA9\n", 65001, false, 65001},
        {"CHAR UNICODE, UTF-8 bytes", "0 HEAD\n1 CHAR UNICODE\n1 NAME \xC3\xA9\n", 1, false, 65001},
        {"CHAR UNICODE, other bytes", "0 HEAD\n1 CHAR UNICODE\n1 NAME \xE9\n", 1, false, 1},
        {"UTF-8 mark", "\xEF\xBB\xBF" "0 HEAD\n1 CHAR ANSI\n", 65001, true, 65001},
        {"GEDCOM 7.0", "0 HEAD\n1 GEDC\n2 VERS 7.0\n1 NAME \xE9\n", 65001, true, 65001},
        {"GEDCOM 7.0.14", "0 HEAD\n1 GEDC\n2 VERS 7.0.14\n2 FORM LINEAGE-LINKED\n", 65001, true, 65001},
        {"GEDCOM 5.5.1", "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR ANSEL\n", 1, false, 1},
        {"a program's version 7", "0 HEAD\n1 SOUR X\n2 VERS 7.1\n1 CHAR ANSEL\n", 1, false, 1},
        {"GEDC after the header", "0 HEAD\n1 CHAR ANSEL\n0 @N1@ NOTE\n1 GEDC\n2 VERS 7.0\n", 1, false, 1},
    };
    // For example, CHAR ANSEL over the valid UTF-8 pair C3 A9 must give initial 65001, fixed, with
    // UNICODE and ANSEL both giving UTF-8. With the lone byte E2 it must give initial 1, not
    // fixed, and ANSEL keeps CP_ANSEL.
    for (const auto& c : cases) {
        const FileCharset charset = detect(c.text);
        EXPECT_EQ(charset.initial, c.initial) << c.what;
        EXPECT_EQ(charset.fixed, c.fixed) << c.what;
        // Under CHAR UNICODE only this mapping follows the bytes: C3 A9 makes it 65001, while E9
        // leaves it at 1, and initial stays 1 in both cases.
        EXPECT_EQ(charset.code_page_of("UNICODE"), c.unicode) << c.what;
        EXPECT_EQ(charset.code_page_of("ANSEL"), c.fixed ? CP_UTF8 : CP_ANSEL) << c.what;
    }
}

TEST(GedcomCharset, RawEncodingFromTheFirstBytes) {
    using namespace std::string_literals;
    // The s suffix keeps embedded NUL bytes that a plain literal would stop at; "\0" "0" is split
    // so the 0 is not taken into an octal escape.
    const struct {
        std::string bytes;
        RawEncoding encoding;
        // Length of the byte-order mark, 0 when there is none; the UTF-8 mark is expected as plain
        // bytes with mark 0.
        std::size_t mark;
    } cases[] = {
        {"0 HEAD\n", RawEncoding::bytes, 0},
        {"\xEF\xBB\xBF" "0 HEAD\n", RawEncoding::bytes, 0},
        {"\xFF\xFE" "0\0 \0"s, RawEncoding::utf16_le, 2},
        {"\xFE\xFF\0" "0\0 "s, RawEncoding::utf16_be, 2},
        {"0\0 \0H\0E\0A\0D\0"s, RawEncoding::utf16_le, 0},
        {"\0" "0\0 \0H\0E\0A\0D"s, RawEncoding::utf16_be, 0},
        {"\xFF\xFE\0\0" "0\0\0\0"s, RawEncoding::utf32, 4},
        {"0\0\0\0 \0\0\0H\0\0\0E\0\0\0"s, RawEncoding::utf32, 0},
        {"\xFF\xFE"s, RawEncoding::utf16_le, 2},
        {"0"s, RawEncoding::bytes, 0},
        {""s, RawEncoding::bytes, 0},
    };
    // FF FE 00 00 must be taken as UTF-32 with a 4-byte mark rather than UTF-16 LE, while FF FE
    // alone is UTF-16 LE with mark 2.
    for (const auto& c : cases) {
        // Starts at 99 so that each case shows raw_encoding writes the mark, 0 included.
        std::size_t mark = 99;
        EXPECT_EQ(raw_encoding(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size(), mark), c.encoding)
            << testing::PrintToString(c.bytes);
        EXPECT_EQ(mark, c.mark) << testing::PrintToString(c.bytes);
    }
}

// Each fixture's persons as the UTF-8 text of the same file gives them: names, towns and the
// country and region flags.
TEST(GedcomCharset, FixturesReadAsTheirUtf8Text) {
    // Expected fields of one person, all as UTF-8 so they compare with the converted UTF-16 record
    // fields.
    struct Person {
        int index;
        const char* given;  // UTF-8
        const char* surname;
        const char* place;  // birth or death place
        int country;
    };
    const struct {
        const char* file;
        // Code page the reader ends with; file_code_page must report the same for the path, and
        // every UTF-16 fixture expects CP_UTF8.
        int code_page;
        std::vector<Person> persons;
    } cases[] = {
        {"ansel.ged", CP_ANSEL,
         {{1, "Søren", "Kierkegaard", "Ørsta", 355}, {2, "Łukasz", "Wałęsa", "Łódź", 372},
          {3, "José", "Muñoz", "Straße", 217}, {4, "Antonín", "Dvořák", "", 0}, {5, "Anders", "Ångström", "", 0},
          {6, "Ælfric", "Nguyễn", "", 0}}},
        {"ibmpc.ged", CP_IBMPC, {{1, "João", "Straße", "São Paulo", 0}}},
        {"windows1250.ged", 1250, {{1, "Lech", "Wałęsa", "Łódź", 372}}},
        {"utf8_no_char.ged", CP_UTF8, {{1, "Céline", "Müller", "Chambéry", 0}}},
        {"utf8_named_ansi.ged", CP_UTF8, {{1, "Renée", "VARÉ", "Schönaich", 0}}},
        {"utf8_named_ansel.ged", CP_UTF8, {{1, "Étienne", "Müller", "Chambéry", 0}}},
        {"gedcom7.ged", CP_UTF8, {{1, "Céline", "Müller", "Chambéry", 0}}},
        {"utf8_bom.ged", CP_UTF8, {{1, "Céline", "Müller", "Chambéry", 0}}},
        {"utf16le_bom.ged", CP_UTF8, {{1, "Zoë", "Ørsted", "Łódź", 0}, {2, "\U0001D50A", "Nakamura", "", 0}}},
        {"utf16be_bom.ged", CP_UTF8, {{1, "Zoë", "Ørsted", "Łódź", 0}, {2, "\U0001D50A", "Nakamura", "", 0}}},
        {"utf16le.ged", CP_UTF8, {{1, "Zoë", "Ørsted", "Łódź", 0}, {2, "\U0001D50A", "Nakamura", "", 0}}},
        {"utf16be.ged", CP_UTF8, {{1, "Zoë", "Ørsted", "Łódź", 0}, {2, "\U0001D50A", "Nakamura", "", 0}}},
        // A lone surrogate and half a unit at the end: replacement characters, nothing lost.
        {"utf16_odd.ged", CP_UTF8, {{1, "Ann\uFFFD", "Lee", "", 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        platform::RecordingHost host;
        ChartState state(host);
        // The read must return exactly as many persons as the case lists; a failed ASSERT ends the
        // whole test, so later fixtures go unread.
        ASSERT_EQ(lireged(state, fixture(c.file)), static_cast<int>(c.persons.size()));
        // No message box may be raised, even for utf16_odd.ged with its replacement character.
        EXPECT_TRUE(host.messages.empty());
        EXPECT_EQ(state.code_page, c.code_page);
        EXPECT_EQ(file_code_page(fixture(c.file)), c.code_page);
        for (const Person& p : c.persons) {
            const PersonRecord& r = state.persons[p.index];
            EXPECT_EQ(platform::utf16_to_utf8(r.given_names), p.given);
            EXPECT_EQ(platform::utf16_to_utf8(r.surname), p.surname);
            // A person without a birth place, whose first unit is zero, is checked against the
            // death place.
            EXPECT_EQ(platform::utf16_to_utf8(r.birth_place[0] ? r.birth_place : r.death_place), p.place);
            EXPECT_EQ(r.flag_country, p.country);
        }
    }
}
