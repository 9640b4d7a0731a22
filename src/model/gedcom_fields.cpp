/*
 * Adapters that pass each GEDCOM field text to its name, country-flag, date or place decoder,
 * together with the ChartState values that decoder needs, such as the code page and GEDCOM
 * language. read_marriage_date passes kEventMarriage along with both spouses and the pending date.
 */
#include "model/gedcom_fields.h"

#include "model/country_flags.h"
#include "model/dates.h"
#include "model/names.h"
#include "model/places.h"

namespace quorvel::model::gedcom {

void read_name(ChartState& state, char* text, int person) { parse_name(state.persons, text, person, state.code_page); }

void read_nationality(ChartState& state, char* text, int person) {
    state.persons[person].flag_country =
        static_cast<std::int16_t>(country_flag(text, state.gedcom_language, state.code_page));
}

void read_marriage_date(ChartState& state, char* text, int husband, int wife, EventDate& pending) {
    parse_date(state, text, 0, kEventMarriage, husband, wife, &pending);
}

void read_place(ChartState& state, char* text, char16_t (&town)[kPlaceUnits], PlaceFlags& flags) {
    split_place(state, text, town, flags.country, flags.region, flags.department);
}

}  // namespace quorvel::model::gedcom
