#include "model/gedcom_pieces.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "model/gedcom_lines.h"

namespace quorvel::model::gedcom {

namespace {

std::size_t g_piece_bytes = std::size_t(4) << 20;
std::size_t g_most_family_writes = 0;
std::size_t g_family_pieces = 0;
constexpr std::size_t kMinPieces = 16;
// Smaller files are cut into smaller pieces, down to this size, so that every thread has some.
constexpr std::size_t kSmallestPiece = std::size_t(256) << 10;

std::size_t piece_size(std::size_t bytes) { return std::min(g_piece_bytes, std::max(kSmallestPiece, bytes / 64)); }

bool record_line(const Line& line) { return line.level == 0 && !line.tag.empty() && line.tag[0] == '@'; }

// Offset of the first LF in data[from, to), or `to` when there is none.
std::size_t find_lf(const char* data, std::size_t from, std::size_t to) {
    if (from >= to) return to;
    const void* lf = std::memchr(data + from, '\n', to - from);
    return lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - data) : to;
}

// The first line start in [from, end) whose line begins a record, or `size` when none does.
// Only [from, end) and the first kMaxLine bytes of its last line are looked at.
std::size_t first_record_in(const char* data, std::size_t size, std::size_t from, std::size_t end) {
    std::size_t at = from;
    if (at > 0 && data[at - 1] != '\n') at = find_lf(data, at, end) + 1;
    Line line;
    while (at < end) {
        // The line as the passes see it: up to its LF, at most kMaxLine bytes.
        const std::size_t cut = std::min(size, at + kMaxLine);
        const std::size_t lf = find_lf(data, at, cut);
        if (split_line(std::string_view(data + at, lf - at), line) && record_line(line)) return at;
        at = (lf < cut ? lf : find_lf(data, cut, end)) + 1;
    }
    return size;
}

}  // namespace

void set_piece_bytes(std::size_t bytes) { g_piece_bytes = bytes; }

std::size_t piece_bytes() { return g_piece_bytes; }

std::size_t most_family_writes() { return g_most_family_writes; }

void set_most_family_writes(std::size_t writes) { g_most_family_writes = writes; }

std::size_t family_pieces() { return g_family_pieces; }

void set_family_pieces(std::size_t pieces) { g_family_pieces = pieces; }

bool worth_pieces(std::size_t size) { return g_piece_bytes > 0 && size >= kMinPieces * piece_size(size); }

std::vector<std::size_t> record_piece_starts(const char* data, std::size_t size) {
    if (size == 0) return {};
    const std::size_t piece = piece_size(size);
    const std::size_t pieces = (size + piece - 1) / piece;
    std::vector<std::size_t> found(pieces, size);
    found[0] = 0;
#pragma omp parallel for schedule(static)
    for (long long k = 1; k < static_cast<long long>(pieces); ++k) {
        const std::size_t from = static_cast<std::size_t>(k) * piece;
        found[static_cast<std::size_t>(k)] = first_record_in(data, size, from, std::min(size, from + piece));
    }
    // A stretch without a record start (inside a long record) joins the piece before; it must
    // not end the cutting of the stretches after it.
    std::vector<std::size_t> starts;
    starts.reserve(pieces);
    for (const std::size_t at : found)
        if (at < size) starts.push_back(at);
    return starts;
}

}  // namespace quorvel::model::gedcom
