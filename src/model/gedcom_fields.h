#pragma once
// The value decoders as the GEDCOM reader calls them. Each takes a NUL-terminated copy of the
// line's text, which it may rewrite in place, so the file buffer itself is never changed.
#include <cstdint>

#include "model/chart_state.h"

namespace quorvel::model::gedcom {

/// Flags of one place: country, region and department flag ids (0 = none).
struct PlaceFlags {
    std::int16_t country = 0;
    std::int16_t region = 0;
    std::int16_t department = 0;
};

/// NAME of person (nothing for person 0 or once a surname is known).
void read_name(ChartState& state, char* text, int person);

/// NATI: the person's country flag from a country name.
void read_nationality(ChartState& state, char* text, int person);

/// DATE of a marriage: written into every union slot of husband and wife that links the two,
/// and into pending (which keeps its value when the text holds no date).
void read_marriage_date(ChartState& state, char* text, int husband, int wife, EventDate& pending);

/// PLAC: the town part of the place and its flags, by the place format of state.
void read_place(ChartState& state, char* text, char16_t (&town)[kPlaceUnits], PlaceFlags& flags);

}  // namespace quorvel::model::gedcom
