#pragma once
// The update check of the chart view: the command, which always shows what it found, and the
// check at start, which shows the update box only for a newer version. Both run in the
// background; the window stays usable while the server answers.
#include <QObject>
#include <functional>

#include "app/update_check.h"

namespace quorvel::app {

class CQuorvelView;

class UpdateController : public QObject {
    Q_OBJECT

public:
    /// The controller of `view` (made on first use, a child of the view).
    static UpdateController& of(CQuorvelView& view);
    ~UpdateController() override;

    /// The command: checks, then shows the update box with the result and stores the automatic
    /// check ("automise") as the box leaves it.
    void on_check_update();
    /// At start, once the window is shown: when "automise" is set, checks and shows the box
    /// only for a newer version.
    void check_at_start();

    UpdateChecker& checker() { return *checker_; }
    /// Replaces the update box (tests): gets the outcome and the automatic check, returns the
    /// automatic check as the box leaves it.
    std::function<int(UpdateOutcome outcome, int automatic_check)> ask_hook;

private:
    enum class Mode { kIdle, kCommand, kStart };

    explicit UpdateController(CQuorvelView& view);
    void on_finished(UpdateOutcome outcome);
    void show_result(UpdateOutcome outcome);
    void set_busy(bool busy);

    CQuorvelView& view_;
    UpdateChecker* checker_;
    Mode mode_ = Mode::kIdle;
    bool busy_ = false;
};

}  // namespace quorvel::app
