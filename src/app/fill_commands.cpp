/*
 * Runs the fill sheet on either the box fill or the background fill of the chart state. When the
 * result is not Cancel, it writes that fill's profile entries and repaints the view. The
 * registration binds the two commands to this.
 */
#include "app/fill_commands.h"

#include <string>

#include "app/command_actions.h"
#include "app/dialogs/fill_sheet.h"
#include "app/dialogs/fill_sheet_support.h"
#include "app/quorvel_view.h"
#include "model/chart_state.h"
#include "model/settings.h"

namespace quorvel::app {

void write_fill_style(model::ChartState& state, bool boxes) {
    // The keys are the prefix plus these suffixes, for example "texture_rectangle.couleur", and
    // they are written in this order.
    static constexpr const char* kSuffixes[] = {"type_couleur", "type_degrade", "couleur", "variante",
                                                "texture",      "motif",        "fichier", "brush.lbColor"};
    const std::string prefix = boxes ? "texture_rectangle." : "texture_fond.";
    for (const char* suffix : kSuffixes) model::write_setting(state, prefix + suffix);
}

bool run_fill_command(CQuorvelView& view, bool boxes, const FillSheetRunner& run) {
    model::ChartState& state = view.state();
    model::FillStyle& fill = boxes ? state.texture_rectangle : state.texture_fond;
    CALLControlsSheet sheet(CALLControlsSheet::caption_for_language(), fill, view, state.profile, display_depth(),
                            view.window());
    // A test runner replaces the modal exec and returns the result in its place.
    const int result = run ? run(sheet) : sheet.exec();
    // The sheet has put the fill back itself when it was cancelled.
    if (result == QDialog::Rejected) return false;
    // Only an accepted sheet reaches this point, so a cancelled fill is neither written nor
    // repainted.
    write_fill_style(state, boxes);
    view.invalidate();
    return true;
}

void register_fill_commands(CommandActions& commands, CQuorvelView& view) {
    // The handlers hold `view` by reference, so they are valid only while the view lives.
    commands.set_handler(kCmdBoxFill, [&view](int) { run_fill_command(view, true); });
    commands.set_handler(kCmdBackgroundFill, [&view](int) { run_fill_command(view, false); });
}

}  // namespace quorvel::app
