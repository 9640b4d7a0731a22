/*
 * Builds the update box: a read-only line holding the result of an update check, a checkbox for
 * the automatic check, and OK and Cancel. Its texts come from two tables chosen by language, one
 * for the box and one for the messages, and the two fall back differently for Spanish. exec
 * composes the message from newer and the host, sizes the line to it and loads the checkbox from
 * automatic_check. accept writes the checkbox back, so Cancel leaves automatic_check as it was.
 */
#include "app/dialogs/mise_a_jour.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/language.h"

namespace quorvel::app {

namespace {

// The box's own texts. Spanish uses the Italian box.
struct BoxTexts {
    const char* caption;
    const char* check;
    const char* cancel;
};

// English and Italian get their own tables, Spanish shares the Italian one, and any other value
// gets French.
const BoxTexts& box_texts(int langue) {
    static const BoxTexts kFrench{"Mise à jour Quorvel", "Vérifier automatiquement la disponibilité de mises à jour",
                                  "Annuler"};
    static const BoxTexts kEnglish{"Update Quorvel", "Controle automatically the availability of updatings", "Cancel"};
    static const BoxTexts kItalian{"Aggiornamento Quorvel",
                                   "Controlla automaticamente la disponibilità di aggiornamenti", "Annulla"};
    switch (langue) {
        case platform::LANG_ENGLISH:
            return kEnglish;
        case platform::LANG_ITALIAN:
        case platform::LANG_SPANISH:
            return kItalian;
        default:
            return kFrench;
    }
}

// The messages. Spanish and others use the French ones.
struct MessageTexts {
    const char* newer_before;  // followed by the host name
    const char* newer_after;
    const char* not_newer;
    const char* could_not_check;
};

// Unlike box_texts, Spanish falls to the default here, so a Spanish box shows Italian labels
// around a French message.
const MessageTexts& message_texts(int langue) {
    static const MessageTexts kFrench{"Une nouvelle version est disponible sur le site ", "",
                                      "Vous disposez de la dernière version",
                                      "Impossible de vérifier la disponibilité d'une mise à jour"};
    static const MessageTexts kEnglish{"A new version is available on the ", " site", "You have the last version",
                                       "Could not check the availability of a new version"};
    static const MessageTexts kItalian{"Una nuova versione è disponibile all'indirizzo ", "", "Hai l'ultima versione",
                                       "Impossibile verificare la disponibilità di aggiornamenti"};
    switch (langue) {
        case platform::LANG_ENGLISH:
            return kEnglish;
        case platform::LANG_ITALIAN:
            return kItalian;
        default:
            return kFrench;
    }
}

}  // namespace

mise_a_jour::mise_a_jour(int langue, const QString& host, QWidget* parent)
    : QDialog(parent), langue_(langue), host_(host) {
    setObjectName(QStringLiteral("mise_a_jour"));
    const BoxTexts& t = box_texts(langue);
    setWindowTitle(QString::fromUtf8(t.caption));

    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("message"));
    edit_->setReadOnly(true);
    check_ = new QCheckBox(QString::fromUtf8(t.check), this);
    check_->setObjectName(QStringLiteral("automatic_check"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Both button texts are set from the box's own texts, with OK spelt the same in every
    // language.
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8(t.cancel));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edit_);
    layout->addWidget(check_);
    layout->addWidget(buttons);
}

QString mise_a_jour::message_for(int langue, UpdateOutcome outcome, const QString& host) {
    const MessageTexts& t = message_texts(langue);
    switch (outcome) {
        case UpdateOutcome::kNewer:
            // The host is placed between two pieces: in English "A new version is available on the
            // " + host + " site"; the other tables have an empty tail.
            return QString::fromUtf8(t.newer_before) + host + QString::fromUtf8(t.newer_after);
        case UpdateOutcome::kNotNewer:
            return QString::fromUtf8(t.not_newer);
        case UpdateOutcome::kCouldNotCheck:
            // kCouldNotCheck, and any value outside the three cases, leaves the switch and gets
            // the last message.
            break;
    }
    return QString::fromUtf8(t.could_not_check);
}

int mise_a_jour::exec() {
    // The message is rebuilt on every run from the newer set by the caller, so a change to newer
    // between runs is picked up.
    message = message_for(langue_, newer, host_);
    edit_->setText(message);
    // The whole message shows without scrolling.
    edit_->setMinimumWidth(edit_->fontMetrics().horizontalAdvance(message) + 24);
    // The cursor is put back at the start so the line shows the message from its first character.
    edit_->setCursorPosition(0);
    check_->setChecked(automatic_check != 0);
    // adjustSize lets the box grow to the new minimum width of the line before it is shown.
    adjustSize();
    return QDialog::exec();
}

void mise_a_jour::accept() {
    // Stored as 0 or 1, whatever value was set before the run.
    automatic_check = check_->isChecked() ? 1 : 0;
    QDialog::accept();
}

}  // namespace quorvel::app
