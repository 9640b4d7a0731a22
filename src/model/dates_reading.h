#pragma once
// Inside the date reader: what the GEDCOM grammar (dates.cpp) and the reading of the forms other
// programs write (dates_other_forms.cpp) share. Not for use outside them.
#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <string_view>

#include "model/dates.h"

namespace quorvel::model::date_reading {

inline constexpr int kMaxDay = std::numeric_limits<std::uint8_t>::max();
inline constexpr int kMaxYear = std::numeric_limits<std::uint16_t>::max();

// Month names are only ever told apart by their first four letters; a longer copy is enough.
inline constexpr std::size_t kWordCopy = 16;

// A space or one of \t \n \v \f \r; with `or_nul` also the NUL that ends a value. One test of a
// bit, as every word of every date goes through it.
inline bool is_blank(char c, bool or_nul = false) {
    const auto u = static_cast<unsigned char>(c);
    const std::uint64_t blanks = (std::uint64_t{1} << ' ') | 0x3E00u | (or_nul ? 1u : 0u);
    return u <= ' ' && ((std::uint64_t{1} << u) & blanks) != 0;
}

inline bool is_digit(char c) { return c >= '0' && c <= '9'; }

inline bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

inline char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// `word` equals the upper-case ASCII `upper_word` in any letter case.
inline bool same_word(std::string_view word, std::string_view upper_word) {
    if (word.size() != upper_word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (upper(word[i]) != upper_word[i]) return false;
    }
    return true;
}

inline std::size_t skip_blanks(std::string_view text, std::size_t pos) {
    while (pos < text.size() && is_blank(text[pos])) ++pos;
    return pos;
}

// The word starting at pos (up to the next blank or the end).
inline std::string_view word_at(std::string_view text, std::size_t pos) {
    std::size_t end = pos;
    while (end < text.size() && !is_blank(text[end], true)) ++end;
    return text.substr(pos, end - pos);
}

// The value of the digits a word begins with; 0 when there are none or when it exceeds max.
inline int word_value(std::string_view word, int max) {
    unsigned value = 0;
    auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || value > static_cast<unsigned>(max)) return 0;
    return static_cast<int>(value);
}

using MonthFunction = int (*)(char*);

inline int word_month(std::string_view word, MonthFunction month_of) {
    char copy[kWordCopy];
    const std::size_t n = std::min(word.size(), kWordCopy - 1);
    std::memcpy(copy, word.data(), n);
    copy[n] = '\0';
    return month_of(copy);
}

// How many digits `word` begins with.
inline std::size_t leading_digits(std::string_view word) {
    std::size_t n = 0;
    while (n < word.size() && is_digit(word[n])) ++n;
    return n;
}

// A word that begins with a letter and is a month word ("Nov", "Sep.", "MRT").
inline int month_word(std::string_view word) {
    return !word.empty() && is_letter(word[0]) ? word_month(word, gregorian_month) : 0;
}

inline bool is_joiner(char c) { return c == '/' || c == '-' || c == '.'; }

inline constexpr int kMaxWords = 6;
inline constexpr std::size_t kJoinedCopy = 48;

// The words of one date, as read_words splits them.
struct DateWords {
    std::string_view word[kMaxWords];
    std::uint8_t digits[kMaxWords];  // how many digits each word begins with
    int count = 0;
    int joined = -1;            // the word copied into `copy`, when one is
    char copy[kJoinedCopy];     // "14 / 11 / 1931" written as the one word it is
    bool unreadable = false;    // a word among those of the date is no date ("99jan1850")
};

// Adds a word that begins with `digits` digits.
inline void add_word(DateWords& words, std::string_view word, std::size_t digits) {
    words.digits[words.count] = static_cast<std::uint8_t>(std::min<std::size_t>(digits, 255));
    words.word[words.count++] = word;
}

// A qualifier written as a word of its own, in any case: the GEDCOM abbreviations and the words
// programs write in full ("About", "circa", "c.", "Calc.", "Estimated", "Between", "pre-1848").
struct QualifierWord {
    std::string_view word;
    std::uint8_t code;
    bool estimate;  // EST and CAL: a BET after it is the range ("EST BET 1921 AND 1994")
    // A GEDCOM word or its long form for about, before or after: two of them in a row say one
    // thing ("CAL ABT 1698", "BEF CAL 1815"). Not the looser spellings C and PRE.
    bool pairs;
    // What may follow the letters besides a blank, a period or the end: a digit or a calendar
    // escape, except after a lone C ("c1850" is no qualifier, "c 1803" and "c.1850" are); a dash
    // after PRE ("pre-1848").
    enum Follow : std::uint8_t { DigitOrEscape, Nothing, DigitEscapeOrDash } follow;

    // ABT, BEF, AFT and their spellings: they say how sure one date is, and mark no range.
    bool of_one_date() const { return code == DATE_ABOUT || code == DATE_BEFORE || code == DATE_AFTER; }
};

// The two dates of a range, as split_range finds them.
struct RangeEnds {
    std::string_view first;
    std::string_view second;
    bool has_second = false;  // false when nothing follows the separator
    bool dash = false;        // the separator is a dash
};

// In dates.cpp.

// The qualifier word that text begins with, with `length` its letters and the period or dash
// after them; nullptr when the letters are no such word or run into something it may not be
// followed by (CALLED, INTO, ESTATE).
const QualifierWord* qualifier_word(std::string_view text, std::size_t& length);

// Position of `keyword` (upper case) as a whole word in text from `from` on, in any case, or npos.
// A mere substring would cut month names such as OCTOBER or VENTOSE at their "TO".
std::size_t find_keyword(std::string_view text, std::string_view keyword, std::size_t from = 0);

// The date stored for one whole value; false when it holds none. `in_estimate`: the value is what
// an estimate holds, which holds no estimate again.
bool decode_value(std::string_view value, EventDate& date, bool in_estimate = false);

// In dates_other_forms.cpp.

// Numbers joined by '/', '-' or '.' ("14/11/1931", "2000-05-20", "1716/17"): rather the year
// alone than a wrong one. The year is the first group of three or four digits (none: nothing is
// readable); a four-digit group first is year-month-day, and a year first with one group after it
// is a dual year ("1716/17") or a year and month, read as the year alone. Otherwise a day and a
// month are kept only when their order is certain: a number above 12 is the day, two equal
// numbers are both, and numbers joined by dots are day first ("02.06.1948"). False when the word
// is one number, which reads as it always did.
bool read_joined_numbers(std::string_view word, int& day, int& month, int& year);

// A word that holds a year of three or four digits: one such number ("1850", "1850?",
// "1716/17"), or numbers joined around one ("14/11/1931").
inline bool holds_year(std::string_view word, std::size_t digits) {
    if (digits >= 3 && digits <= 4) return true;
    int day = 0, month = 0, year = 0;
    return digits > 0 && read_joined_numbers(word, day, month, year) && year != 0;
}

// A year of three or four digits, as each end of a range written without a qualifier holds.
inline bool full_year(int year) { return year >= 100 && year <= 9999; }

// The words of a date past its first number, a word ending in a digit or a lone slash: how
// read_words goes on.
enum class OtherWord {
    None,   // an ordinary word
    Taken,  // added to the words (or made them unreadable), `pos` moved past what it took
    End,    // the date ends before it (a time)
};

// A word of another program's form that read_words met at the word `word` (beginning with
// `digits` digits; `pos` after it and its blanks): a day glued to its year by a comma after a
// month word ("JUNE 9,1882"), numbers cut by a blank after a dash ("5- 5-1900"), a month word
// joined to numbers ("12-MAR-1850") or glued to them ("24jun1610", which is no date as "99jan1850"),
// an ordinal day ("27th"), a '/' between blanks ("14 / 11 / 1931"), or a time that ends the date.
OtherWord read_other_word(std::string_view text, std::size_t& pos, std::string_view word, std::size_t digits,
                          DateWords& words);


// A date whose year is not where the three-word reading looks ("1850 MAR 12",
// "6 April Abt 1698", "1210 - 31 March"): the year is the first word that holds three or four
// digits. A month word right before it, and a day before that, are its month and day; a year
// written first takes the month word and the day after it. A qualifier word among the words
// ("Abt", "c.") is passed over and its code put in *qualifier. False when no word holds a year.
bool read_found_year(const DateWords& words, int& day, int& month, int& year, int& qualifier);

// A day, a month word and a year of one or two digits ("1 JAN 10 No. 123", "5 AUG 99 p. 214"): a
// whole date, whatever text follows it.
bool whole_short_date(const DateWords& words);

// A month word, a day and a year of three or four digits: the month first ("November 28, 1946",
// "Sep. 3, 1877", "Aug 27th 1667").
bool month_first(const DateWords& words);

// A month word (as gregorian_month reads it) followed by a number, or glued to one ("Feb1595").
// The month test looks at first letters only, so a word that is no date ("DECEASED", "SEE NOTES",
// "STILLBORN") would pass it: the number is what makes it a date. For F, which is also the letter
// of the "from" qualifier, only February's own spellings (FEB, FEV, FÉV...) count as a month word.
bool begins_with_month(std::string_view text);

// A weekday name that a date begins with ("Tuesday, 9th November 1841") is passed over: the
// position of what follows it, or pos.
std::size_t skip_weekday(std::string_view text, std::size_t pos);

// The text of a value that is wholly one pair of angle brackets ("<1760>", "<12 MAR 1760>"), as a
// family-file service wrote its estimates, from pos, its first non-blank; empty otherwise.
std::string_view in_angle_brackets(std::string_view value, std::size_t pos);

// Splits text at the separator of a range's two dates: the first of `keywords` found as a word
// (the second date starts one character after it, as it always did), else a dash between the
// dates (find_dash_word, find_range_dash), else, with `no_word`, the gap between two dates that
// each hold a year; after a dash or a gap the second date starts past the blanks. False (ends
// untouched) when there is no separator.
bool split_range(std::string_view text, std::initializer_list<std::string_view> keywords, bool no_word,
                 RangeEnds& ends);

// Where the words "WFT Est" (a family-file service's estimates) that text begins with at pos end,
// blanks included, or pos.
std::size_t after_wft_estimate(std::string_view text, std::size_t pos);

// A qualifier word that only says how sure the date of a range's end is ("BET ABT 1415 AND ABT
// 1420"): the text after it, or text.
std::string_view past_inner_qualifier(std::string_view text);

// A date of January to March and a bare year one after its own ("28 Jan 1456-1457"): the year
// then began on 25 March, and the second year is the first's other name, as in "1456/57".
bool dual_year_in_full(int month, int year, const RangeEnds& ends, int day2, int month2, int year2);

// An estimate: about what `inner` holds, unless it says otherwise. Text that is no date stays
// nothing.
bool decode_estimate(std::string_view inner, EventDate& date);

// After ABT, BEF or AFT a dash ends the date ("ABT 1850 - 1860" is about 1850): the text before
// the first dash that joins no numbers.
std::string_view before_dash(std::string_view rest);

// Two dates joined by a dash or a word with no qualifier ("1629 - 1677", "1450 and 1456"), up to
// an "or" ("1067 or 1010? - 1080?" is 1067): true with the two ends when `rest` has such a
// separator, which makes them a between when each has its year and they come in order.
bool split_plain_range(std::string_view rest, RangeEnds& ends);

}  // namespace quorvel::model::date_reading
