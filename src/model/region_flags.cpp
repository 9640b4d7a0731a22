/*
 * Turns a place's country and region text into a region flag id. France maps its department code
 * through fixed tables. Any other country finds its key table by lower_bound, which needs the
 * tables sorted by country, and tries its keys, then its fallback keys, then for Liechtenstein a
 * positional rule. With no match the country's own id is returned.
 */
#include "model/region_flags.h"

#include <algorithm>

#include "model/charset.h"
#include "model/country_flags.h"
#include "model/tables/region_tables.h"

namespace quorvel::model {

namespace {

constexpr std::uint16_t kLiechtenstein = 325;

const tables::RegionKeyTable* find_table(std::uint16_t country) {
    const auto all = tables::region_key_tables();
    const auto it = std::lower_bound(all.begin(), all.end(), country,
                                     [](const tables::RegionKeyTable& t, std::uint16_t c) { return t.country < c; });
    // Null when the country has no table, so region_flag returns the country id.
    return it != all.end() && it->country == country ? &*it : nullptr;
}

int match(std::span<const tables::RegionKey> keys, const char* text) {
    // The first key in table order wins, so an earlier key takes precedence over a later
    // overlapping one.
    for (const auto& k : keys)
        if (region_key_matches(k.key, text)) return k.flag;
    return 0;
}

// Liechtenstein's texts beginning with S or T that no key names are told apart by their eighth
// position alone.
int liechtenstein_rule(const char* text) {
    if (text[0] != 'S' && text[0] != 'T') return 0;
    // A text shorter than eight characters yields 1179; it is checked one position at a time so no
    // read passes the terminator.
    for (int i = 1; i < 7; ++i)
        if (text[i] == '\0') return 1179;
    if (text[7] == '\0') return 1179;
    return text[7] == 'T' ? 1182 : 1181;
}

}  // namespace

bool region_key_matches(const char* key, const char* text) {
    const char* t = text;
    for (const char* k = key; *k != '\0'; ++k) {
        const char c = *t;  // stays the terminator once the text has ended
        switch (*k) {
        case '.':
            break;
        case '_':
            if (c != ' ') return false;
            break;
        case '$':
            if (c != '\0') return false;
            break;
        default:
            if (c != *k) return false;
        }
        // The text pointer stops at the terminator, so the rest of a longer key compares against
        // the end: key "AB$" matches "AB" but not "ABC", and key "AB" also matches "ABC".
        if (c != '\0') ++t;
    }
    return true;
}

std::int16_t department_flag(std::uint16_t& department) {
    const unsigned code = department;
    // Code 750 gives d 75. Codes 0..9 and 960 and above fall through to the overseas table.
    const unsigned d = code / 10;
    if (d >= 1 && d <= 95) {
        department = tables::kDepartmentFlags[d];
        return static_cast<std::int16_t>(tables::kDepartmentRegions[d]);
    }
    for (const auto& o : tables::kOverseasDepartments) {
        if (o.code == code) {
            department = o.flag;
            return static_cast<std::int16_t>(o.flag);
        }
    }
    department = kFranceFlag;
    return static_cast<std::int16_t>(kFranceFlag);
}

std::int16_t region_flag(char* region, std::uint16_t country, std::uint16_t& department) {
    to_upper_narrow(region);
    // Folded as country names are, so that keys written without accents match.
    for (char* p = region; *p != '\0'; ++p)
        *p = static_cast<char>(fold_accent(static_cast<unsigned char>(*p)));

    if (country == kFranceFlag) return department_flag(department);
    department = 0;

    int flag = 0;
    if (const tables::RegionKeyTable* table = find_table(country)) {
        flag = match(table->keys, region);
        if (flag == 0) flag = match(table->fallback, region);
        if (flag == 0 && country == kLiechtenstein) flag = liechtenstein_rule(region);
    }
    return static_cast<std::int16_t>(flag != 0 ? flag : country);
}

}  // namespace quorvel::model
