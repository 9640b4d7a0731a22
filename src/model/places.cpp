#include "model/places.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <string_view>

#include "model/charset.h"
#include "model/chart_state.h"
#include "model/country_flags.h"
#include "model/region_flags.h"
#include "platform/text_codec.h"

namespace quorvel::model {

namespace {

// The first kPlaceUnits - 1 UTF-16 units of a UTF-8 town never need more than four bytes each.
constexpr std::size_t kTownBytes = 4 * kPlaceUnits;

bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Reads a decimal integer from the start of p as the C library does (white space, an optional
// sign, digits up to the first other character), saturating at the 32-bit limits rather than
// overflowing. False when no digit follows.
bool read_integer(const char* p, long long& out) {
    while (is_space(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    if (*p < '0' || *p > '9') return false;
    const char* end = p;
    while (*end >= '0' && *end <= '9') ++end;
    std::uint32_t magnitude = 0;
    const auto [ptr, ec] = std::from_chars(p, end, magnitude);
    constexpr long long kMax = std::numeric_limits<std::int32_t>::max();
    long long v = (ec == std::errc{}) ? static_cast<long long>(magnitude) : kMax + 1;
    if (negative) v = -v;
    out = std::clamp(v, kMax * -1 - 1, kMax);
    return true;
}

std::size_t end_of_part(const char* value, std::size_t pos) {
    while (value[pos] != '\0' && value[pos] != ',' && value[pos] != ';') ++pos;
    return pos;
}

}  // namespace

std::int16_t split_place(const ChartState& view, char* value, char16_t (&town)[kPlaceUnits],
                         std::int16_t& country, std::int16_t& region, std::int16_t& department) {
    town[0] = u'\0';
    country = 0;
    region = 0;
    department = 0;

    char empty[1] = {'\0'};
    if (value == nullptr) value = empty;

    const int code_page = view.code_page;
    const int roles[5] = {view.t0, view.t1, view.t2, view.t3, view.t4};

    std::uint16_t country_id = 0;
    std::uint16_t code = 0;  // department code until the end, then the department flag id
    char region_text[kRegionTextBytes + 1] = {};

    std::size_t pos = 0;

    for (const int role : roles) {
        if (value[pos] == '\0') break;
        while (value[pos] == ' ') ++pos;
        std::size_t next;  // the separator that ends the part, or the terminator

        switch (role) {
        case PLACE_TOWN: {
            next = pos;
            while (value[next] != '\0' && value[next] != ',' && value[next] != '\n') ++next;
            if (code_page == CP_UTF8) {
                const std::size_t bytes = std::min(next - pos, kTownBytes);
                decode_cut(std::string_view(value + pos, bytes), CP_UTF8, town, kPlaceUnits);
            } else if (matches_as_cp1252(code_page)) {
                decode_cut(std::string_view(value + pos, next - pos), code_page, town, kPlaceUnits);
            } else {
                // One unit per Windows-1252 byte: decoded straight into the town.
                const std::size_t units = std::min(next - pos, std::size_t{kPlaceUnits - 1});
                for (std::size_t i = 0; i < units; ++i)
                    town[i] = platform::cp1252_char(static_cast<unsigned char>(value[pos + i]));
                town[units] = u'\0';
            }
            break;
        }
        case PLACE_POSTAL_CODE:
        case PLACE_DEPARTMENT: {
            long long n = 0;
            if (value[pos] != ',' && read_integer(value + pos, n)) {
                if (role == PLACE_POSTAL_CODE)
                    code = static_cast<std::uint16_t>(n / 100);
                else if (n >= 96)
                    code = static_cast<std::uint16_t>(n);
                else if (n >= 1)
                    code = static_cast<std::uint16_t>(n * 10);
            }
            next = end_of_part(value, pos);
            break;
        }
        case PLACE_REGION: {
            next = end_of_part(value, pos);
            if (value[pos] == '\0') break;
            if (matches_as_cp1252(code_page)) {
                // Matched as its Windows-1252 twin is (the region keys are written for it).
                to_cp1252_bytes(std::string_view(value + pos, next - pos), code_page, region_text, sizeof region_text);
                break;
            }
            const std::size_t bytes = std::min(next - pos, kRegionTextBytes);
            std::memcpy(region_text, value + pos, bytes);
            region_text[bytes] = '\0';
            break;
        }
        case PLACE_COUNTRY: {
            next = pos;
            if (value[pos] == '\0') break;
            // The name is read with the rest of the value after it; it is recognised by its
            // first letters.
            country_id = country_flag(value + pos, view.gedcom_language, code_page);
            next = end_of_part(value, pos);
            break;
        }
        case PLACE_ISO_COUNTRY:
            if (value[pos] != '\0') country_id = country_flag_iso3(value + pos);
            next = end_of_part(value, pos);
            break;
        default:
            next = end_of_part(value, pos);
            break;
        }

        if (value[next] == '\0') break;
        pos = next + 1;
    }

    std::int16_t region_id = 0;
    if (country_id != 0) {
        region_id = region_flag(region_text, country_id, code);
    } else {
        code = 0;  // no flag at all for a place whose country is unknown
    }
    country = static_cast<std::int16_t>(country_id);
    region = region_id;
    department = static_cast<std::int16_t>(code);
    return region_id;
}

}  // namespace quorvel::model
