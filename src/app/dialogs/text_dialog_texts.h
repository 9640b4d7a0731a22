#pragma once
// Small pieces shared by the date format, symbol, title and place format dialogs: the choice of
// a dialog's text table by interface language and the OK / cancel row.
#include <QDialogButtonBox>
#include <QPushButton>

#include "platform/language.h"

namespace quorvel::app {

/// The table of `langue` (1 English, 2 Italian); Spanish takes `spanish` when given, else French.
template <typename T>
const T& pick_texts(int langue, const T& french, const T& english, const T& italian, const T* spanish = nullptr) {
    switch (langue) {
        case platform::LANG_ENGLISH: return english;
        case platform::LANG_ITALIAN: return italian;
        case platform::LANG_SPANISH: return spanish ? *spanish : french;
        default: return french;
    }
}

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
