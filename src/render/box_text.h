#pragma once
// The text lines written in the person boxes: the name line of a person and the event lines
// (birth, death, marriage). The box painter writes them and the font fitting measures them, so
// both build them here into fixed buffers that they cut to fit.
#include <cstddef>

#include "model/person.h"

namespace quorvel::render {

/// Units of the buffer every box line is built in, by the box painter and the font fitting
/// alike, so that a font is fitted on exactly the text that is drawn.
inline constexpr std::size_t kBoxTextUnits = 139;

/// Writes the name line of `person` into buffer[0..capacity), NUL-terminated and cut to
/// capacity - 1 units (never inside a surrogate pair). `inverse_nom` 0: surname, a blank, then
/// the given-name part; otherwise the given-name part, a blank, then the surname. `setprenom`
/// is the FirstNameMode (0 none, 1 initial, 2 first name, 3 all given names). With `maj`
/// non-zero the surname alone is upper-cased. capacity 0 writes nothing.
void name_line(char16_t* buffer, std::size_t capacity, int inverse_nom, int setprenom,
               const model::PersonRecord& person, int maj);

/// Writes an event line into buffer[0..capacity): the sign and a blank; when `show_date` is 1
/// and model::date_shown(date) (a year, or a between's second year), its text in `date_format`
/// and `date_language` and a blank; when `show_place` is 1 and `place` (NUL-terminated, may be
/// null) has at least 3 units, the place, upper-cased when `maj` is non-zero. Cut as name_line.
void event_line(char16_t* buffer, std::size_t capacity, int show_date, int show_place, char16_t sign,
                int date_format, int date_language, const char16_t* place, const model::EventDate& date,
                int maj);

/// Units before the terminator of a NUL-terminated text.
std::size_t text_units(const char16_t* text);

}  // namespace quorvel::render
