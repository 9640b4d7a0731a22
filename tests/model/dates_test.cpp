#include "model/dates.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/chart_state.h"
#include "platform/host.h"

using namespace quorvel::model;

namespace {

constexpr std::uint8_t R = kRepublicanMonth;

// Filled into a target before parsing, so that "nothing stored" is visible.
const EventDate kUntouched{9, 0, 1111, 11, 11, 2222, 12, 12};

bool same(const EventDate& a, const EventDate& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::string describe(const EventDate& d) {
    return "q" + std::to_string(d.qualifier) + " " + std::to_string(d.day) + "/" + std::to_string(d.month) +
           "/" + std::to_string(d.year) + " .. " + std::to_string(d.day2) + "/" + std::to_string(d.month2) +
           "/" + std::to_string(d.year2);
}

struct ParseCase {
    const char* text;
    EventDate expected;
};

class DatesTest : public ::testing::Test {
  protected:
    quorvel::platform::RecordingHost host;
    ChartState view{host};

    // Parses a copy of text in a buffer of exactly its size, so a read past the NUL is caught
    // by the sanitizer build.
    void parse(const char* text, int person, int event, int husband = 0, int wife = 0,
               EventDate* out = nullptr) {
        std::vector<char> exact(text, text + std::strlen(text) + 1);
        parse_date(view, exact.data(), person, event, husband, wife, out);
    }

    EventDate birth_of(const char* text) {
        view.persons[1].birth_date = kUntouched;
        parse(text, 1, kEventBirth);
        return view.persons[1].birth_date;
    }

    template <std::size_t N>
    void expect_births(const ParseCase (&cases)[N]) {
        for (const ParseCase& c : cases) {
            const EventDate got = birth_of(c.text);
            EXPECT_TRUE(same(got, c.expected))
                << "\"" << c.text << "\": got " << describe(got) << ", want " << describe(c.expected);
        }
    }
};

TEST_F(DatesTest, ParsesQualifiersCalendarsAndMonthNames) {
    const ParseCase cases[] = {
        {"ABT 1850", {DATE_ABOUT, 0, 1850, 0, 0, 0, 0, 0}},
        {"BEF 12 MAR 1850", {DATE_BEFORE, 0, 1850, 3, 12, 0, 0, 0}},
        {"AFT 1850", {DATE_AFTER, 0, 1850, 0, 0, 0, 0, 0}},
        {"BET 1850 AND 1860", {DATE_BETWEEN, 0, 1850, 0, 0, 1860, 0, 0}},
        {"FROM 1850 TO 1860", {DATE_FROM, 0, 1850, 0, 0, 1860, 0, 0}},
        {"BET 2 JAN 1850 AND 3 FEB 1860", {DATE_BETWEEN, 0, 1850, 1, 2, 1860, 2, 3}},
        {"  12 MAR 1850  \r", {DATE_EXACT, 0, 1850, 3, 12, 0, 0, 0}},
        {"1850/51", {DATE_EXACT, 0, 1850, 0, 0, 0, 0, 0}},
        {"12 JUIN 1850", {DATE_EXACT, 0, 1850, 6, 12, 0, 0, 0}},
        {"12 JUN 1850", {DATE_EXACT, 0, 1850, 6, 12, 0, 0, 0}},
        {"12 JUIL 1850", {DATE_EXACT, 0, 1850, 7, 12, 0, 0, 0}},
        {"1 aout 1850", {DATE_EXACT, 0, 1850, 8, 1, 0, 0, 0}},
        {"1 avr 1850", {DATE_EXACT, 0, 1850, 4, 1, 0, 0, 0}},
        // Month-first values keep their month; qualifier words count only as whole words.
        {"APR 1900", {DATE_EXACT, 0, 1900, 4, 0, 0, 0, 0}},
        {"AUG 1900", {DATE_EXACT, 0, 1900, 8, 0, 0, 0, 0}},
        {"FEB 1900", {DATE_EXACT, 0, 1900, 2, 0, 0, 0, 0}},
        {"JAN 1900", {DATE_EXACT, 0, 1900, 1, 0, 0, 0, 0}},
        {"MAR 1999", {DATE_EXACT, 0, 1999, 3, 0, 0, 0, 0}},
        {"ABT JAN 1900", {DATE_ABOUT, 0, 1900, 1, 0, 0, 0, 0}},
        {"BET JAN 1900 AND DEC 1901", {DATE_BETWEEN, 0, 1900, 1, 0, 1901, 12, 0}},
        // Range keywords are whole words: OCTOBER and VENTOSE hold a "TO".
        {"FROM 1 OCTOBER 1850 TO 1860", {DATE_FROM, 0, 1850, 10, 1, 1860, 0, 0}},
        {"FROM @#DFRENCH R@ 1 VENTOSE 7 TO @#DFRENCH R@ 2 VENTOSE 8",
         {DATE_FROM, 0, 7, R | 6, 1, 8, R | 6, 2}},
        // Calendar escapes.
        {"@#DGREGORIAN@ 12 MAR 1850", {DATE_EXACT, 0, 1850, 3, 12, 0, 0, 0}},
        {"@#DFRENCH R@ 3 BRUM 7", {DATE_EXACT, 0, 7, R | 2, 3, 0, 0, 0}},
        {"@#DFRENCH R@ 7", {DATE_EXACT, 0, 7, R, 0, 0, 0, 0}},
        {"@#DFRENCH R@", {DATE_EXACT, 0, 0, R, 0, 0, 0, 0}},
        {"BEF @#DROMAN@ 12 MAR 1850", {DATE_BEFORE, 0, 0, 0, 0, 0, 0, 0}},
        {"@", {DATE_EXACT, 0, 0, 0, 0, 0, 0, 0}},
        {"@#DGREGORIAN 1850", kUntouched},  // no closing @: no year
        {"BET 1850 AND @#DJULIAN@ 1860", {DATE_BETWEEN, 0, 1850, 0, 0, 0, 0, 0}},
        {"BET 5 MAY 1850 AND @#DROMAN@ 1860", {DATE_BETWEEN, 0, 1850, 5, 5, 0, 0, 0}},
        {"BET 1850 AND XYZ", {DATE_BETWEEN, 0, 1850, 0, 0, 0, 0, 0}},
        {"BET 1850 AND  1860", {DATE_BETWEEN, 0, 1850, 0, 0, 0, 0, 0}},  // one blank is skipped
        {"BET 1850 AND", {DATE_BETWEEN, 0, 1850, 0, 0, 0, 0, 0}},
        {"BET 1850", {DATE_BETWEEN, 0, 1850, 0, 0, 0, 0, 0}},
        // Numbers that do not fit their field are unreadable.
        {"70000", kUntouched},
        {"65535", {DATE_EXACT, 0, 65535, 0, 0, 0, 0, 0}},
        {"256 MAR 1850", {DATE_EXACT, 0, 1850, 3, 0, 0, 0, 0}},
        {"255 MAR 1850", {DATE_EXACT, 0, 1850, 3, 255, 0, 0, 0}},
        {"99999999999999999999999 MAR 99999999999999999999", kUntouched},
        {"12 MAR -1850", kUntouched},  // a day and month without a year
    };
    expect_births(cases);
}

// The qualifier is read by its letters in any case, whatever the rest of the word; month words
// that share those letters keep their month.
TEST_F(DatesTest, QualifiersAreReadByTheirLetters) {
    const ParseCase cases[] = {
        // A: the second letter decides; three letters are skipped.
        {"Abt 1850", {DATE_ABOUT, 0, 1850, 0, 0, 0, 0, 0}},
        {"AbT 1850", {DATE_ABOUT, 0, 1850, 0, 0, 0, 0, 0}},
        {"ABt 1850", {DATE_ABOUT, 0, 1850, 0, 0, 0, 0, 0}},
        {"Aft 1850", {DATE_AFTER, 0, 1850, 0, 0, 0, 0, 0}},
        {"AFTR 1850", kUntouched},  // "R 1850" is no date: nothing stored
        {"ACT 1850", {DATE_EXACT, 0, 1850, 0, 0, 0, 0, 0}},
        {"ABT1850", {DATE_ABOUT, 0, 1850, 0, 0, 0, 0, 0}},
        {"AFT   12 MAR 1850", {DATE_AFTER, 0, 1850, 3, 12, 0, 0, 0}},
        // B: the third letter decides.
        {"BEf 1850", {DATE_BEFORE, 0, 1850, 0, 0, 0, 0, 0}},
        {"BxF 1850", {DATE_BEFORE, 0, 1850, 0, 0, 0, 0, 0}},
        {"Bef 1850", {DATE_BEFORE, 0, 1850, 0, 0, 0, 0, 0}},
        {"BEF1850", {DATE_BEFORE, 0, 1850, 0, 0, 0, 0, 0}},
        {"BTT 1850 AND 1860", {DATE_BETWEEN, 0, 1850, 0, 0, 1860, 0, 0}},
        {"BET1850 AND 1860", {DATE_BETWEEN, 0, 1850, 0, 0, 1860, 0, 0}},
        {"Bet 1850", {DATE_BETWEEN, 0, 1850, 0, 0, 0, 0, 0}},
        // F: from, whatever follows; four letters are skipped.
        {"FRM 1850", {DATE_FROM, 0, 1850, 0, 0, 0, 0, 0}},
        {"From 1850 TO 1860", {DATE_FROM, 0, 1850, 0, 0, 1860, 0, 0}},
        {"FROM1850 TO 1860", {DATE_FROM, 0, 1850, 0, 0, 1860, 0, 0}},
        {"FRM1850", {DATE_FROM, 0, 1850, 0, 0, 0, 0, 0}},
        {"FROMX 1850", kUntouched},
        // One- and two-letter qualifiers end at the date: no digit of the year is taken.
        {"A 1850", {DATE_EXACT, 0, 1850, 0, 0, 0, 0, 0}},
        {"AB 1850", {DATE_ABOUT, 0, 1850, 0, 0, 0, 0, 0}},
        {"AF1850", {DATE_AFTER, 0, 1850, 0, 0, 0, 0, 0}},
        {"B 1850", {DATE_EXACT, 0, 1850, 0, 0, 0, 0, 0}},
        {"BE 1850", {DATE_EXACT, 0, 1850, 0, 0, 0, 0, 0}},
        {"F 1850", {DATE_FROM, 0, 1850, 0, 0, 0, 0, 0}},
        {"FR 1850 TO 1860", {DATE_FROM, 0, 1850, 0, 0, 1860, 0, 0}},
        {"F@#DFRENCH R@ 3 BRUM 7", {DATE_FROM, 0, 7, R | 2, 3, 0, 0, 0}},
        // Month words are month and year, in any case, before the letter rule.
        {"APR 1850", {DATE_EXACT, 0, 1850, 4, 0, 0, 0, 0}},
        {"Aug 1850", {DATE_EXACT, 0, 1850, 8, 0, 0, 0, 0}},
        {"AVRIL 1850", {DATE_EXACT, 0, 1850, 4, 0, 0, 0, 0}},
        {"FEB 1850", {DATE_EXACT, 0, 1850, 2, 0, 0, 0, 0}},
        {"fevrier 1850", {DATE_EXACT, 0, 1850, 2, 0, 0, 0, 0}},
        {"F\xC9V 1850", {DATE_EXACT, 0, 1850, 2, 0, 0, 0, 0}},
        {"ABT MAR 1113", {DATE_ABOUT, 0, 1113, 3, 0, 0, 0, 0}},
        {"FROM FEB 1850 TO AUG 1851", {DATE_FROM, 0, 1850, 2, 0, 1851, 8, 0}},
        // A month word glued to the year is the month and year it holds.
        {"AUG1850", {DATE_EXACT, 0, 1850, 8, 0, 0, 0, 0}},
        // Only a word that starts the date is a month word: not the "ORE" of "BEFORE".
        {"BEFOREX 1850", kUntouched},
        {"ABTMAR 1850", kUntouched},
    };
    expect_births(cases);
}

// Qualifiers and range words as programs write them: any case, a period or not, a lone dash
// for AND. Values that begin with a month word keep their month.
TEST_F(DatesTest, QualifiersInAnyCaseWithOrWithoutAPeriod) {
    const ParseCase cases[] = {
        {"Abt 1600", {DATE_ABOUT, 0, 1600, 0, 0, 0, 0, 0}},
        {"abt. 1066", {DATE_ABOUT, 0, 1066, 0, 0, 0, 0, 0}},
        {"ABT. 1066", {DATE_ABOUT, 0, 1066, 0, 0, 0, 0, 0}},
        {"Abt. 12 mar 1850", {DATE_ABOUT, 0, 1850, 3, 12, 0, 0, 0}},
        {"Abt.JAN 1900", {DATE_ABOUT, 0, 1900, 1, 0, 0, 0, 0}},
        {"abt aug 1850", {DATE_ABOUT, 0, 1850, 8, 0, 0, 0, 0}},
        {"bef 1742", {DATE_BEFORE, 0, 1742, 0, 0, 0, 0, 0}},
        {"Bef. 3 Feb 1742", {DATE_BEFORE, 0, 1742, 2, 3, 0, 0, 0}},
        {"Aft.1777", {DATE_AFTER, 0, 1777, 0, 0, 0, 0, 0}},
        {"aft. @#DFRENCH R@ 3 BRUM 7", {DATE_AFTER, 0, 7, R | 2, 3, 0, 0, 0}},
        {"Bet 1066 and 1126", {DATE_BETWEEN, 0, 1066, 0, 0, 1126, 0, 0}},
        {"Bet. 1780 and 1785", {DATE_BETWEEN, 0, 1780, 0, 0, 1785, 0, 0}},
        {"bet 2 jan 1850 AnD 3 feb 1860", {DATE_BETWEEN, 0, 1850, 1, 2, 1860, 2, 3}},
        {"from 1790 to 1795", {DATE_FROM, 0, 1790, 0, 0, 1795, 0, 0}},
        {"From. 1 oct 1790 To 1795", {DATE_FROM, 0, 1790, 10, 1, 1795, 0, 0}},
        {"from 1 october 1850", {DATE_FROM, 0, 1850, 10, 1, 0, 0, 0}},  // "to" only as a word
        // A lone dash is the AND of a between; inside a word it joins numbers.
        {"BET. 1928 - 1970", {DATE_BETWEEN, 0, 1928, 0, 0, 1970, 0, 0}},
        {"bet 1 JAN 1900 - 2 feb 1901", {DATE_BETWEEN, 0, 1900, 1, 1, 1901, 2, 2}},
        {"BET 2000-05-20 - 2001-01-31", {DATE_BETWEEN, 0, 2000, 5, 20, 2001, 1, 31}},
        // Month words are not taken for qualifiers, in any case and with a period.
        {"apr 1900", {DATE_EXACT, 0, 1900, 4, 0, 0, 0, 0}},
        {"Aug. 1900", {DATE_EXACT, 0, 1900, 8, 0, 0, 0, 0}},
        {"feb 1900", {DATE_EXACT, 0, 1900, 2, 0, 0, 0, 0}},
        {"avr 1900", {DATE_EXACT, 0, 1900, 4, 0, 0, 0, 0}},
        // The period is skipped only after a qualifier.
        {"ACT. 1850", kUntouched},
    };
    expect_births(cases);
}

// An estimated or calculated date is about it; an interpreted one is the date, without its phrase.
// Two qualifier words in a row are one: before or after when either says so, else about.
TEST_F(DatesTest, EstimatedCalculatedAndInterpretedDates) {
    const ParseCase cases[] = {
        {"EST 1763", {DATE_ABOUT, 0, 1763, 0, 0, 0, 0, 0}},
        {"CAL 1763", {DATE_ABOUT, 0, 1763, 0, 0, 0, 0, 0}},
        {"est. 12 MAR 1763", {DATE_ABOUT, 0, 1763, 3, 12, 0, 0, 0}},
        {"Cal.1763", {DATE_ABOUT, 0, 1763, 0, 0, 0, 0, 0}},
        {"CAL @#DFRENCH R@ 7", {DATE_ABOUT, 0, 7, R, 0, 0, 0, 0}},
        // Two words in a row, in either order, each read as it is alone.
        {"CAL ABT 1698", {DATE_ABOUT, 0, 1698, 0, 0, 0, 0, 0}},
        {"EST ABT 1700", {DATE_ABOUT, 0, 1700, 0, 0, 0, 0, 0}},
        {"ABT CAL 1700", {DATE_ABOUT, 0, 1700, 0, 0, 0, 0, 0}},
        {"ABT EST 1700", {DATE_ABOUT, 0, 1700, 0, 0, 0, 0, 0}},
        {"ABT ABT 1850", {DATE_ABOUT, 0, 1850, 0, 0, 0, 0, 0}},
        {"BEF CAL 1815", {DATE_BEFORE, 0, 1815, 0, 0, 0, 0, 0}},
        {"CAL BEF 1815", {DATE_BEFORE, 0, 1815, 0, 0, 0, 0, 0}},
        {"BEF ABT 1820", {DATE_BEFORE, 0, 1820, 0, 0, 0, 0, 0}},
        {"AFT ABT 1800", {DATE_AFTER, 0, 1800, 0, 0, 0, 0, 0}},
        {"EST AFT 1800", {DATE_AFTER, 0, 1800, 0, 0, 0, 0, 0}},
        {"CAL ABT 12 MAR 1698", {DATE_ABOUT, 0, 1698, 3, 12, 0, 0, 0}},
        {"BEF ABT MAR 1820", {DATE_BEFORE, 0, 1820, 3, 0, 0, 0, 0}},
        {"ABT CAL @#DFRENCH R@ 3 BRUM 7", {DATE_ABOUT, 0, 7, R | 2, 3, 0, 0, 0}},
        {"BEF ABT 1820 - 1830", {DATE_BEFORE, 0, 1820, 0, 0, 0, 0, 0}},  // the dash ends the date
        {"cal. abt. 1698", {DATE_ABOUT, 0, 1698, 0, 0, 0, 0, 0}},
        {"Bef. Cal 1815", {DATE_BEFORE, 0, 1815, 0, 0, 0, 0, 0}},
        {"Est Abt 1700", {DATE_ABOUT, 0, 1700, 0, 0, 0, 0, 0}},
        {"Cal.Abt.1698", {DATE_ABOUT, 0, 1698, 0, 0, 0, 0, 0}},
        {"Calculated About 1700", {DATE_ABOUT, 0, 1700, 0, 0, 0, 0, 0}},
        {"Before circa 1815", {DATE_BEFORE, 0, 1815, 0, 0, 0, 0, 0}},
        {"AFTER CA. 1800", {DATE_AFTER, 0, 1800, 0, 0, 0, 0, 0}},
        // No pair: before and after together, a third word, a range word, a word that is no
        // qualifier; a range keeps its own reading.
        {"BEF AFT 1800", kUntouched},
        {"ABT ABT ABT 1850", kUntouched},
        {"CAL ABT ABT 1698", kUntouched},
        {"ABT BET 1850 AND 1860", kUntouched},
        {"CAL ABTX 1698", kUntouched},
        {"ABT c. 1850", kUntouched},
        {"EST BET 1921 AND 1994", {DATE_BETWEEN, 0, 1921, 0, 0, 1994, 0, 0}},
        {"BET CAL 1950 AND 1 JUL 1954", {DATE_BETWEEN, 0, 1950, 0, 0, 1954, 7, 1}},
        {"INT 5 JUN 1750 (from the parish register)", {DATE_EXACT, 0, 1750, 6, 5, 0, 0, 0}},
        {"INT 1750 (from the parish register)", {DATE_EXACT, 0, 1750, 0, 0, 0, 0, 0}},
        {"int. JUN 1750 (x)", {DATE_EXACT, 0, 1750, 6, 0, 0, 0, 0}},
        {"INT 1750", {DATE_EXACT, 0, 1750, 0, 0, 0, 0, 0}},
        {"INT 1750 (44 BC)", {DATE_EXACT, 0, 1750, 0, 0, 0, 0, 0}},
    };
    expect_births(cases);
}

// Numbers joined by a slash, a dash or a period give the year of three or four digits, never a
// day or a month; the word "or" ends the date.
TEST_F(DatesTest, JoinedNumbersAndOrNeverGiveAWrongYear) {
    const ParseCase cases[] = {
        {"14/11/1931", {DATE_EXACT, 0, 1931, 11, 14, 0, 0, 0}},
        {"11/14/1931", {DATE_EXACT, 0, 1931, 11, 14, 0, 0, 0}},
        {"14.11.1931", {DATE_EXACT, 0, 1931, 11, 14, 0, 0, 0}},
        {"14-11-1931", {DATE_EXACT, 0, 1931, 11, 14, 0, 0, 0}},
        {"05/06/1931", {DATE_EXACT, 0, 1931, 0, 0, 0, 0, 0}},  // either order: the year alone
        {"05-06-1931", {DATE_EXACT, 0, 1931, 0, 0, 0, 0, 0}},
        {"02.06.1948", {DATE_EXACT, 0, 1948, 6, 2, 0, 0, 0}},  // dots: the day first
        {"02.13.1948", {DATE_EXACT, 0, 1948, 2, 13, 0, 0, 0}},
        {"1948.06.02", {DATE_EXACT, 0, 1948, 6, 2, 0, 0, 0}},
        {"02.06-1948", {DATE_EXACT, 0, 1948, 0, 0, 0, 0, 0}},
        // A blank after a dash inside the numbers does not split them.
        {"5- 5-1900", {DATE_EXACT, 0, 1900, 5, 5, 0, 0, 0}},
        {"7- 4-1907", {DATE_EXACT, 0, 1907, 0, 0, 0, 0, 0}},
        {"17- 4- 1907", {DATE_EXACT, 0, 1907, 4, 17, 0, 0, 0}},
        {"ABT 5- 5-1900", {DATE_ABOUT, 0, 1900, 5, 5, 0, 0, 0}},
        {"BET 5- 5-1900 AND 7- 7-1907", {DATE_BETWEEN, 0, 1900, 5, 5, 1907, 7, 7}},
        {"1860- 1850", {DATE_EXACT, 0, 1850, 0, 0, 0, 0, 0}},
        {"06/06/1931", {DATE_EXACT, 0, 1931, 6, 6, 0, 0, 0}},
        {"31/31/1931", {DATE_EXACT, 0, 1931, 0, 0, 0, 0, 0}},
        {"40/11/1931", {DATE_EXACT, 0, 1931, 0, 0, 0, 0, 0}},
        {"2000-05-20", {DATE_EXACT, 0, 2000, 5, 20, 0, 0, 0}},
        {"2000/5/2", {DATE_EXACT, 0, 2000, 5, 2, 0, 0, 0}},
        {"2000-13-20", {DATE_EXACT, 0, 2000, 0, 0, 0, 0, 0}},
        {"2000-05-32", {DATE_EXACT, 0, 2000, 5, 0, 0, 0, 0}},
        {"950/3/25", {DATE_EXACT, 0, 950, 3, 25, 0, 0, 0}},
        {"950/3/5", {DATE_EXACT, 0, 950, 0, 0, 0, 0, 0}},
        {"11/1931", {DATE_EXACT, 0, 1931, 11, 0, 0, 0, 0}},
        {"1931-11", {DATE_EXACT, 0, 1931, 0, 0, 0, 0, 0}},
        {"14/1931/11", {DATE_EXACT, 0, 1931, 0, 0, 0, 0, 0}},
        {"1/2/3/1931", {DATE_EXACT, 0, 1931, 0, 0, 0, 0, 0}},
        {"14/11/31", kUntouched},  // no year written
        {"14/11/19310", kUntouched},
        {"ABT 14/11/1931", {DATE_ABOUT, 0, 1931, 11, 14, 0, 0, 0}},
        {"BET 1/13/1900 AND 2000-05-20", {DATE_BETWEEN, 0, 1900, 1, 13, 2000, 5, 20}},
        // Dual years and trailing marks read as they always did.
        {"1716/17", {DATE_EXACT, 0, 1716, 0, 0, 0, 0, 0}},
        {"1699/00", {DATE_EXACT, 0, 1699, 0, 0, 0, 0, 0}},
        {"1716/1717", {DATE_EXACT, 0, 1716, 0, 0, 0, 0, 0}},
        {"1850-51", {DATE_EXACT, 0, 1850, 0, 0, 0, 0, 0}},
        {"12 FEB 1716/17", {DATE_EXACT, 0, 1716, 2, 12, 0, 0, 0}},
        {"FEB 1716/17", {DATE_EXACT, 0, 1716, 2, 0, 0, 0, 0}},
        {"BET 5 APR 1712/13 AND 28 SEP 1714/15", {DATE_BETWEEN, 0, 1712, 4, 5, 1714, 9, 28}},
        {"1850?", {DATE_EXACT, 0, 1850, 0, 0, 0, 0, 0}},
        {"1850.", {DATE_EXACT, 0, 1850, 0, 0, 0, 0, 0}},
        {"1850-", {DATE_EXACT, 0, 1850, 0, 0, 0, 0, 0}},
        {"255 DEC 1850", {DATE_EXACT, 0, 1850, 12, 255, 0, 0, 0}},
        {"@#DFRENCH R@ 3/2/7", {DATE_EXACT, 0, 3, R, 0, 0, 0, 0}},
        // "or" ends the date, in any case; as the first word it is still October.
        {"1030 or 36", {DATE_EXACT, 0, 1030, 0, 0, 0, 0, 0}},
        {"12 MAR 1850 or 1851", {DATE_EXACT, 0, 1850, 3, 12, 0, 0, 0}},
        {"MAR 1850 OR APR 1850", {DATE_EXACT, 0, 1850, 3, 0, 0, 0, 0}},
        {"Abt 1850 Or 1851", {DATE_ABOUT, 0, 1850, 0, 0, 0, 0, 0}},
        {"BET 1850 or 1851 AND 1860 or 1861", {DATE_BETWEEN, 0, 1850, 0, 0, 1860, 0, 0}},
        {"1067     or 1010? - 1080?", {DATE_EXACT, 0, 1067, 0, 0, 0, 0, 0}},
        {"12 MAR 1850 or 1851-1852", {DATE_EXACT, 0, 1850, 3, 12, 0, 0, 0}},
        {"1850 - 1860 or 1861", {DATE_BETWEEN, 0, 1850, 0, 0, 1860, 0, 0}},
        {"@#DFRENCH R@ 7 or 8", {DATE_EXACT, 0, 7, R, 0, 0, 0, 0}},
        {"OR 1850", {DATE_EXACT, 0, 1850, 10, 0, 0, 0, 0}},
        {"12 ORE 1850", {DATE_EXACT, 0, 1850, 10, 12, 0, 0, 0}},
    };
    expect_births(cases);
}

// Forms other programs write: the year shown is one written in the value, never a day, a month,
// a time or an alternative in brackets, and no day and month are kept without their year.
TEST_F(DatesTest, FormsOfOtherProgramsGiveTheYearWritten) {
#define EN_DASH "\xE2\x80\x93"
#define EM_DASH "\xE2\x80\x94"
    const ParseCase cases[] = {
        // Brackets: a note or an alternative; the date is the text before them.
        {"abt. 1279 (or 1338?)", {DATE_ABOUT, 0, 1279, 0, 0, 0, 0, 0}},
        {"1208 (or 22)", {DATE_EXACT, 0, 1208, 0, 0, 0, 0, 0}},
        {"aft. 1322 (or 1297+)", {DATE_AFTER, 0, 1322, 0, 0, 0, 0, 0}},
        {"1317 (or '12)", {DATE_EXACT, 0, 1317, 0, 0, 0, 0, 0}},
        {"Abt 1600 (estimated)", {DATE_ABOUT, 0, 1600, 0, 0, 0, 0, 0}},
        {"BET 1850 AND 1860 (approx.)", {DATE_BETWEEN, 0, 1850, 0, 0, 1860, 0, 0}},
        {"12 MAR 1850 (christened)", {DATE_EXACT, 0, 1850, 3, 12, 0, 0, 0}},
        {"(1850)", kUntouched},
        // Times, month words joined to numbers, a slash between blanks, a year written first.
        {"14/11/1931 12:00", {DATE_EXACT, 0, 1931, 11, 14, 0, 0, 0}},
        {"1931-11-14 08:15", {DATE_EXACT, 0, 1931, 11, 14, 0, 0, 0}},
        {"ABT 14/11/1931 12:00:30", {DATE_ABOUT, 0, 1931, 11, 14, 0, 0, 0}},
        {"12-MAR-1850", {DATE_EXACT, 0, 1850, 3, 12, 0, 0, 0}},
        {"12.Mar.1850", {DATE_EXACT, 0, 1850, 3, 12, 0, 0, 0}},
        {"12/MAR/1850", {DATE_EXACT, 0, 1850, 3, 12, 0, 0, 0}},
        {"1850-MAR-12", {DATE_EXACT, 0, 1850, 3, 12, 0, 0, 0}},
        {"12-XYZ-1850", {DATE_EXACT, 0, 12, 0, 0, 0, 0, 0}},  // no month word: as before
        {"14 / 11 / 1931", {DATE_EXACT, 0, 1931, 11, 14, 0, 0, 0}},
        {"1850 MAR 12", {DATE_EXACT, 0, 1850, 3, 12, 0, 0, 0}},
        {"1850 MAR", {DATE_EXACT, 0, 1850, 3, 0, 0, 0, 0}},
        {"1210 " EN_DASH " 31 March or 3 May 1295", {DATE_EXACT, 0, 1210, 0, 0, 0, 0, 0}},
        {"1850 ?", {DATE_EXACT, 0, 1850, 0, 0, 0, 0, 0}},
        {"14/11/1931 foo", {DATE_EXACT, 0, 1931, 11, 14, 0, 0, 0}},
        // Years of one or two digits alone read as before.
        {"ABT 85", {DATE_ABOUT, 0, 85, 0, 0, 0, 0, 0}},
        {"BET 99 AND 100", {DATE_BETWEEN, 0, 99, 0, 0, 100, 0, 0}},
        {"1 AUG 10", {DATE_EXACT, 0, 10, 8, 1, 0, 0, 0}},
        {"@#DFRENCH R@ 4", {DATE_EXACT, 0, 4, R, 0, 0, 0, 0}},
        {"BET OCT 1671 AND 74", {DATE_BETWEEN, 0, 1671, 10, 0, 74, 0, 0}},
        // A day and month keep their year, wherever the qualifier stands; without one, nothing.
        {"31 March c. 250", {DATE_ABOUT, 0, 250, 3, 31, 0, 0, 0}},
        {"6 April Abt 1698", {DATE_ABOUT, 0, 1698, 4, 6, 0, 0, 0}},
        {"BEF 6 April Abt 1698", {DATE_BEFORE, 0, 1698, 4, 6, 0, 0, 0}},
        {"31 March c.", kUntouched},
        {"@#DFRENCH R@ 3 BRUM X", kUntouched},
        // Dashes: the AND (TO) of a range; after another qualifier the end of the date.
        {"Bet. 1799-1828", {DATE_BETWEEN, 0, 1799, 0, 0, 1828, 0, 0}},
        {"BET 1850 " EN_DASH " 1860", {DATE_BETWEEN, 0, 1850, 0, 0, 1860, 0, 0}},
        {"BET 1850 " EM_DASH " 1860", {DATE_BETWEEN, 0, 1850, 0, 0, 1860, 0, 0}},
        {"BET 1850" EN_DASH "1860", {DATE_BETWEEN, 0, 1850, 0, 0, 1860, 0, 0}},
        {"BET 1850 \x96 1860", {DATE_BETWEEN, 0, 1850, 0, 0, 1860, 0, 0}},  // Windows-1252
        {"BET 1850 -1860", {DATE_BETWEEN, 0, 1850, 0, 0, 1860, 0, 0}},
        {"BET 1850- 1860", {DATE_BETWEEN, 0, 1850, 0, 0, 1860, 0, 0}},
        {"BET 1850 -  1860", {DATE_BETWEEN, 0, 1850, 0, 0, 1860, 0, 0}},
        {"BET 2000-05-20 -2001-01-31", {DATE_BETWEEN, 0, 2000, 5, 20, 2001, 1, 31}},
        {"BET 12 MAR 1850-3 APR 1860", {DATE_BETWEEN, 0, 1850, 3, 12, 1860, 4, 3}},
        {"BET MAR 1850-APR 1860", {DATE_BETWEEN, 0, 1850, 3, 0, 1860, 4, 0}},
        {"FROM 1850 - 1860", {DATE_FROM, 0, 1850, 0, 0, 1860, 0, 0}},
        {"BET 1850-51", {DATE_BETWEEN, 0, 1850, 0, 0, 0, 0, 0}},  // a dual year, not a range
        {"BET 2000-05-20", {DATE_BETWEEN, 0, 2000, 5, 20, 0, 0, 0}},
        {"ABT 1850 - 1860", {DATE_ABOUT, 0, 1850, 0, 0, 0, 0, 0}},
        {"ABT 1850- 1860", {DATE_ABOUT, 0, 1850, 0, 0, 0, 0, 0}},
        {"EST 1850 " EN_DASH " 1860", {DATE_ABOUT, 0, 1850, 0, 0, 0, 0, 0}},
        {"BEF 1850 - 1860", {DATE_BEFORE, 0, 1850, 0, 0, 0, 0, 0}},
        {"AFT 2000-05-20", {DATE_AFTER, 0, 2000, 5, 20, 0, 0, 0}},
        {"1850 - 1860", {DATE_BETWEEN, 0, 1850, 0, 0, 1860, 0, 0}},  // no qualifier: a between
        // Qualifiers written in full, in any case, with or without a period.
        {"About 1748", {DATE_ABOUT, 0, 1748, 0, 0, 0, 0, 0}},
        {"After 1891", {DATE_AFTER, 0, 1891, 0, 0, 0, 0, 0}},
        {"before 1917", {DATE_BEFORE, 0, 1917, 0, 0, 0, 0, 0}},
        {"BEFORE 12 MAR 1850", {DATE_BEFORE, 0, 1850, 3, 12, 0, 0, 0}},
        {"Between 1850 and 1860", {DATE_BETWEEN, 0, 1850, 0, 0, 1860, 0, 0}},
        {"circa 1850", {DATE_ABOUT, 0, 1850, 0, 0, 0, 0, 0}},
        {"c. 1850", {DATE_ABOUT, 0, 1850, 0, 0, 0, 0, 0}},
        {"c.1850", {DATE_ABOUT, 0, 1850, 0, 0, 0, 0, 0}},
        {"ca. 1850", {DATE_ABOUT, 0, 1850, 0, 0, 0, 0, 0}},
        {"CA 1850", {DATE_ABOUT, 0, 1850, 0, 0, 0, 0, 0}},
        {"Calc. 1850", {DATE_ABOUT, 0, 1850, 0, 0, 0, 0, 0}},
        {"CALCULATED 1850", {DATE_ABOUT, 0, 1850, 0, 0, 0, 0, 0}},
        {"Estimated 1850", {DATE_ABOUT, 0, 1850, 0, 0, 0, 0, 0}},
        {"EST BET 1921 AND 1994", {DATE_BETWEEN, 0, 1921, 0, 0, 1994, 0, 0}},
        {"Cal. Between 1921 and 1994", {DATE_BETWEEN, 0, 1921, 0, 0, 1994, 0, 0}},
        {"C 1850", {DATE_ABOUT, 0, 1850, 0, 0, 0, 0, 0}},
        {"c1850", kUntouched},
        {"31 March c 250", {DATE_ABOUT, 0, 250, 3, 31, 0, 0, 0}},
        {"pre-1848", {DATE_BEFORE, 0, 1848, 0, 0, 0, 0, 0}},
        {"Pre-1891", {DATE_BEFORE, 0, 1891, 0, 0, 0, 0, 0}},
        {"pre 1850", {DATE_BEFORE, 0, 1850, 0, 0, 0, 0, 0}},
        {"Abt-1850", kUntouched},
        {"PREVIOUS 1850", kUntouched},
        {"WFT Est 1612-1671", {DATE_BETWEEN, 0, 1612, 0, 0, 1671, 0, 0}},
        {"WFT Est 1650", {DATE_ABOUT, 0, 1650, 0, 0, 0, 0, 0}},
        {"wft est. 12 MAR 1650", {DATE_ABOUT, 0, 1650, 3, 12, 0, 0, 0}},
        {"WFT 1650", kUntouched},
        {"WFT Est", kUntouched},
        {"WFT Est WFT Est 1650", kUntouched},  // an estimate holds no other
        // A period with no start ends before its date.
        {"TO 1860", {DATE_BEFORE, 0, 1860, 0, 0, 0, 0, 0}},
        {"to 31 DEC 1997", {DATE_BEFORE, 0, 1997, 12, 31, 0, 0, 0}},
        {"TOWN 1860", kUntouched},
        // A qualifier of a range's end only says how sure that end is.
        {"BET ABT 1415 AND ABT 1420", {DATE_BETWEEN, 0, 1415, 0, 0, 1420, 0, 0}},
        {"FROM ABT 1420", {DATE_FROM, 0, 1420, 0, 0, 0, 0, 0}},
        {"FROM Bef. MAR 1420 TO c. 1430", {DATE_FROM, 0, 1420, 3, 0, 1430, 0, 0}},
        {"CALLED 1850", kUntouched},
        {"INTO 1850", kUntouched},
        {"ESTATE 1850", kUntouched},
        // A between whose first date is Julian or Hebrew says what its second says.
        {"BET @#DJULIAN@ 1850 AND 1860", {DATE_BETWEEN, 0, 0, 0, 0, 1860, 0, 0}},
        {"BET @#DHEBREW@ 5610 AND 1860", {DATE_BETWEEN, 0, 0, 0, 0, 1860, 0, 0}},
        {"BET JULIAN 1850 AND 1860", {DATE_BETWEEN, 0, 0, 0, 0, 1860, 0, 0}},
        {"BET @#DJULIAN@ 1850 AND @#DJULIAN@ 1860", kUntouched},
        {"BET @#DJULIAN@ 1850", kUntouched},
        {"FROM @#DJULIAN@ 1850 TO 1860", kUntouched},
    };
#undef EN_DASH
#undef EM_DASH
    expect_births(cases);
}

// Forms that other programs write for a whole date: days, months and years glued together,
// estimates in angle brackets, ranges without AND, the month first, ordinal days, weekdays.
TEST_F(DatesTest, GluedBracketedAndMonthFirstDatesAndRangesWithoutAnd) {
#define EN_DASH "\xE2\x80\x93"
    const ParseCase cases[] = {
        // Glued: a day, a month word and a year, or a month word and a year.
        {"24jun1610", {DATE_EXACT, 0, 1610, 6, 24, 0, 0, 0}},
        {"27Jul1885", {DATE_EXACT, 0, 1885, 7, 27, 0, 0, 0}},
        {"12MAR1850", {DATE_EXACT, 0, 1850, 3, 12, 0, 0, 0}},
        {"Feb1595", {DATE_EXACT, 0, 1595, 2, 0, 0, 0, 0}},
        {"ABT 5jan1650", {DATE_ABOUT, 0, 1650, 1, 5, 0, 0, 0}},
        {"BET 24jun1610 AND 3JUL1620", {DATE_BETWEEN, 0, 1610, 6, 24, 1620, 7, 3}},
        {"12XYZ1850", {DATE_EXACT, 0, 12, 0, 0, 0, 0, 0}},  // no month word: as before
        {"ABTMAR1850", kUntouched},
        // A glued word is a date only with a day of 1 to 31 and a year of three or four digits.
        {"31dec1850", {DATE_EXACT, 0, 1850, 12, 31, 0, 0, 0}},
        {"99jan1850", kUntouched},
        {"32mar1850", kUntouched},
        {"0mar1850", kUntouched},
        {"jan1", kUntouched},
        {"1jan1", kUntouched},
        {"3aug17021", kUntouched},
        {"ABT 5 99jan1850", kUntouched},
        {"12 MAR 1850 see 99jan1850", {DATE_EXACT, 0, 1850, 3, 12, 0, 0, 0}},
        // Wholly in angle brackets: about what they hold.
        {"<1760>", {DATE_ABOUT, 0, 1760, 0, 0, 0, 0, 0}},
        {"<12 MAR 1760>", {DATE_ABOUT, 0, 1760, 3, 12, 0, 0, 0}},
        {" <BEF 1760> ", {DATE_BEFORE, 0, 1760, 0, 0, 0, 0, 0}},
        {"<BET 1760 AND 1770>", {DATE_BETWEEN, 0, 1760, 0, 0, 1770, 0, 0}},
        {"<unknown>", kUntouched},
        {"<1760> <1770>", kUntouched},
        {"<<1760>>", kUntouched},
        {"<>", kUntouched},
        // Ranges: after BET, &, TO or nothing is the AND; UNTIL after FROM is TO.
        {"BETWEEN 1847 1865", {DATE_BETWEEN, 0, 1847, 0, 0, 1865, 0, 0}},
        {"between 1850 & 1860", {DATE_BETWEEN, 0, 1850, 0, 0, 1860, 0, 0}},
        {"Bet 1850 to 1860", {DATE_BETWEEN, 0, 1850, 0, 0, 1860, 0, 0}},
        {"BET MAR 1850 12 APR 1860", {DATE_BETWEEN, 0, 1850, 3, 0, 1860, 4, 12}},
        {"FROM 1850 UNTIL 1860", {DATE_FROM, 0, 1850, 0, 0, 1860, 0, 0}},
        // Never After the second year.
        {"BET 1850 OR 1860", {DATE_BETWEEN, 0, 1850, 0, 0, 0, 0, 0}},
        {"BET 1850-@#DJULIAN@ 1860", {DATE_BETWEEN, 0, 1850, 0, 0, 0, 0, 0}},
        // Without a qualifier: two dates with a year each, in order, joined by a dash or a word.
        {"1629 - 1677", {DATE_BETWEEN, 0, 1629, 0, 0, 1677, 0, 0}},
        {"1606-1868", {DATE_BETWEEN, 0, 1606, 0, 0, 1868, 0, 0}},
        {"1759" EN_DASH "1836", {DATE_BETWEEN, 0, 1759, 0, 0, 1836, 0, 0}},
        {"1450 and 1456", {DATE_BETWEEN, 0, 1450, 0, 0, 1456, 0, 0}},
        {"1718 to 1784", {DATE_BETWEEN, 0, 1718, 0, 0, 1784, 0, 0}},
        {"1850 & 1860", {DATE_BETWEEN, 0, 1850, 0, 0, 1860, 0, 0}},
        {"1850 until 1860", {DATE_BETWEEN, 0, 1850, 0, 0, 1860, 0, 0}},
        {"12 MAR 1850 - 2 APR 1850", {DATE_BETWEEN, 0, 1850, 3, 12, 1850, 4, 2}},
        {"30 Apr 782 - 783", {DATE_BETWEEN, 0, 782, 4, 30, 783, 0, 0}},
        {"1860 - 1850", {DATE_EXACT, 0, 1850, 0, 0, 0, 0, 0}},  // out of order: as before
        // January to March and the next year: the year written both ways, one date.
        {"28 Jan 1456-1457", {DATE_EXACT, 0, 1456, 1, 28, 0, 0, 0}},
        {"1 Jan 1510 - 1511", {DATE_EXACT, 0, 1510, 1, 1, 0, 0, 0}},
        {"Mar 1623-1624", {DATE_EXACT, 0, 1623, 3, 0, 0, 0, 0}},
        {"17 JAN 1606" EN_DASH "17 JAN 1607", {DATE_BETWEEN, 0, 1606, 1, 17, 1607, 1, 17}},
        {"1917-1918", {DATE_BETWEEN, 0, 1917, 0, 0, 1918, 0, 0}},
        {"5 May 1850-1851", {DATE_BETWEEN, 0, 1850, 5, 5, 1851, 0, 0}},
        {"Feb 1701-1705", {DATE_BETWEEN, 0, 1701, 2, 0, 1705, 0, 0}},
        {"Feb 1701 and 1702", {DATE_BETWEEN, 0, 1701, 2, 0, 1702, 0, 0}},
        {"Feb 1701-1702?", {DATE_BETWEEN, 0, 1701, 2, 0, 1702, 0, 0}},
        {"1716/17", {DATE_EXACT, 0, 1716, 0, 0, 0, 0, 0}},
        {"1702-03", {DATE_EXACT, 0, 1702, 0, 0, 0, 0, 0}},
        {"1" EN_DASH "3 July 1035", {DATE_EXACT, 0, 1035, 7, 1, 0, 0, 0}},
        {"1210 " EN_DASH " 31 March or 3 May 1295", {DATE_EXACT, 0, 1210, 0, 0, 0, 0, 0}},
        {"1850 and his wife", {DATE_EXACT, 0, 1850, 0, 0, 0, 0, 0}},
        {"1850 - @#DJULIAN@ 1860", {DATE_EXACT, 0, 1850, 0, 0, 0, 0, 0}},  // as before
        {"1850 BC - 1860", kUntouched},
        // A day, a month word and a short year are the date, whatever follows.
        {"1 JAN 10 No. 123", {DATE_EXACT, 0, 10, 1, 1, 0, 0, 0}},
        {"12 MAR 45 0930", {DATE_EXACT, 0, 45, 3, 12, 0, 0, 0}},
        {"ABT 5 AUG 99 p. 214", {DATE_ABOUT, 0, 99, 8, 5, 0, 0, 0}},
        // The month first, ordinal days, a weekday before the date, the Dutch March.
        {"November 28, 1946", {DATE_EXACT, 0, 1946, 11, 28, 0, 0, 0}},
        {"Sep. 3, 1877", {DATE_EXACT, 0, 1877, 9, 3, 0, 0, 0}},
        {"Jan 1, 1850", {DATE_EXACT, 0, 1850, 1, 1, 0, 0, 0}},
        {"JUNE 9,1882", {DATE_EXACT, 0, 1882, 6, 9, 0, 0, 0}},
        {"Jun 1,1850", {DATE_EXACT, 0, 1850, 6, 1, 0, 0, 0}},
        {"ABT November 28,1946", {DATE_ABOUT, 0, 1946, 11, 28, 0, 0, 0}},
        {"Nov 45,1850", {DATE_EXACT, 0, 1850, 0, 0, 0, 0, 0}},
        {"ABT Jan 1, 1850", {DATE_ABOUT, 0, 1850, 1, 1, 0, 0, 0}},
        {"Aug 27th 1667", {DATE_EXACT, 0, 1667, 8, 27, 0, 0, 0}},
        {"9th November 1841", {DATE_EXACT, 0, 1841, 11, 9, 0, 0, 0}},
        {"1st JAN 1850", {DATE_EXACT, 0, 1850, 1, 1, 0, 0, 0}},
        {"Nov 45, 1850", {DATE_EXACT, 0, 1850, 0, 0, 0, 0, 0}},  // no such day
        {"Tuesday, 9th November 1841", {DATE_EXACT, 0, 1841, 11, 9, 0, 0, 0}},
        {"saturday 2 MAR 1850", {DATE_EXACT, 0, 1850, 3, 2, 0, 0, 0}},
        {"Tuesdays 9 Nov 1841", kUntouched},
        {"ABT Monday 2 MAR 1850", {DATE_ABOUT, 0, 1850, 3, 2, 0, 0, 0}},
        {"Monday, 1 MAR 1850 - Friday, 5 MAR 1850", {DATE_BETWEEN, 0, 1850, 3, 1, 1850, 3, 5}},
        {"DEAD 5 1850", {DATE_EXACT, 0, 1850, 0, 0, 0, 0, 0}},  // only a month's name comes first
        {"12 mrt 1850", {DATE_EXACT, 0, 1850, 3, 12, 0, 0, 0}},
        {"MRT 1850", {DATE_EXACT, 0, 1850, 3, 0, 0, 0, 0}},
    };
#undef EN_DASH
    expect_births(cases);
}

TEST_F(DatesTest, UnreadableValuesStoreNothing) {
    const char* const texts[] = {
        "",
        "   ",
        "ABT",
        "EST",
        "INT (from the register)",
        "-5",
        "CALLED 1850",
        "INTO 1850",
        "BET AND 1860",
        "BET - 1860",
        "@#DJULIAN@ 1 JAN 1700",
        "@#DHEBREW@ 1 TSH 5000",
        "BEF @#DJULIAN@ 1700",
        // Words whose first letters pass for a month but are followed by no year.
        "DECEASED",
        "Dead",
        "SEE NOTES",
        "STILLBORN",
        "DEC",
    };
    for (const char* text : texts) {
        EXPECT_TRUE(same(birth_of(text), kUntouched)) << "\"" << text << "\"";
    }
}

// GEDCOM 7 names the calendar by a keyword where 5.5 writes an escape: each reads as its escape.
TEST_F(DatesTest, CalendarKeywordsReadAsTheirEscapes) {
    const struct {
        const char* keyword;
        const char* escape;
        EventDate expected;
    } cases[] = {
        {"GREGORIAN 1 JAN 1900", "@#DGREGORIAN@ 1 JAN 1900", {DATE_EXACT, 0, 1900, 1, 1, 0, 0, 0}},
        {"FRENCH_R 1 VEND 12", "@#DFRENCH R@ 1 VEND 12", {DATE_EXACT, 0, 12, R | 1, 1, 0, 0, 0}},
        {"JULIAN 1 JAN 1500", "@#DJULIAN@ 1 JAN 1500", kUntouched},
        {"HEBREW 1 TSH 5000", "@#DHEBREW@ 1 TSH 5000", kUntouched},
        {"ABT GREGORIAN 1900", "ABT @#DGREGORIAN@ 1900", {DATE_ABOUT, 0, 1900, 0, 0, 0, 0, 0}},
        {"BEF JULIAN 1700", "BEF @#DJULIAN@ 1700", kUntouched},
        {"BET GREGORIAN 1850 AND FRENCH_R 3 BRUM 7", "BET @#DGREGORIAN@ 1850 AND @#DFRENCH R@ 3 BRUM 7",
         {DATE_BETWEEN, 0, 1850, 0, 0, 7, R | 2, 3}},
        {"FROM FRENCH_R 1 VENT 7 TO FRENCH_R 2 VENT 8", "FROM @#DFRENCH R@ 1 VENT 7 TO @#DFRENCH R@ 2 VENT 8",
         {DATE_FROM, 0, 7, R | 6, 1, 8, R | 6, 2}},
        {"BET 1850 AND JULIAN 1860", "BET 1850 AND @#DJULIAN@ 1860", {DATE_BETWEEN, 0, 1850, 0, 0, 0, 0, 0}},
        {"GREGORIAN", "@#DGREGORIAN@", kUntouched},
    };
    for (const auto& c : cases) {
        const EventDate by_keyword = birth_of(c.keyword);
        const EventDate by_escape = birth_of(c.escape);
        EXPECT_TRUE(same(by_keyword, c.expected))
            << "\"" << c.keyword << "\": got " << describe(by_keyword) << ", want " << describe(c.expected);
        EXPECT_TRUE(same(by_escape, c.expected))
            << "\"" << c.escape << "\": got " << describe(by_escape) << ", want " << describe(c.expected);
    }
}

// A year before the era has no place in the record: rather no date than the same year of ours.
TEST_F(DatesTest, YearsBeforeTheEraStoreNothing) {
    const char* const texts[] = {
        "1 JAN 1900 BCE", "1900 B.C.", "44 BC", "500BC", "JAN 1900 bc", "ABT 100 B.C.E.", "BET 100 BC AND 50 BC",
        "BET 10 AND 5 BC", "FROM 20 BCE TO 10", "GREGORIAN 44 BCE", "@#DGREGORIAN@ 44 B.C.",
    };
    for (const char* text : texts) {
        EXPECT_TRUE(same(birth_of(text), kUntouched)) << "\"" << text << "\"";
    }
}

TEST_F(DatesTest, OverwritesTheWholeTargetIncludingAnOldSecondDate) {
    view.persons[1].birth_date = EventDate{DATE_BETWEEN, 0, 1700, 1, 1, 1710, 2, 2};
    parse("BET 1850", 1, kEventBirth);
    EXPECT_TRUE(same(view.persons[1].birth_date, EventDate{DATE_BETWEEN, 0, 1850, 0, 0, 0, 0, 0}));
}

TEST_F(DatesTest, WritesTheTargetOfTheEvent) {
    view.persons[3].death_date = kUntouched;
    parse("1900", 3, kEventDeath);
    EXPECT_EQ(view.persons[3].death_date.year, 1900);
    EXPECT_EQ(view.persons[3].birth_date.year, 0);

    // Person 0, an index past the table and an unknown event write nothing.
    view.persons[0].birth_date = kUntouched;
    parse("1900", 0, kEventBirth);
    parse("1900", view.person_capacity + 1, kEventBirth);
    parse("1900", -1, kEventDeath);
    parse("1900", 3, 7);
    EXPECT_TRUE(same(view.persons[0].birth_date, kUntouched));
    EXPECT_EQ(view.persons[3].death_date.year, 1900);
    EXPECT_EQ(view.persons[3].birth_date.year, 0);
}

TEST_F(DatesTest, MarriageDateGoesIntoTheUnionsOfBothPartnersAndOut) {
    PersonRecord& husband = view.persons[1];
    PersonRecord& wife = view.persons[2];
    husband.union_count = 2;
    husband.spouse[0] = 5;
    husband.spouse[1] = 2;
    wife.union_count = 1;
    wife.spouse[0] = 1;
    for (EventDate& d : husband.marriage_date) d = kUntouched;
    for (EventDate& d : wife.marriage_date) d = kUntouched;

    EventDate out = kUntouched;
    parse("ABT 3 MAY 1880", 0, kEventMarriage, 1, 2, &out);
    const EventDate want{DATE_ABOUT, 0, 1880, 5, 3, 0, 0, 0};
    EXPECT_TRUE(same(out, want));
    EXPECT_TRUE(same(husband.marriage_date[1], want));
    EXPECT_TRUE(same(wife.marriage_date[0], want));
    EXPECT_TRUE(same(husband.marriage_date[0], kUntouched));  // another union
    EXPECT_TRUE(same(husband.marriage_date[2], kUntouched));  // free slot
    EXPECT_TRUE(same(wife.marriage_date[1], kUntouched));

    // With one partner still unknown, the free slots (spouse 0) are not written.
    out = kUntouched;
    parse("1890", 0, kEventMarriage, 1, 0, &out);
    EXPECT_EQ(out.year, 1890);
    for (const EventDate& d : husband.marriage_date) EXPECT_NE(d.year, 1890);

    // Neither partner known yet: only the pending date.
    out = kUntouched;
    parse("1895", 0, kEventMarriage, 0, 0, &out);
    EXPECT_EQ(out.year, 1895);
    parse("1896", 0, kEventMarriage, 0, 0, nullptr);
}

TEST(MonthNames, GregorianMonthsInEnglishAndFrench) {
    const std::pair<const char*, int> cases[] = {
        {"JAN", 1}, {"janvier", 1}, {"FEB", 2},  {"FEVRIER", 2}, {"MAR", 3},  {"mars", 3}, {"APR", 4},
        {"AVR", 4}, {"MAY", 5},     {"MAI", 5},  {"JUN", 6},     {"JUIN", 6}, {"JUL", 7},  {"JUIL", 7},
        {"JUI", 7}, {"AUG", 8},     {"AOUT", 8}, {"SEP", 9},     {"OCT", 10}, {"NOV", 11}, {"DEC", 12},
        {"D", 12},  {"J", 0},       {"JU", 0},   {"JX", 0},      {"MA", 0},   {"MXX", 0},  {"A", 0},
        {"AB", 0},  {"", 0},        {"XYZ", 0},  {"1850", 0},
    };
    for (const auto& [word, month] : cases) {
        std::string copy = word;
        EXPECT_EQ(gregorian_month(copy.data()), month) << word;
    }
}

TEST(MonthNames, RepublicanMonths) {
    const std::pair<const char*, int> cases[] = {
        {"VEND", 1}, {"Brumaire", 2}, {"FRIM", 3}, {"NIVO", 4},  {"PLUV", 5},  {"VENT", 6},
        {"GERM", 7}, {"FLOR", 8},     {"PRAI", 9}, {"MESS", 10}, {"THER", 11}, {"FRUC", 12},
        {"COMP", 0}, {"SANS", 13},    {"FXX", 0},  {"PA", 0},    {"VEN", 0},   {"", 0},
    };
    for (const auto& [word, month] : cases) {
        std::string copy = word;
        EXPECT_EQ(republican_month(copy.data()), month) << word;
    }
}

TEST(MonthNames, UpperCaseTheWordInPlace) {
    char word[] = "juin\xE9\xFF";
    EXPECT_EQ(gregorian_month(word), 6);
    EXPECT_STREQ(word, "JUIN\xC9Y");
}

TEST(ParseWords, GregorianAndRepublicanForms) {
    int day = -1, month = -1, year = -1;
    parse_gregorian_date("", day, month, year);
    EXPECT_EQ(day + month + year, 0);
    parse_gregorian_date(" 12 MAR 1850 extra", day, month, year);
    EXPECT_EQ(day, 12);
    EXPECT_EQ(month, 3);
    EXPECT_EQ(year, 1850);
    parse_republican_date("", day, month, year);
    EXPECT_EQ(month, R);
    EXPECT_EQ(day + year, 0);
    parse_republican_date("3 BRUM 7", day, month, year);
    EXPECT_EQ(month, R | 2);
}

struct TextCase {
    int format;
    int language;
    EventDate date;
    std::u16string expected;
};

TEST(DateText, LayoutsLanguagesAndQualifiers) {
    const EventDate dec31{0, 0, 1999, 12, 31, 0, 0, 0};
    const EventDate mar12{0, 0, 1850, 3, 12, 0, 0, 0};
    const EventDate brum{0, 0, 7, R | 2, 3, 0, 0, 0};
    const TextCase cases[] = {
        {0, 1, dec31, u"12/31/1999"},
        {1, 1, dec31, u"12-31-1999"},
        {2, 1, dec31, u"31 Dec 1999"},
        {3, 1, dec31, u"31 December 1999"},
        {4, 1, dec31, u"31/12/1999"},
        {5, 1, dec31, u"31-12-1999"},
        {2, 1, mar12, u"12 Mar 1850"},
        {3, 1, mar12, u"12 March 1850"},
        {3, 4, mar12, u"12 mars 1850"},
        {3, 0, mar12, u"12 M\u00E4rz 1850"},
        {2, 4, EventDate{0, 0, 1850, 2, 1, 0, 0, 0}, u"1 f\u00E9vr 1850"},
        {3, 7, mar12, u"12 Mar\u00E7o 1850"},
        {0, 1, mar12, u"03/12/1850"},
        {0, 9, mar12, u"03/12/1850"},  // numeric layouts need no language
        {0, 1, EventDate{0, 0, 5, 3, 12, 0, 0, 0}, u"03/12/0005"},
        {4, 1, EventDate{0, 0, 0, 3, 12, 0, 0, 0}, u"12/03/00"},
        {4, 1, EventDate{0, 0, 1850, 3, 0, 0, 0, 0}, u"1850"},
        {4, 1, EventDate{0, 0, 1850, 0, 12, 0, 0, 0}, u"1850"},
        {4, 1, EventDate{}, u""},
        {6, 1, mar12, u""},
        {-1, 1, mar12, u""},
        {2, 8, mar12, u""},
        {3, -1, mar12, u""},
        // Qualifier words: one space after; "about" words carry their own trailing space.
        {4, 4, EventDate{DATE_BETWEEN, 0, 1850, 0, 0, 1860, 0, 0}, u"Entre 1850 et  1860"},
        {4, 1, EventDate{DATE_BETWEEN, 0, 1850, 3, 12, 1860, 4, 1}, u"Between 12/03/1850 and  01/04/1860"},
        {4, 4, EventDate{DATE_FROM, 0, 1850, 0, 0, 1860, 0, 0}, u"1850"},
        {4, 0, EventDate{DATE_ABOUT, 0, 1850, 0, 0, 0, 0, 0}, u"Gegen  1850"},
        {4, 3, EventDate{DATE_AFTER, 0, 1850, 0, 0, 0, 0, 0}, u"Despu\u00E9s de 1850"},
        {4, 7, EventDate{DATE_ABOUT, 0, 1850, 0, 0, 0, 0, 0}, u"la para  1850"},
        {4, 2, EventDate{DATE_BEFORE, 0, 1850, 0, 0, 0, 0, 0}, u"Inden 1850"},
        {4, 8, EventDate{DATE_BEFORE, 0, 1850, 0, 0, 0, 0, 0}, u"1850"},
        // French Republican dates ignore the language.
        {0, 1, brum, u"3 Brumaire 7"},
        {3, 9, brum, u"3 Brumaire 7"},
        {2, 1, brum, u"3 brum 7"},
        {4, 1, EventDate{0, 0, 7, R | 13, 5, 0, 0, 0}, u"5 Sans-culottides 7"},
        {4, 1, EventDate{0, 0, 7, R, 3, 0, 0, 0}, u"7"},
        {4, 1, EventDate{0, 0, 7, R | 2, 0, 0, 0, 0}, u"7"},
        {4, 1, EventDate{0, 0, 7, R | 15, 3, 0, 0, 0}, u"7"},  // damaged month number
        {4, 1, EventDate{0, 0, 1850, 13, 3, 0, 0, 0}, u"1850"},
        {4, 4,
         EventDate{
             DATE_BETWEEN,
             0,
             7,
             R | 1,
             1,
             8,
             R | 2,
             2,
         },
         u"Entre 1 Vend\u00E9miaire 7 et  2 Brumaire 8"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(date_text(c.date, c.format, c.language), c.expected)
            << "format " << c.format << " language " << c.language << " " << describe(c.date);
    }
}

// A range one of whose dates shows nothing (a calendar the reader does not read, no second date,
// a year 0) says what its other date says: after the first, before the second. No word is left
// hanging, in any language or layout, and a FROM ... TO prints its first date as before.
TEST(DateText, ARangeWithAnEndThatShowsNothing) {
    const auto text_of = [](const char* value, int format, int language) {
        EventDate date;
        EXPECT_TRUE(decode_date(value, date)) << value;
        return date_text(date, format, language);
    };
    struct Case {
        const char* value;
        const char* reads_as;
    };
    const Case cases[] = {
        {"BET 1900 AND JULIAN 1 JAN 1910", "AFT 1900"},
        {"BET 12 MAR 1900 AND @#DJULIAN@ 1 JAN 1910", "AFT 12 MAR 1900"},
        {"BET 1900 AND @#DHEBREW@ 5660", "AFT 1900"},
        {"BET 1900 AND XYZ", "AFT 1900"},
        {"BET 1900 AND", "AFT 1900"},
        {"BET 1900", "AFT 1900"},
        {"BET 1900 AND 0", "AFT 1900"},
        {"BET @#DFRENCH R@ 3 BRUM 7 AND JULIAN 1800", "AFT @#DFRENCH R@ 3 BRUM 7"},
        {"BET 1900 AND @#DUNKNOWN@ 1910", "AFT 1900"},
        {"Bet. 12 MAR 1900 and @#DROMAN@ 5", "AFT 12 MAR 1900"},
        {"BET @#DUNKNOWN@ 1900 AND 1910", "BEF 1910"},
        {"BET @#DROMAN@ 5 AND 1910", "BEF 1910"},
        {"BET 0 AND 3 MAR 1910", "BEF 3 MAR 1910"},
        {"FROM 1900 TO JULIAN 1 JAN 1910", "1900"},
        {"ABT @#DUNKNOWN@ 1900", "@#DUNKNOWN@ 1900"},
        {"BET @#DJULIAN@ 1850 AND 1910", "BEF 1910"},
        {"BET HEBREW 5610 AND 3 MAR 1910", "BEF 3 MAR 1910"},
        // Forms of other programs print as the standard form they stand for.
        {"Bet. 1799-1828", "BET 1799 AND 1828"},
        {"Between 12-MAR-1850 \xE2\x80\x93 1860", "BET 12 MAR 1850 AND 1860"},
        {"31 March c. 250", "ABT 31 MAR 250"},
        {"14/11/1931 12:00", "14 NOV 1931"},
        {"After 1891 (or 1892)", "AFT 1891"},
    };
    for (const Case& c : cases) {
        for (int language = 0; language < kDateLanguageCount; ++language) {
            for (int format = 0; format < kDateFormatCount; ++format) {
                SCOPED_TRACE(std::string(c.value) + ", format " + std::to_string(format) + ", language " +
                             std::to_string(language));
                const std::u16string text = text_of(c.value, format, language);
                EXPECT_EQ(text, text_of(c.reads_as, format, language));
                EXPECT_TRUE(text.empty() || text.back() != u' ');
            }
        }
    }
    // In the words of the four interface languages, and in the chooser's layout.
    const struct {
        int language;
        std::u16string expected;
    } words[] = {{DATE_FRENCH, u"Apr\u00E8s 1900"},
                 {DATE_ENGLISH, u"After 1900"},
                 {DATE_ITALIAN, u"Dopo 1900"},
                 {DATE_SPANISH, u"Despu\u00E9s de 1900"}};
    for (const auto& w : words) {
        EXPECT_EQ(text_of("BET 1900 AND JULIAN 1 JAN 1910", DATE_FORMAT_DMY_SLASH, w.language), w.expected);
        EXPECT_EQ(text_of("BET 1900", DATE_FORMAT_DMY_SLASH, w.language), w.expected);
    }
    EXPECT_EQ(text_of("BET 1 SEP 1900 AND @#DJULIAN@ 1910", DATE_FORMAT_LONG_NAME, DATE_FRENCH),
              u"Apr\u00E8s 1 septembre 1900");
    EXPECT_EQ(text_of("BET @#DROMAN@ 1890 AND 1 SEP 1900", DATE_FORMAT_DMY_SLASH, DATE_ENGLISH), u"Before 01/09/1900");
}

TEST(DateText, GregorianTextOfOneDate) {
    EXPECT_EQ(gregorian_text(3, 1850, 3, 12, 1), u"12 March 1850");
    EXPECT_EQ(gregorian_text(0, 0, 3, 0, 1), u"");
}

TEST(DateText, BufferFormsCutToTheGivenSize) {
    const EventDate between{DATE_BETWEEN, 0, 1850, 0, 0, 1860, 0, 0};
    char16_t buffer[32];
    date_text(buffer, 32, 4, between, 4);
    EXPECT_EQ(std::u16string(buffer), u"Entre 1850 et  1860");
    date_text(buffer, 5, 4, between, 4);
    EXPECT_EQ(std::u16string(buffer), u"Entr");
    date_text(buffer, 1, 4, between, 4);
    EXPECT_EQ(buffer[0], u'\0');
    buffer[0] = u'x';
    date_text(buffer, 0, 4, between, 4);
    EXPECT_EQ(buffer[0], u'x');
    gregorian_text(buffer, 7, 3, 1850, 3, 12, 1);
    EXPECT_EQ(std::u16string(buffer), u"12 Mar");
}

}  // namespace
