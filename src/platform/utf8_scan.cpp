// Whether a text is UTF-8: scanned once when a file is loaded without a CHAR line or with one that
// names an 8-bit set, so a large text is scanned by all threads, each its pieces, at the speed of
// memory.
#include <atomic>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/text_codec.h"
#include "platform/utf8_next.h"

namespace quorvel::platform {

namespace {

bool is_continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The sequences that start in p[begin, end) (the last may run on past end, up to size): false at
// the first one that is not UTF-8; `multibyte` set when a multi-byte one is met.
bool scan_range(const unsigned char* p, std::size_t size, std::size_t begin, std::size_t end, bool& multibyte) {
    std::size_t i = begin;
    while (i < end) {
        // Most of a GEDCOM file is ASCII: 64 bytes at a time while no high bit is set, then 32.
#if defined(__SSE2__)
        while (i + 64 <= end) {
            const auto* block = reinterpret_cast<const __m128i*>(p + i);
            const __m128i any = _mm_or_si128(_mm_or_si128(_mm_loadu_si128(block), _mm_loadu_si128(block + 1)),
                                             _mm_or_si128(_mm_loadu_si128(block + 2), _mm_loadu_si128(block + 3)));
            if (_mm_movemask_epi8(any) != 0) break;
            i += 64;
        }
#endif
        while (i + 32 <= end) {
            std::uint64_t w[4];
            std::memcpy(w, p + i, sizeof w);
            if (((w[0] | w[1] | w[2] | w[3]) & 0x8080808080808080ull) != 0) break;
            i += 32;
        }
        const std::size_t run = i + 32 <= end ? i + 32 : end;
        for (; i < run; ++i) {
            if (p[i] < 0x80) continue;
            const std::size_t start = i;
            const char32_t cp = detail::next_utf8(p, size, i);
            // U+FFFD written as such is valid; the decoder's U+FFFD for a bad sequence is not.
            if (cp == kReplacementChar && !(i - start == 3 && p[start] == 0xEF && p[start + 1] == 0xBF &&
                                            p[start + 2] == 0xBD))
                return false;
            multibyte = true;
            break;  // back to the block scan
        }
    }
    return true;
}

// A piece starts after the continuation bytes that begin it (at most three: a longer run is no
// UTF-8, and the piece finds it): they belong to the sequence the piece before reads.
std::size_t piece_start(const unsigned char* p, std::size_t size, std::size_t at) {
    for (int k = 0; k < 3 && at < size && is_continuation(p[at]); ++k) ++at;
    return at;
}

}  // namespace

Utf8Scan scan_utf8(const char* bytes, std::size_t size) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    constexpr std::size_t kPiece = std::size_t(4) << 20;
    bool multibyte = false;
    if (size < 8 * kPiece) {
        if (!scan_range(p, size, 0, size, multibyte)) return Utf8Scan::not_utf8;
        return multibyte ? Utf8Scan::utf8 : Utf8Scan::ascii;
    }
    const auto pieces = static_cast<long long>((size + kPiece - 1) / kPiece);
    std::atomic<bool> invalid{false};  // read by every piece: the first bad byte ends the scan
#pragma omp parallel for schedule(dynamic) reduction(|| : multibyte)
    for (long long k = 0; k < pieces; ++k) {
        if (invalid.load(std::memory_order_relaxed)) continue;
        const auto nominal = static_cast<std::size_t>(k) * kPiece;
        const std::size_t begin = k == 0 ? 0 : piece_start(p, size, nominal);
        const std::size_t end = k + 1 == pieces ? size : piece_start(p, size, nominal + kPiece);
        bool piece_multibyte = false;
        if (!scan_range(p, size, begin, end, piece_multibyte)) invalid.store(true, std::memory_order_relaxed);
        multibyte = multibyte || piece_multibyte;
    }
    if (invalid.load()) return Utf8Scan::not_utf8;
    return multibyte ? Utf8Scan::utf8 : Utf8Scan::ascii;
}

}  // namespace quorvel::platform
