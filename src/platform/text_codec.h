#pragma once
// Byte texts to UTF-16 and back. Decoders never throw and never read past their input.
#include <string>
#include <string_view>

namespace quorvel::platform {

/// The replacement for a byte sequence that is not valid UTF-8.
inline constexpr char16_t kReplacementChar = u'\uFFFD';

/// Windows-1252 ("ANSI code page") to UTF-16. The five bytes that code page leaves undefined
/// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the control characters of the same value.
std::u16string cp1252_to_utf16(std::string_view bytes);

/// UTF-8 to UTF-16. Each maximal invalid subsequence (stray continuation byte, truncated or
/// overlong sequence, surrogate, value above U+10FFFF) becomes one U+FFFD.
std::u16string utf8_to_utf16(std::string_view bytes);

/// The decoders above without an allocation, into a fixed buffer: the first units of the text,
/// up to its first NUL and at most out_units - 1 of them, then a terminator (a surrogate pair
/// that does not fit whole is left out). Returns the units before the terminator; writes nothing
/// when out_units is 0.
std::size_t utf8_to_utf16_cut(std::string_view bytes, char16_t* out, std::size_t out_units);
std::size_t cp1252_to_utf16_cut(std::string_view bytes, char16_t* out, std::size_t out_units);

/// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf16_to_utf8(std::u16string_view text);

/// The Unicode character of one Windows-1252 byte.
char16_t cp1252_char(unsigned char byte);

}  // namespace quorvel::platform
