#pragma once
// Small pieces shared by the date format, symbol, title and place format dialogs: the choice of
// a dialog's text table by interface language and the OK / cancel row.
#include <QDialogButtonBox>
#include <QPushButton>

#include "app/language_pick.h"
#include "platform/language.h"

namespace quorvel::app {

/// The cancel button's text in the language.
inline QString cancel_text(int langue) {
    return QString::fromUtf8(langue == platform::LANG_ENGLISH   ? "Cancel"
                             : langue == platform::LANG_ITALIAN ? "Annulla"
                                                                : "Annuler");
}

/// "OK" and the cancel button in the language, wired to accept and reject.
inline QDialogButtonBox* standard_buttons(int langue, QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(cancel_text(langue));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

}  // namespace quorvel::app
