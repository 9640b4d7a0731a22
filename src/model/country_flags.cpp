#include "model/country_flags.h"

#include <array>
#include <cstring>

#include "model/charset.h"
#include "model/tables/country_keys.h"
#include "platform/text_codec.h"
#include "platform/utf8_next.h"

namespace quorvel::model {

namespace {

using detail::CountryKey;
using detail::kCountryKeyMaxLength;
using detail::kCountryKeyTableCount;
using detail::kIsoKeyTable;

// Room for one table: one key per country, a few countries with two.
constexpr std::size_t kTableCapacity = 2 * tables::kCountryKeyRows.size();

// The keys of one table sorted by first letter, so that a text is tried against the keys of its
// own first letter only (a handful per letter).
struct KeyTable {
    std::array<CountryKey, kTableCapacity> keys{};
    std::size_t count = 0;
    std::array<std::uint16_t, 27> first{};  // keys[first[c]..first[c + 1]) begin with 'A' + c
};

struct KeyIndex {
    std::array<KeyTable, kCountryKeyTableCount> tables;
    // The ISO keys are narrow in the table; the matcher compares wide characters.
    std::array<char16_t, 4 * kTableCapacity> iso_chars{};
};

int first_letter(std::u16string_view pattern) {
    return (!pattern.empty() && pattern[0] >= u'A' && pattern[0] <= u'Z') ? pattern[0] - u'A' : 26;
}

// Adds the keys of one cell ("", "KEY" or "KEY1,KEY2"; a trailing '*' marks a fallback).
void add_cell(std::array<CountryKey, kTableCapacity>& keys, std::size_t& count, std::u16string_view cell,
              std::uint16_t flag) {
    while (!cell.empty() && count < keys.size()) {
        const std::size_t comma = cell.find(u',');
        std::u16string_view key = cell.substr(0, comma);
        cell = comma == std::u16string_view::npos ? std::u16string_view() : cell.substr(comma + 1);
        const bool fallback = !key.empty() && key.back() == u'*';
        if (fallback) key.remove_suffix(1);
        if (!key.empty()) keys[count++] = CountryKey{key, flag, fallback};
    }
}

void sort_by_first_letter(KeyTable& table, const std::array<CountryKey, kTableCapacity>& unsorted,
                          std::size_t count) {
    std::array<std::uint16_t, 28> next{};
    for (std::size_t i = 0; i < count; ++i) ++next[first_letter(unsorted[i].pattern) + 1];
    for (std::size_t c = 1; c < next.size(); ++c) next[c] += next[c - 1];
    for (int c = 0; c < 27; ++c) table.first[c] = next[c];
    // Keys that do not begin with A..Z go last, where no text reaches them.
    for (std::size_t i = 0; i < count; ++i) table.keys[next[first_letter(unsorted[i].pattern)]++] = unsorted[i];
    table.count = count;
}

KeyIndex build_index() {
    KeyIndex index;
    std::size_t iso_used = 0;
    for (int t = 0; t < kCountryKeyTableCount; ++t) {
        std::array<CountryKey, kTableCapacity> keys{};
        std::size_t count = 0;
        for (const tables::CountryKeyRow& row : tables::kCountryKeyRows) {
            if (t != kIsoKeyTable) {
                add_cell(keys, count, row.keys[t], row.flag);
                continue;
            }
            // Widen the ISO cell into the index's own storage (the cells are ASCII).
            if (iso_used + row.iso3.size() > index.iso_chars.size()) break;
            char16_t* wide = index.iso_chars.data() + iso_used;
            for (std::size_t i = 0; i < row.iso3.size(); ++i) wide[i] = static_cast<unsigned char>(row.iso3[i]);
            iso_used += row.iso3.size();
            add_cell(keys, count, std::u16string_view(wide, row.iso3.size()), row.flag);
        }
        sort_by_first_letter(index.tables[t], keys, count);
    }
    return index;
}

const KeyIndex& key_index() {
    static const KeyIndex index = build_index();
    return index;
}

// text holds at least kCountryKeyMaxLength characters, zero past the end of the text, so that a
// position past the end reads as the end.
bool key_matches(std::u16string_view pattern, const char16_t* text) {
    for (std::size_t i = 0; i < pattern.size() && i < kCountryKeyMaxLength; ++i) {
        switch (pattern[i]) {
            case u'.':
                break;
            case u'_':
                if (text[i] != u' ') return false;
                break;
            case u'$':
                if (text[i] != u'\0') return false;
                break;
            default:
                if (text[i] != pattern[i]) return false;
        }
    }
    return true;
}

std::uint16_t lookup(int table_number, const char16_t* text) {
    if (text[0] < u'A' || text[0] > u'Z') return 0;
    const KeyTable& table = key_index().tables[table_number];
    const int c = text[0] - u'A';
    std::uint16_t fallback = 0;
    for (std::size_t k = table.first[c]; k < table.first[c + 1]; ++k) {
        const CountryKey& key = table.keys[k];
        if (!key_matches(key.pattern, text)) continue;
        if (!key.fallback) return key.flag;
        fallback = key.flag;
    }
    return fallback;
}

// Decodes the first characters of a NUL-terminated UTF-8 text into out (at most cap units). Each
// maximal invalid subsequence becomes one U+FFFD, as the platform decoder has it, so positions
// count the same characters as a full decoding would.
std::size_t decode_utf8_prefix(const unsigned char* p, char16_t* out, std::size_t cap) {
    const std::size_t len = std::strlen(reinterpret_cast<const char*>(p));
    std::size_t n = 0, i = 0;
    while (n < cap && i < len) {
        char32_t cp = platform::detail::next_utf8(p, len, i);
        if (cp < 0x10000) {
            out[n++] = static_cast<char16_t>(cp);
        } else {
            cp -= 0x10000;
            out[n++] = static_cast<char16_t>(0xD800 + (cp >> 10));
            if (n < cap) out[n++] = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        }
    }
    return n;
}

// Accent folding of U+00C0..U+00FF; 0 keeps the character.
constexpr char16_t kFold[64] = {
    u'A', u'A', u'A', 0,    u'A', 0,    0,    u'C',  // À Á Â Ã Ä Å Æ Ç
    u'E', u'E', u'E', u'E', u'I', u'I', u'I', u'I',  // È É Ê Ë Ì Í Î Ï
    0,    0,    u'O', u'O', u'O', 0,    u'O', 0,     // Ð Ñ Ò Ó Ô Õ Ö ×
    0,    u'U', u'U', u'U', u'U', u'Y', 0,    0,     // Ø Ù Ú Û Ü Ý Þ ß
    u'A', u'A', u'A', u'A', u'A', 0,    0xC6, u'C',  // à á â ã ä å æ ç
    u'E', u'E', u'E', u'E', u'I', u'I', u'I', u'I',  // è é ê ë ì í î ï
    0,    0,    u'O', u'O', u'O', 0,    u'O', 0,     // ð ñ ò ó ô õ ö ÷
    0,    u'U', u'U', u'U', u'U', u'Y', 0,    u'Y',  // ø ù ú û ü ý þ ÿ
};

}  // namespace

char16_t fold_accent(char16_t c) {
    if (c < 0xC0 || c > 0xFF) return c;
    const char16_t folded = kFold[c - 0xC0];
    return folded ? folded : c;
}

std::uint16_t country_flag(const char* text, int gedcom_language, int code_page) {
    if (!text) return 0;

    // Only the first kCountryKeyMaxLength characters can decide a key: decode no further.
    char16_t wide[kCountryKeyMaxLength + 1] = {};
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    if (code_page == CP_UTF8) {
        decode_utf8_prefix(bytes, wide, kCountryKeyMaxLength);
    } else if (matches_as_cp1252(code_page)) {
        decode_cut(text, code_page, wide, kCountryKeyMaxLength + 1);
    } else {
        for (std::size_t i = 0; i < kCountryKeyMaxLength && bytes[i] != 0; ++i)
            wide[i] = platform::cp1252_char(bytes[i]);
    }
    to_upper_wide(wide);
    for (char16_t& c : wide) c = fold_accent(c);

    if (gedcom_language < GL_FRENCH || gedcom_language > GL_DUTCH) return 0;
    return lookup(gedcom_language, wide);
}

std::uint16_t country_flag_iso3(const char* text) {
    if (!text) return 0;
    char16_t code[kCountryKeyMaxLength + 1] = {};
    for (std::size_t i = 0; i < kCountryKeyMaxLength && text[i] != 0; ++i)
        code[i] = static_cast<unsigned char>(text[i]);
    return lookup(kIsoKeyTable, code);
}

std::string_view country_flag_iso2(int flag_id) {
    const auto& names = tables::kFlagPictureNames;
    std::size_t lo = 0, hi = names.size();
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (names[mid].flag < flag_id) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return (lo < names.size() && names[lo].flag == flag_id) ? names[lo].name : std::string_view();
}

namespace detail {

std::span<const CountryKey> country_keys(int table) {
    if (table < 0 || table >= kCountryKeyTableCount) return {};
    const KeyTable& t = key_index().tables[table];
    return {t.keys.data(), t.count};
}

}  // namespace detail

}  // namespace quorvel::model
