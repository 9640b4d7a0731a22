/*
 * Checks how parse_name splits GEDCOM NAME values into the given names, the first name and the
 * surname of a person record. The read_names helper builds a fresh two-record table, clears it
 * with init_persons and feeds each value to person 1 in order. The cases cover where slashes or an
 * equals sign put the surname, which of several NAME lines keeps each field, and conversion from
 * each code page to UTF-16. They also cover cutting long texts to the field sizes, the guard on
 * person 0, and the index that parse_given_names returns.
 */
#include "model/names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/charset.h"

using namespace quorvel::model;

namespace {

// Holds the three UTF-16 texts that each case compares. As the expected values show, first is the
// first word of given, so "John Henry" gives "John".
struct Names {
    std::u16string given, first, surname;
};

// Feeds the NAME values in order to person 1 of a fresh table, as the reader does.
Names read_names(const std::vector<std::string>& values, int code_page = CP_ANSI) {
    // Two records are needed because parse_name is only ever pointed at person 1.
    // init_persons(table, 0, 1) clears records 0 through 1 inclusive.
    std::vector<PersonRecord> table(2);
    init_persons(table.data(), 0, 1);
    // Each value is copied because parse_name takes a writable char pointer. The copy keeps the
    // case's own strings unchanged for the failure messages.
    for (std::string value : values) parse_name(table.data(), value.data(), 1, code_page);
    return {table[1].given_names, table[1].first_name, table[1].surname};
}

}  // namespace

// In "/Smith/ John" the blank after the surname stays in given and first is empty, while
// "/Smith/John Paul" yields "John Paul" and "John". Text after a surname that follows given names
// ("Jr") is dropped. Leading blanks before given names are skipped, "=" also opens a surname, an
// unclosed slash runs to the end, and an empty value leaves all three fields empty.
TEST(Names, SplitsNameValues) {
    struct Case {
        std::vector<std::string> values;
        Names expected;
    } cases[] = {
        {{"John Henry /Smith/"}, {u"John Henry", u"John", u"Smith"}},
        {{"/Smith/ John"}, {u" John", u"", u"Smith"}},
        {{"/Smith/John Paul"}, {u"John Paul", u"John", u"Smith"}},
        {{"John"}, {u"John", u"John", u""}},
        {{"John /Smith/ Jr"}, {u"John", u"John", u"Smith"}},
        {{"   John   /Smith/"}, {u"John", u"John", u"Smith"}},
        {{"Jean=Dupont"}, {u"Jean", u"Jean", u"Dupont"}},
        {{"Jean /Dupont"}, {u"Jean", u"Jean", u"Dupont"}},
        {{"/de la Tour/"}, {u"", u"", u"de la Tour"}},
        {{"/Smith/   "}, {u"", u"", u"Smith"}},
        {{""}, {u"", u"", u""}},
    };
    for (const auto& c : cases) {
        const Names got = read_names(c.values);
        // Each case has one value, so the first value alone labels a failure.
        EXPECT_EQ(got.given, c.expected.given) << c.values[0];
        EXPECT_EQ(got.first, c.expected.first) << c.values[0];
        EXPECT_EQ(got.surname, c.expected.surname) << c.values[0];
    }
}

// Once a line has given a surname, later lines change nothing. "Susan //" gives an empty surname,
// so the next line still fills it. A later line fills given and first only when the earlier lines
// left them empty.
TEST(Names, FirstNameLineWithASurnameWins) {
    struct Case {
        std::vector<std::string> values;
        Names expected;
    } cases[] = {
        {{"John /Smith/", "Paul /Jones/"}, {u"John", u"John", u"Smith"}},
        {{"/Smith/", "Paul /Jones/"}, {u"", u"", u"Smith"}},
        // No surname yet: the later line (an alias, a nickname) fills the surname, and the
        // given names only when none were read.
        {{"John", "Jack /Brown/"}, {u"John", u"John", u"Brown"}},
        {{"Susan //", "Susan /Christmas/"}, {u"Susan", u"Susan", u"Christmas"}},
        {{"Arwen", "Und\xF3miel"}, {u"Arwen", u"Arwen", u""}},
        {{"Canute II the Great", "Cnut"}, {u"Canute II the Great", u"Canute", u""}},
        {{"", "Paul /Jones/"}, {u"Paul", u"Paul", u"Jones"}},
        // The text after the surname is read only while the first name is empty.
        {{"John", "/Smith/ Paul"}, {u"John", u"John", u"Smith"}},
        {{"/Smith/", "/Jones/ Paul"}, {u"", u"", u"Smith"}},
    };
    for (const auto& c : cases) {
        const Names got = read_names(c.values);
        // Labels a failure by the second value, the line whose effect each case checks.
        EXPECT_EQ(got.given, c.expected.given) << c.values[1];
        EXPECT_EQ(got.first, c.expected.first) << c.values[1];
        EXPECT_EQ(got.surname, c.expected.surname) << c.values[1];
    }
}

// Each case writes an accented letter in one encoding and expects the same UTF-16 result. ANSEL
// places the combining accent before its base letter, so two bytes yield the single é.
TEST(Names, ConvertsByCodePage) {
    struct Case {
        std::string value;
        int code_page;
        Names expected;
    } cases[] = {
        {"Ren\xE2""e /Fran\xF0""cois/", CP_ANSEL, {u"Ren\u00E9", u"Ren\u00E9", u"Fran\u00E7ois"}},
        {"Ren\x82 /M\x81ller/", CP_IBMPC, {u"Ren\u00E9", u"Ren\u00E9", u"M\u00FCller"}},
        {"Ren\xC3\xA9 /\xD0\x96uk/", CP_UTF8, {u"Ren\u00E9", u"Ren\u00E9", u"\u0416uk"}},
        {"Ren\xE9 /Gar\xE7on/", CP_ANSI, {u"Ren\u00E9", u"Ren\u00E9", u"Gar\u00E7on"}},
    };
    for (const auto& c : cases) {
        const Names got = read_names({c.value}, c.code_page);
        EXPECT_EQ(got.given, c.expected.given) << c.value;
        EXPECT_EQ(got.first, c.expected.first) << c.value;
        EXPECT_EQ(got.surname, c.expected.surname) << c.value;
    }
}

// The value holds 40 a, a blank, 59 b, then a 100-unit surname. Given names keep 63 units (40 + 1
// + 22), the first name keeps 31 and the surname keeps 72. The neighbouring reserved1, reserved2
// and birth_place fields must stay zero, showing the cut does not spill past a field.
TEST(Names, LongTextsAreCutToTheFields) {
    const std::string first(40, 'a'), second(59, 'b'), surname(100, 's');
    std::vector<PersonRecord> table(2);
    init_persons(table.data(), 0, 1);
    std::string value = first + " " + second + " /" + surname + "/";
    parse_name(table.data(), value.data(), 1, CP_ANSI);
    EXPECT_EQ(std::u16string(table[1].given_names), std::u16string(40, u'a') + u" " + std::u16string(22, u'b'));
    EXPECT_EQ(std::u16string(table[1].first_name), std::u16string(31, u'a'));
    EXPECT_EQ(std::u16string(table[1].surname), std::u16string(72, u's'));
    EXPECT_EQ(table[1].reserved1, 0);
    EXPECT_EQ(table[1].reserved2[0], 0);
    EXPECT_EQ(table[1].birth_place[0], 0);
}

// Asking parse_name for index 0 writes nothing, so both fields stay as init_persons left them.
TEST(Names, PersonZeroIsNeverWritten) {
    std::vector<PersonRecord> table(2);
    init_persons(table.data(), 0, 1);
    std::string value = "John /Smith/";
    parse_name(table.data(), value.data(), 0, CP_ANSI);
    EXPECT_EQ(table[0].surname[0], 0);
    EXPECT_EQ(table[0].given_names[0], 0);
}

// The result is the index just past the character that ended the given names, or the text length
// when nothing did. In "John /Smith/" the slash sits at 5, so the result is 6. "a=b" gives 2 and
// "" gives 0.
TEST(Names, GivenNamesReturnTheIndexAfterTheDelimiter) {
    struct Case {
        std::string text;
        std::size_t index;
    } cases[] = {{"John /Smith/", 6}, {"John", 4}, {"a=b", 2}, {"/x", 1}, {"", 0}};
    for (const auto& c : cases) {
        PersonRecord record{};
        std::string text = c.text;
        EXPECT_EQ(parse_given_names(text.data(), CP_ANSI, record), c.index) << c.text;
    }
}
