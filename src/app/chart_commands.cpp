/*
 * Registers the chart view's commands on the frame's command actions. File opening and recent
 * files go to the view; zoom commands go straight to the model; display options, tree type, cousin
 * mode and origin commands ask the model for a CommandEffect, which carry_out then applies. The
 * options reset and the font and colour choosers redraw the view themselves. Each handler and the
 * view's post_command hold references to the view or commands, so both must outlive every
 * dispatch.
 */
#include "app/chart_commands.h"

#include <QMetaObject>

#include "app/command_actions.h"
#include "app/dialogs/format_choosers.h"
#include "app/quorvel_view.h"
#include "model/format_commands.h"
#include "model/options_reset.h"
#include "model/view_commands.h"
#include "model/zoom.h"
#include "platform/host.h"

namespace quorvel::app {

namespace {

constexpr int kCmdResetOptions = 32911;

}  // namespace

// A rebuild may read the whole file again: the wait cursor, restored on every way out.
void carry_out(CQuorvelView& view, const model::CommandEffect& effect) {
    // Only a rebuild takes the wait cursor; its guard releases it however model::carry_out leaves.
    if (effect.kind == model::Followup::rebuild) {
        const platform::WaitCursor wait(view);
        model::carry_out(view.state(), effect);
    } else {
        model::carry_out(view.state(), effect);
    }
}

void register_chart_commands(CommandActions& commands, CQuorvelView& view) {
    model::ChartState& state = view.state();
    // Handlers capture the view by reference, not a copy, so the view must outlive the registered
    // handlers.
    commands.set_handler(kCmdOpen, [&view](int) { view.on_file_open(); });
    for (int id : kRecentFileIds) commands.set_handler(id, [&view](int triggered) { view.open_recent(triggered); });

    commands.set_handler(kCmdZoomIn, [&state](int) { model::zoom_in(state); });
    commands.set_handler(kCmdZoomOut, [&state](int) { model::zoom_out(state); });
    commands.set_handler(kCmdWholeChart, [&state](int) { model::zoom_default(state); });

    // Each id is captured by value, so one shared lambda body still knows which option it serves.
    for (int id : model::display_option_ids())
        commands.set_handler(id, [&view, id](int) { carry_out(view, model::display_option_command(view.state(), id)); });
    for (int id : model::tree_type_ids()) {
        commands.set_handler(id, [&view, id](int) {
            carry_out(view, model::set_tree_type(view.state(), model::tree_type_of_command(id)));
        });
    }
    for (int id : model::cousin_mode_ids()) {
        commands.set_handler(id, [&view, id](int) {
            carry_out(view, model::set_cousin_mode(view.state(), model::cousin_mode_of_command(id)));
        });
    }
    commands.set_handler(kCmdNewOrigin, [&view](int) { carry_out(view, model::new_origin(view.state())); });
    commands.set_handler(kCmdPreviousRepresentation,
                         [&view](int) { carry_out(view, model::previous_representation(view.state())); });
    commands.set_handler(kCmdPreviousOriginKey,
                         [&view](int) { carry_out(view, model::previous_origin_key(view.state())); });
    // The reset always redraws, and the wait cursor lasts until after the invalidate.
    commands.set_handler(kCmdResetOptions, [&view](int) {
        const platform::WaitCursor wait(view);
        model::on_reset_options(view.state());
        view.invalidate();
    });

    for (int id : model::font_command_ids()) {
        commands.set_handler(id, [&view, id](int) {
            // Only a font the chooser reports as chosen triggers a redraw, while a colour redraws
            // whatever choose_colour did.
            if (choose_font(view, id)) view.invalidate();
        });
    }
    for (int id : model::colour_command_ids()) {
        commands.set_handler(id, [&view, id](int) {
            choose_colour(view, id);
            view.invalidate();
        });
    }

    // The view's clicks post the zoom commands.
    view.post_command = [&commands](int id) { commands.dispatch(id); };
}

}  // namespace quorvel::app
