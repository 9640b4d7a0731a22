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

/// The Unicode character of each byte of a single-byte character set, by the C library's iconv
/// (`charset` is its name for the set: "CP850", "CP1250", "ISO-8859-2", "MACINTOSH"...). A byte
/// that the set leaves undefined, or that stands for a character beyond the Basic Multilingual
/// Plane, gives kReplacementChar. False when the library does not know the set (table untouched).
/// Each call opens its own converter: callable from any thread, but meant to run once per set.
bool single_byte_table(const char* charset, char16_t (&table)[256]);

/// UTF-16 bytes (little- or big-endian, without the byte-order mark) to UTF-8 into out, which
/// must hold utf16_to_utf8_room(size) bytes. An unpaired surrogate and an odd last byte each give
/// U+FFFD. Returns the bytes written.
std::size_t utf16_bytes_to_utf8(const unsigned char* bytes, std::size_t size, bool big_endian, char* out);
inline constexpr std::size_t utf16_to_utf8_room(std::size_t size) { return size / 2 * 3 + 3; }

/// How a byte text reads as UTF-8.
enum class Utf8Scan {
    ascii,      ///< only bytes below 0x80
    utf8,       ///< valid UTF-8 with at least one multi-byte sequence
    not_utf8,   ///< some byte sequence is not UTF-8
};

/// Scans bytes for the first invalid UTF-8 sequence (and stops there). Overlong forms, surrogates
/// and values above U+10FFFF are invalid.
Utf8Scan scan_utf8(const char* bytes, std::size_t size);

}  // namespace quorvel::platform
