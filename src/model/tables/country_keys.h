#pragma once
// Country key tables (data only; the matching is in model/country_flags.cpp).
#include <array>
#include <cstdint>
#include <string_view>

namespace quorvel::model::tables {

/// One country: its flag id and its keys in each GEDCOM language and among ISO alpha-3 codes.
/// A key is a pattern over the first characters of an upper-cased, accent-folded text: a letter
/// (or ', -, ß) must stand at its position, '.' leaves the position untested, '_' is a blank and
/// '$' the end of the text. A cell holds no key (""), one key, or two keys separated by a comma;
/// a key ending in '*' yields only when no other key of its table matches.
struct CountryKeyRow {
    std::uint16_t flag;
    std::string_view name;                    ///< English name, for messages
    std::array<std::u16string_view, 7> keys;  ///< by GedcomLanguage: French .. Dutch
    std::string_view iso3;                    ///< keys over ISO 3166-1 alpha-3 codes
};

extern const std::array<CountryKeyRow, 209> kCountryKeyRows;

/// The picture name in the Debian 16x11 country flag set of one flag id.
struct FlagPictureName {
    std::uint16_t flag;
    std::string_view name;
};

/// Every country flag id with its ISO alpha-2 code, and the regions that have a picture of
/// their own in the set; sorted by flag id.
extern const std::array<FlagPictureName, 212> kFlagPictureNames;

}  // namespace quorvel::model::tables
