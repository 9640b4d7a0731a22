#pragma once
// Country flags: a country name, nationality or ISO 3166-1 alpha-3 code written in a GEDCOM file
// turned into the resource id of its flag bitmap (0 = none). Names are recognised by short keys
// over their first characters, one key table per GEDCOM language, so abbreviations, adjectives
// and longer forms that begin like a known name yield its flag.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace quorvel::model {

/// The language of a GEDCOM file (LANG line); chooses the country-name key table.
enum GedcomLanguage : int {
    GL_FRENCH = 0,
    GL_ENGLISH = 1,
    GL_GERMAN = 2,
    GL_SPANISH = 3,
    GL_ITALIAN = 4,
    GL_PORTUGUESE = 5,
    GL_DUTCH = 6,
};

/// Flag id of a country name or nationality. text is narrow, NUL-terminated, in the file's
/// encoding (code_page is a CodePage value) and may run on after the name (a place passes the
/// rest of its value); it is decoded from that set (decode_cut), so a letter reads the same in
/// every set that holds it. gedcom_language outside GL_FRENCH..GL_DUTCH, a null or empty text, and a text whose first
/// character is not A..Z once upper-cased and folded yield 0. No allocation.
std::uint16_t country_flag(const char* text, int gedcom_language, int code_page);

/// Flag id of the ISO 3166-1 alpha-3 code at the start of text (narrow, NUL-terminated), read as
/// stored: a lower-case code yields 0. Codes the table knows by fewer than three letters accept
/// any further letters.
std::uint16_t country_flag_iso3(const char* text);

/// The picture name of a flag id in the Debian 16x11 country flag set: the lower-case ISO
/// alpha-2 code of a country flag id ("fr" for 207), or the set's own name of a region that has
/// a picture there ("scotland", "wales", "catalonia"). Empty for any other id.
std::string_view country_flag_iso2(int flag_id);

/// The accent folding applied to upper-cased country and region texts: À..Ä, à..ä to A, Ç ç to
/// C, È..Ë, è..ë to E, Ì..Ï, ì..ï to I, Ò Ó Ô Ö ò ó ô ö to O, Ù..Ü, ù..ü to U, Ý ý ÿ to Y, æ to Æ;
/// every other character (Ã, Å, Ñ, Õ, Ø, ß among them) is returned as it is. Works on
/// Windows-1252 bytes too, whose values 0xC0..0xFF are those code points.
char16_t fold_accent(char16_t c);

namespace detail {

/// One key of a country key table as the matcher uses it (exposed for the table checks).
struct CountryKey {
    std::u16string_view pattern;  ///< letters, '.' untested, '_' blank, '$' end of text
    std::uint16_t flag;           ///< flag id the key yields
    bool fallback;                ///< yields only when no other key of its table matches
};

/// Number of key tables: one per GedcomLanguage, then the ISO alpha-3 table.
inline constexpr int kCountryKeyTableCount = 8;
inline constexpr int kIsoKeyTable = 7;

/// No key is longer than this (checked by the tests); the matcher reads no further into a text.
inline constexpr std::size_t kCountryKeyMaxLength = 16;

/// The keys of table 0..kCountryKeyTableCount-1 (empty span for any other index).
std::span<const CountryKey> country_keys(int table);

}  // namespace detail

}  // namespace quorvel::model
