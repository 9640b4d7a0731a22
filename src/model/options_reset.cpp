/*
 * Puts every chart option back to a fixed value by walking the settings table in its order. Each
 * entry's reset rule decides whether it is kept, set to its fallback in memory and the profile, or
 * written with one value while memory keeps another. A few entries also trigger resets of the
 * state's own fields at that entry's place in the walk. The chart is rebuilt at the end, after
 * every option has been reset.
 */
#include "model/options_reset.h"

#include <cstring>
#include <string_view>

#include "model/chart_state.h"
#include "model/settings.h"

namespace quorvel::model {

void on_reset_options(ChartState& state) {
    state.gedcom_language = 0;
    // All three bars are shown again, whatever their settings entries hold.
    state.show_file_bar = state.show_format_bar = state.show_display_bar = 1;

    for (const SettingDef& def : settings_table()) {
        switch (def.reset.kind) {
            case ResetRule::Keep: break;
            case ResetRule::Default:
                if (def.is_text) store_setting(state, def, std::u16string_view(def.fallback_text));
                else store_setting(state, def, def.fallback);
                write_setting(state, def);
                break;
            // write_setting writes what memory holds at that moment, so the written value must be
            // stored before the call and the memory value only after it.
            case ResetRule::Value:
                store_setting(state, def, def.reset.written);
                write_setting(state, def);
                store_setting(state, def, def.reset.memory);
                break;
        }

        // The state's own steps, at the same places as when it is built.
        const std::string_view name = def.name;
        // These steps run after the named entry is reset, matching the order in which the state is
        // built.
        if (name == "titre") {
            state.zoom = 1;
            state.scroll_x = 0;
            state.scroll_y = 0;
            for (FillStyle* fill : {&state.texture_rectangle, &state.texture_fond}) {
                fill->brush.style = kBrushSolid;
                fill->brush.hatch = kFillHatch;
            }
        } else if (name == "inversion_temps") {
            std::memset(state.filter_root, 0, sizeof state.filter_root);
        } else if (name == "format_signe_mariage") {
            state.filter_mode = 0;
        } else if (name == "Biologique") {
            // The remembered file folder goes where the second "Biologique" read stands.
            state.profile.write_string(kSettingsSection, "open", std::nullopt);
        }
    }

    // The rebuild is only done when ancestor boxes exist: box 1 holds the person the chart was
    // made for.
    if (state.asc_count != 0) state.rejoue(state.asc_boxes[1].person);
}

}  // namespace quorvel::model
