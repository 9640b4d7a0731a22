// Fuzz target for the GEDCOM reader alone: the whole file into the person table, both passes,
// the links and the field decoders (names, dates, places, character sets). Far faster than
// gedcom_fuzz, which opens a whole chart for every input, so it reaches deeper into the parsers.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "fuzz_file.h"
#include "model/chart_state.h"
#include "model/gedcom_reader.h"
#include "platform/host.h"

using namespace quorvel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::write_scratch(data, size, ".ged");
    if (path.empty()) return 0;
    // One state for every input, as the program's view reads file after file: a fresh state per
    // input spends most of the time clearing new tables. Never destroyed: at exit the temporary
    // files' registry may already be gone.
    static platform::RecordingHost host;
    static model::ChartState& state = *new model::ChartState(host);
    host.messages.clear();
    host.status_texts.clear();
    model::lireged(state, path);
    // The snapshot is written anew by every read; closing it here leaves nothing open at exit.
    if (state.cache_file) std::fclose(state.cache_file);
    state.cache_file = nullptr;
    return 0;
}
