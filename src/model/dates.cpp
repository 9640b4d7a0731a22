// Decoding of GEDCOM DATE values into EventDate by the GEDCOM grammar, and the printed texts of
// dates. The forms other programs write are read in dates_other_forms.cpp.
#include "model/dates.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <initializer_list>
#include <limits>

#include "model/charset.h"
#include "model/chart_state.h"
#include "model/dates_reading.h"
#include "model/tables/date_names.h"

namespace quorvel::model {

namespace date_reading {

namespace {

// The GEDCOM words first: they are by far the most common.
constexpr QualifierWord kQualifierWords[] = {
    {"ABT", DATE_ABOUT, false, true, QualifierWord::DigitOrEscape},
    {"BEF", DATE_BEFORE, false, true, QualifierWord::DigitOrEscape},
    {"AFT", DATE_AFTER, false, true, QualifierWord::DigitOrEscape},
    {"BET", DATE_BETWEEN, false, false, QualifierWord::DigitOrEscape},
    {"EST", DATE_ABOUT, true, true, QualifierWord::DigitOrEscape},
    {"CAL", DATE_ABOUT, true, true, QualifierWord::DigitOrEscape},
    {"INT", DATE_EXACT, false, false, QualifierWord::DigitOrEscape},
    {"ABOUT", DATE_ABOUT, false, true, QualifierWord::DigitOrEscape},
    {"CIRCA", DATE_ABOUT, false, true, QualifierWord::DigitOrEscape},
    {"CA", DATE_ABOUT, false, true, QualifierWord::DigitOrEscape},
    {"C", DATE_ABOUT, false, false, QualifierWord::Nothing},
    {"ESTIMATED", DATE_ABOUT, true, true, QualifierWord::DigitOrEscape},
    {"CALC", DATE_ABOUT, true, true, QualifierWord::DigitOrEscape},
    {"CALCULATED", DATE_ABOUT, true, true, QualifierWord::DigitOrEscape},
    {"AFTER", DATE_AFTER, false, true, QualifierWord::DigitOrEscape},
    {"BEFORE", DATE_BEFORE, false, true, QualifierWord::DigitOrEscape},
    {"BETWEEN", DATE_BETWEEN, false, false, QualifierWord::DigitOrEscape},
    {"PRE", DATE_BEFORE, false, false, QualifierWord::DigitEscapeOrDash},
};

}  // namespace

const QualifierWord* qualifier_word(std::string_view text, std::size_t& length) {
    std::size_t n = 0;
    while (n < text.size() && is_letter(text[n])) ++n;
    if (n == 0 || n > 10) return nullptr;
    const char end = n < text.size() ? text[n] : '\0';
    const bool spaced = end == '\0' || is_blank(end) || end == '.';
    if (!spaced && !is_digit(end) && end != '@' && end != '-') return nullptr;
    for (const QualifierWord& q : kQualifierWords) {
        if (!same_word(text.substr(0, n), q.word)) continue;
        const bool dash_taken = end != '-' || q.follow == QualifierWord::DigitEscapeOrDash;
        if (!spaced && (q.follow == QualifierWord::Nothing || !dash_taken)) return nullptr;
        length = n + (end == '.' || end == '-' ? 1 : 0);
        return &q;
    }
    return nullptr;
}

std::size_t find_keyword(std::string_view text, std::string_view keyword, std::size_t from) {
    const std::size_t n = keyword.size();
    for (std::size_t k = from; k + n <= text.size(); ++k) {
        if (upper(text[k]) == keyword[0] && (k == 0 || is_blank(text[k - 1])) &&
            (k + n == text.size() || is_blank(text[k + n])) && same_word(text.substr(k, n), keyword)) {
            return k;
        }
    }
    return std::string_view::npos;
}

}  // namespace date_reading

namespace {

using namespace date_reading;

// Letter i of a NUL-terminated word, or 0 past its end.
char letter(const char* word, std::size_t length, std::size_t i) { return i < length ? word[i] : 0; }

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
        // A number alone or a word of letters ("12", "MAR", "1850") is as it is written: only
        // something after a word's first number, a digit ending a word or a lone slash may be
        // another program's form.
        if (gregorian && (n > 0 ? n < word.size() : (is_digit(word.back()) || word == "/"))) {
            const OtherWord other = read_other_word(text, pos, word, n, words);
            if (other == OtherWord::End) break;
            if (other == OtherWord::Taken) continue;
        }
        add_word(words, word, n);
    }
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
    } else if (count == 3 && gregorian && is_letter(words.word[0][0]) && month_first(words)) {
        month = month_word(words.word[0]);
        day = word_value(words.word[1], kMaxDay);
        year = word_value(words.word[2], kMaxYear);
    } else if (count == 3) {
        day = word_value(words.word[0], kMaxDay);
        month = word_month(words.word[1], month_of);
        year = word_value(words.word[2], kMaxYear);
    }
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

// The qualifier of two words in a row that pair: before or after when either says so, else
// about; DATE_EXACT (no pair) when one says before and the other after.
int paired_qualifier(int first, int second) {
    if (first == DATE_ABOUT || first == second) return second;
    return second == DATE_ABOUT ? first : DATE_EXACT;
}

// The qualifier. A qualifier word (qualifier_word) is skipped with its period and the blanks;
// EST or CAL before BET reads as the range, and a second word that pairs with the first
// (paired_qualifier: "CAL ABT 1698", "Bef. Cal 1815") is skipped the same way. Otherwise it is
// read by its letters, in any case: A then B (about) or F (after), B then, two letters on, F
// (before) or T (between), F (from), the word TO (before); any other A or B word is exact. Those
// letters (three, four for F, two for TO) are skipped, then a period after a qualifier ("Bxf.",
// "FROM."), then the blanks. A value that begins with a month word ("APR 1850", "AUG 1850",
// "FEB 1850") is a month and year, not a qualifier.
int read_qualifier(std::string_view text, std::size_t& pos) {
    const std::string_view rest = text.substr(pos);
    std::size_t keyword = 0;
    if (rest.empty() || (is_letter(rest[0]) && begins_with_month(rest)) || calendar_keyword(rest, keyword) != 0) {
        return DATE_EXACT;
    }
    std::size_t length = 0;
    if (const QualifierWord* named = qualifier_word(rest, length)) {
        int code = named->code;
        std::size_t skipped = skip_blanks(rest, length);
        // Only a word that pairs looks at the next word, and only when that begins with a letter
        // (most dates go on with a digit). One look: a third qualifier word is the date's first
        // word, which reads as no date ("ABT ABT ABT 1850").
        std::size_t next_length = 0;
        const QualifierWord* next = named->pairs && skipped < rest.size() && is_letter(rest[skipped])
                                        ? qualifier_word(rest.substr(skipped), next_length)
                                        : nullptr;
        int pair = DATE_EXACT;
        if (next != nullptr && named->estimate && next->code == DATE_BETWEEN) {
            pair = DATE_BETWEEN;
        } else if (next != nullptr && next->pairs) {
            pair = paired_qualifier(code, next->code);
        }
        if (pair != DATE_EXACT) {
            code = pair;
            skipped = skip_blanks(rest, skipped + next_length);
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
    } else if (is_digit(text[0]) || (word_start && is_letter(text[0]) && begins_with_month(text))) {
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

namespace date_reading {

bool decode_value(std::string_view value, EventDate& date, bool in_estimate) {
    std::size_t pos = skip_blanks(value, 0);
    if (pos < value.size() && value[pos] == '<' && !in_estimate) {
        return decode_estimate(in_angle_brackets(value, pos), date);
    }
    if (pos < value.size() && is_letter(value[pos])) {
        // "WFT Est 1612-1671" is an estimated range, "WFT Est 1650" about the year.
        if (const std::size_t after = in_estimate ? pos : after_wft_estimate(value, pos); after != pos) {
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
        ends.first = before_dash(rest);
    } else {
        // Without a qualifier, two dates are a between when each has its year and they come in
        // order; else the value is one date.
        plain_range = split_plain_range(rest, ends);
    }
    // Only a letter begins the qualifier of a range's end ("BET ABT 1415 AND ABT 1420").
    const auto letter_first = [](std::string_view end) { return !end.empty() && is_letter(end[0]); };
    bool word_start_of_first = word_start;
    if (qualifier == DATE_BETWEEN || qualifier == DATE_FROM) {
        if (letter_first(ends.first)) {
            const std::string_view inner_first = past_inner_qualifier(ends.first);
            word_start_of_first = word_start || inner_first.size() != ends.first.size();
            ends.first = inner_first;
        }
        if (letter_first(ends.second)) ends.second = past_inner_qualifier(ends.second);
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
        if (read == DateRead::Stored && second_read &&
            dual_year_in_full(month, year, ends, day2, month2, year2)) {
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

}  // namespace date_reading

bool decode_date(const char* text, EventDate& date) {
    return date_reading::decode_value(std::string_view(text), date);
}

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
