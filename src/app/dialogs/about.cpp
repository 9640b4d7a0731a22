/*
 * Builds a fixed-size About dialog in one of four languages: the application icon beside
 * selectable text lines, above a single OK button. AboutBox picks its texts with pick_texts from a
 * langue value. `about` uses the program's platform::LANGUE, and CAboutDlg always asks for the
 * French set.
 */
#include "app/dialogs/about.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/language_pick.h"
#include "platform/language.h"

namespace quorvel::app {

namespace {

struct AboutTexts {
    const char* caption;
    const char* version;
    const char* purpose;
    const char* release;
};

const AboutTexts& texts_for(int langue) {
    static const AboutTexts kFrench{"A propos de Quorvel", "Quorvel version 3.7", "Génération d'arbres généalogiques",
                                    "8 janvier 2017"};
    static const AboutTexts kEnglish{"About Quorvel", "Quorvel version 3.7", "Generation of genalogy tree",
                                     "January 8, 2017"};
    static const AboutTexts kItalian{"A proposito di Quorvel", "Quorvel version 3.7",
                                     "Generazione di alberi genealogici", "7 Gennaio 2017"};
    static const AboutTexts kSpanish{"Acerca de Quorvel", "Quorvel versión 3.7", "Generación de árboles genealógicos",
                                     "8 enero 2017"};
    // The sets are function-local statics built on first call; the Spanish set alone is passed by
    // pointer.
    return pick_texts(langue, kFrench, kEnglish, kItalian, &kSpanish);
}

}  // namespace

AboutBox::AboutBox(int langue, QWidget* parent) : QDialog(parent) {
    const AboutTexts& t = texts_for(langue);
    setWindowTitle(QString::fromUtf8(t.caption));

    auto* icon = new QLabel(this);
    icon->setPixmap(QApplication::windowIcon().pixmap(48, 48));
    icon->setAlignment(Qt::AlignTop);

    auto* lines = new QVBoxLayout;
    // The last line is the same in every language.
    for (const char* text : {t.version, t.purpose, t.release, "\u00A9 2017 tamsord"}) {
        auto* label = new QLabel(QString::fromUtf8(text), this);
        // Lets the text be selected with the mouse for copying, but not edited.
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        lines->addWidget(label);
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // Sets the text explicitly instead of leaving Qt's possibly translated standard label.
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* body = new QHBoxLayout;
    body->addWidget(icon);
    body->addSpacing(12);
    body->addLayout(lines, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addWidget(buttons);
    // SetFixedSize pins the dialog to its layout's size hint, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

about::about(QWidget* parent) : AboutBox(platform::LANGUE, parent) {}

CAboutDlg::CAboutDlg(QWidget* parent) : AboutBox(platform::LANG_FRENCH, parent) {}

}  // namespace quorvel::app
