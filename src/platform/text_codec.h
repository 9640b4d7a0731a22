#pragma once
// Byte texts to UTF-16 and back. Decoders never throw and never read past their input.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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

/// utf16_bytes_to_utf8 on every thread, for a large text, in two steps so that the caller can
/// allocate exactly the bytes it needs and have them first touched by the threads that write
/// them. The text is read from a source in pieces of piece_units units (0: chosen by the size),
/// each into a buffer of its thread that every piece of that thread reuses: the constructor
/// counts each piece's UTF-8, write() reads the pieces again and writes each at its place. A
/// pair of surrogates across a cut goes with the piece of its high surrogate. The bytes are
/// those of utf16_bytes_to_utf8, bad units and an odd last byte included.
class Utf16ToUtf8Pieces {
public:
    /// Copies the text's bytes [offset, offset + length) into `into`; false when it cannot. Called
    /// from every thread at once.
    using Source = std::function<bool(std::size_t offset, std::size_t length, unsigned char* into)>;

    /// A text of `size` bytes read from `source`.
    Utf16ToUtf8Pieces(Source source, std::size_t size, bool big_endian, std::size_t piece_units = 0);
    /// A text in memory, which must stay unchanged until write() returns.
    Utf16ToUtf8Pieces(const unsigned char* bytes, std::size_t size, bool big_endian, std::size_t piece_units = 0);

    /// False when the source failed (or memory ran out) while the pieces were counted.
    bool measured() const { return measured_; }
    /// Bytes that write() writes.
    std::size_t size() const;
    /// Writes size() bytes to out. False, with out unfinished, when the text could not be
    /// counted, when the source failed, or when a piece no longer gives the bytes counted.
    bool write(char* out) const;
    std::size_t pieces() const { return offsets_.size() - 1; }

private:
    template <class Body>
    bool for_each_piece(Body body) const;

    Source source_;
    std::size_t size_;
    bool big_endian_;
    std::size_t piece_units_;
    std::vector<std::size_t> offsets_;  ///< where each piece's UTF-8 starts, then where the last ends
    bool measured_ = false;
};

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
