// The date forms other programs write, read into the parts the GEDCOM grammar of dates.cpp stores:
// numbers joined by slashes, dashes or dots, month words glued or joined to numbers, the month
// first, ordinal days, weekdays, times, estimates in angle brackets and after "WFT Est", ranges
// without a qualifier or joined by a dash, dual years written in full, qualifiers inside a range's
// ends.
#include "model/dates_reading.h"

namespace quorvel::model::date_reading {

namespace {

// 1..12, else 0.
int month_number(int value) { return value >= 1 && value <= 12 ? value : 0; }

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

// A day written as its number alone, or with a comma after it when `comma` ("28,").
bool day_word(std::string_view word, std::size_t digits, bool comma) {
    if (digits < 1 || digits > 2) return false;
    return digits == word.size() || (comma && digits + 1 == word.size() && word[digits] == ',');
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

}  // namespace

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

bool read_found_year(const DateWords& words, int& day, int& month, int& year, int& qualifier) {
    std::string_view kept[kMaxWords];
    int count = 0;
    int code = DATE_EXACT;
    for (int k = 0; k < words.count; ++k) {
        std::size_t length = 0;
        const QualifierWord* q = qualifier_word(words.word[k], length);
        if (q != nullptr && length == words.word[k].size() && q->of_one_date()) {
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

bool whole_short_date(const DateWords& words) {
    if (words.count < 3 || !day_word(words.word[0], words.digits[0], false) || !names_a_month(words.word[1])) {
        return false;
    }
    const std::string_view year = words.word[2];
    const std::size_t digits = words.digits[2];
    return digits >= 1 && digits <= 2 && (digits == year.size() || !is_joiner(year[digits]));
}

bool month_first(const DateWords& words) {
    return names_a_month(words.word[0]) && day_word(words.word[1], words.digits[1], true) &&
           word_value(words.word[1], 31) != 0 && words.digits[2] >= 3 && words.digits[2] <= 4;
}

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

std::size_t skip_weekday(std::string_view text, std::size_t pos) {
    // Every weekday name has six letters or more; most values begin with a digit or a short word.
    if (pos + 6 > text.size() || !is_letter(text[pos]) || !is_letter(text[pos + 5])) return pos;
    return after_weekday(text, pos);
}

std::string_view in_angle_brackets(std::string_view value, std::size_t pos) {
    std::size_t end = value.size();
    while (end > pos && is_blank(value[end - 1], true)) --end;
    if (end - pos < 2 || value[end - 1] != '>') return {};
    const std::string_view inner = value.substr(pos + 1, end - pos - 2);
    return inner.find_first_of("<>") == std::string_view::npos ? inner : std::string_view();
}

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

std::string_view past_inner_qualifier(std::string_view text) {
    if (text.empty() || !is_letter(text[0])) return text;
    std::size_t length = 0;
    const QualifierWord* q = qualifier_word(text, length);
    if (q == nullptr || !q->of_one_date()) return text;
    return text.substr(skip_blanks(text, length));
}

bool dual_year_in_full(int month, int year, const RangeEnds& ends, int day2, int month2, int year2) {
    if (!ends.dash || month < 1 || month > 3 || year2 != year + 1 || day2 != 0 || month2 != 0) return false;
    std::size_t end = ends.second.size();
    while (end > 0 && is_blank(ends.second[end - 1], true)) --end;
    return leading_digits(ends.second) == end;
}

bool decode_estimate(std::string_view inner, EventDate& date) {
    if (inner.empty() || !decode_value(inner, date, true)) return false;
    if (date.qualifier == DATE_EXACT) date.qualifier = DATE_ABOUT;
    return true;
}

OtherWord read_other_word(std::string_view text, std::size_t& pos, std::string_view word, std::size_t digits,
                          DateWords& words) {
    const std::size_t n = digits;
    if (n == 0) {
        if (is_letter(word[0]) && is_digit(word.back()) && split_glued_word(word, words)) return OtherWord::Taken;
        if (word == "/" && words.count > 0 && is_digit(words.word[words.count - 1].back()) && pos < text.size() &&
            is_digit(text[pos])) {
            const std::string_view next = word_at(text, pos);
            if (join_to_last(words, "/", next)) {
                pos = skip_blanks(text, pos + next.size());
                return OtherWord::Taken;
            }
        }
        return OtherWord::None;
    }
    if (n <= 2 && word.back() == '-' && join_cut_numbers(text, pos, word, words)) return OtherWord::Taken;
    if (n + 1 >= word.size()) return OtherWord::None;
    if (word[n] == ':' && is_digit(word[n + 1])) return OtherWord::End;
    if (word[n] == ',' && is_digit(word[n + 1]) && n <= 2 && words.count == 1 && names_a_month(words.word[0])) {
        add_word(words, word.substr(0, n + 1), n);
        add_word(words, word.substr(n + 1), leading_digits(word.substr(n + 1)));
        return OtherWord::Taken;
    }
    if (is_joiner(word[n]) && is_letter(word[n + 1]) && split_month_word(word, words)) return OtherWord::Taken;
    if (is_letter(word[n])) {
        if (ordinal_day(word, n)) {
            add_word(words, word.substr(0, n), n);
            return OtherWord::Taken;
        }
        if (split_glued_word(word, words)) return OtherWord::Taken;
    }
    return OtherWord::None;
}

std::string_view before_dash(std::string_view rest) {
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const std::size_t n = dash_at(rest, i);
        // A hyphen with no blank on either side joins numbers ("2000-05-20"), as does one with a
        // blank after it inside them ("5- 5-1900"); an en or em dash never does.
        const bool joins = rest[i] == '-' && i > 0 && !is_blank(rest[i - 1]) && i + 1 < rest.size() &&
                           (!is_blank(rest[i + 1], true) || dash_in_cut_numbers(rest, i));
        if (n != 0 && !joins) return rest.substr(0, i);
    }
    return rest;
}

bool split_plain_range(std::string_view rest, RangeEnds& ends) {
    if (!two_years(rest)) return false;
    const std::size_t alternative = find_keyword(rest, "OR", 1);
    const std::string_view before_or = rest.substr(0, alternative);
    if (alternative != std::string_view::npos && !two_years(before_or)) return false;
    return split_range(before_or, {"AND", "TO", "UNTIL", "&"}, false, ends);
}

}  // namespace quorvel::model::date_reading
