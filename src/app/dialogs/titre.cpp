/*
 * Edits a chart title: its text, and the corners of the sheet where the title and the date are
 * printed, held as corner numbers in p_titre and d_titre with 0 meaning none. Corner clicks toggle
 * these members and tick all eight boxes again from them, never letting one corner hold both. The
 * Font button edits the title font and colour in the shared ChartState and writes them to settings
 * at once, before the dialog closes. The typed text reaches `text` only through accept, once
 * check_fields passes. The constructor shows nothing, so the caller calls show_members.
 */
#include "app/dialogs/titre.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/dialogs/format_choosers.h"
#include "app/dialogs/text_dialog_texts.h"
#include "model/chart_state.h"
#include "model/settings.h"

namespace quorvel::app {

namespace {

struct Texts {
    const char* caption;
    const char* sheet;
    const char* title;
    const char* date;
    const char* font;
};

const Texts& texts_for(int langue) {
    static const Texts kFrench{"Titre", "Feuille", "Titre", "Date", "Police"};
    static const Texts kEnglish{"Title", "sheet", "Title", "Date", "Font"};
    static const Texts kItalian{"Titolo", "Foglio", "Titolo", "Data", "Carattere"};
    // Spanish shows the Italian dialog.
    return pick_texts(langue, kFrench, kEnglish, kItalian, &kItalian);
}

// The font fields in the order they are saved, the size last; the colour follows them.
constexpr const char* kFontFields[] = {
    "lf_titre.lfWeight",        "lf_titre.lfItalic",       "lf_titre.lfUnderline", "lf_titre.lfStrikeOut",
    "lf_titre.lfCharSet",       "lf_titre.lfOutPrecision", "lf_titre.lfClipPrecision",
    "lf_titre.lfQuality",       "lf_titre.lfPitchAndFamily", "lf_titre.lfFaceName",
    "lf_titre.lfHeight",        "lf_titre.lfWidth",        "lf_titre.couleur",
};

}  // namespace

// state_ is a reference, so the ChartState must outlive the dialog.
titre::titre(int langue_interface, model::ChartState& state, QWidget* parent)
    : ExchangeDialog(parent), state_(state) {
    const Texts& t = texts_for(langue_interface);
    setWindowTitle(QString::fromUtf8(t.caption));

    // The sheet with two boxes in each corner, placed where the corner is.
    auto* sheet = new QGroupBox(QString::fromUtf8(t.sheet), this);
    auto* corners = new QGridLayout(sheet);
    corners->setHorizontalSpacing(48);
    corners->setVerticalSpacing(36);
    // Corners are numbered 1 top-left, 2 top-right, 3 bottom-left and 4 bottom-right, following
    // the right and bottom tests below.
    for (int corner = 1; corner <= 4; ++corner) {
        auto* title = new QCheckBox(QString::fromUtf8(t.title), sheet);
        auto* date = new QCheckBox(QString::fromUtf8(t.date), sheet);
        title->setObjectName(QStringLiteral("title_%1").arg(corner));
        date->setObjectName(QStringLiteral("date_%1").arg(corner));
        const bool right = corner == 2 || corner == 4;
        const bool bottom = corner >= 3;
        auto* pair = new QVBoxLayout;
        pair->addWidget(title, 0, right ? Qt::AlignRight : Qt::AlignLeft);
        pair->addWidget(date, 0, right ? Qt::AlignRight : Qt::AlignLeft);
        corners->addLayout(pair, bottom ? 1 : 0, right ? 1 : 0);
        title_boxes_[static_cast<std::size_t>(corner - 1)] = title;
        date_boxes_[static_cast<std::size_t>(corner - 1)] = date;
        // The members decide what is ticked: a click is an event, not a state of the box.
        connect(title, &QCheckBox::clicked, this, [this, corner] { click_title(corner); });
        connect(date, &QCheckBox::clicked, this, [this, corner] { click_date(corner); });
    }

    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("title_text"));
    edit_->setMinimumWidth(edit_->fontMetrics().averageCharWidth() * 40);
    add_checked(edit_, kMaxTitle);
    font_ = new QPushButton(QString::fromUtf8(t.font), this);
    font_->setAutoDefault(false);
    connect(font_, &QPushButton::clicked, this, &titre::choose_font);

    auto* text_row = new QHBoxLayout;
    text_row->addWidget(new QLabel(QString::fromUtf8(t.title), this));
    text_row->addWidget(edit_, 1);
    text_row->addWidget(font_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sheet);
    layout->addLayout(text_row);
    layout->addWidget(make_buttons(cancel_text(langue_interface)));
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void titre::show_members() {
    edit_->setText(text);
    show_corners();
}

void titre::show_corners() {
    for (int corner = 1; corner <= 4; ++corner) {
        // Both boxes of a corner are ticked from the members, which undoes the tick Qt made on a
        // click whenever the member says otherwise.
        title_box(corner)->setChecked(p_titre == corner);
        date_box(corner)->setChecked(d_titre == corner);
    }
}

void titre::click_title(int corner) {
    // Example: with p_titre 2 and d_titre 3, clicking the title at corner 3 sets p_titre to 3 and
    // d_titre to 0; clicking it again sets p_titre to 0.
    if (p_titre == corner) {
        p_titre = 0;
    } else {
        p_titre = corner;
        if (d_titre == corner) d_titre = 0;
    }
    show_corners();
}

void titre::click_date(int corner) {
    if (d_titre == corner) {
        d_titre = 0;
    } else {
        d_titre = corner;
        if (p_titre == corner) p_titre = 0;
    }
    show_corners();
}

void titre::choose_font() {
    platform::LogFont font = state_.lf_titre;
    std::uint32_t colour = state_.rgbColors_titre;
    // A set font_chooser replaces run_font_chooser. Either one works on the copies, so a refused
    // choice leaves the state untouched.
    const bool chosen = font_chooser ? font_chooser(font, colour) : run_font_chooser(this, font, colour, true);
    if (!chosen) return;
    state_.lf_titre = font;
    state_.rgbColors_titre = colour;
    font_changed = true;
    // Each field named in kFontFields is written in turn, in that saved order.
    for (const char* name : kFontFields) model::write_setting(state_, name);
}

void titre::accept() {
    // When check_fields fails, the dialog stays open and text keeps its old value.
    if (!check_fields()) return;
    text = edit_->text();
    QDialog::accept();
}

}  // namespace quorvel::app
