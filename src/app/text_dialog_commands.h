#pragma once
// The commands that run the date format, symbol, title and place format dialogs: what each
// dialog starts from, what is kept after it and written to the profile, and the repaint or the
// new reading of the file that follows.
#include <functional>

class QDialog;

namespace quorvel::app {

class CommandActions;
class CQuorvelView;

/// Runs a prepared dialog and returns its result (QDialog::Accepted or Rejected). Empty: the
/// shared modal run (run_dialog of dialog_support.h).
using DialogRun = std::function<int(QDialog& dialog)>;

/// Registers the four commands of `view` on `commands`.
void register_text_dialog_commands(CommandActions& commands, CQuorvelView& view);

/// The place format command: roles of the place parts, then, when the chart was built from a
/// snapshot, the file is read again with them.
void on_place_format(CQuorvelView& view, const DialogRun& run = {});
/// The title command: text and corners after OK; the font is the dialog's own business.
void on_title(CQuorvelView& view, const DialogRun& run = {});
/// The symbol characters command.
void on_symbols(CQuorvelView& view, const DialogRun& run = {});
/// The date format command.
void on_date_format(CQuorvelView& view, const DialogRun& run = {});

}  // namespace quorvel::app
