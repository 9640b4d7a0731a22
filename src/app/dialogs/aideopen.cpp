/*
 * Builds a small modal help box that holds one fixed paragraph in the interface language and a
 * single OK button. help_text picks the paragraph, and the constructor lays it out above the
 * button. Nothing is kept after construction, so there is no state to read back from the box.
 */
#include "app/dialogs/aideopen.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace quorvel::app {

namespace {

QString help_text(int langue) {
    // Only the values 1, 2 and 3 select a translation; every other value, including 0 or a
    // negative number, falls to the French text.
    switch (langue) {
        case 1:
            return QStringLiteral(
                "This program reads files in the GEDCOM format, the universal format of genealogy "
                "software.\n\nIt contains no program to record your family: create your GEDCOM file "
                "with a genealogy program, for instance the free program Gramps:\n"
                "https://gramps-project.org");
        case 2:
            return QStringLiteral(
                "Questo programma legge i file nel formato GEDCOM, il formato universale dei programmi "
                "di genealogia.\n\nNon contiene alcun programma per registrare la famiglia: create il "
                "file GEDCOM con un programma di genealogia, per esempio il programma gratuito Gramps:\n"
                "https://gramps-project.org");
        case 3:
            return QStringLiteral(
                "Este programa lee los archivos en formato GEDCOM, el formato universal de los programas "
                "de genealogía.\n\nNo contiene ningún programa para registrar su familia: cree el archivo "
                "GEDCOM con un programa de genealogía, por ejemplo el programa gratuito Gramps:\n"
                "https://gramps-project.org");
        default:
            return QStringLiteral(
                "Ce programme lit les fichiers au format GEDCOM, le format universel des logiciels de "
                "généalogie.\n\nIl ne contient aucun logiciel de saisie : créez votre fichier GEDCOM avec "
                "un logiciel de généalogie, par exemple le logiciel gratuit Gramps :\n"
                "https://gramps-project.org");
    }
}

}  // namespace

aideopen::aideopen(int langue, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("aideopen"));
    setWindowTitle(QString());  // the box has no caption
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(help_text(langue), this);
    text->setWordWrap(true);
    // The text can be selected and copied with the mouse but cannot be edited.
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Word wrap would let the label shrink to a narrow column; the minimum width keeps the
    // paragraph readable.
    text->setMinimumWidth(360);
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // Only accept is wired, since the box has no Cancel button; closing it from the title bar
    // rejects instead.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

}  // namespace quorvel::app
