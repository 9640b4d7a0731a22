#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "model/charset.h"
#include "model/dates.h"
#include "platform/text_codec.h"
#include "render/box_text.h"

using namespace quorvel;
using namespace quorvel::render;

namespace {

model::PersonRecord person(const char16_t* surname, const char16_t* first, const char16_t* given) {
    model::PersonRecord p{};
    model::copy_cut(surname, p.surname);
    model::copy_cut(first, p.first_name);
    model::copy_cut(given, p.given_names);
    return p;
}

std::string name_of(const model::PersonRecord& p, int inverse, int mode, int maj, std::size_t capacity = kBoxTextUnits) {
    char16_t buffer[kBoxTextUnits + 8];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    name_line(buffer, capacity, inverse, mode, p, maj);
    return platform::utf16_to_utf8(buffer);
}

std::string event_of(int show_date, int show_place, const char16_t* place, model::EventDate date, int maj,
                     std::size_t capacity = kBoxTextUnits) {
    char16_t buffer[kBoxTextUnits + 8];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    event_line(buffer, capacity, show_date, show_place, u'+', model::DATE_FORMAT_DMY_SLASH, model::DATE_FRENCH, place,
               date, maj);
    return platform::utf16_to_utf8(buffer);
}

}  // namespace

TEST(NameLine, EveryOrderModeAndCase) {
    const model::PersonRecord dupont = person(u"Dupont", u"Jean", u"Jean Marie");
    const model::PersonRecord accented = person(u"d\u00E9sir\u00E9", u"\u00C9lise", u"\u00C9lise Anne");
    struct Case {
        int inverse, mode, maj;
        const char* expected;
    } cases[] = {
        {0, 0, 0, "Dupont "},  // no given names: the text ends with the blank
        {0, 1, 1, "DUPONT J."},
        {0, 2, 0, "Dupont Jean"},
        {0, 3, 1, "DUPONT Jean Marie"},
        {1, 0, 1, "DUPONT"},
        {1, 1, 0, "J. Dupont"},
        {1, 2, 1, "Jean DUPONT"},  // only the surname is upper-cased
        {1, 3, 0, "Jean Marie Dupont"},
        {0, 7, 0, "Dupont "},  // an unknown mode adds no given name
    };
    for (const Case& c : cases)
        EXPECT_EQ(name_of(dupont, c.inverse, c.mode, c.maj), c.expected) << c.inverse << c.mode << c.maj;
    EXPECT_EQ(name_of(accented, 0, 2, 1), "D\u00C9SIR\u00C9 \u00C9lise");
    EXPECT_EQ(name_of(accented, 1, 1, 1), "\u00C9. D\u00C9SIR\u00C9");
    // Capitals as a person reads them, in both orders; the given names keep their case.
    const model::PersonRecord munoz = person(u"Mu\u00F1oz-Stra\u00DFe", u"\u00F1o", u"");
    EXPECT_EQ(name_of(munoz, 0, 2, 1), "MU\u00D1OZ-STRA\u00DFE \u00F1o");
    EXPECT_EQ(name_of(munoz, 1, 2, 1), "\u00F1o MU\u00D1OZ-STRA\u00DFE");
}

TEST(NameLine, CutToTheBufferWithoutSplittingAPair) {
    const model::PersonRecord dupont = person(u"Dupont", u"Jean", u"");
    EXPECT_EQ(name_of(dupont, 0, 2, 1, 5), "DUPO");
    EXPECT_EQ(name_of(dupont, 1, 2, 0, 1), "");
    // A pair that the cut would split is left out whole; the blank after it still fits.
    const model::PersonRecord pair = person(u"Ab\U0001F600", u"", u"");
    EXPECT_EQ(name_of(pair, 0, 0, 0, 4), "Ab ");
    EXPECT_EQ(name_of(pair, 0, 0, 0, 5), "Ab\U0001F600");
    // Initials keep a pair whole.
    const model::PersonRecord initial = person(u"X", u"\U0001F600z", u"");
    EXPECT_EQ(name_of(initial, 0, 1, 0), "X \U0001F600.");
    // capacity 0 leaves the buffer untouched.
    char16_t untouched[2] = {u'#', u'#'};
    name_line(untouched, 0, 0, 2, dupont, 1);
    EXPECT_EQ(untouched[0], u'#');
}

TEST(EventLine, DatesAndPlacesShownOrLeftOut) {
    const model::EventDate date{0, 0, 1917, 5, 29};
    const model::EventDate about{model::DATE_BEFORE, 0, 1850, 0, 0};
    const model::EventDate none{};
    struct Case {
        int show_date, show_place;
        const char16_t* place;
        model::EventDate date;
        int maj;
        const char* expected;
    } cases[] = {
        {1, 1, u"Brookline", date, 1, "+ 29/05/1917 BROOKLINE"},
        {1, 1, u"Brookline", date, 0, "+ 29/05/1917 Brookline"},
        {0, 1, u"Troms\u00F8", date, 1, "+ TROMS\u00D8"},
        {1, 0, u"Brookline", date, 1, "+ 29/05/1917 "},
        {0, 1, u"Brookline", date, 1, "+ BROOKLINE"},
        {1, 1, u"Brookline", none, 1, "+ BROOKLINE"},  // year 0: no date
        {1, 1, u"Aa", date, 1, "+ 29/05/1917 "},       // places under 3 units are left out
        {1, 1, u"Aix", date, 0, "+ 29/05/1917 Aix"},
        {1, 1, nullptr, date, 0, "+ 29/05/1917 "},
        {1, 1, u"", none, 0, "+ "},
        {1, 1, u"Nice", about, 0, "+ Avant 1850 Nice"},
        {2, 2, u"Nice", date, 0, "+ "},  // only the value 1 switches a part on
    };
    for (const Case& c : cases) EXPECT_EQ(event_of(c.show_date, c.show_place, c.place, c.date, c.maj), c.expected);
    EXPECT_EQ(event_of(1, 1, u"Brookline", date, 1, 8), "+ 29/05");
}

// A between whose first date is unreadable (year 0) shows its second date as "before" it, as
// the chooser does, in every language and layout; one whose second date is unreadable shows
// "after" its first. A date without a year shows nothing, qualifier word included.
TEST(EventLine, ARangeWithOneReadableDateShowsThatDate) {
    const auto line = [](const model::EventDate& date, int format, int language) {
        char16_t buffer[kBoxTextUnits];
        event_line(buffer, kBoxTextUnits, 1, 0, u'*', format, language, nullptr, date, 0);
        return std::u16string(buffer);
    };
    const struct {
        model::EventDate range;
        model::EventDate reads_as;
    } cases[] = {
        {{model::DATE_BETWEEN, 0, 0, 0, 0, 1910, 3, 12}, {model::DATE_BEFORE, 0, 1910, 3, 12}},
        {{model::DATE_BETWEEN, 0, 0, 0, 0, 1910, 0, 0}, {model::DATE_BEFORE, 0, 1910, 0, 0}},
        {{model::DATE_BETWEEN, 0, 1900, 5, 5, 0, 0, 0}, {model::DATE_AFTER, 0, 1900, 5, 5}},
    };
    for (const auto& c : cases) {
        for (int language = 0; language < model::kDateLanguageCount; ++language) {
            for (int format = 0; format < model::kDateFormatCount; ++format) {
                const std::u16string text = line(c.range, format, language);
                EXPECT_EQ(text, line(c.reads_as, format, language)) << format << " " << language;
                EXPECT_EQ(text, u"* " + model::date_text(c.reads_as, format, language) + u" ");
            }
        }
    }
    EXPECT_EQ(line({model::DATE_BETWEEN, 0, 0, 0, 0, 1910, 0, 0}, model::DATE_FORMAT_DMY_SLASH, model::DATE_ENGLISH),
              u"* Before 1910 ");
    // Nothing to show: no word either.
    const model::EventDate nothing[] = {
        {model::DATE_BETWEEN, 0, 0, 0, 0, 0, 0, 0},
        {model::DATE_FROM, 0, 0, 0, 0, 1910, 0, 0},  // a from prints only its first date
        {model::DATE_BEFORE, 0, 0, 0, 0, 1910, 0, 0},
        {model::DATE_ABOUT, 0, 0, 3, 12, 0, 0, 0},  // a day and month of year 0 stay out, as before
    };
    for (const model::EventDate& date : nothing) {
        for (int language = 0; language < model::kDateLanguageCount; ++language)
            EXPECT_EQ(line(date, model::DATE_FORMAT_LONG_NAME, language), u"* ") << int{date.qualifier};
    }
}
