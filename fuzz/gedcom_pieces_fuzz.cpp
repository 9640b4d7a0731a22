// Fuzz target for the GEDCOM reader's pieces: each input is read by one reader, then in small
// pieces on several threads, and both must leave the same outcome (result, counts, capacity,
// code page, language, messages, status texts and every record of the table, byte for byte). A
// difference is printed and ends the run like a crash. The other GEDCOM targets read with one
// thread and files far too small to be cut, so they never reach the pieces.
#include <omp.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_file.h"
#include "model/chart_state.h"
#include "model/gedcom_pieces.h"
#include "model/gedcom_reader.h"
#include "platform/host.h"

using namespace quorvel;

namespace {

// A reader's state with the host it tells. Each way of reading keeps its own from one input to
// the next, as the program's view does from file to file: a fresh state per read costs several
// times the read of a small input (its tables are mapped, faulted in and unmapped). After every
// input both states are alike in all the reader looks at, or the run has stopped; a difference
// says how large the tables were, for one that shows only after a larger file.
struct Reader {
    platform::RecordingHost host;
    model::ChartState state{host};
    int result = 0;
    int capacity_before = 0;

    void read(const std::string& path, std::size_t piece_bytes, int biologique) {
        host.messages.clear();
        host.status_texts.clear();
        capacity_before = state.person_capacity;
        state.biologique = biologique;
        model::gedcom::set_piece_bytes(piece_bytes);
        result = model::lireged(state, path);
        // The snapshot is written anew by every read; closing it here leaves nothing open at exit.
        if (state.cache_file) std::fclose(state.cache_file);
        state.cache_file = nullptr;
    }
};

[[noreturn]] void differ(const char* what, const Reader& serial, std::size_t piece_bytes) {
    std::fprintf(
        stderr,
        "pieces of %zu bytes and one reader differ, biologique %d: %s (tables of %d records before)\n",
        piece_bytes, serial.state.biologique, what, serial.capacity_before);
    std::abort();
}

void expect_same(const Reader& pieces, const Reader& serial, std::size_t piece_bytes) {
    const auto field = [&](const char* name, long long a, long long b) {
        if (a == b) return;
        std::fprintf(stderr, "%s: %lld in pieces, %lld alone\n", name, a, b);
        differ(name, serial, piece_bytes);
    };
    const model::ChartState& p = pieces.state;
    const model::ChartState& s = serial.state;
    field("result", pieces.result, serial.result);
    field("person_count", p.person_count, s.person_count);
    field("person_capacity", p.person_capacity, s.person_capacity);
    field("code_page", p.code_page, s.code_page);
    field("gedcom_language", p.gedcom_language, s.gedcom_language);
    const auto& pm = pieces.host.messages;
    const auto& sm = serial.host.messages;
    field("messages", static_cast<long long>(pm.size()), static_cast<long long>(sm.size()));
    for (std::size_t k = 0; k < sm.size(); ++k) {
        if (pm[k].text == sm[k].text && pm[k].caption == sm[k].caption && pm[k].type == sm[k].type) continue;
        std::fprintf(stderr, "message %zu\n", k);
        differ("messages", serial, piece_bytes);
    }
    if (pieces.host.status_texts != serial.host.status_texts) differ("status texts", serial, piece_bytes);
    field("table", p.persons != nullptr, s.persons != nullptr);
    if (s.persons == nullptr) return;
    constexpr std::size_t kRecord = sizeof(model::PersonRecord);
    for (int i = 0; i <= s.person_capacity; ++i) {
        const auto* a = reinterpret_cast<const unsigned char*>(p.persons + i);
        const auto* b = reinterpret_cast<const unsigned char*>(s.persons + i);
        if (std::memcmp(a, b, kRecord) == 0) continue;
        std::size_t byte = 0;
        while (a[byte] == b[byte]) ++byte;
        std::fprintf(stderr, "record %d, from byte %zu of %zu\n", i, byte, kRecord);
        differ("person table", serial, piece_bytes);
    }
}

// The input's last two bytes pick how it is read, and stay in the text so that the shared files
// and fixtures are read whole, as the program reads them. Their top bit is the FAMC reading
// (`biologique`: the first FAMC line or the last counts); the other fifteen the piece size, 64
// bytes up to a sixteenth of the input, 4 KB at most. A text is cut only into 16 pieces or more,
// so every input of 1 KB and more is read in pieces (one in UTF-16 from 2 KB, its UTF-8 text
// being half as long).
struct Reading {
    std::size_t piece;
    int biologique;
};

Reading reading_for(const std::uint8_t* data, std::size_t size) {
    const std::size_t most = std::clamp<std::size_t>(size / 16, 64, 4096);
    const std::size_t pick = size >= 2 ? std::size_t{data[size - 2]} << 8 | data[size - 1] : 0;
    return {64 + (pick & 0x7FFF) % (most - 63), static_cast<int>(pick >> 15)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::write_scratch(data, size, ".ged");
    if (path.empty()) return 0;
    // One thread never reads in pieces, whatever OMP_NUM_THREADS says (fuzz/run.sh gives three).
    if (omp_get_max_threads() < 2) omp_set_num_threads(2);
    // Never destroyed: at exit the temporary files' registry may already be gone.
    static Reader& serial = *new Reader;
    static Reader& pieces = *new Reader;
    const Reading how = reading_for(data, size);
    serial.read(path, 0, how.biologique);
    pieces.read(path, how.piece, how.biologique);
    expect_same(pieces, serial, how.piece);
    return 0;
}
