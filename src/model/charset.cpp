// Character set conversion and upper-casing of GEDCOM texts.
#include "model/charset.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

#include "model/tables/charset_tables.h"
#include "model/tables/unicode_tables.h"
#include "platform/text_codec.h"

namespace quorvel::model {

namespace {

// ---- Names of character sets.

bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The digits that end text after prefix, as a number; -1 when text is not prefix and digits.
int number_after(std::string_view text, std::string_view prefix) {
    if (!starts_with(text, prefix) || text.size() == prefix.size() || text.size() > prefix.size() + 5) return -1;
    int n = 0;
    for (const char c : text.substr(prefix.size())) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

int iso_code_page(int part) {
    return (part >= 1 && part <= 16 && part != 12) ? kIsoCodePageBase + part : -1;
}

int latin_code_page(int n) {
    // Latin-n is the ISO part that holds it: 1..4 are 1..4, then 9, 10, 13, 14, 15, 16.
    static constexpr int kParts[] = {0, 1, 2, 3, 4, 9, 10, 13, 14, 15, 16};
    return (n >= 1 && n <= 10) ? kIsoCodePageBase + kParts[n] : -1;
}

// ---- 8-bit character sets read through a table.

// Each byte's character and its canonical combining class (not 0 for a combining mark).
struct ByteCharset {
    char16_t chars[256];
    std::uint8_t classes[256];
    bool marks_first = false;  // ANSEL: a mark stands before its letter
    bool composes = false;     // some byte is a combining mark
};

std::uint8_t combining_class(char16_t c) {
    const auto table = tables::combining_classes();
    const auto it = std::lower_bound(table.begin(), table.end(), c,
                                     [](const tables::CombiningClass& e, char16_t v) { return e.code < v; });
    return it != table.end() && it->code == c ? it->ccc : 0;
}

char16_t compose(char16_t base, char16_t mark) {
    const auto table = tables::compositions();
    const auto it = std::lower_bound(table.begin(), table.end(), std::pair{base, mark},
                                     [](const tables::Composition& e, std::pair<char16_t, char16_t> v) {
                                         return e.base != v.first ? e.base < v.first : e.mark < v.second;
                                     });
    return it != table.end() && it->base == base && it->mark == mark ? it->composed : 0;
}

// The compositions by their composed letter, for taking a letter apart again.
struct Decompositions {
    std::vector<std::uint16_t> order;  // indices into tables::compositions()
    Decompositions() {
        const auto table = tables::compositions();
        order.resize(table.size());
        for (std::size_t k = 0; k < order.size(); ++k) order[k] = static_cast<std::uint16_t>(k);
        std::sort(order.begin(), order.end(),
                  [&table](std::uint16_t a, std::uint16_t b) { return table[a].composed < table[b].composed; });
    }
    const tables::Composition* find(char16_t composed) const {
        const auto table = tables::compositions();
        const auto it = std::lower_bound(order.begin(), order.end(), composed,
                                         [&table](std::uint16_t k, char16_t v) { return table[k].composed < v; });
        return it != order.end() && table[*it].composed == composed ? &table[*it] : nullptr;
    }
};

const Decompositions& decompositions() {
    static const Decompositions d;
    return d;
}

void finish(ByteCharset& set) {
    for (int b = 0; b < 256; ++b) {
        set.classes[b] = combining_class(set.chars[b]);
        if (set.classes[b] != 0) set.composes = true;
    }
}

ByteCharset make_cp1252() {
    ByteCharset set;
    for (int b = 0; b < 256; ++b) set.chars[b] = platform::cp1252_char(static_cast<unsigned char>(b));
    finish(set);
    return set;
}

ByteCharset make_ansel() {
    ByteCharset set = make_cp1252();
    for (const tables::AnselChar& c : tables::kAnsel) set.chars[c.byte] = c.code;
    set.marks_first = true;
    finish(set);
    return set;
}

// The sets built from the C library's tables, by slot; ISO-8859-1 is read as Windows-1252,
// which holds it and gives letters, not control characters, to the bytes 0x80..0x9F that files
// labelled ISO-8859-1 use for Windows-1252's.
constexpr int kWindowsSlot = 2;   // 1250..1258
constexpr int kIsoSlot = 11;      // ISO-8859-1..16
constexpr int kMacSlot = 27;
constexpr int kSlots = 28;

int slot_of(int code_page) {
    if (code_page == CP_ANSEL) return 0;
    if (code_page == CP_IBMPC) return 1;
    if (code_page >= 1250 && code_page <= 1258 && code_page != 1252) return kWindowsSlot + (code_page - 1250);
    if (iso_code_page(code_page - kIsoCodePageBase) > 0 && code_page != kIsoCodePageBase + 1)
        return kIsoSlot + (code_page - kIsoCodePageBase - 1);
    if (code_page == CP_MACINTOSH) return kMacSlot;
    return -1;
}

ByteCharset make_slot(int slot) {
    if (slot == 0) return make_ansel();
    std::string name;
    if (slot == 1)
        name = "CP850";
    else if (slot < kIsoSlot)
        name = "CP" + std::to_string(1250 + slot - kWindowsSlot);
    else if (slot < kMacSlot)
        name = "ISO-8859-" + std::to_string(slot - kIsoSlot + 1);
    else
        name = "MACINTOSH";
    ByteCharset set;
    if (!platform::single_byte_table(name.c_str(), set.chars)) return make_cp1252();
    finish(set);
    return set;
}

// The table of a code page, built once: load_code_page builds it where the reader sets the code
// page, before any piece decodes; the once flag keeps a first use elsewhere (a dialog) safe too.
const ByteCharset& byte_charset(int code_page) {
    static const ByteCharset cp1252 = make_cp1252();
    static std::once_flag once[kSlots];
    static const ByteCharset* sets[kSlots] = {};
    const int slot = slot_of(code_page);
    if (slot < 0) return cp1252;
    std::call_once(once[slot], [slot] { sets[slot] = new ByteCharset(make_slot(slot)); });
    return *sets[slot];
}

}  // namespace

void load_code_page(int code_page) { byte_charset(code_page); }

namespace {

// Decodes bytes through set into sink (a callable taking one unit, false once it is full): each
// combining mark goes after the letter it belongs to (before which ANSEL writes it), the marks of
// one letter in canonical order, and each composes with the letter when Unicode has the composed
// letter (NFC). Marks that stand before nothing (ANSEL) are dropped.
template <typename Sink>
void decode_bytes(std::string_view bytes, const ByteCharset& set, Sink sink) {
    if (!set.composes) {
        for (const char b : bytes)
            if (!sink(set.chars[static_cast<unsigned char>(b)])) return;
        return;
    }
    constexpr int kMaxMarks = 16;  // more marks on one letter are dropped
    char16_t marks[kMaxMarks];
    std::uint8_t classes[kMaxMarks];
    int mark_count = 0;
    char16_t starter = 0;
    bool has_starter = false;
    // Writes the starter with its marks; false once the sink is full.
    const auto flush = [&]() {
        if (has_starter && mark_count > 0) {
            // A composed letter is taken apart first, so that a mark that belongs nearer the
            // letter than one of its own (a dot below under a circumflex) finds its place.
            char16_t inner[kMaxMarks];
            int depth = 0;
            while (depth < kMaxMarks) {
                const tables::Composition* c = decompositions().find(starter);
                if (c == nullptr) break;
                inner[depth++] = c->mark;
                starter = c->base;
            }
            const int own = std::min(mark_count, kMaxMarks - depth);
            for (int k = own - 1; k >= 0; --k) {
                marks[k + depth] = marks[k];
                classes[k + depth] = classes[k];
            }
            for (int k = 0; k < depth; ++k) {
                marks[k] = inner[depth - 1 - k];
                classes[k] = combining_class(marks[k]);
            }
            mark_count = own + depth;
        }
        for (int k = 1; k < mark_count; ++k)  // stable: equal classes keep their order
            for (int j = k; j > 0 && classes[j - 1] > classes[j]; --j) {
                std::swap(marks[j - 1], marks[j]);
                std::swap(classes[j - 1], classes[j]);
            }
        int kept = 0;
        for (int k = 0; k < mark_count; ++k) {
            // A mark reaches the starter unless a kept mark of the same class stands between.
            if (has_starter && (kept == 0 || classes[kept - 1] < classes[k])) {
                if (const char16_t composed = compose(starter, marks[k])) {
                    starter = composed;
                    continue;
                }
            }
            marks[kept] = marks[k];
            classes[kept] = classes[k];
            ++kept;
        }
        bool room = !has_starter || sink(starter);
        for (int k = 0; room && k < kept; ++k) room = sink(marks[k]);
        mark_count = 0;
        has_starter = false;
        return room;
    };
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        if (set.classes[b] != 0) {
            if (mark_count < kMaxMarks) {
                marks[mark_count] = set.chars[b];
                classes[mark_count] = set.classes[b];
                ++mark_count;
            }
            continue;
        }
        if (set.marks_first) {
            starter = set.chars[b];
            has_starter = true;
            if (!flush()) return;
        } else {
            if ((has_starter || mark_count > 0) && !flush()) return;
            starter = set.chars[b];
            has_starter = true;
        }
    }
    if (!set.marks_first && (has_starter || mark_count > 0)) flush();
}

// ---- Upper-casing.

struct UpperLookup {
    std::uint8_t map[256];
    UpperLookup() {
        for (int b = 0; b < 256; ++b) map[b] = static_cast<std::uint8_t>(b);
        for (int b = 'a'; b <= 'z'; ++b) map[b] = static_cast<std::uint8_t>(b - 0x20);
        for (std::uint8_t b : tables::kUpperableAccented) map[b] = static_cast<std::uint8_t>(b - 0x20);
        map[0xFF] = 'Y';
    }
};

const UpperLookup& upper_lookup() {
    static const UpperLookup lookup;
    return lookup;
}

// The capital of c by the Unicode simple upper-case mapping; c itself when it has none.
char16_t simple_upper(char16_t c) {
    const auto table = tables::upper_case();
    const auto it = std::lower_bound(table.begin(), table.end(), c,
                                     [](const tables::CaseMapping& e, char16_t v) { return e.small < v; });
    return it != table.end() && it->small == c ? it->capital : c;
}

// What comparisons take beyond Latin-1 and Cyrillic: the Latin Extended, Greek and Vietnamese
// letters. The small letters that Windows-1252 holds (oe, s and z with caron, f with hook) stay,
// so that a key matches a text as it does in that set.
char16_t upper_beyond_latin1(char16_t c) {
    const bool covered = (c >= 0x0100 && c <= 0x024F) || (c >= 0x0370 && c <= 0x03FF) || (c >= 0x1E00 && c <= 0x1EFF);
    if (!covered || c == 0x0153 || c == 0x0161 || c == 0x017E || c == 0x0192) return c;
    return simple_upper(c);
}

bool is_high_surrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// The Windows-1252 byte of a character, '?' when the set does not hold it.
char cp1252_byte(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (int b = 0x80; b < 0xA0; ++b)
        if (platform::cp1252_char(static_cast<unsigned char>(b)) == c) return static_cast<char>(b);
    return '?';
}

}  // namespace

int code_page_of_name(std::string_view text) {
    if (starts_with(text, "ANSE")) return CP_ANSEL;
    if (starts_with(text, "ASCI") || starts_with(text, "IBMPC")) return CP_IBMPC;
    if (starts_with(text, "UTF-8")) return CP_UTF8;
    // Other spellings: in capitals, without blanks, hyphens, underscores and dots.
    std::string name;
    for (const char c : text) {
        if (c == ' ' || c == '-' || c == '_' || c == '.' || c == '\t' || c == '\r') continue;
        name.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 0x20) : c);
        if (name.size() > 16) break;
    }
    if (starts_with(name, "ANSEL")) return CP_ANSEL;
    if (starts_with(name, "ASCII") || starts_with(name, "IBMPC") || name == "CP850" || name == "IBM850")
        return CP_IBMPC;
    if (name == "UTF8") return CP_UTF8;
    if (name == "UNICODE" || starts_with(name, "UTF16") || starts_with(name, "UCS2")) return kUnicodeClaim;
    for (const std::string_view prefix : {"WINDOWS", "WIN", "CP", "MS"}) {
        const int n = number_after(name, prefix);
        if (n >= 1250 && n <= 1258) return n == 1252 ? CP_ANSI : n;
    }
    for (const std::string_view prefix : {"ISO8859", "ISOIEC8859", "8859"}) {
        const int n = iso_code_page(number_after(name, prefix));
        if (n > 0) return n;
    }
    for (const std::string_view prefix : {"LATIN", "ISOLATIN"}) {
        const int n = latin_code_page(number_after(name, prefix));
        if (n > 0) return n;
    }
    if (name == "MACINTOSH" || name == "MAC" || name == "MACROMAN" || name == "XMACROMAN") return CP_MACINTOSH;
    return CP_ANSI;
}

void to_upper_narrow(char* bytes) {
    if (!bytes) return;
    const UpperLookup& lookup = upper_lookup();
    for (char* p = bytes; *p != '\0'; ++p) *p = static_cast<char>(lookup.map[static_cast<unsigned char>(*p)]);
}

int to_upper_wide(char16_t* text) {
    if (!text) return 0;
    const UpperLookup& lookup = upper_lookup();
    int length = 0;
    for (char16_t* p = text; *p != u'\0'; ++p, ++length) {
        const char16_t c = *p;
        if (c < 0x61) continue;
        if (c <= 0xFF) {
            *p = lookup.map[c];
        } else if (c >= 0x430 && c <= 0x44F) {
            *p = static_cast<char16_t>(c - 0x20);
        } else if (c >= 0x450 && c <= 0x45F) {
            *p = static_cast<char16_t>(c - 0x50);
        } else if (c >= 0x400 && c <= 0x4FF) {
            if (((c >= 0x460 && c <= 0x481) || c >= 0x48A) && (c & 1) != 0) *p = static_cast<char16_t>(c - 1);
        } else {
            *p = upper_beyond_latin1(c);
        }
    }
    return length;
}

int to_upper_display(char16_t* text) {
    if (!text) return 0;
    int length = 0;
    for (char16_t* p = text; *p != u'\0'; ++p, ++length) {
        const char16_t c = *p;
        if (c < 0x80) {
            if (c >= u'a' && c <= u'z') *p = static_cast<char16_t>(c - 0x20);
        } else {
            *p = simple_upper(c);  // surrogates have no mapping: a pair stays as it is
        }
    }
    return length;
}

std::u16string decode_by_code_page(std::string_view bytes, int code_page) {
    if (code_page == CP_UTF8) return platform::utf8_to_utf16(bytes);
    std::u16string out;
    out.reserve(bytes.size());
    decode_bytes(bytes, byte_charset(code_page), [&out](char16_t c) {
        out.push_back(c);
        return true;
    });
    return out;
}

std::size_t decode_cut(std::string_view bytes, int code_page, char16_t* out, std::size_t out_units) {
    if (code_page == CP_UTF8) return platform::utf8_to_utf16_cut(bytes, out, out_units);
    if (out == nullptr || out_units == 0) return 0;
    if (const void* nul = std::memchr(bytes.data(), '\0', bytes.size()))
        bytes = bytes.substr(0, static_cast<std::size_t>(static_cast<const char*>(nul) - bytes.data()));
    std::size_t n = 0;
    const std::size_t room = out_units - 1;
    if (room > 0) {
        decode_bytes(bytes, byte_charset(code_page), [&](char16_t c) {
            out[n++] = c;
            return n < room;
        });
    }
    out[n] = u'\0';
    return n;
}

std::size_t decode_to_buffer(const char* bytes, int code_page, char16_t* out, std::size_t out_units) {
    if (!out || out_units == 0) return 0;
    if (!bytes) {
        out[0] = u'\0';
        return 0;
    }
    return decode_cut(std::string_view(bytes), code_page, out, std::min(out_units, kNameBufferUnits));
}

bool matches_as_cp1252(int code_page) { return code_page != CP_ANSI && code_page != CP_UTF8; }

std::size_t to_cp1252_bytes(std::string_view bytes, int code_page, char* out, std::size_t out_size) {
    if (out == nullptr || out_size == 0) return 0;
    std::size_t n = 0;
    const std::size_t room = out_size - 1;
    if (room > 0) {
        if (const void* nul = std::memchr(bytes.data(), '\0', bytes.size()))
            bytes = bytes.substr(0, static_cast<std::size_t>(static_cast<const char*>(nul) - bytes.data()));
        decode_bytes(bytes, byte_charset(code_page), [&](char16_t c) {
            out[n++] = cp1252_byte(c);
            return n < room;
        });
    }
    out[n] = '\0';
    return n;
}

std::size_t copy_cut(const char16_t* text, char16_t* out, std::size_t out_units) {
    if (!out || out_units == 0) return 0;
    std::size_t n = 0;
    if (text) {
        while (n + 1 < out_units && text[n] != u'\0') {
            out[n] = text[n];
            ++n;
        }
        // Half a pair would show as a broken character: keep the pair whole or not at all.
        // (Checked on the source: reading back the output, a record's cold line, stalls.)
        if (n > 0 && is_high_surrogate(text[n - 1]) && text[n] != u'\0') --n;
    }
    out[n] = u'\0';
    return n;
}

}  // namespace quorvel::model
