/*
 * Lets the user pick one of six date formats and one of eight date languages, showing each format
 * as a sample date written in the chosen language. The two public members are both the input and
 * the result. The constructor builds empty widgets, setup() fills and selects them from the
 * members, and the widgets' signals write back each row or index the user picks. Changing the
 * language rebuilds the format list and keeps the chosen format.
 */
#include "app/dialogs/formatdate.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/dialogs/text_dialog_texts.h"
#include "model/dates.h"
#include "model/person.h"

namespace quorvel::app {

namespace {

struct Texts {
    const char* caption;
    const char* language;
};

const Texts& texts_for(int langue) {
    static const Texts kFrench{"Format Date", "Langue"};
    static const Texts kEnglish{"Date Format", "Language"};
    static const Texts kItalian{"formato data", "Lingua"};
    return pick_texts(langue, kFrench, kEnglish, kItalian);
}

// The names are French in every interface language; the position is the DateLanguage.
constexpr const char* kLanguageNames[] = {"Allemand", "Anglais",     "Danois",   "Espagnol",
                                          "Français", "Italien",     "Néerlandais", "Portugais"};

constexpr int kFormatCount = 6;

}  // namespace

formatdate::formatdate(int langue_interface, QWidget* parent) : QDialog(parent) {
    const Texts& t = texts_for(langue_interface);
    setWindowTitle(QString::fromUtf8(t.caption));

    formats_ = new QListWidget(this);
    formats_->setObjectName(QStringLiteral("format_list"));
    languages_ = new QComboBox(this);
    languages_->setObjectName(QStringLiteral("language_list"));
    for (const char* name : kLanguageNames) languages_->addItem(QString::fromUtf8(name));

    auto* buttons = standard_buttons(langue_interface, this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Format"), this));
    layout->addWidget(formats_);
    layout->addWidget(new QLabel(QString::fromUtf8(t.language), this));
    layout->addWidget(languages_);
    layout->addWidget(buttons);

    // A row of -1 is ignored, so typeformat keeps its last valid value.
    connect(formats_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) typeformat = row;
    });
    connect(languages_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0) return;
        langue = index;
        fill_formats();
    });
}

void formatdate::setup() {
    fill_formats();
    // Blocked so that selecting the stored language does not run the index handler, which would
    // fill the formats a second time.
    const QSignalBlocker block(languages_);
    languages_->setCurrentIndex(langue >= 0 && langue < languages_->count() ? langue : -1);
}

void formatdate::fill_formats() {
    // 31 and 12 differ and both have two digits, so each sample shows where the day and the month
    // go in that format.
    model::EventDate sample;
    sample.year = 1999;
    sample.month = 12;
    sample.day = 31;
    // Blocked so that clearing, adding and reselecting rows sends no row changes for the handler
    // to copy into typeformat.
    const QSignalBlocker block(formats_);
    formats_->clear();
    for (int k = 0; k < kFormatCount; ++k)
        formats_->addItem(QString::fromStdU16String(model::date_text(sample, k, langue)));
    // The list's height fits its six entries: nothing to scroll.
    formats_->setFixedHeight(formats_->sizeHintForRow(0) * kFormatCount + 2 * formats_->frameWidth() + 8);
    // A typeformat outside 0..5 selects no row and is left as it is.
    formats_->setCurrentRow(typeformat >= 0 && typeformat < kFormatCount ? typeformat : -1);
}

}  // namespace quorvel::app
