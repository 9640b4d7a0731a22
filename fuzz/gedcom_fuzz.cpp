// Fuzz target for the GEDCOM reader and everything opening a file runs after it: the tree
// computation, the box sort and the layout.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "fuzz_file.h"
#include "model/chart_state.h"
#include "model/gedcom_reader.h"
#include "model/recompute.h"
#include "platform/chooser.h"
#include "platform/host.h"

using namespace quorvel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::write_scratch(data, size, ".ged");
    if (path.empty()) return 0;

    // The states live for every input, as the program's view opens file after file: a fresh
    // state per input spends most of the time clearing new tables. Never destroyed: at exit the
    // temporary files' registry may already be gone.
    static platform::RecordingHost host;
    static model::ChartState& read_state = *new model::ChartState(host);
    static model::ChartState& state = *new model::ChartState(host);
    host.messages.clear();
    host.status_texts.clear();
    model::lireged(read_state, path);

    // The chart type comes from the input's last byte so that every kind of chart gets its share
    // without the file's text having to change.
    static constexpr int kTypes[] = {1, 2, 3, 7, 15};
    const int type = kTypes[size ? data[size - 1] % 5 : 0];
    platform::ScriptedChooser chooser;
    chooser.answers.push_back({true, 1, type});
    state.chooser = &chooser;
    state.origin = 0;
    model::open_gedcom(state, path);
    state.chooser = nullptr;
    // Snapshots are written anew by every read; closing them leaves nothing open at exit.
    for (model::ChartState* s : {&read_state, &state}) {
        if (s->cache_file) std::fclose(s->cache_file);
        s->cache_file = nullptr;
    }
    return 0;
}
