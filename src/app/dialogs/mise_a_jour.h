#pragma once
// The update box: what the check found, and the option to check automatically at every start.
#include <QDialog>

#include "app/update_check.h"

class QCheckBox;
class QLineEdit;

namespace quorvel::app {

class mise_a_jour : public QDialog {
    Q_OBJECT

public:
    /// The box of `langue` (1 English, 2 Italian, 3 Spanish, else French); `host` is named in the
    /// message of a newer version.
    mise_a_jour(int langue, const QString& host, QWidget* parent);

    /// Set before the run: what the check found.
    UpdateOutcome newer = UpdateOutcome::kNotNewer;
    /// The automatic check at start, 0 or 1: set before the run, the box's state after OK.
    int automatic_check = 0;
    /// The text shown, set from `newer` when the box opens.
    QString message;

    /// The message for an outcome in the language.
    static QString message_for(int langue, UpdateOutcome outcome, const QString& host);

    int exec() override;
    void accept() override;

private:
    int langue_;
    QString host_;
    QLineEdit* edit_;
    QCheckBox* check_;
};

}  // namespace quorvel::app
