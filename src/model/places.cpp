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

constexpr std::size_t kNothingConverted = std::numeric_limits<std::size_t>::max();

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

// Converts value[begin, end) in place to Windows-1252 and closes the gap that the shorter result
// leaves; length is the value's length and is updated. Returns by how many bytes the range shrank.
std::size_t convert_range(char* value, std::size_t& length, std::size_t begin, std::size_t end,
                          int code_page) {
    if (begin >= end) return 0;
    const char kept = value[end];
    value[end] = '\0';
    to_ansi_in_place(value + begin, code_page);
    const std::size_t converted = std::strlen(value + begin);
    value[end] = kept;
    const std::size_t shrink = (end - begin) - converted;
    if (shrink != 0) {
        std::memmove(value + begin + converted, value + end, length - end + 1);
        length -= shrink;
    }
    return shrink;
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
    const bool converts = code_page == CP_ANSEL || code_page == CP_IBMPC;
    const int roles[5] = {view.t0, view.t1, view.t2, view.t3, view.t4};

    std::uint16_t country_id = 0;
    std::uint16_t code = 0;  // department code until the end, then the department flag id
    char region_text[kRegionTextBytes + 1] = {};

    // value[converted_from, length) holds Windows-1252 already: a town step converts the whole
    // value, a country step the rest of it from its part on, and no byte is converted twice.
    std::size_t converted_from = kNothingConverted;
    std::size_t length = std::strlen(value);
    std::size_t pos = 0;

    for (const int role : roles) {
        if (value[pos] == '\0') break;
        while (value[pos] == ' ') ++pos;
        std::size_t next;  // the separator that ends the part, or the terminator

        switch (role) {
        case PLACE_TOWN: {
            if (converts && converted_from != 0) {
                std::size_t unconverted = std::min(converted_from, length);
                if (pos < unconverted) {
                    // Convert before and from the part separately, to know where it starts now.
                    const std::size_t shrink = convert_range(value, length, 0, pos, code_page);
                    pos -= shrink;
                    unconverted -= shrink;
                    convert_range(value, length, pos, unconverted, code_page);
                } else {
                    pos -= convert_range(value, length, 0, unconverted, code_page);
                }
                converted_from = 0;
            }
            next = pos;
            while (value[next] != '\0' && value[next] != ',' && value[next] != '\n') ++next;
            if (code_page == CP_UTF8) {
                const std::size_t bytes = std::min(next - pos, kTownBytes);
                decode_cut(std::string_view(value + pos, bytes), CP_UTF8, town, kPlaceUnits);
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
            const std::size_t bytes = std::min(next - pos, kRegionTextBytes);
            std::memcpy(region_text, value + pos, bytes);
            region_text[bytes] = '\0';
            break;
        }
        case PLACE_COUNTRY: {
            next = pos;
            if (value[pos] == '\0') break;
            int text_code_page = code_page;
            if (converts) {
                if (converted_from <= pos)
                    text_code_page = CP_ANSI;
                else
                    converted_from = pos;
            }
            // The name is read with the rest of the value after it; it is recognised by its
            // first letters.
            country_id = country_flag(value + pos, view.gedcom_language, text_code_page);
            length = pos + std::strlen(value + pos);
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
