#pragma once
// The character sets of GEDCOM files and their conversion to UTF-16, and the two upper-casings:
// the one that comparisons use (keys of countries, regions and date words) and the one of texts
// shown in capitals.
#include <cstddef>
#include <string>
#include <string_view>

namespace quorvel::model {

/// The file's character set, from the CHAR line (or what the file's bytes say, see
/// gedcom_charset.h). Besides these: the Windows code pages 1250..1258 (1252 itself is CP_ANSI),
/// and kIsoCodePageBase + n for ISO-8859-n. Anything unknown is read as Windows-1252.
enum CodePage : int { CP_ANSEL = 0, CP_ANSI = 1, CP_IBMPC = 2, CP_MACINTOSH = 10000, CP_UTF8 = 65001 };
inline constexpr int kIsoCodePageBase = 28590;

/// What code_page_of_name gives for a CHAR value that claims UTF-16 ("UNICODE"): a file whose
/// bytes are not UTF-16 says nothing useful with it.
inline constexpr int kUnicodeClaim = -1;

/// CodePage of a CHAR value: "ANSE..." 0, "ASCI..." and "IBMPC..." 2, "UTF-8..." 65001 (as
/// written); then, in capitals or not and with or without blanks, hyphens and underscores:
/// ANSEL, ASCII, IBMPC, CP850 and IBM850 2, UTF8 65001, WINDOWS-125x, CP125x and WIN125x the
/// Windows code page (1252: CP_ANSI), ISO-8859-n and LATINn the ISO set, MACINTOSH, MAC and
/// MACROMAN 10000, UNICODE, UTF-16 and UCS-2 kUnicodeClaim; anything else CP_ANSI.
int code_page_of_name(std::string_view text);

/// Units of the scratch buffer that name texts are decoded into; a longer text keeps 127 units.
inline constexpr std::size_t kNameBufferUnits = 128;

/// Longest byte text that decode_cut reads whole for ANSEL and the sets with combining marks
/// (longer ones are cut there): more than a line of the reader ever holds.
inline constexpr std::size_t kMaxComposedBytes = 1024;

/// Builds the decoding table of code_page (through the C library's converter for most sets) if
/// it is not built yet. The reader calls it where it sets a file's code page, on one thread,
/// so that the threads that decode the file's pieces only read a table that is already there.
void load_code_page(int code_page);

/// Decodes bytes in code_page to UTF-16: UTF-8 for CP_UTF8 (a bad sequence gives U+FFFD);
/// Windows-1252 for CP_ANSI and any unknown code page; for ANSEL and the other 8-bit sets, each
/// byte's character, with combining marks (which ANSEL writes before their letter) composed with
/// their letter (NFC) where Unicode has the composed letter.
std::u16string decode_by_code_page(std::string_view bytes, int code_page);

/// decode_by_code_page then copy_cut in one step, without an allocation: the first units of the
/// decoded bytes (up to a NUL), at most out_units - 1, then a terminator; a surrogate pair is never
/// split. Returns the units written before the terminator. Safe on any thread.
std::size_t decode_cut(std::string_view bytes, int code_page, char16_t* out, std::size_t out_units);

/// The conversion by code page of a NUL-terminated name text: decode_cut of its bytes into the
/// first min(out_units - 1, 127) units of out, NUL-terminated. Returns the units written before
/// the terminator. out_units must be at least 1.
std::size_t decode_to_buffer(const char* bytes, int code_page, char16_t* out, std::size_t out_units);

template <std::size_t N>
std::size_t decode_to_buffer(const char* bytes, int code_page, char16_t (&out)[N]) {
    static_assert(N >= 1);
    return decode_to_buffer(bytes, code_page, out, N);
}

/// Re-encodes bytes of an 8-bit set other than Windows-1252 (ANSEL, IBM PC...) as Windows-1252
/// into out (at most out_size - 1 bytes, NUL-terminated), a character that set does not hold as
/// "?": the text then matches the keys that are written for Windows-1252 (region names) as its
/// twin in that set does. Returns the bytes written.
std::size_t to_cp1252_bytes(std::string_view bytes, int code_page, char* out, std::size_t out_size);

/// True when texts in code_page are re-encoded by to_cp1252_bytes before matching byte keys
/// (every code page but Windows-1252 and UTF-8, whose bytes are matched as they are).
bool matches_as_cp1252(int code_page);

/// Upper-cases a NUL-terminated Windows-1252 string in place (ASCII letters, the accented small
/// letters that have a capital in the set, and 0xFF to "Y").
void to_upper_narrow(char* bytes);

/// Upper-cases a NUL-terminated UTF-16 string in place for comparisons (the country keys): Latin-1
/// as to_upper_narrow (the other letters of Windows-1252 stay), Cyrillic by code point arithmetic,
/// and the letters of the Latin Extended, Greek and Vietnamese blocks; returns its length in
/// units. Keys are written for this rule: texts shown to a person use to_upper_display.
int to_upper_wide(char16_t* text);

/// Upper-cases a NUL-terminated UTF-16 string in place for showing it (surnames and places in
/// capitals): every character that has a one-unit capital by the Unicode simple upper-case
/// mapping gets it (ñ Ñ, ø Ø, œ Œ, ÿ Ÿ, Greek, Cyrillic, Vietnamese...). The length never
/// changes: ß, the ligatures and the letters of the other planes stay as they are. Returns the
/// length in units. Safe on any thread.
int to_upper_display(char16_t* text);

/// Copies the first min(out_units - 1, length of text) units of a NUL-terminated text to out,
/// NUL-terminated, without splitting a surrogate pair. Returns the units written.
std::size_t copy_cut(const char16_t* text, char16_t* out, std::size_t out_units);

template <std::size_t N>
std::size_t copy_cut(const char16_t* text, char16_t (&out)[N]) {
    static_assert(N >= 1);
    return copy_cut(text, out, N);
}

}  // namespace quorvel::model
