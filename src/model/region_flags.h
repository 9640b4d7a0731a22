#pragma once
// Region and department flags: below the country flag, a place can show the flag of its region
// (any country with a key table) or of its French department. Called by split_place once the
// country of a place is known.
#include <cstdint>

namespace quorvel::model {

/// Country flag id of France, the one country whose region comes from the department code.
inline constexpr std::uint16_t kFranceFlag = 207;

/// The region flag id of a place whose country flag is `country` (never 0).
/// `region` is the place's region text: NUL-terminated Windows-1252 bytes (or the file's own
/// bytes), at most 128 of them; it is upper-cased and accent-folded in place.
/// `department` is in: the department code (ten times a metropolitan department number, or a
/// three-digit overseas code, 0 = none); out: the department flag id for France, 0 otherwise.
/// France looks at the code only; other countries match the region text against their key
/// table; a country without a table, or a text that matches no key, yields `country` itself.
std::int16_t region_flag(char* region, std::uint16_t country, std::uint16_t& department);

/// France: replaces the department code by the department flag id and returns the region flag
/// id. Codes 10..959 name the metropolitan department code / 10, 971..975 the overseas
/// departments; anything else yields the flag of France for both.
std::int16_t department_flag(std::uint16_t& department);

/// Whether a normalised NUL-terminated text matches a region key ('.' any, '_' blank, '$' end of
/// text, anything else itself; positions past the end of the text read as the end). Never reads
/// past the terminator.
bool region_key_matches(const char* key, const char* text);

}  // namespace quorvel::model
