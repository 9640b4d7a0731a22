#pragma once
// The character set of a GEDCOM file as a whole, decided once when it is loaded: what its bytes
// say (a byte-order mark, UTF-16, valid UTF-8) and what its header says (CHAR, GEDC VERS).
#include <cstddef>
#include <string_view>

namespace quorvel::model {

/// How a loaded file's CHAR lines are read.
struct FileCharset {
    /// The CodePage in force before any CHAR line.
    int initial = 1;
    /// UTF-8 whatever a CHAR line says: a UTF-8 byte-order mark, a UTF-16 file (converted at
    /// load), or a GEDCOM 7 header.
    bool fixed = false;
    /// What a CHAR line that claims UTF-16 means in a file whose bytes are not UTF-16: UTF-8 when
    /// they are valid UTF-8 with some multi-byte sequence, else Windows-1252.
    int unicode = 1;

    /// The CodePage a CHAR line with this value sets.
    int code_page_of(std::string_view char_text) const;
};

/// How the raw bytes of a file begin: UTF-16 (with or without a byte-order mark), UTF-32, or
/// bytes of an 8-bit set or UTF-8.
enum class RawEncoding { bytes, utf16_le, utf16_be, utf32 };

/// The encoding of a file from its first bytes: a UTF-32 or UTF-16 byte-order mark, or (a GEDCOM
/// file begins with "0 HEAD") mostly pairs of one ASCII byte and one zero byte, in either order.
/// mark_bytes receives the length of the byte-order mark (0 when none).
RawEncoding raw_encoding(const unsigned char* bytes, std::size_t size, std::size_t& mark_bytes);

/// The character set of a loaded text (UTF-16 already converted: `from_utf16`): a UTF-8
/// byte-order mark, a UTF-16 file or a header whose GEDC VERS is 7.x make it UTF-8 for good, and
/// so do bytes that are valid UTF-8 with some multi-byte sequence under a header CHAR line that
/// names an 8-bit set; without a CHAR line in the header, such bytes are UTF-8, others
/// Windows-1252. The header ends at the second record. The text is scanned for UTF-8 up to its
/// first byte that is not UTF-8, unless a mark, UTF-16 or GEDCOM 7 settle it.
FileCharset detect_charset(const char* data, std::size_t size, bool from_utf16);

}  // namespace quorvel::model
