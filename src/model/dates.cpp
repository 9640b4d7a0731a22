// Decoding of GEDCOM DATE values into EventDate, and the printed texts of dates.
#include "model/dates.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <initializer_list>
#include <limits>

#include "model/charset.h"
#include "model/chart_state.h"
#include "model/tables/date_names.h"

namespace quorvel::model {

namespace {

constexpr int kMaxDay = std::numeric_limits<std::uint8_t>::max();
constexpr int kMaxYear = std::numeric_limits<std::uint16_t>::max();

// Month names are only ever told apart by their first four letters; a longer copy is enough.
constexpr std::size_t kWordCopy = 16;

// A space or one of \t \n \v \f \r; with `or_nul` also the NUL that ends a value. One test of a
// bit, as every word of every date goes through it.
bool is_blank(char c, bool or_nul = false) {
    const auto u = static_cast<unsigned char>(c);
    const std::uint64_t blanks = (std::uint64_t{1} << ' ') | 0x3E00u | (or_nul ? 1u : 0u);
    return u <= ' ' && ((std::uint64_t{1} << u) & blanks) != 0;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// `word` equals the upper-case ASCII `upper_word` in any letter case.
bool same_word(std::string_view word, std::string_view upper_word) {
    if (word.size() != upper_word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (upper(word[i]) != upper_word[i]) return false;
    }
    return true;
}

std::size_t skip_blanks(std::string_view text, std::size_t pos) {
    while (pos < text.size() && is_blank(text[pos])) ++pos;
    return pos;
}

// The word starting at pos (up to the next blank or the end).
std::string_view word_at(std::string_view text, std::size_t pos) {
    std::size_t end = pos;
    while (end < text.size() && !is_blank(text[end], true)) ++end;
    return text.substr(pos, end - pos);
}

// The value of the digits a word begins with; 0 when there are none or when it exceeds max.
int word_value(std::string_view word, int max) {
    unsigned value = 0;
    auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || value > static_cast<unsigned>(max)) return 0;
    return static_cast<int>(value);
}

// Letter i of a NUL-terminated word, or 0 past its end.
char letter(const char* word, std::size_t length, std::size_t i) { return i < length ? word[i] : 0; }

using MonthFunction = int (*)(char*);

int word_month(std::string_view word, MonthFunction month_of) {
    char copy[kWordCopy];
    const std::size_t n = std::min(word.size(), kWordCopy - 1);
    std::memcpy(copy, word.data(), n);
    copy[n] = '\0';
    return month_of(copy);
}

// How many digits `word` begins with.
std::size_t leading_digits(std::string_view word) {
    std::size_t n = 0;
    while (n < word.size() && is_digit(word[n])) ++n;
    return n;
}

// A word that begins with a letter and is a month word ("Nov", "Sep.", "MRT").
int month_word(std::string_view word) {
    return !word.empty() && is_letter(word[0]) ? word_month(word, gregorian_month) : 0;
}

bool is_joiner(char c) { return c == '/' || c == '-' || c == '.'; }

// 1..12, else 0.
int month_number(int value) { return value >= 1 && value <= 12 ? value : 0; }

// Numbers joined by '/', '-' or '.' ("14/11/1931", "2000-05-20", "1716/17"): rather the year
// alone than a wrong one. The year is the first group of three or four digits (none: nothing is
// readable); a four-digit group first is year-month-day, and a year first with one group after it
// is a dual year ("1716/17") or a year and month, read as the year alone. Otherwise a day and a
// month are kept only when their order is certain: a number above 12 is the day, two equal
// numbers are both. False when the word is one number, which reads as it always did.
bool read_joined_numbers(std::string_view word, int& day, int& month, int& year) {
    const auto joined_at = [&](std::size_t i) {
        return i + 1 < word.size() && is_joiner(word[i]) && is_digit(word[i + 1]);
    };
    const std::size_t first = leading_digits(word);
    if (first == 0 || !joined_at(first)) return false;  // the common case: one number

    constexpr int kGroups = 4;  // more than three groups read as the year alone
    int value[kGroups] = {};
    std::size_t digits[kGroups] = {};
    int groups = 0;
    bool dotted = true;
    for (std::size_t i = 0;;) {
        const std::size_t start = i;
        while (i < word.size() && is_digit(word[i])) ++i;
        if (groups < kGroups) {
            digits[groups] = i - start;
            // Only day, month and year sizes count; a longer group is no part of a date.
            if (digits[groups] <= 4) std::from_chars(word.data() + start, word.data() + i, value[groups]);
        }
        ++groups;
        if (!joined_at(i)) break;
        dotted = dotted && word[i] == '.';
        ++i;
    }
    day = month = year = 0;
    const int known = std::min(groups, kGroups);
    int at = 0;
    while (at < known && (digits[at] < 3 || digits[at] > 4)) ++at;
    if (at == known) return true;
    year = value[at];
    if (groups == 2 && at == 1) {
        month = month_number(value[0]);
    } else if (groups == 3 && at == 0 && digits[0] == 4) {
        month = month_number(value[1]);
        if (month != 0 && value[2] >= 1 && value[2] <= 31) day = value[2];
    } else if (groups == 3 && at != 1) {
        const int a = at == 0 ? value[1] : value[0];
        const int b = at == 0 ? value[2] : value[1];
        const auto is_day = [](int v) { return v >= 1 && v <= 31; };
        // Programs that write dots write the day first: no file has them the other way round.
        if ((a > 12 || (dotted && at == 2 && month_number(a) != 0)) && is_day(a) && month_number(b) != 0) {
            day = a;
            month = b;
        } else if (b > 12 && is_day(b) && month_number(a) != 0) {
            day = b;
            month = a;
        } else if (a == b && month_number(a) != 0) {
            day = month = a;
        }
    }
    return true;
}

// A qualifier written as a word of its own, in any case: the GEDCOM abbreviations and the words
// programs write in full ("About", "circa", "c.", "Calc.", "Estimated", "Between", "pre-1848").
struct QualifierWord {
    std::string_view word;
    std::uint8_t code;
    bool estimate;  // EST and CAL: a BET after it is the range ("EST BET 1921 AND 1994")
    // What may follow the letters besides a blank, a period or the end: a digit or a calendar
    // escape, except after a lone C ("c1850" is no qualifier, "c 1803" and "c.1850" are); a dash
    // after PRE ("pre-1848").
    enum Follow : std::uint8_t { DigitOrEscape, Nothing, DigitEscapeOrDash } follow;
};

// The GEDCOM words first: they are by far the most common.
constexpr QualifierWord kQualifierWords[] = {
    {"ABT", DATE_ABOUT, false, QualifierWord::DigitOrEscape},
    {"BEF", DATE_BEFORE, false, QualifierWord::DigitOrEscape},
    {"AFT", DATE_AFTER, false, QualifierWord::DigitOrEscape},
    {"BET", DATE_BETWEEN, false, QualifierWord::DigitOrEscape},
    {"EST", DATE_ABOUT, true, QualifierWord::DigitOrEscape},
    {"CAL", DATE_ABOUT, true, QualifierWord::DigitOrEscape},
    {"INT", DATE_EXACT, false, QualifierWord::DigitOrEscape},
    {"ABOUT", DATE_ABOUT, false, QualifierWord::DigitOrEscape},
    {"CIRCA", DATE_ABOUT, false, QualifierWord::DigitOrEscape},
    {"CA", DATE_ABOUT, false, QualifierWord::DigitOrEscape},
    {"C", DATE_ABOUT, false, QualifierWord::Nothing},
    {"ESTIMATED", DATE_ABOUT, true, QualifierWord::DigitOrEscape},
    {"CALC", DATE_ABOUT, true, QualifierWord::DigitOrEscape},
    {"CALCULATED", DATE_ABOUT, true, QualifierWord::DigitOrEscape},
    {"AFTER", DATE_AFTER, false, QualifierWord::DigitOrEscape},
    {"BEFORE", DATE_BEFORE, false, QualifierWord::DigitOrEscape},
    {"BETWEEN", DATE_BETWEEN, false, QualifierWord::DigitOrEscape},
    {"PRE", DATE_BEFORE, false, QualifierWord::DigitEscapeOrDash},
};

// The qualifier word that text begins with, with `length` its letters and the period or dash
// after them; nullptr when the letters are no such word or run into something it may not be
// followed by (CALLED, INTO, ESTATE).
const QualifierWord* qualifier_word(std::string_view text, std::size_t& length) {
    std::size_t n = 0;
    while (n < text.size() && is_letter(text[n])) ++n;
    if (n == 0 || n > 10) return nullptr;
    const char end = n < text.size() ? text[n] : '\0';
    const bool spaced = end == '\0' || is_blank(end) || end == '.';
    if (!spaced && !is_digit(end) && end != '@' && end != '-') return nullptr;
    for (const QualifierWord& q : kQualifierWords) {
        if (!same_word(text.substr(0, n), q.word)) continue;
        if (!spaced && (q.follow == QualifierWord::Nothing || (end == '-' && q.follow != QualifierWord::DigitEscapeOrDash))) {
            return nullptr;
        }
        length = n + (end == '.' || end == '-' ? 1 : 0);
        return &q;
    }
    return nullptr;
}

constexpr int kMaxWords = 6;
constexpr std::size_t kJoinedCopy = 48;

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
void add_word(DateWords& words, std::string_view word, std::size_t digits) {
    words.digits[words.count] = static_cast<std::uint8_t>(std::min<std::size_t>(digits, 255));
    words.word[words.count++] = word;
}

// Appends `joiner` and `next` to the last word ("14 / 11" is "14/11"), in the copy; false when
// the copy is taken by another word or too small.
bool join_to_last(DateWords& words, std::string_view joiner, std::string_view next) {
    const int last = words.count - 1;
    std::string_view& word = words.word[last];
    if (words.joined != last) {
        if (words.joined >= 0 || word.size() > kJoinedCopy) return false;
        std::memcpy(words.copy, word.data(), word.size());
        word = std::string_view(words.copy, word.size());
        words.joined = last;
    }
    const std::size_t size = word.size() + joiner.size() + next.size();
    if (size > kJoinedCopy) return false;
    char* end = words.copy + word.size();
    std::memcpy(end, joiner.data(), joiner.size());
    std::memcpy(end + joiner.size(), next.data(), next.size());
    word = std::string_view(words.copy, size);
    return true;
}

// Groups of one or two digits, each followed by a dash ("5-", "12-3-"): the start of one date's
// numbers, cut by a blank after its last dash.
bool cut_short_numbers(std::string_view word) {
    std::size_t i = 0;
    while (i < word.size()) {
        const std::size_t digits = leading_digits(word.substr(i));
        if (digits == 0 || digits > 2 || i + digits >= word.size() || word[i + digits] != '-') return false;
        i += digits + 1;
    }
    return i != 0;
}

// Whether the dash at text[i] is inside the numbers of one date, cut by a blank after it
// ("5- 5-1900"): a word of short numbers and dashes up to it, a number after the blanks.
bool dash_in_cut_numbers(std::string_view text, std::size_t i) {
    std::size_t start = i;
    while (start > 0 && !is_blank(text[start - 1])) --start;
    const std::size_t next = skip_blanks(text, i + 1);
    return next < text.size() && is_digit(text[next]) && cut_short_numbers(text.substr(start, i + 1 - start));
}

// Numbers of one date with a blank after a dash ("5- 5-1900", "7- 4-1907") are one word, as
// without the blank; `pos` moves past the words taken in. False (nothing added) for another word.
bool join_cut_numbers(std::string_view text, std::size_t& pos, std::string_view word, DateWords& words) {
    if (pos >= text.size() || !is_digit(text[pos]) || words.joined >= 0 || !cut_short_numbers(word)) return false;
    add_word(words, word, leading_digits(word));
    while (pos < text.size() && is_digit(text[pos]) && cut_short_numbers(words.word[words.count - 1])) {
        const std::string_view next = word_at(text, pos);
        if (!join_to_last(words, "", next)) break;
        pos = skip_blanks(text, pos + next.size());
    }
    return true;
}

// A month word joined to numbers by '-', '.' or '/' ("12-MAR-1850", "12.Mar.1850",
// "1850/MAR/12"), given a word that begins with a number joined to a letter: its parts become
// words of their own. False (nothing added) for any other word.
bool split_month_word(std::string_view word, DateWords& words) {
    if (word.back() == '.') word.remove_suffix(1);
    std::string_view parts[3];
    int count = 0;
    int months = 0;
    for (std::size_t start = 0; start <= word.size();) {
        std::size_t end = start;
        const bool letters = end < word.size() && is_letter(word[end]);
        while (end < word.size() && (letters ? is_letter(word[end]) : is_digit(word[end]))) ++end;
        if (end == start || count == 3 || (end < word.size() && !is_joiner(word[end]))) return false;
        parts[count++] = word.substr(start, end - start);
        if (letters) {
            if (word_month(parts[count - 1], gregorian_month) == 0) return false;
            ++months;
        }
        start = end + 1;
    }
    if (months != 1 || words.count + count > kMaxWords) return false;
    for (int k = 0; k < count; ++k) add_word(words, parts[k], leading_digits(parts[k]));
    return true;
}

// An ordinal day ("1st", "22nd", "3rd", "27th", "9th,"), given its digits: one or two of them
// and the two letters of an English ordinal, with a comma or period after them or not.
bool ordinal_day(std::string_view word, std::size_t digits) {
    if (digits == 0 || digits > 2) return false;
    std::string_view suffix = word.substr(digits);
    if (!suffix.empty() && (suffix.back() == ',' || suffix.back() == '.')) suffix.remove_suffix(1);
    if (suffix.size() != 2) return false;
    const char a = upper(suffix[0]), b = upper(suffix[1]);
    return (a == 'S' && b == 'T') || (a == 'N' && b == 'D') || (a == 'R' && b == 'D') || (a == 'T' && b == 'H');
}

// Whether the letters of `word`, a period after them aside, begin an English or French month name
// or are the Dutch MRT. The forms of other programs read by it ("24jun1610", "November 28, 1946")
// take no word that merely begins with a month's letters ("DEAD", "SEE").
bool names_a_month(std::string_view word) {
    static constexpr std::string_view kNames[] = {
        "JANUARY", "JANVIER", "FEBRUARY", "FEVRIER", "MARCH",    "MARS",     "MRT",       "APRIL",    "AVRIL",
        "MAY",     "MAI",     "JUNE",     "JUIN",    "JULY",     "JUILLET",  "AUGUST",    "AOUT",     "SEPTEMBER",
        "SEPTEMBRE", "OCTOBER", "OCTOBRE", "NOVEMBER", "NOVEMBRE", "DECEMBER", "DECEMBRE"};
    if (!word.empty() && word.back() == '.') word.remove_suffix(1);
    if (word.size() < 3) return false;
    for (const std::string_view name : kNames) {
        if (word.size() <= name.size() && same_word(word, name.substr(0, word.size()))) return true;
    }
    return false;
}

// The parts of a day, a month word and a year written with nothing between them ("24jun1610",
// "12MAR1850"), or of a month word and a year ("Feb1595"); day empty in the second form.
struct GluedDate {
    std::string_view day, month, year;
};

// What a word of numbers and letters glued together is: a date (a day of 1 to 31 if any, a month
// word, a year of three or four digits), no date though its letters name a month ("99jan1850",
// "jan1", "3aug17021": never a day or a short number as the year), or some other word.
enum class Glued { Other, Date, NotADate };

Glued glued_date(std::string_view word, GluedDate& parts) {
    const std::size_t day = leading_digits(word);
    std::size_t end = day;
    while (end < word.size() && is_letter(word[end])) ++end;
    const std::size_t letters = end - day;
    const std::size_t year = leading_digits(word.substr(end));
    if (letters < 3 || letters > 9 || (day == 0 && year == 0) || end + year != word.size()) return Glued::Other;
    parts = {word.substr(0, day), word.substr(day, letters), word.substr(end)};
    if (!names_a_month(parts.month) || word_month(parts.month, gregorian_month) == 0) return Glued::Other;
    const bool day_fits = day == 0 || (day <= 2 && word_value(parts.day, 31) != 0);
    return day_fits && year >= 3 && year <= 4 ? Glued::Date : Glued::NotADate;
}

// A glued word (glued_date) becomes the words it holds; one that is no date makes the date
// unreadable, when it is one of its first three words, else is passed over. False (nothing added)
// for another word.
bool split_glued_word(std::string_view word, DateWords& words) {
    GluedDate parts;
    switch (glued_date(word, parts)) {
        case Glued::Other:
            return false;
        case Glued::NotADate:
            words.unreadable = words.count < 3;
            return true;
        case Glued::Date:
            break;
    }
    if (words.count + (parts.day.empty() ? 2 : 3) > kMaxWords) return false;
    if (!parts.day.empty()) add_word(words, parts.day, parts.day.size());
    add_word(words, parts.month, 0);
    add_word(words, parts.year, parts.year.size());
    return true;
}

// The blank-separated words of a date, up to the word "or" ("1030 or 36": the other reading is
// never the date's own) or, for a Gregorian date (`gregorian`), up to a time; there a month word
// joined to numbers, or glued to them, is split, an ordinal day is its number, a day written after
// a month word and glued to its year by a comma ("JUNE 9,1882") is two words, and a '/' between
// blanks, or a blank after a dash between numbers, joins like one without them.
void read_words(std::string_view text, bool gregorian, DateWords& words) {
    std::size_t pos = skip_blanks(text, 0);
    while (words.count < kMaxWords && !words.unreadable && pos < text.size() && text[pos] != '\0') {
        std::size_t end = pos;
        while (end < text.size() && is_digit(text[end])) ++end;
        const std::size_t n = end - pos;
        while (end < text.size() && !is_blank(text[end], true)) ++end;
        const std::string_view word = text.substr(pos, end - pos);
        pos = skip_blanks(text, end);
        if (words.count > 0 && same_word(word, "OR")) break;
        if (gregorian && n > 0) {
            if (n <= 2 && word.back() == '-' && join_cut_numbers(text, pos, word, words)) continue;
            // Only what follows a word's first number can make it a time or a joined month.
            if (n + 1 < word.size()) {
                if (word[n] == ':' && is_digit(word[n + 1])) break;
                if (word[n] == ',' && is_digit(word[n + 1]) && n <= 2 && words.count == 1 &&
                    names_a_month(words.word[0])) {
                    add_word(words, word.substr(0, n + 1), n);
                    add_word(words, word.substr(n + 1), leading_digits(word.substr(n + 1)));
                    continue;
                }
                if (is_joiner(word[n]) && is_letter(word[n + 1]) && split_month_word(word, words)) continue;
                if (is_letter(word[n])) {
                    if (ordinal_day(word, n)) {
                        add_word(words, word.substr(0, n), n);
                        continue;
                    }
                    if (split_glued_word(word, words)) continue;
                }
            }
        } else if (gregorian && is_letter(word[0]) && is_digit(word.back()) && split_glued_word(word, words)) {
            continue;
        } else if (gregorian && word == "/" && words.count > 0 && is_digit(words.word[words.count - 1].back()) &&
                   pos < text.size() && is_digit(text[pos])) {
            const std::string_view next = word_at(text, pos);
            if (join_to_last(words, "/", next)) {
                pos = skip_blanks(text, pos + next.size());
                continue;
            }
        }
        add_word(words, word, n);
    }
}

// A word that holds a year of three or four digits: one such number ("1850", "1850?",
// "1716/17"), or numbers joined around one ("14/11/1931").
bool holds_year(std::string_view word, std::size_t digits) {
    if (digits >= 3 && digits <= 4) return true;
    int day = 0, month = 0, year = 0;
    return digits > 0 && read_joined_numbers(word, day, month, year) && year != 0;
}

// A date whose year is not where the three-word reading looks ("1850 MAR 12",
// "6 April Abt 1698", "1210 - 31 March"): the year is the first word that holds three or four
// digits. A month word right before it, and a day before that, are its month and day; a year
// written first takes the month word and the day after it. A qualifier word among the words
// ("Abt", "c.") is passed over and its code put in *qualifier. False when no word holds a year.
bool read_found_year(const DateWords& words, int& day, int& month, int& year, int& qualifier) {
    std::string_view kept[kMaxWords];
    int count = 0;
    int code = DATE_EXACT;
    for (int k = 0; k < words.count; ++k) {
        std::size_t length = 0;
        const QualifierWord* q = qualifier_word(words.word[k], length);
        if (q != nullptr && length == words.word[k].size() &&
            (q->code == DATE_ABOUT || q->code == DATE_BEFORE || q->code == DATE_AFTER)) {
            if (code == DATE_EXACT) code = q->code;
            continue;
        }
        kept[count++] = words.word[k];
    }
    int at = 0;
    while (at < count && !holds_year(kept[at], leading_digits(kept[at]))) ++at;
    if (at == count) return false;
    qualifier = code;
    if (read_joined_numbers(kept[at], day, month, year)) return true;
    year = word_value(kept[at], kMaxYear);
    const auto day_of = [](std::string_view w) {
        return leading_digits(w) == w.size() ? word_value(w, 31) : 0;
    };
    if (at >= 1) month = month_word(kept[at - 1]);
    if (month != 0) {
        if (at >= 2) day = day_of(kept[at - 2]);
    } else if (at == 0 && count > 1) {
        month = month_word(kept[1]);
        if (month != 0 && count > 2) day = day_of(kept[2]);
    }
    return true;
}

// A day written as its number alone, or with a comma after it when `comma` ("28,").
bool day_word(std::string_view word, std::size_t digits, bool comma) {
    if (digits < 1 || digits > 2) return false;
    return digits == word.size() || (comma && digits + 1 == word.size() && word[digits] == ',');
}

// A day, a month word and a year of one or two digits ("1 JAN 10 No. 123", "5 AUG 99 p. 214"): a
// whole date, whatever text follows it.
bool whole_short_date(const DateWords& words) {
    if (words.count < 3 || !day_word(words.word[0], words.digits[0], false) || !names_a_month(words.word[1])) {
        return false;
    }
    const std::string_view year = words.word[2];
    const std::size_t digits = words.digits[2];
    return digits >= 1 && digits <= 2 && (digits == year.size() || !is_joiner(year[digits]));
}

// A month word, a day and a year of three or four digits: the month first ("November 28, 1946",
// "Sep. 3, 1877", "Aug 27th 1667").
bool month_first(const DateWords& words) {
    return names_a_month(words.word[0]) && day_word(words.word[1], words.digits[1], true) &&
           word_value(words.word[1], 31) != 0 && words.digits[2] >= 3 && words.digits[2] <= 4;
}

// Up to three words: "Y", "MONTH Y" or "D MONTH Y", or for a Gregorian date "MONTH D Y". A
// Gregorian date whose year word there holds no year of three or four digits while another word
// does is read by read_found_year, unless it is a whole date with a short year; its qualifier
// word, if any, goes to *qualifier. For a Gregorian date, a lone word of joined numbers is read
// by read_joined_numbers.
void parse_words(std::string_view text, int& day, int& month, int& year, MonthFunction month_of, bool gregorian,
                 int* qualifier = nullptr) {
    DateWords words;
    read_words(text, gregorian, words);
    day = month = year = 0;
    if (words.unreadable) return;
    const int count = std::min(words.count, 3);
    if (gregorian && count > 0 && !holds_year(words.word[count - 1], words.digits[count - 1]) &&
        !whole_short_date(words)) {
        int found = DATE_EXACT;
        if (read_found_year(words, day, month, year, found)) {
            if (qualifier != nullptr) *qualifier = found;
            return;
        }
        day = month = year = 0;
    }
    if (count == 1) {
        if (!gregorian || !read_joined_numbers(words.word[0], day, month, year)) {
            year = word_value(words.word[0], kMaxYear);
        }
    } else if (count == 2) {
        month = word_month(words.word[0], month_of);
        year = word_value(words.word[1], kMaxYear);
    } else if (count == 3 && gregorian && month_first(words)) {
        month = month_word(words.word[0]);
        day = word_value(words.word[1], kMaxDay);
        year = word_value(words.word[2], kMaxYear);
    } else if (count == 3) {
        day = word_value(words.word[0], kMaxDay);
        month = word_month(words.word[1], month_of);
        year = word_value(words.word[2], kMaxYear);
    }
}

// A month word (as gregorian_month reads it) followed by a number, or glued to one ("Feb1595").
// The month test looks at first letters only, so a word that is no date ("DECEASED", "SEE NOTES",
// "STILLBORN") would pass it: the number is what makes it a date. For F, which is also the letter
// of the "from" qualifier, only February's own spellings (FEB, FEV, FÉV...) count as a month word.
bool begins_with_month(std::string_view text) {
    // Every month name begins with an ASCII letter: most values begin with a digit.
    if (text.empty() || !is_letter(text[0])) return false;
    const std::string_view first = word_at(text, 0);
    GluedDate parts;
    const bool joined = is_digit(first.back()) && glued_date(first, parts) == Glued::Date;
    if (!joined && word_month(first, gregorian_month) == 0) return false;
    if (first[0] == 'F' || first[0] == 'f') {
        const unsigned char second = first.size() > 1 ? static_cast<unsigned char>(first[1]) : 0;
        if (second != 'E' && second != 'e' && second < 0x80) return false;
    }
    if (joined) return true;
    const std::size_t next = skip_blanks(text, first.size());
    return next < text.size() && is_digit(text[next]);
}

// A calendar named by its GEDCOM 7 keyword ("JULIAN 1 JAN 1500", without the 5.5 escape
// "@#DJULIAN@"): the escape's letter, which read_one_date goes by, and the keyword's length. 0
// when text does not begin with one.
char calendar_keyword(std::string_view text, std::size_t& length) {
    // Tried on every value: the first letter, which is also the escape's, picks the one keyword.
    std::string_view word;
    switch (text.empty() ? '\0' : text[0]) {
        case 'G':
            word = "GREGORIAN";
            break;
        case 'J':
            word = "JULIAN";
            break;
        case 'F':
            word = "FRENCH_R";
            break;
        case 'H':
            word = "HEBREW";
            break;
        default:
            return 0;
    }
    const std::size_t n = word.size();
    if (text.substr(0, n) != word || (text.size() > n && !is_blank(text[n]) && text[n] != '\0')) return 0;
    length = n;
    return text[0];
}

// "BC", "B.C.", "BCE" or "B.C.E." in any case.
bool era_word(std::string_view word) {
    char letters[4];
    std::size_t n = 0;
    for (const char c : word) {
        if (c == '.') continue;
        if (n == 3) return false;
        letters[n++] = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    const std::string_view upper(letters, n);
    return upper == "BC" || upper == "BCE";
}

// A date before the era ("1900 BCE", "44 B.C.", "500BC"): its year is not one of ours, and the
// record has no room to say so.
bool before_era(std::string_view text) {
    // Every era word has a B then, dots aside, a C: most values have none and need no word scan.
    bool b_then_c = false;
    for (std::size_t i = 0; i < text.size() && !b_then_c; ++i) {
        if ((text[i] | 0x20) != 'b') continue;
        std::size_t j = i + 1;
        while (j < text.size() && text[j] == '.') ++j;
        b_then_c = j < text.size() && upper(text[j]) == 'C';
    }
    if (!b_then_c) return false;
    for (std::size_t pos = skip_blanks(text, 0); pos < text.size();) {
        const std::string_view word = word_at(text, pos);
        if (word.empty()) break;  // the NUL that ends the value
        if (era_word(word.substr(leading_digits(word)))) return true;
        pos = skip_blanks(text, pos + word.size());
    }
    return false;
}

// The qualifier. A qualifier word (qualifier_word) is skipped with its period and the blanks;
// EST or CAL before BET reads as the range. Otherwise it is read by its letters, in any case: A
// then B (about) or F (after), B then, two letters on, F (before) or T (between), F (from), the
// word TO (before); any other A or B word is exact. Those letters (three, four for F, two for TO)
// are skipped, then a period after a qualifier ("Bxf.", "FROM."), then the blanks. A value that begins with a month word ("APR 1850",
// "AUG 1850", "FEB 1850") is a month and year, not a qualifier.
int read_qualifier(std::string_view text, std::size_t& pos) {
    const std::string_view rest = text.substr(pos);
    std::size_t keyword = 0;
    if (rest.empty() || begins_with_month(rest) || calendar_keyword(rest, keyword) != 0) return DATE_EXACT;
    std::size_t length = 0;
    if (const QualifierWord* named = qualifier_word(rest, length)) {
        int code = named->code;
        std::size_t skipped = skip_blanks(rest, length);
        std::size_t range_length = 0;
        const QualifierWord* range = named->estimate ? qualifier_word(rest.substr(skipped), range_length) : nullptr;
        if (range != nullptr && range->code == DATE_BETWEEN) {
            code = DATE_BETWEEN;
            skipped = skip_blanks(rest, skipped + range_length);
        }
        pos += skipped;
        return code;
    }
    const auto at = [&](std::size_t i) { return i < rest.size() ? upper(rest[i]) : '\0'; };
    int code = DATE_EXACT;
    std::size_t letters = 3;
    switch (upper(rest[0])) {
        case 'A':
            code = at(1) == 'B' ? DATE_ABOUT : at(1) == 'F' ? DATE_AFTER : DATE_EXACT;
            break;
        case 'B':
            code = at(2) == 'F' ? DATE_BEFORE : at(2) == 'T' ? DATE_BETWEEN : DATE_EXACT;
            break;
        case 'F':
            code = DATE_FROM;
            letters = 4;
            break;
        case 'T':
            if (at(1) != 'O' || !(rest.size() == 2 || is_blank(rest[2]) || is_digit(rest[2]))) return DATE_EXACT;
            code = DATE_BEFORE;
            letters = 2;
            break;
        default:
            return DATE_EXACT;
    }
    // A short qualifier ("A 1850", "FRM1850") ends where the date begins: its letters never
    // take the first digits of the year or the start of a calendar escape.
    std::size_t skipped = 0;
    while (skipped < letters && skipped < rest.size() && !is_blank(rest[skipped]) && !is_digit(rest[skipped]) &&
           rest[skipped] != '@' && rest[skipped] != '\0') {
        ++skipped;
    }
    if (code != DATE_EXACT && skipped < rest.size() && rest[skipped] == '.') ++skipped;
    pos = skip_blanks(text, pos + skipped);
    return code;
}

// Position of `keyword` (upper case) as a whole word in text from `from` on, in any case, or npos.
// A mere substring would cut month names such as OCTOBER or VENTOSE at their "TO".
std::size_t find_keyword(std::string_view text, std::string_view keyword, std::size_t from = 0) {
    const std::size_t n = keyword.size();
    for (std::size_t k = from; k + n <= text.size(); ++k) {
        if (upper(text[k]) == keyword[0] && (k == 0 || is_blank(text[k - 1])) &&
            (k + n == text.size() || is_blank(text[k + n])) && same_word(text.substr(k, n), keyword)) {
            return k;
        }
    }
    return std::string_view::npos;
}

// The length of a hyphen, en dash or em dash at text[i], else 0. The dashes are read in UTF-8
// and as the single bytes of Windows-1252, which UTF-8 never has right after an ASCII character.
std::size_t dash_at(std::string_view text, std::size_t i) {
    if (text[i] != '-' && static_cast<unsigned char>(text[i]) < 0x80) return 0;  // the common case
    const auto byte = [&](std::size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u; };
    const unsigned c = byte(i);
    if (c == '-') return 1;
    if (c == 0xE2 && byte(i + 1) == 0x80 && (byte(i + 2) == 0x93 || byte(i + 2) == 0x94)) return 3;
    if ((c == 0x96 || c == 0x97) && (i == 0 || byte(i - 1) < 0x80)) return 1;
    return 0;
}

// Whether the dash of n bytes at text[k] is a word of its own ("1850 - 1860").
bool is_dash_word(std::string_view text, std::size_t k, std::size_t n) {
    return (k == 0 || is_blank(text[k - 1])) && (k + n == text.size() || is_blank(text[k + n], true));
}

// The first dash of text that is a word of its own, or npos; `length` takes in the blanks after
// it.
std::size_t find_dash_word(std::string_view text, std::size_t& length) {
    for (std::size_t k = 0; k < text.size(); ++k) {
        const std::size_t n = dash_at(text, k);
        if (n != 0 && is_dash_word(text, k, n)) {
            length = skip_blanks(text, k + n) - k;
            return k;
        }
    }
    return std::string_view::npos;
}

// A dash between the two dates of a range ("1799-1828", "MAR 1850–APR 1860", "1850 - 1860"), or
// npos: right before it a year of three or four digits that begins a word, or after blanks a
// word that holds a year; after it, blanks aside, a year of three or four digits, a month word,
// a day and a blank, or a calendar escape. Never a dash of one date ("2000-05-20", "1850-51").
// `length` takes in the blanks after the dash.
std::size_t find_range_dash(std::string_view text, std::size_t& length) {
    for (std::size_t k = 3; k < text.size(); ++k) {
        const std::size_t n = dash_at(text, k);
        if (n == 0) continue;
        std::size_t end = k;
        while (end > 0 && is_blank(text[end - 1])) --end;
        std::size_t start = end;
        if (end < k) {
            // After blanks: a word that holds a year ("2000-05-20 -2001-01-31").
            while (start > 0 && !is_blank(text[start - 1])) --start;
            const std::string_view word = text.substr(start, end - start);
            if (!holds_year(word, leading_digits(word))) continue;
        } else {
            while (start > 0 && is_digit(text[start - 1])) --start;
            if (end - start < 3 || end - start > 4 || (start > 0 && !is_blank(text[start - 1]))) continue;
        }
        const std::size_t next = skip_blanks(text, k + n);
        const std::string_view after = text.substr(next);
        const std::size_t digits = leading_digits(after);
        const bool year = digits >= 3 && digits <= 4;
        const bool day = digits >= 1 && digits <= 2 && digits < after.size() && is_blank(after[digits]);
        const bool month = digits == 0 && !after.empty() && is_letter(after[0]) &&
                           word_month(word_at(after, 0), gregorian_month) != 0;
        const bool calendar = after.substr(0, 3) == "@#D";
        if (year || day || month || calendar) {
            length = next - k;
            return k;
        }
    }
    return std::string_view::npos;
}

// An English weekday name at text[pos], with its comma or period: the position after them and
// the blanks after those; pos when there is none.
std::size_t after_weekday(std::string_view text, std::size_t pos) {
    static constexpr std::string_view kWeekdays[] = {"MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY",
                                                     "FRIDAY", "SATURDAY", "SUNDAY"};
    std::size_t end = pos;
    while (end < text.size() && is_letter(text[end])) ++end;
    const std::string_view word = text.substr(pos, end - pos);
    if (end < text.size() && (text[end] == ',' || text[end] == '.')) ++end;
    if (end < text.size() && !is_blank(text[end])) return pos;
    for (const std::string_view weekday : kWeekdays) {
        if (same_word(word, weekday)) return skip_blanks(text, end);
    }
    return pos;
}

// A weekday name that a date begins with ("Tuesday, 9th November 1841") is passed over: the
// position of what follows it, or pos.
std::size_t skip_weekday(std::string_view text, std::size_t pos) {
    // Every weekday name has six letters or more; most values begin with a digit or a short word.
    if (pos + 6 > text.size() || !is_letter(text[pos]) || !is_letter(text[pos + 5])) return pos;
    return after_weekday(text, pos);
}

// How read_one_date ended: a date stored; no date; a calendar we do not know (a zero date); a
// Julian or Hebrew date, which we do not show.
enum class DateRead { Stored, Nothing, OtherCalendar, NotShown };

// One date of a value: a calendar escape or keyword, or a Gregorian date beginning with a digit
// or, when the date starts a word, with a month word ("ABT MAR 1113", not the "ORE" of "BEFORE").
// A day or month without a year is no date ("31 March c.", "12 MAR -1850"). A qualifier word
// inside a Gregorian date ("6 April Abt 1698") goes to *qualifier.
DateRead read_one_date(std::string_view text, bool word_start, int& day, int& month, int& year,
                       int* qualifier = nullptr) {
    if (text.empty()) return DateRead::Nothing;
    if (word_start && is_letter(text[0])) {
        text.remove_prefix(skip_weekday(text, 0));
        if (text.empty()) return DateRead::Nothing;
    }
    std::size_t keyword = 0;
    const char named = word_start ? calendar_keyword(text, keyword) : 0;
    if (text[0] == '@' || named != 0) {
        char calendar = named;
        std::string_view after = text.substr(keyword);
        if (named == 0) {
            calendar = text.size() > 3 ? text[3] : '\0';
            const std::size_t close = text.find('@', 1);
            after = close == std::string_view::npos ? std::string_view() : text.substr(close + 1);
        }
        switch (calendar) {
            case 'G':
                parse_words(after, day, month, year, gregorian_month, true, qualifier);
                break;
            case 'F':
                parse_republican_date(after, day, month, year);
                break;
            case 'H':
            case 'J':
                return DateRead::NotShown;
            default:
                return DateRead::OtherCalendar;
        }
    } else if (is_digit(text[0]) || (word_start && begins_with_month(text))) {
        parse_words(text, day, month, year, gregorian_month, true, qualifier);
    } else {
        return DateRead::Nothing;
    }
    if (year == 0 && (day != 0 || (month & ~kRepublicanMonth) != 0)) return DateRead::Nothing;
    return DateRead::Stored;
}

bool in_table(const ChartState& view, int index) {
    return view.persons != nullptr && index > 0 && index <= view.person_capacity;
}


void append_number(std::u16string& out, int value, int width) {
    char digits[16];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    (void)ec;  // an int always fits
    const char* p = digits;
    if (*p == '-') {
        out += u'-';
        ++p;
        --width;
    }
    for (int pad = width - static_cast<int>(end - p); pad > 0; --pad) out += u'0';
    for (; p != end; ++p) out += static_cast<char16_t>(*p);
}

bool valid_language(int language) { return language >= 0 && language < kDateLanguageCount; }

void append_date(std::u16string& out, int format, int year, int month, int day, int language) {
    if ((month & kRepublicanMonth) == 0) {
        out += gregorian_text(format, year, month, day, language);
        return;
    }
    const int number = month & 0x0F;
    if (number != 0 && number <= 13 && day != 0) {
        append_number(out, day, 0);
        out += u' ';
        out += format == DATE_FORMAT_SHORT_NAME ? tables::kRepublicanShortNames[number - 1]
                                                : tables::kRepublicanLongNames[number - 1];
        out += u' ';
    }
    append_number(out, year, 0);
}

void copy_cut(const std::u16string& text, char16_t* buffer, std::size_t size) {
    if (buffer == nullptr || size == 0) return;
    const std::size_t n = std::min(text.size(), size - 1);
    std::copy_n(text.data(), n, buffer);
    buffer[n] = u'\0';
}

}  // namespace

void store_marriage(ChartState& view, int partner, int other, const EventDate& date) {
    if (!in_table(view, partner)) return;
    PersonRecord& p = view.persons[partner];
    // Only used slots: a free slot has spouse 0 and must not collect the date of a family whose
    // second partner is still unknown.
    const int used = std::min<int>(p.union_count, kMaxUnions);
    for (int k = 0; k < used; ++k) {
        if (p.spouse[k] == other) p.marriage_date[k] = date;
    }
}

int gregorian_month(char* word) {
    to_upper_narrow(word);
    const std::size_t n = std::strlen(word);
    const char c1 = letter(word, n, 1);
    const char c2 = letter(word, n, 2);
    switch (letter(word, n, 0)) {
        case 'A':
            if (c1 == 'O' || c1 == 'U') return 8;
            if (c1 == 'P' || c1 == 'V') return 4;
            return 0;
        case 'D':
            return 12;
        case 'F':
            return 2;
        case 'J':
            if (c1 == 'A') return 1;
            if (c1 != 'U') return 0;
            if (c2 == 'I') return letter(word, n, 3) == 'N' ? 6 : 7;
            if (c2 == 'L') return 7;
            if (c2 == 'N') return 6;
            return 0;
        case 'M':
            if (c2 == 'I' || c2 == 'Y') return 5;
            if (c2 == 'R') return 3;
            if (c1 == 'R' && c2 == 'T') return 3;  // MRT: Dutch programs write it in every language
            return 0;
        case 'N':
            return 11;
        case 'O':
            return 10;
        case 'S':
            return 9;
        default:
            return 0;
    }
}

int republican_month(char* word) {
    to_upper_narrow(word);
    const std::size_t n = std::strlen(word);
    switch (letter(word, n, 0)) {
        case 'B':
            return 2;
        case 'F':
            switch (letter(word, n, 2)) {
                case 'I':
                    return 3;
                case 'O':
                    return 8;
                case 'U':
                    return 12;
                default:
                    return 0;
            }
        case 'G':
            return 7;
        case 'M':
            return 10;
        case 'N':
            return 4;
        case 'P':
            switch (letter(word, n, 1)) {
                case 'L':
                    return 5;
                case 'R':
                    return 9;
                default:
                    return 0;
            }
        case 'S':
            return 13;
        case 'T':
            return 11;
        case 'V':
            switch (letter(word, n, 3)) {
                case 'D':
                    return 1;
                case 'T':
                    return 6;
                default:
                    return 0;
            }
        default:
            return 0;
    }
}

void parse_gregorian_date(std::string_view text, int& day, int& month, int& year) {
    parse_words(text, day, month, year, gregorian_month, true);
}

void parse_republican_date(std::string_view text, int& day, int& month, int& year) {
    parse_words(text, day, month, year, republican_month, false);
    month |= kRepublicanMonth;
}

namespace {

// The text of a value that is wholly one pair of angle brackets ("<1760>", "<12 MAR 1760>"), as a
// family-file service wrote its estimates, from pos, its first non-blank; empty otherwise.
std::string_view in_angle_brackets(std::string_view value, std::size_t pos) {
    std::size_t end = value.size();
    while (end > pos && is_blank(value[end - 1], true)) --end;
    if (end - pos < 2 || value[end - 1] != '>') return {};
    const std::string_view inner = value.substr(pos + 1, end - pos - 2);
    return inner.find_first_of("<>") == std::string_view::npos ? inner : std::string_view();
}

// Whether text holds two runs of three or four digits: a range written without a qualifier has a
// year at each end, and most values have one year only.
bool two_years(std::string_view text) {
    int found = 0;
    std::size_t run = 0;
    for (const char c : text) {
        if (is_digit(c)) {
            ++run;
            continue;
        }
        if (run >= 3 && run <= 4 && ++found == 2) return true;
        run = 0;
    }
    return found == 1 && run >= 3 && run <= 4;
}

// A word that holds a year of three or four digits, also glued to a month word ("24jun1610").
bool word_holds_year(std::string_view word) {
    if (holds_year(word, leading_digits(word))) return true;
    GluedDate parts;
    return is_digit(word.back()) && glued_date(word, parts) == Glued::Date;
}

// Two dates with no word between them ("BETWEEN 1847 1865", "BET MAR 1850 APR 1860"): where the
// first ends, right after the first word that holds a year, when a later word holds one too; npos
// otherwise. `length` takes the blanks after it.
std::size_t find_year_gap(std::string_view text, std::size_t& length) {
    std::size_t gap = std::string_view::npos;
    for (std::size_t pos = skip_blanks(text, 0); pos < text.size();) {
        const std::string_view word = word_at(text, pos);
        // The NUL that ends the value, or an alternative, which is never the date's own.
        if (word.empty() || same_word(word, "OR")) break;
        const std::size_t end = pos + word.size();
        pos = skip_blanks(text, end);
        // A word with a calendar escape in it is no plain date ("1850-@#DJULIAN@").
        if (!word_holds_year(word) || word.find('@') != std::string_view::npos) continue;
        if (gap != std::string_view::npos) return gap;
        gap = end;
        length = pos - end;
    }
    return std::string_view::npos;
}

// The two dates of a range, as split_range finds them.
struct RangeEnds {
    std::string_view first;
    std::string_view second;
    bool has_second = false;  // false when nothing follows the separator
    bool dash = false;        // the separator is a dash
};

// Splits text at the separator of a range's two dates: the first of `keywords` found as a word
// (the second date starts one character after it, as it always did), else a dash between the
// dates (find_dash_word, find_range_dash), else, with `no_word`, the gap between two dates that
// each hold a year; after a dash or a gap the second date starts past the blanks. False (ends
// untouched) when there is no separator.
bool split_range(std::string_view text, std::initializer_list<std::string_view> keywords, bool no_word,
                 RangeEnds& ends) {
    std::size_t length = 0;
    std::size_t k = std::string_view::npos;
    for (const std::string_view keyword : keywords) {
        k = find_keyword(text, keyword);
        if (k != std::string_view::npos) {
            length = keyword.size();
            break;
        }
    }
    std::size_t skip = 1;
    if (k == std::string_view::npos) {
        skip = 0;
        k = find_dash_word(text, length);
        if (k == std::string_view::npos) k = find_range_dash(text, length);
        ends.dash = k != std::string_view::npos;
        if (k == std::string_view::npos && no_word) k = find_year_gap(text, length);
        if (k == std::string_view::npos) return false;
    }
    ends.first = text.substr(0, k);
    ends.has_second = k + length < text.size();
    if (ends.has_second) ends.second = text.substr(k + length + skip);
    return true;
}

// A year of three or four digits, as each end of a range written without a qualifier holds.
bool full_year(int year) { return year >= 100 && year <= 9999; }

// Where the words "WFT Est" (a family-file service's estimates) that text begins with at pos end,
// blanks included, or pos.
std::size_t after_wft_estimate(std::string_view text, std::size_t pos) {
    if (upper(text[pos]) != 'W' || !same_word(text.substr(pos, 3), "WFT") || pos + 3 >= text.size() ||
        !is_blank(text[pos + 3])) {
        return pos;
    }
    const std::size_t est = skip_blanks(text, pos + 3);
    std::size_t length = 0;
    const QualifierWord* q = qualifier_word(text.substr(est), length);
    return q != nullptr && q->word == "EST" ? skip_blanks(text, est + length) : pos;
}

// A qualifier word that only says how sure the date of a range's end is ("BET ABT 1415 AND ABT
// 1420"): the text after it, or text.
std::string_view past_inner_qualifier(std::string_view text) {
    if (text.empty() || !is_letter(text[0])) return text;
    std::size_t length = 0;
    const QualifierWord* q = qualifier_word(text, length);
    if (q == nullptr || (q->code != DATE_ABOUT && q->code != DATE_BEFORE && q->code != DATE_AFTER)) return text;
    return text.substr(skip_blanks(text, length));
}

// A date of January to March and a bare year one after its own ("28 Jan 1456-1457"): the year
// then began on 25 March, and the second year is the first's other name, as in "1456/57".
bool dual_year_in_full(int month, int year, const RangeEnds& ends, int day2, int month2, int year2) {
    if (!ends.dash || month < 1 || month > 3 || year2 != year + 1 || day2 != 0 || month2 != 0) return false;
    std::size_t end = ends.second.size();
    while (end > 0 && is_blank(ends.second[end - 1], true)) --end;
    return leading_digits(ends.second) == end;
}

bool decode_value(std::string_view value, EventDate& date);

// An estimate: about what `inner` holds, unless it says otherwise. Text that is no date stays
// nothing.
bool decode_estimate(std::string_view inner, EventDate& date) {
    if (inner.empty() || !decode_value(inner, date)) return false;
    if (date.qualifier == DATE_EXACT) date.qualifier = DATE_ABOUT;
    return true;
}

bool decode_value(std::string_view value, EventDate& date) {
    std::size_t pos = skip_blanks(value, 0);
    if (pos < value.size() && value[pos] == '<') return decode_estimate(in_angle_brackets(value, pos), date);
    if (pos < value.size() && is_letter(value[pos])) {
        // "WFT Est 1612-1671" is an estimated range, "WFT Est 1650" about the year.
        if (const std::size_t after = after_wft_estimate(value, pos); after != pos) {
            return decode_estimate(value.substr(after), date);
        }
        pos = skip_weekday(value, pos);
    }
    // Brackets hold a phrase or an alternative ("1208 (or 22)", "INT 1750 (from the register)"):
    // the date is the text before them. A value that is all phrase ("(unknown)") holds none.
    if (pos < value.size() && value[pos] != '(') value = value.substr(0, value.find('(', pos));
    const int qualifier = read_qualifier(value, pos);
    const std::string_view rest = value.substr(pos);
    // A period may end the qualifier right before a month word ("Abt.JAN 1900").
    const bool word_start = pos == 0 || is_blank(value[pos - 1]) || value[pos - 1] == '.';

    // A range's first date ends where its keyword (AND, TO, and what programs write for them)
    // begins. Without one, a dash that is a word of its own stands for it ("BET 1928 - 1970"), or
    // one between two years ("Bet. 1799-1828"); a dash inside a date joins its numbers
    // ("2000-05-20"). After BET two dates may also follow each other ("BETWEEN 1847 1865"). After
    // another qualifier a dash ends the date: "ABT 1850 - 1860" is about 1850.
    RangeEnds ends;
    ends.first = rest;
    bool plain_range = false;
    if (qualifier == DATE_BETWEEN) {
        split_range(rest, {"AND", "&", "TO"}, true, ends);
    } else if (qualifier == DATE_FROM) {
        split_range(rest, {"TO", "UNTIL"}, false, ends);
    } else if (qualifier != DATE_EXACT) {
        for (std::size_t i = 0; i < rest.size(); ++i) {
            const std::size_t n = dash_at(rest, i);
            // A hyphen with no blank on either side joins numbers ("2000-05-20"), as does one
            // with a blank after it inside them ("5- 5-1900"); an en or em dash never does.
            const bool joins = rest[i] == '-' && i > 0 && !is_blank(rest[i - 1]) && i + 1 < rest.size() &&
                               (!is_blank(rest[i + 1], true) || dash_in_cut_numbers(rest, i));
            if (n != 0 && !joins) {
                ends.first = rest.substr(0, i);
                break;
            }
        }
    } else if (two_years(rest)) {
        // Two dates joined by a dash or a word with no qualifier ("1629 - 1677", "1450 and 1456")
        // are a between, when each has its year and they come in order; else as one date. The
        // word "or" ends the date there too ("1067 or 1010? - 1080?" is 1067).
        const std::size_t alternative = find_keyword(rest, "OR", 1);
        const std::string_view before_or = rest.substr(0, alternative);
        if (alternative == std::string_view::npos || two_years(before_or)) {
            plain_range = split_range(before_or, {"AND", "TO", "UNTIL", "&"}, false, ends);
        }
    }
    bool word_start_of_first = word_start;
    if (qualifier == DATE_BETWEEN || qualifier == DATE_FROM) {
        const std::string_view inner_first = past_inner_qualifier(ends.first);
        word_start_of_first = word_start || inner_first.size() != ends.first.size();
        ends.first = inner_first;
        ends.second = past_inner_qualifier(ends.second);
    }
    const std::string_view first = ends.first;
    const std::string_view second = ends.second;
    bool has_second = ends.has_second;

    // A year before the era would show as the same year of ours: such a value holds no date.
    if (before_era(first) || (has_second && before_era(second))) return false;

    int day = 0, month = 0, year = 0;
    int inner = DATE_EXACT;
    DateRead read = read_one_date(first, word_start_of_first, day, month, year, &inner);
    int day2 = 0, month2 = 0, year2 = 0;
    // A second date in a calendar we do not read stores nothing, as the Julian and Hebrew ones:
    // the range then says only what its first date says.
    const bool second_read = has_second && read_one_date(second, true, day2, month2, year2) == DateRead::Stored;
    int code = qualifier;
    if (plain_range) {
        if (read == DateRead::Stored && second_read && dual_year_in_full(month, year, ends, day2, month2, year2)) {
            has_second = false;
            day2 = month2 = year2 = 0;
        } else if (read == DateRead::Stored && second_read && full_year(year) && full_year(year2) && year2 >= year) {
            code = DATE_BETWEEN;
        } else {
            // Not a range: the value reads as it always did, one date.
            has_second = false;
            day2 = month2 = year2 = 0;
            inner = DATE_EXACT;
            read = read_one_date(rest, word_start, day, month, year, &inner);
        }
    }
    // A between whose first date is in a calendar we do not show says what its second says
    // ("Before 1860"), as one in an unknown calendar does; alone it holds nothing.
    const bool first_not_shown = read == DateRead::NotShown && code == DATE_BETWEEN && has_second;
    if (read == DateRead::Nothing || (read == DateRead::NotShown && !first_not_shown)) return false;
    if (read != DateRead::Stored) day = month = year = 0;
    // A Gregorian value with no year anywhere ("14/11/31", "70000") holds no date: as a date it
    // would count for its event and show nothing.
    const bool needs_year = first_not_shown || (read == DateRead::Stored && (month & kRepublicanMonth) == 0);

    EventDate decoded;
    decoded.qualifier = static_cast<std::uint8_t>(code == DATE_EXACT ? inner : code);
    decoded.year = static_cast<std::uint16_t>(year);
    decoded.month = static_cast<std::uint8_t>(month);
    decoded.day = static_cast<std::uint8_t>(day);
    if (second_read && has_second) {
        decoded.year2 = static_cast<std::uint16_t>(year2);
        decoded.month2 = static_cast<std::uint8_t>(month2);
        decoded.day2 = static_cast<std::uint8_t>(day2);
    }
    if (needs_year && decoded.year == 0 && decoded.year2 == 0) return false;
    date = decoded;
    return true;
}

}  // namespace

bool decode_date(const char* text, EventDate& date) { return decode_value(std::string_view(text), date); }

void parse_date(ChartState& view, const char* text, int person, int event, int husband, int wife,
                EventDate* out) {
    if (text == nullptr) return;
    if (event != kEventMarriage) {
        if ((event != kEventBirth && event != kEventDeath) || !in_table(view, person)) return;
    }
    EventDate date;
    if (!decode_date(text, date)) return;
    if (event == kEventMarriage) {
        store_marriage(view, husband, wife, date);
        store_marriage(view, wife, husband, date);
        if (out != nullptr) *out = date;
    } else if (event == kEventBirth) {
        view.persons[person].birth_date = date;
    } else {
        view.persons[person].death_date = date;
    }
}

std::u16string gregorian_text(int format, int year, int month, int day, int language) {
    std::u16string out;
    // Months past 12 come only from damaged data; they print like an unknown month.
    if (month == 0 || day == 0 || month > 12) {
        if (year != 0) append_number(out, year, 0);
        return out;
    }
    switch (format) {
        case DATE_FORMAT_MDY_SLASH:
        case DATE_FORMAT_MDY_DASH: {
            const char16_t sep = format == DATE_FORMAT_MDY_SLASH ? u'/' : u'-';
            append_number(out, month, 2);
            out += sep;
            append_number(out, day, 2);
            out += sep;
            append_number(out, year, 4);
            break;
        }
        case DATE_FORMAT_SHORT_NAME:
        case DATE_FORMAT_LONG_NAME:
            if (!valid_language(language)) break;
            append_number(out, day, 0);
            out += u' ';
            out += format == DATE_FORMAT_SHORT_NAME ? tables::kShortMonthNames[language][month - 1]
                                                    : tables::kLongMonthNames[language][month - 1];
            out += u' ';
            append_number(out, year, 0);
            break;
        case DATE_FORMAT_DMY_SLASH:
        case DATE_FORMAT_DMY_DASH: {
            const char16_t sep = format == DATE_FORMAT_DMY_SLASH ? u'/' : u'-';
            append_number(out, day, 2);
            out += sep;
            append_number(out, month, 2);
            out += sep;
            append_number(out, year, 2);
            break;
        }
        default:
            break;
    }
    return out;
}

void gregorian_text(char16_t* buffer, std::size_t size, int format, int year, int month, int day,
                    int language) {
    copy_cut(gregorian_text(format, year, month, day, language), buffer, size);
}

std::u16string date_text(const EventDate& date, int format, int language) {
    std::u16string first, second;
    append_date(first, format, date.year, date.month, date.day, language);
    int qualifier = date.qualifier;
    if (qualifier == DATE_BETWEEN) {
        append_date(second, format, date.year2, date.month2, date.day2, language);
        // A range with an end that shows nothing (a second date in a calendar we do not read,
        // none at all) says only what its other end says: after the first, before the second.
        if (second.empty()) {
            qualifier = DATE_AFTER;
        } else if (first.empty()) {
            qualifier = DATE_BEFORE;
            first.swap(second);
        }
    }
    // A qualifier word with nothing after it would be a sentence cut in the middle.
    if (first.empty()) return first;
    std::u16string out;
    if (valid_language(language)) {
        const tables::DateWords& words = tables::kDateWords[language];
        const char16_t* word = nullptr;
        switch (qualifier) {
            case DATE_BEFORE:
                word = words.before;
                break;
            case DATE_BETWEEN:
                word = words.between;
                break;
            case DATE_AFTER:
                word = words.after;
                break;
            case DATE_ABOUT:
                word = words.about;
                break;
            default:
                break;
        }
        if (word != nullptr) {
            out += word;
            out += u' ';
        }
    }
    out += first;
    if (qualifier == DATE_BETWEEN) {
        if (valid_language(language)) {
            out += tables::kDateWords[language].and_word;
            out += u' ';
        }
        out += second;
    }
    return out;
}

void date_text(char16_t* buffer, std::size_t size, int format, const EventDate& date, int language) {
    copy_cut(date_text(date, format, language), buffer, size);
}

}  // namespace quorvel::model
