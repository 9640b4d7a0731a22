#include "app/update_commands.h"

#include <QApplication>
#include <QTimer>

#include "app/dialogs/mise_a_jour.h"
#include "app/quorvel_view.h"
#include "model/settings.h"
#include "platform/language.h"

namespace quorvel::app {

namespace {

// How long a result found at start waits for the window to be free (a read under way, another
// box open) before it asks again.
constexpr int kRetryMs = 250;

// The host named in the messages: without a port.
QString host_name() {
    const QString host = update_host();
    const QUrl url = update_url(host);
    return url.isValid() ? url.host() : host;
}

}  // namespace

UpdateController& UpdateController::of(CQuorvelView& view) {
    if (auto* found = view.findChild<UpdateController*>(QString(), Qt::FindDirectChildrenOnly)) return *found;
    return *new UpdateController(view);
}

UpdateController::UpdateController(CQuorvelView& view) : QObject(&view), view_(view), checker_(new UpdateChecker(this)) {
    connect(checker_, &UpdateChecker::finished, this, &UpdateController::on_finished);
}

UpdateController::~UpdateController() { set_busy(false); }

void UpdateController::on_check_update() {
    // A check started at start is taken over: its result will be shown.
    mode_ = Mode::kCommand;
    set_busy(true);
    if (!checker_->running()) checker_->check_update(update_url(update_host()));
}

void UpdateController::check_at_start() {
    if (view_.state().automise == 0 || mode_ != Mode::kIdle) return;
    mode_ = Mode::kStart;
    checker_->check_update(update_url(update_host()));
}

void UpdateController::on_finished(UpdateOutcome outcome) {
    const Mode mode = mode_;
    mode_ = Mode::kIdle;
    set_busy(false);
    if (mode == Mode::kCommand) {
        show_result(outcome);
    } else if (mode == Mode::kStart && outcome == UpdateOutcome::kNewer) {
        show_result(outcome);
    }
}

void UpdateController::show_result(UpdateOutcome outcome) {
    // Not in the middle of a read, nor over another box: wait until the window is free.
    if (view_.in_progress() || QApplication::activeModalWidget() != nullptr) {
        QTimer::singleShot(kRetryMs, this, [this, outcome] { show_result(outcome); });
        return;
    }
    model::ChartState& state = view_.state();
    int automatic = state.automise != 0 ? 1 : 0;
    if (ask_hook) {
        automatic = ask_hook(outcome, automatic);
    } else {
        mise_a_jour box(platform::LANGUE, host_name(), view_.window());
        box.newer = outcome;
        box.automatic_check = automatic;
        box.exec();  // after Cancel the member keeps the old value
        automatic = box.automatic_check;
    }
    state.automise = automatic;
    model::write_setting(state, "automise");
}

void UpdateController::set_busy(bool busy) {
    if (busy == busy_) return;
    busy_ = busy;
    // The window stays usable: the pointer only says that something is under way.
    if (busy)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QApplication::restoreOverrideCursor();
}

}  // namespace quorvel::app
