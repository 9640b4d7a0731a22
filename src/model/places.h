#pragma once
// Place splitting: a GEDCOM place value ("town, postal code, department, region, country") cut
// into at most five comma-separated parts, each read in the role that the place format gives its
// position, and turned into the town text shown in a person box and the flag ids of the place's
// country, region and French department.
#include <cstddef>
#include <cstdint>

#include "model/person.h"

namespace quorvel::model {

class ChartState;

/// The role of one place part, as the place format (ChartState t0..t4) assigns it. Any other
/// value (0, 8 and above) is read like PLACE_IGNORED.
enum PlacePartRole : int {
    PLACE_TOWN = 1,
    PLACE_POSTAL_CODE = 2,
    PLACE_DEPARTMENT = 3,   ///< French department number
    PLACE_REGION = 4,
    PLACE_COUNTRY = 5,      ///< country name in the file's language
    PLACE_ISO_COUNTRY = 6,  ///< ISO 3166-1 alpha-3 code
    PLACE_IGNORED = 7,
};

/// Longest region text kept from a place, in bytes (without the terminator).
inline constexpr std::size_t kRegionTextBytes = 128;

/// Splits the place `value` (the narrow, NUL-terminated text after PLAC, in the file's encoding;
/// null reads as empty) by the place format t0..t4 of `view`, using its code_page and
/// gedcom_language. Writes:
/// - `town`: the town part decoded to UTF-16, at most kPlaceUnits - 1 units, NUL-terminated;
/// - `country`: the country flag id (0 = not recognised);
/// - `region`: the region flag id;
/// - `department`: the French department flag id (0 outside France).
/// Without a recognised country the three flags are 0. Every part is decoded from the file's
/// character set; the region text of a set other than Windows-1252 and UTF-8 is matched as its
/// Windows-1252 twin (to_cp1252_bytes). Returns the region flag id. Never fails, never reads past
/// the terminator and never writes to value.
std::int16_t split_place(const ChartState& view, char* value, char16_t (&town)[kPlaceUnits],
                         std::int16_t& country, std::int16_t& region, std::int16_t& department);

}  // namespace quorvel::model
