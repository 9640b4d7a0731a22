/*
 * Adds the descendant filter command and the view's hook that opens a person's card. The filter
 * runs the Filtre dialog on a copy of the chart's filter settings. Only an accepted dialog writes
 * its root and mode back, then the filter is applied, the tree laid out again and the view
 * repainted.
 */
#include "app/person_commands.h"

#include <algorithm>

#include "app/command_actions.h"
#include "app/dialogs/filtre.h"
#include "app/dialogs/visu.h"
#include "app/quorvel_view.h"
#include "model/descendant_filter.h"
#include "model/layout.h"
#include "platform/language.h"

namespace quorvel::app {

namespace {

constexpr int kCmdDescendantFilter = 32888;  // also 32990 (English) and 33053 (Italian)

}  // namespace

void on_descendant_filter(CQuorvelView& view, const std::function<int(Filtre&)>& run) {
    model::ChartState& s = view.state();
    Filtre dialog(platform::LANGUE, view.window());
    std::copy(std::begin(s.filter_root), std::end(s.filter_root), dialog.filter_root.begin());
    dialog.filter_mode = s.filter_mode;
    dialog.desc_count = s.desc_count;
    dialog.desc_boxes = s.desc_boxes;
    dialog.persons_copy = s.persons_copy;
    dialog.OnInitDialog();
    // When `run` is given it replaces the dialog's own exec. Any result other than Accepted
    // returns before the state changes.
    if ((run ? run(dialog) : dialog.exec()) != QDialog::Accepted) return;
    std::copy(dialog.filter_root.begin(), dialog.filter_root.end(), std::begin(s.filter_root));
    s.filter_mode = dialog.filter_mode;
    model::apply_descendant_filter(s);
    model::layout_tree(s);
    view.invalidate();
}

void register_person_commands(CommandActions& commands, CQuorvelView& view) {
    view.person_card_hook = [&view](int person) { show_person_card(view, person); };
    commands.set_handler(kCmdDescendantFilter, [&view](int) {
        // The command does nothing while a read or rebuild is under way, because that work still
        // uses the chart's tables.
        if (!view.in_progress()) on_descendant_filter(view);
    });
}

}  // namespace quorvel::app
