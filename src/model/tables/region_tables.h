#pragma once
// The data behind region and department flags: the French department tables and one key table
// per other country that has region flags. Pure data; the matching lives in model/region_flags.
#include <cstdint>
#include <span>

namespace quorvel::model::tables {

/// One key of a region table: the pattern over the first characters of an upper-cased,
/// accent-folded region text ('.' any, '_' blank, '$' end of text, anything else itself) and
/// the region flag id it yields.
struct RegionKey {
    const char* key;
    std::uint16_t flag;
};

/// The region keys of one country. `keys` are mutually exclusive; `fallback` (mutually exclusive
/// among themselves) is tried only when no key matched.
struct RegionKeyTable {
    std::uint16_t country;  ///< country flag id
    std::span<const RegionKey> keys;
    std::span<const RegionKey> fallback;
};

/// Every country's key table, by increasing country flag id.
std::span<const RegionKeyTable> region_key_tables();

/// Department flag id and region flag id of each metropolitan department 1..95 (index 0 unused).
extern const std::uint16_t kDepartmentFlags[96];
extern const std::uint16_t kDepartmentRegions[96];

/// An overseas department: its three-digit code and the flag that serves as both department and
/// region flag.
struct OverseasDepartment {
    std::uint16_t code;
    std::uint16_t flag;
};
extern const OverseasDepartment kOverseasDepartments[5];

}  // namespace quorvel::model::tables
