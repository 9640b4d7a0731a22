#pragma once
// GEDCOM DATE values: decoding into the 10-byte EventDate of a person or union, and the texts
// that boxes, lists and dialogs show for them.
#include <cstddef>
#include <string>
#include <string_view>

#include "model/person.h"

namespace quorvel::model {

class ChartState;

/// Layout of a printed date (view setting `typeformat`); examples for 31 December 1999.
enum DateFormat : int {
    DATE_FORMAT_MDY_SLASH = 0,   ///< 12/31/1999
    DATE_FORMAT_MDY_DASH = 1,    ///< 12-31-1999
    DATE_FORMAT_SHORT_NAME = 2,  ///< 31 Dec 1999
    DATE_FORMAT_LONG_NAME = 3,   ///< 31 December 1999
    DATE_FORMAT_DMY_SLASH = 4,   ///< 31/12/1999 (the year is not shortened)
    DATE_FORMAT_DMY_DASH = 5,    ///< 31-12-1999
};
inline constexpr int kDateFormatCount = 6;

/// Language of the month names and qualifier words (view setting `langue`).
enum DateLanguage : int {
    DATE_GERMAN = 0,
    DATE_ENGLISH = 1,
    DATE_DANISH = 2,
    DATE_SPANISH = 3,
    DATE_FRENCH = 4,
    DATE_ITALIAN = 5,
    DATE_DUTCH = 6,
    DATE_PORTUGUESE = 7,
};
inline constexpr int kDateLanguageCount = 8;

/// Event codes of parse_date.
inline constexpr int kEventBirth = 0;
inline constexpr int kEventMarriage = 1;
inline constexpr int kEventDeath = 2;

/// Decodes the NUL-terminated DATE value `text` (bytes; trailing blanks, CR or garbage allowed;
/// never read past its NUL, never modified) and overwrites the whole target date:
/// event 0 the birth_date of `person`, 2 its death_date (nothing when person is 0 or outside
/// view.persons); event 1 every used union slot of `husband` whose spouse is `wife` and of
/// `wife` whose spouse is `husband` (either may be 0), and *out when out is not null.
/// Qualifiers and range words are read in any letter case, with or without a period ("Abt.",
/// "Bet. 1780 and 1785"), also written in full ("About", "circa", "c.", "c 1803", "Estimated",
/// "Between", "pre-1848"); EST and CAL read as about, and before BET as the range; INT as exact;
/// TO alone (a period with no start) as before. Two of ABT, CAL, EST, BEF, AFT or their long forms
/// (not C, PRE) in a row are one qualifier: before or after when either says so, else about
/// ("CAL ABT 1698", "BEF CAL 1815"); before and after together, or a third word, are no date.
/// Text from a "(" on is not read, unless the value begins with it; a value wholly in angle
/// brackets ("<1760>") or after "WFT Est" is about what they hold, or the range it is; a weekday
/// name before the date ("Tuesday, 9th November 1841") is passed over, and so is a qualifier word
/// before either date of a BET or FROM range.
/// In a BET range, "&" or TO also stand for AND, and UNTIL for the TO of FROM; without any, a dash
/// (hyphen, en or em dash) that is a word of its own, or one between two years, stands for it,
/// and after BET two dates that each hold a year may follow each other with nothing between them.
/// Without a qualifier, two dates joined by a dash, AND, TO, UNTIL or "&" before any "or" are a
/// between when each holds a year of three or four digits and they come in order ("1629 - 1677"),
/// except a date of January to March, a dash and a bare year one after its own, which is that
/// date ("28 Jan 1456-1457"). After ABT, BEF or AFT a dash ends the date. Unreadable text (not a date, Hebrew or Julian calendar, a Gregorian
/// date without a year, a day or month without one) stores nothing; a second date in such a
/// calendar or an unknown one stores nothing for that date only, and a between whose first date
/// is Julian or Hebrew stores its second date alone.
void parse_date(ChartState& view, const char* text, int person, int event, int husband, int wife,
                EventDate* out);

/// The date parse_date would store for the NUL-terminated `text`, into `date`; false when the
/// text holds no date (parse_date then stores nothing).
bool decode_date(const char* text, EventDate& date);

/// Stores `date` as a marriage date does: into every used union slot of `partner` whose spouse is
/// `other` (nothing when partner is 0 or outside view.persons).
void store_marriage(ChartState& view, int partner, int other, const EventDate& date);

/// Reads up to three blank-separated words of `text`: "Y", "MONTH Y" or "D MONTH Y"; the word
/// "or" in any case and a time ("12:00") end the date ("1030 or 36" is 1030). Missing parts and
/// numbers that do not fit their field (day 0..255, year 0..65535) give 0. One word of numbers
/// joined by '/', '-' or '.' (also "14 / 11 / 1931", "5- 5-1900") gives the year from its group of
/// three or four digits (none: 0), year-month-day when such a group of four comes first, else a
/// day and month only when their order is certain (a number above 12 is the day; dots put the day
/// first); a dual year ("1716/17") is its first year. A month word joined to numbers ("12-MAR-1850") is read as three words. When
/// the year word holds no three or four digits but another word does ("1850 MAR 12",
/// "6 April Abt 1698"), that word is the year, with the month word and day around it; but a day,
/// a month word and a year of one or two digits are the date whatever follows ("1 JAN 10 No. 5").
/// A day and month word glued to the year ("24jun1610", "Feb1595") are read as their words when
/// the day is 1 to 31 and the year has three or four digits, else give nothing ("99jan1850"); an
/// ordinal day ("27th") is its number, and a month word, a day and a year of three or four digits
/// are the month first ("November 28, 1946", "JUNE 9,1882").
void parse_gregorian_date(std::string_view text, int& day, int& month, int& year);

/// As parse_gregorian_date with Republican month names and no joined numbers; month always
/// carries kRepublicanMonth.
void parse_republican_date(std::string_view text, int& day, int& month, int& year);

/// Month 1..12 of an English or French (abbreviated) month name, or of the Dutch MRT, else 0.
/// Upper-cases the NUL-terminated `word` in place first.
int gregorian_month(char* word);

/// Month 1..13 of a French Republican month name, else 0. Upper-cases `word` in place first.
int republican_month(char* word);

/// Whether a box or a label prints `date`: it has a year, or it is a Between whose second date
/// has one (printed as Before it). A day and month of year 0 alone are not printed there.
inline bool date_shown(const EventDate& date) {
    return date.year != 0 || (date.qualifier == DATE_BETWEEN && date.year2 != 0);
}

/// The text of `date` in `format` (DateFormat) and `language` (DateLanguage): the qualifier
/// word, the first date and, for Between only, the "and" word and the second date. A Between
/// whose second (first) date shows nothing reads as After the first (Before the second); a date
/// that shows nothing gives no text, qualifier word included.
std::u16string date_text(const EventDate& date, int format, int language);

/// As above, written NUL-terminated into buffer[0..size), cut to size - 1 units.
void date_text(char16_t* buffer, std::size_t size, int format, const EventDate& date, int language);

/// The text of one Gregorian date: the year alone when month or day is 0 (nothing when the year
/// is also 0), else the layout of `format`. Empty for a format outside 0..5, or a language
/// outside 0..7 with formats 2 and 3.
std::u16string gregorian_text(int format, int year, int month, int day, int language);

/// As above, written NUL-terminated into buffer[0..size), cut to size - 1 units.
void gregorian_text(char16_t* buffer, std::size_t size, int format, int year, int month, int day,
                    int language);

}  // namespace quorvel::model
