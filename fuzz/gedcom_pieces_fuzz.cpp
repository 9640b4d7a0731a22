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
#include <vector>

#include "fuzz_file.h"
#include "model/chart_state.h"
#include "model/gedcom_pieces.h"
#include "model/gedcom_reader.h"
#include "platform/host.h"

using namespace quorvel;

namespace {

struct Outcome {
    int result = 0;
    int person_count = 0;
    int person_capacity = 0;
    int code_page = 0;
    int language = 0;
    std::string table;  // records 0..person_capacity
    std::vector<platform::RecordingHost::Message> messages;
    std::vector<std::u16string> status_texts;
};

// A fresh state for each read, so that both start from the same one and a finding replays
// from its input alone.
Outcome read_once(const std::string& path, std::size_t piece_bytes) {
    model::gedcom::set_piece_bytes(piece_bytes);
    platform::RecordingHost host;
    model::ChartState state(host);
    Outcome out;
    out.result = model::lireged(state, path);
    out.person_count = state.person_count;
    out.person_capacity = state.person_capacity;
    out.code_page = state.code_page;
    out.language = state.gedcom_language;
    if (state.persons != nullptr)
        out.table.assign(reinterpret_cast<const char*>(state.persons),
                         (static_cast<std::size_t>(state.person_capacity) + 1) * sizeof(model::PersonRecord));
    out.messages = std::move(host.messages);
    out.status_texts = std::move(host.status_texts);
    return out;
}

[[noreturn]] void differ(const char* what, std::size_t piece_bytes) {
    std::fprintf(stderr, "pieces of %zu bytes and one reader differ: %s\n", piece_bytes, what);
    std::abort();
}

void expect_same(const Outcome& pieces, const Outcome& serial, std::size_t piece_bytes) {
    const auto field = [&](const char* name, int a, int b) {
        if (a == b) return;
        std::fprintf(stderr, "%s: %d in pieces, %d alone\n", name, a, b);
        differ(name, piece_bytes);
    };
    field("result", pieces.result, serial.result);
    field("person_count", pieces.person_count, serial.person_count);
    field("person_capacity", pieces.person_capacity, serial.person_capacity);
    field("code_page", pieces.code_page, serial.code_page);
    field("gedcom_language", pieces.language, serial.language);
    field("messages", static_cast<int>(pieces.messages.size()), static_cast<int>(serial.messages.size()));
    for (std::size_t k = 0; k < serial.messages.size(); ++k) {
        const auto& a = pieces.messages[k];
        const auto& b = serial.messages[k];
        if (a.text != b.text || a.caption != b.caption || a.type != b.type) {
            std::fprintf(stderr, "message %zu\n", k);
            differ("messages", piece_bytes);
        }
    }
    if (pieces.status_texts != serial.status_texts) differ("status texts", piece_bytes);
    field("table bytes", static_cast<int>(pieces.table.size()), static_cast<int>(serial.table.size()));
    constexpr std::size_t kRecord = sizeof(model::PersonRecord);
    for (std::size_t at = 0; at < serial.table.size(); at += kRecord) {
        const char* a = pieces.table.data() + at;
        const char* b = serial.table.data() + at;
        if (std::memcmp(a, b, kRecord) == 0) continue;
        std::size_t byte = 0;
        while (a[byte] == b[byte]) ++byte;
        std::fprintf(stderr, "record %zu, from byte %zu of %zu\n", at / kRecord, byte, kRecord);
        differ("person table", piece_bytes);
    }
}

// The input's last two bytes pick the piece size, and stay in the text so that the shared files
// and fixtures are read whole, as the program reads them: 64 bytes up to a sixteenth of the
// input, 4 KB at most. A text is cut only into 16 pieces or more, so every input of 1 KB and
// more is read in pieces (one in UTF-16 from 2 KB, its UTF-8 text being half as long).
std::size_t piece_for(const std::uint8_t* data, std::size_t size) {
    const std::size_t most = std::clamp<std::size_t>(size / 16, 64, 4096);
    const std::size_t pick = size >= 2 ? std::size_t{data[size - 2]} << 8 | data[size - 1] : 0;
    return 64 + pick % (most - 63);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::write_scratch(data, size, ".ged");
    if (path.empty()) return 0;
    // One thread never reads in pieces, whatever OMP_NUM_THREADS says (fuzz/run.sh gives three).
    if (omp_get_max_threads() < 2) omp_set_num_threads(2);
    const std::size_t piece = piece_for(data, size);
    const Outcome serial = read_once(path, 0);
    const Outcome pieces = read_once(path, piece);
    expect_same(pieces, serial, piece);
    return 0;
}
