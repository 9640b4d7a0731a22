#include "model/chart_state.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "model/settings.h"
#include "platform/large_memory.h"

namespace quorvel::model {

namespace {
constexpr int kInitialPersonCapacity = 1024;
constexpr int kInitialBoxCapacity = 512;
}  // namespace

ChartState::ChartState(platform::Host& h)
    : host(h), own_profile_(std::make_unique<platform::MemoryProfile>()), profile(*own_profile_) {
    construct({});
}

ChartState::ChartState(platform::Host& h, platform::Profile& p, const UpdateCheck& update_check)
    : host(h), profile(p) {
    construct(update_check);
}

void ChartState::construct(const UpdateCheck& update_check) {
    // The member records, the drag anchor, the powers of two, the file's language and the tool
    // bars start as their initialisers say; the settings follow, with the state's own steps at
    // fixed places among them.
    load_settings(*this, [&](const SettingDef& def) {
        const std::string_view name = def.name;
        if (name == "titre") {
            allocate_tables();
        } else if (name == "drapeau") {
            pow2[0] = Int128(1);
            for (int k = 1; k < 128; ++k) pow2[k] = pow2[k - 1] * Int128(2);
        } else if (name == "inversion_temps") {
            std::memset(filter_root, 0, sizeof filter_root);
        } else if (name == "format_signe_mariage") {
            filter_mode = 0;
        } else if (name == "automise") {
            run_update_check(update_check);
        }
    });
}

void ChartState::allocate_tables() {
    // Cleared blocks: nothing ever reads a record or box that no one wrote.
    constexpr std::size_t kTableBytes = (kInitialPersonCapacity + 1) * sizeof(PersonRecord);
    persons = static_cast<PersonRecord*>(platform::allocate_large(kTableBytes));
    persons_copy = static_cast<PersonRecord*>(platform::allocate_large(kTableBytes));
    if (persons && persons_copy) {
        person_capacity = kInitialPersonCapacity;
    } else {
        // The copy must always hold as many records as the table: without both, start from nothing.
        platform::free_large(persons);
        platform::free_large(persons_copy);
        persons = persons_copy = nullptr;
        person_capacity = 0;
    }
    desc_boxes = static_cast<TreeBox*>(std::calloc(kInitialBoxCapacity + 1, sizeof(TreeBox)));
    desc_capacity = desc_boxes ? kInitialBoxCapacity : 0;
    asc_boxes = static_cast<TreeBox*>(std::calloc(kInitialBoxCapacity + 1, sizeof(TreeBox)));
    asc_capacity = asc_boxes ? kInitialBoxCapacity : 0;
    zoom = 1;
    scroll_x = 0;
    scroll_y = 0;
    desc_count = 0;
    asc_count = 0;
    for (FillStyle* fill : {&texture_rectangle, &texture_fond}) {
        fill->brush.style = kBrushSolid;
        fill->brush.hatch = kFillHatch;
    }
    previous_origin = 0;
    cache_file = nullptr;
}

void ChartState::run_update_check(const UpdateCheck& update_check) {
    if (automise == 0 || !update_check.newer_version_available || !update_check.ask) return;
    if (!update_check.newer_version_available()) return;
    automise = update_check.ask(automise);
    write_setting(*this, "automise");
}

void ChartState::on_destroy() {
    platform::free_large(persons);
    platform::free_large(persons_copy);
    std::free(desc_boxes);
    std::free(asc_boxes);
    persons = persons_copy = nullptr;
    desc_boxes = asc_boxes = nullptr;
    person_capacity = desc_capacity = asc_capacity = 0;
    person_count = copy_count = desc_count = asc_count = 0;
    drawn_box_index.reset();
    if (cache_file) {
        std::fclose(cache_file);  // an anonymous temporary file: closing deletes it
        cache_file = nullptr;
    }
}

ChartState::~ChartState() { on_destroy(); }

LayoutStamp layout_stamp(const ChartState& state) {
    return {state.layout_serial, state.desc_boxes, state.asc_boxes, state.desc_count, state.asc_count};
}

bool is_current(const LayoutStamp& made, const ChartState& state) {
    return state.layout_serial != 0 && made == layout_stamp(state);
}

}  // namespace quorvel::model
