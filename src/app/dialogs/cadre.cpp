/*
 * Lets the user edit one unsigned ratio between 2 and 16, and hands the new value back through
 * ratio() only when OK passes the shared field check.
 */
#include "app/dialogs/cadre.h"

#include <QFormLayout>
#include <QVBoxLayout>

namespace quorvel::app {

namespace {

constexpr LangText kCaption{"Définition rapport cadre", "Definition frame ratio", "Definizione del quadro di relazione",
                            "Definición de la proporción del marco"};
constexpr LangText kLabel{"Rapport largeur/hauteur :", "Ratio width/height :", "Aspect Ratio :",
                          "Proporción anchura/altura :"};

}  // namespace

cadre::cadre(std::uint32_t ratio, QWidget* parent)
    : ExchangeDialog(parent), ratio_(ratio), field_(new NumberEdit(NumberEdit::Unsigned, 2, 16, this)) {
    setWindowTitle(lang_text(kCaption));
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->addRow(lang_text(kLabel), field_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(make_buttons());
    // The caption spacer goes in before the fixed-size constraint, so the locked size is wide
    // enough for the title.
    reserve_caption_width(*this, *layout);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    add_checked(field_);
    field_->set_number(ratio_);
}

void cadre::accept() {
    // A refused value leaves ratio_ at the value passed in, and the dialog stays open with the
    // field selected.
    if (!check_fields()) return;
    ratio_ = static_cast<std::uint32_t>(field_->number());
    QDialog::accept();
}

}  // namespace quorvel::app
