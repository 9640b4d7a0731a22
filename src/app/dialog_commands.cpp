/*
 * Binds each option-dialog command to a function that runs its dialog on the view's ChartState and
 * passes the model's answer to carry_out. The functions differ in which results they keep.
 * run_lines, run_box_contents and run_empty_boxes act only on OK. run_frame_ratio and run_implex
 * also write values on cancel. run_interval and run_generations call carry_out whatever closed the
 * dialog. Each registered handler holds the view by reference.
 */
#include "app/dialog_commands.h"

#include "app/chart_commands.h"
#include "app/command_actions.h"
#include "app/dialogs/cadre.h"
#include "app/dialogs/casevide.h"
#include "app/dialogs/epaisseur.h"
#include "app/dialogs/generation.h"
#include "app/dialogs/implexe.h"
#include "app/dialogs/interval.h"
#include "app/dialogs/proprect.h"
#include "app/quorvel_view.h"
#include "model/box_dialogs.h"
#include "platform/host.h"

namespace quorvel::app {

namespace {

bool accepted(QDialog& dialog) { return run_dialog(dialog) == QDialog::Accepted; }

// The spacing dialog works on the view's copy of the value; whatever closed it, the copy is
// taken back (a cancel gives back the value passed in).
void run_interval(CQuorvelView& view) {
    model::ChartState& state = view.state();
    // Seeds the copy from the current spacing, so a cancel hands apply_interval the unchanged
    // value.
    state.m_interval.m_value = state.interval;
    CW_INTERVAL dialog(state.m_interval.m_value, &view);
    if (accepted(dialog)) state.m_interval.m_value = dialog.m_value();
    carry_out(view, model::apply_interval(state));
}

void run_lines(CQuorvelView& view) {
    epaisseur dialog(model::line_style_of(view.state()), &view);
    if (accepted(dialog)) carry_out(view, model::apply_line_style(view.state(), dialog.members()));
}

void run_generations(CQuorvelView& view) {
    model::ChartState& state = view.state();
    m_generation dialog(state.m_generations, &view);
    // Only OK replaces the generations; carry_out runs either way.
    if (accepted(dialog)) state.m_generations = dialog.members();
    carry_out(view, model::after_generations(state));
}

// A cancel still writes the width, cut down to a multiple of 10.
void run_frame_ratio(CQuorvelView& view) {
    model::ChartState& state = view.state();
    cadre dialog(model::frame_ratio_of(state), &view);
    // The dialog's result is ignored: apply_frame_ratio always takes the dialog's ratio.
    run_dialog(dialog);
    carry_out(view, model::apply_frame_ratio(state, dialog.ratio()));
}

// A colour chosen counts even when the dialog is cancelled; the style only on OK.
void run_implex(CQuorvelView& view) {
    model::ChartState& state = view.state();
    implexe dialog(state.m_implexe, &view);
    const bool ok = accepted(dialog);
    state.m_implexe.couleur = dialog.members().couleur;
    if (ok) state.m_implexe.m_type = dialog.members().m_type;
    carry_out(view, model::after_implex(state));
}

void run_empty_boxes(CQuorvelView& view) {
    model::ChartState& state = view.state();
    casevide dialog(state.m_casevide, &view);
    // A cancel returns before carry_out, so nothing is applied.
    if (!accepted(dialog)) return;
    state.m_casevide = dialog.members();
    carry_out(view, model::after_empty_boxes(state));
}

void run_box_contents(CQuorvelView& view) {
    proprect dialog(model::box_contents_of(view.state()), &view);
    if (accepted(dialog)) carry_out(view, model::apply_box_contents(view.state(), dialog.members()));
}

}  // namespace

void register_dialog_commands(CommandActions& commands, CQuorvelView& view) {
    const std::pair<int, void (*)(CQuorvelView&)> handlers[] = {
        {kCmdInterval, run_interval},       {kCmdLines, run_lines},         {kCmdGenerations, run_generations},
        {kCmdFrameRatio, run_frame_ratio},  {kCmdImplex, run_implex},       {kCmdEmptyBoxes, run_empty_boxes},
        {kCmdBoxContents, run_box_contents},
    };
    // `run = run` copies the structured binding into the lambda, because a structured binding
    // cannot be captured directly before C++20.
    for (const auto& [id, run] : handlers) commands.set_handler(id, [&view, run = run](int) { run(view); });
}

}  // namespace quorvel::app
