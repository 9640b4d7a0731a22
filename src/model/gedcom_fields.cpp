#include "model/gedcom_fields.h"

namespace quorvel::model::gedcom {

// The decoders arrive with the name, date and place modules; until then the values are skipped.
void read_name(ChartState&, char*, int) {}
void read_nationality(ChartState&, char*, int) {}
void read_event_date(ChartState&, char*, int, int) {}
void read_marriage_date(ChartState&, char*, int, int, EventDate&) {}
void read_place(ChartState&, char*, char16_t* town, PlaceFlags& flags) {
    town[0] = 0;
    flags = PlaceFlags{};
}

}  // namespace quorvel::model::gedcom
