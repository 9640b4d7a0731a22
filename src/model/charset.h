#pragma once
// The 8-bit character sets of GEDCOM files and their conversion to UTF-16, and the upper-casing
// used for comparisons and for surnames in capitals.
#include <cstddef>
#include <string>
#include <string_view>

namespace quorvel::model {

/// The file's character set, from the CHAR line. Anything else is read as Windows-1252.
enum CodePage : int { CP_ANSEL = 0, CP_ANSI = 1, CP_IBMPC = 2, CP_UTF8 = 65001 };

/// Units of the scratch buffer that name texts are decoded into; a longer text keeps 127 units.
inline constexpr std::size_t kNameBufferUnits = 128;

/// Converts a NUL-terminated ANSEL string in place to Windows-1252: a combining grave, acute,
/// circumflex, umlaut or cedilla before a letter that has a precomposed Windows-1252 form becomes
/// that one byte. Other bytes are copied unchanged. Never reads past the terminator.
void ansel_to_ansi(char* bytes);

/// Converts a NUL-terminated code page 850 string in place to Windows-1252 (bytes 0x80..0xAF).
void oem_to_ansi(char* bytes);

/// Upper-cases a NUL-terminated Windows-1252 string in place (ASCII letters, the accented small
/// letters that have a capital in the set, and 0xFF to "Y").
void to_upper_narrow(char* bytes);

/// Upper-cases a NUL-terminated UTF-16 string in place (Latin-1 as to_upper_narrow, and
/// Cyrillic); returns its length in units.
int to_upper_wide(char16_t* text);

/// The in-place step of the conversion by code page: ANSEL and IBM PC texts become Windows-1252;
/// other code pages leave the bytes as they are.
void to_ansi_in_place(char* bytes, int code_page);

/// Decodes bytes to UTF-16: UTF-8 for CP_UTF8, Windows-1252 for any other code page. Does not
/// convert ANSEL or IBM PC bytes itself: call to_ansi_in_place first.
std::u16string decode_by_code_page(std::string_view bytes, int code_page);

/// decode_by_code_page then copy_cut in one step, without an allocation: the first units of the
/// decoded bytes (up to a NUL), at most out_units - 1, then a terminator; a surrogate pair is never
/// split. Returns the units written before the terminator.
std::size_t decode_cut(std::string_view bytes, int code_page, char16_t* out, std::size_t out_units);

/// The whole conversion by code page of a NUL-terminated text: to_ansi_in_place on bytes (which
/// changes the caller's buffer), then decode_by_code_page, then the first
/// min(out_units - 1, 127) units go to out, NUL-terminated (a surrogate pair is never split).
/// Returns the units written before the terminator. out_units must be at least 1.
std::size_t decode_to_buffer(char* bytes, int code_page, char16_t* out, std::size_t out_units);

template <std::size_t N>
std::size_t decode_to_buffer(char* bytes, int code_page, char16_t (&out)[N]) {
    static_assert(N >= 1);
    return decode_to_buffer(bytes, code_page, out, N);
}

/// Copies the first min(out_units - 1, length of text) units of a NUL-terminated text to out,
/// NUL-terminated, without splitting a surrogate pair. Returns the units written.
std::size_t copy_cut(const char16_t* text, char16_t* out, std::size_t out_units);

template <std::size_t N>
std::size_t copy_cut(const char16_t* text, char16_t (&out)[N]) {
    static_assert(N >= 1);
    return copy_cut(text, out, N);
}

}  // namespace quorvel::model
