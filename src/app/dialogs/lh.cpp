/*
 * Builds and runs the export-picture dialog: a height and a width edit in a grid, beside a group
 * of four colour-depth radio buttons. The public members m_height, m_width and m_depth are the
 * exchanged state. show_members copies them into the widgets, and accept copies the widgets back
 * after check_fields passes. run_lh loads them from an ExportSize, shows them, runs the dialog and
 * writes them back on OK.
 */
#include "app/dialogs/lh.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace quorvel::app {

namespace {

// Italian has its own caption; its labels are the English ones.
constexpr LangText kCaption{"Propriété image", "Properties Picture", "Proprietà immagine"};
constexpr LangText kHeight{"Hauteur image (h) :", "Height picture (h) :", "Height picture (h) :"};
constexpr LangText kNote{"h=0 l/h identique écran", "h=0 l/h equal screen", "h=0 l/h equal screen"};
constexpr LangText kWidth{"Largeur image (l):", "Width picture (l):", "Width picture (l):"};
constexpr LangText kColours{"Couleurs", "Colors", "Colors"};
constexpr LangText kDepths[4] = {
    {"&Monochrome", "&Black and White", "&Black and White"},
    {"&Gris", "&Gray", "&Gray"},
    {"&256 couleurs", "&256 colors", "&256 colors"},
    {"24 bits", "24 bits", "24 bits"},
};
constexpr LangText kCancel{"Annuler", "Cancel", "Cancel"};

}  // namespace

lh::lh(QWidget* parent)
    : ExchangeDialog(parent),
      height_(new NumberEdit(NumberEdit::Signed, 0, 8192, this)),
      width_(new NumberEdit(NumberEdit::Signed, 32, 8192, this)) {
    setWindowTitle(lang_text(kCaption));
    auto* sizes = new QGridLayout;
    sizes->addWidget(new QLabel(lang_text(kHeight), this), 0, 0);
    sizes->addWidget(height_, 0, 1);
    sizes->addWidget(new QLabel(lang_text(kNote), this), 1, 0, 1, 2);
    sizes->addWidget(new QLabel(lang_text(kWidth), this), 2, 0);
    sizes->addWidget(width_, 2, 1);
    sizes->setRowStretch(3, 1);

    auto* colours = new QGroupBox(lang_text(kColours), this);
    auto* radios = new QVBoxLayout(colours);
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        depth_[i] = new QRadioButton(lang_text(kDepths[i]), colours);
        // Button ids 0..3 are the same numbers as the depth indices used for m_depth.
        group->addButton(depth_[i], i);
        radios->addWidget(depth_[i]);
    }

    auto* body = new QHBoxLayout;
    body->addLayout(sizes);
    body->addWidget(colours);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addWidget(make_buttons(lang_text(kCancel)));
    reserve_caption_width(*this, *layout);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    add_checked(height_);
    add_checked(width_);
    // Called here so a dialog built on its own shows the member defaults; run_lh calls it again
    // after setting the members.
    show_members();
}

void lh::show_members() {
    height_->set_number(m_height);
    width_->set_number(m_width);
    // The clamp keeps an out-of-range depth from indexing past depth_: m_depth 7 checks the 24
    // bits button (index 3), and -1 checks Monochrome (index 0).
    depth_[std::clamp(m_depth, 0, 3)]->setChecked(true);
}

void lh::accept() {
    if (!check_fields()) return;
    m_height = static_cast<std::int32_t>(height_->number());
    m_width = static_cast<std::int32_t>(width_->number());
    // show_members always checks one button and the group is exclusive, so one depth is found; if
    // none were checked, m_depth would keep its earlier value.
    for (int i = 0; i < 4; ++i)
        if (depth_[i]->isChecked()) m_depth = i;
    QDialog::accept();
}

bool run_lh(QWidget* parent, model::ExportSize& size) {
    lh dialog(parent);
    dialog.m_height = size.m_height;
    dialog.m_width = size.m_width;
    dialog.m_depth = size.m_depth;
    dialog.show_members();
    if (run_dialog(dialog) != QDialog::Accepted) return false;
    // Reached on Accepted alone, so a cancelled dialog leaves size untouched.
    size = {dialog.m_height, dialog.m_width, dialog.m_depth};
    return true;
}

}  // namespace quorvel::app
