/*
 * Binds the help viewer and the update check to their commands, and starts the update check at
 * startup.
 */
#include "app/help_commands.h"

#include "app/command_actions.h"
#include "app/dialogs/help.h"
#include "app/quorvel_view.h"
#include "app/update_commands.h"
#include "platform/language.h"

namespace quorvel::app {

namespace {

constexpr int kCmdCheckUpdate = 32926;

}  // namespace

void register_help_commands(CommandActions& commands, CQuorvelView& view) {
    commands.set_handler(kCmdHelp, [&view](int) {
        HELP box(platform::LANGUE, view.window());
        box.exec();
    });
    // The controller is looked up once at registration, and the handler keeps a reference to it.
    UpdateController& update = UpdateController::of(view);
    commands.set_handler(kCmdCheckUpdate, [&update](int) { update.on_check_update(); });
}

void check_update_at_start(CQuorvelView& view) { UpdateController::of(view).check_at_start(); }

}  // namespace quorvel::app
