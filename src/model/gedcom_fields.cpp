#include "model/gedcom_fields.h"

#include "model/country_flags.h"
#include "model/dates.h"
#include "model/names.h"

namespace quorvel::model::gedcom {

void read_name(ChartState& state, char* text, int person) { parse_name(state.persons, text, person, state.code_page); }

void read_nationality(ChartState& state, char* text, int person) {
    state.persons[person].flag_country =
        static_cast<std::int16_t>(country_flag(text, state.gedcom_language, state.code_page));
}

void read_event_date(ChartState& state, char* text, int person, int event) {
    parse_date(state, text, person, event, 0, 0, nullptr);
}

void read_marriage_date(ChartState& state, char* text, int husband, int wife, EventDate& pending) {
    parse_date(state, text, 0, kEventMarriage, husband, wife, &pending);
}

// Place splitting arrives with the place module; until then places are skipped.
void read_place(ChartState&, char*, char16_t* town, PlaceFlags& flags) {
    town[0] = 0;
    flags = PlaceFlags{};
}

}  // namespace quorvel::model::gedcom
