#include "platform/text_codec.h"

#include "platform/utf8_next.h"

#include <iconv.h>
#include <omp.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

namespace quorvel::platform {

namespace {
// 0x80..0x9F of Windows-1252; undefined positions keep their own value.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void append_code_point(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}
}  // namespace

char16_t cp1252_char(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0) return kCp1252High[byte - 0x80];
    return byte;
}

std::u16string cp1252_to_utf16(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    for (char c : bytes) out.push_back(cp1252_char(static_cast<unsigned char>(c)));
    return out;
}


std::u16string utf8_to_utf16(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::size_t i = 0; i < bytes.size();) append_code_point(out, detail::next_utf8(p, bytes.size(), i));
    return out;
}

std::size_t utf8_to_utf16_cut(std::string_view bytes, char16_t* out, std::size_t out_units) {
    if (out == nullptr || out_units == 0) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t room = out_units - 1;
    std::size_t n = 0;
    for (std::size_t i = 0; i < bytes.size() && n < room;) {
        const char32_t cp = detail::next_utf8(p, bytes.size(), i);
        if (cp == 0) break;
        if (cp < 0x10000) {
            out[n++] = static_cast<char16_t>(cp);
        } else {
            if (room - n < 2) break;  // a pair that does not fit whole is left out
            out[n++] = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out[n++] = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
    }
    out[n] = u'\0';
    return n;
}

std::size_t cp1252_to_utf16_cut(std::string_view bytes, char16_t* out, std::size_t out_units) {
    if (out == nullptr || out_units == 0) return 0;
    std::size_t n = 0;
    while (n + 1 < out_units && n < bytes.size() && bytes[n] != '\0') {
        out[n] = cp1252_char(static_cast<unsigned char>(bytes[n]));
        ++n;
    }
    out[n] = u'\0';
    return n;
}

namespace {

char* put_utf8(char* out, char32_t cp) {
    if (cp < 0x80) {
        *out++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *out++ = static_cast<char>(0xC0 | (cp >> 6));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (cp >> 12));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (cp >> 18));
        *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

constexpr bool is_high_surrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
constexpr bool is_low_surrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Writes the UTF-8 of the UTF-16 units unit(begin..end-1) to out and returns the end: a pair of
// surrogates makes one code point, a lone surrogate U+FFFD. out must hold 3 bytes a unit.
template <class Unit>
char* utf16_units_to_utf8(std::size_t begin, std::size_t end, Unit unit, char* out) {
    for (std::size_t k = begin; k < end; ++k) {
        if constexpr (requires { unit.ascii_run(k); }) {
            while (end - k >= Unit::kRun && unit.ascii_run(k)) {
                unit.copy_run(k, out);
                out += Unit::kRun;
                k += Unit::kRun;
            }
            if (k == end) break;
        }
        char32_t cp = unit(k);
        if (is_high_surrogate(cp) && k + 1 < end && is_low_surrogate(unit(k + 1))) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (unit(k + 1) - 0xDC00);
            ++k;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = kReplacementChar;
        }
        out = put_utf8(out, cp);
    }
    return out;
}

// The number of bytes utf16_units_to_utf8 writes for the same units.
template <class Unit>
std::size_t utf16_units_utf8_length(std::size_t begin, std::size_t end, Unit unit) {
    std::size_t length = 0;
    for (std::size_t k = begin; k < end; ++k) {
        if constexpr (requires { unit.ascii_run(k); }) {
            while (end - k >= Unit::kRun && unit.ascii_run(k)) {
                length += Unit::kRun;
                k += Unit::kRun;
            }
            if (k == end) break;
        }
        const char32_t cp = unit(k);
        if (cp < 0x80) {
            length += 1;
        } else if (cp < 0x800) {
            length += 2;
        } else if (is_high_surrogate(cp) && k + 1 < end && is_low_surrogate(unit(k + 1))) {
            length += 4;
            ++k;
        } else {
            length += 3;  // the rest of the first plane, and U+FFFD for a lone surrogate
        }
    }
    return length;
}

// Unit k of UTF-16 bytes; the byte order is a template argument so that the loops test it once.
// A file's text is mostly ASCII: the loops take runs of it kRun units at a time.
template <bool kBigEndian>
struct Utf16Units {
    static constexpr std::size_t kRun = 8;
    // The bits of 8 bytes, 4 units, that an ASCII unit has clear: the high byte, and bit 7 of
    // the low one.
    static constexpr std::uint64_t kNotAscii =
        (std::endian::native == std::endian::little) != kBigEndian ? 0xFF80FF80FF80FF80u : 0x80FF80FF80FF80FFu;

    const unsigned char* bytes;
    char32_t operator()(std::size_t k) const {
        const unsigned char a = bytes[2 * k], b = bytes[2 * k + 1];
        return kBigEndian ? char32_t((a << 8) | b) : char32_t((b << 8) | a);
    }
    // True when units k to k + kRun - 1 are all below 0x80.
    bool ascii_run(std::size_t k) const {
        std::uint64_t first, second;
        std::memcpy(&first, bytes + 2 * k, 8);
        std::memcpy(&second, bytes + 2 * k + 8, 8);
        return ((first | second) & kNotAscii) == 0;
    }
    // Writes those units, ASCII, as bytes.
    void copy_run(std::size_t k, char* out) const {
        for (std::size_t j = 0; j < kRun; ++j) out[j] = static_cast<char>(bytes[2 * (k + j) + (kBigEndian ? 1 : 0)]);
    }
};

template <class Body>
auto with_utf16_units(const unsigned char* bytes, bool big_endian, Body body) {
    return big_endian ? body(Utf16Units<true>{bytes}) : body(Utf16Units<false>{bytes});
}

}  // namespace

std::string utf16_to_utf8(std::u16string_view text) {
    std::string out(text.size() * 3, '\0');
    const char* end =
        utf16_units_to_utf8(0, text.size(), [text](std::size_t k) { return char32_t(text[k]); }, out.data());
    out.resize(static_cast<std::size_t>(end - out.data()));
    return out;
}

bool single_byte_table(const char* charset, char16_t (&table)[256]) {
    const iconv_t cd = ::iconv_open("UTF-16LE", charset);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    for (int b = 0; b < 256; ++b) {
        char in = static_cast<char>(b);
        unsigned char out[16];
        char* in_p = &in;
        auto* out_p = reinterpret_cast<char*>(out);
        std::size_t in_left = 1, out_left = sizeof out;
        ::iconv(cd, nullptr, nullptr, nullptr, nullptr);  // a fresh state for every byte
        const std::size_t done = ::iconv(cd, &in_p, &in_left, &out_p, &out_left);
        // A converter that holds a base letter back to compose it (Vietnamese) gives it here.
        if (done != static_cast<std::size_t>(-1)) ::iconv(cd, nullptr, nullptr, &out_p, &out_left);
        const std::size_t got = sizeof out - out_left;
        char16_t c = kReplacementChar;
        if (done != static_cast<std::size_t>(-1) && in_left == 0 && got == 2) c = static_cast<char16_t>(out[0] | (out[1] << 8));
        if (c >= 0xD800 && c <= 0xDFFF) c = kReplacementChar;
        table[b] = c;
    }
    ::iconv_close(cd);
    return true;
}

std::size_t utf16_bytes_to_utf8(const unsigned char* bytes, std::size_t size, bool big_endian, char* out) {
    char* end = with_utf16_units(bytes, big_endian, [&](auto unit) { return utf16_units_to_utf8(0, size / 2, unit, out); });
    if (size % 2 != 0) end = put_utf8(end, kReplacementChar);
    return static_cast<std::size_t>(end - out);
}

Utf16ToUtf8Pieces::Utf16ToUtf8Pieces(Source source, std::size_t size, bool big_endian, std::size_t piece_units)
    : source_(std::move(source)), size_(size), big_endian_(big_endian), piece_units_(piece_units) {
    const std::size_t units = size / 2;
    if (piece_units_ == 0) piece_units_ = std::clamp(units / 64, std::size_t(1) << 12, std::size_t(1) << 17);
    const std::size_t pieces = units == 0 ? 1 : (units + piece_units_ - 1) / piece_units_;
    offsets_.assign(pieces + 1, 0);
    measured_ = for_each_piece([this](std::size_t piece, auto unit, std::size_t first, std::size_t last) {
        offsets_[piece + 1] = utf16_units_utf8_length(first, last, unit);
        return true;
    });
    for (std::size_t k = 1; k <= pieces; ++k) offsets_[k] += offsets_[k - 1];
}

Utf16ToUtf8Pieces::Utf16ToUtf8Pieces(const unsigned char* bytes, std::size_t size, bool big_endian,
                                     std::size_t piece_units)
    : Utf16ToUtf8Pieces(
          [bytes](std::size_t offset, std::size_t length, unsigned char* into) {
              std::memcpy(into, bytes + offset, length);
              return true;
          },
          size, big_endian, piece_units) {}

std::size_t Utf16ToUtf8Pieces::size() const { return offsets_.back() + (size_ % 2 != 0 ? 3 : 0); }

bool Utf16ToUtf8Pieces::write(char* out) const {
    if (!measured_) return false;
    const bool written = for_each_piece([this, out](std::size_t piece, auto unit, std::size_t first, std::size_t last) {
        // A source that changed since the measure would overrun the piece's place.
        if (utf16_units_utf8_length(first, last, unit) != offsets_[piece + 1] - offsets_[piece]) return false;
        utf16_units_to_utf8(first, last, unit, out + offsets_[piece]);
        return true;
    });
    if (written && size_ % 2 != 0) put_utf8(out + offsets_.back(), kReplacementChar);
    return written;
}

template <class Body>
bool Utf16ToUtf8Pieces::for_each_piece(Body body) const {
    const std::size_t units = size_ / 2;
    const std::size_t pieces = offsets_.size() - 1;
    // A piece is read with the unit before it and the unit after it, to see whether a pair
    // straddles either of its ends.
    const std::size_t buffer_bytes = 2 * (piece_units_ + 2);
    const auto threads = static_cast<std::size_t>(pieces > 1 ? omp_get_max_threads() : 1);
    const std::unique_ptr<unsigned char[]> buffers(new (std::nothrow) unsigned char[threads * buffer_bytes]);
    if (!buffers) return false;
    std::atomic<bool> ok{true};
#pragma omp parallel if (pieces > 1)
    {
        unsigned char* buffer = buffers.get() + static_cast<std::size_t>(omp_get_thread_num()) * buffer_bytes;
#pragma omp for schedule(dynamic)
        for (long long k = 0; k < static_cast<long long>(pieces); ++k) {
            if (!ok.load(std::memory_order_relaxed)) continue;
            const auto piece = static_cast<std::size_t>(k);
            const std::size_t begin = piece * piece_units_;
            const std::size_t end = std::min(units, begin + piece_units_);
            const std::size_t from = begin == 0 ? 0 : begin - 1;  // the first unit read
            const std::size_t to = std::min(units, end + 1);
            if (to > from && !source_(2 * from, 2 * (to - from), buffer)) {
                ok.store(false, std::memory_order_relaxed);
                continue;
            }
            const bool done = with_utf16_units(buffer, big_endian_, [&](auto unit) {
                // A pair across a cut goes to the piece of its high surrogate: both pieces see
                // the same two units there.
                const auto past_pair = [&](std::size_t cut) {
                    const bool pair = cut > 0 && cut < units && is_high_surrogate(unit(cut - 1 - from)) &&
                                      is_low_surrogate(unit(cut - from));
                    return cut + (pair ? 1 : 0) - from;
                };
                return body(piece, unit, past_pair(begin), past_pair(end));
            });
            if (!done) ok.store(false, std::memory_order_relaxed);
        }
    }
    return ok.load();
}

}  // namespace quorvel::platform
