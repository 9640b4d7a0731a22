/*
 * Edits a chart's two generation limits in two number fields bounded to 1..126. It works on its
 * own copy of the limits, and the caller reads the values chosen through members() after OK.
 */
#include "app/dialogs/generation.h"

#include <QFormLayout>
#include <QVBoxLayout>

namespace quorvel::app {

namespace {

constexpr LangText kCaption{"Définition nombre de générations", "Definition generation number",
                            "Definizione numero di generazioni", "Definición del número de generaciones"};
constexpr LangText kAncestors{"Ascendance  :", "Ancestry  :", "Ascendenza  :", "Ascendencia  :"};
constexpr LangText kDescendants{"Descendance :", "Posterity :", "Discendenza :", "Descendencia :"};

}  // namespace

m_generation::m_generation(const model::GenerationLimits& members, QWidget* parent)
    : ExchangeDialog(parent),
      members_(members),
      ancestors_(new NumberEdit(NumberEdit::Unsigned, 1, 126, this)),
      descendants_(new NumberEdit(NumberEdit::Unsigned, 1, 126, this)) {
    setWindowTitle(lang_text(kCaption));
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->addRow(lang_text(kAncestors), ancestors_);
    form->addRow(lang_text(kDescendants), descendants_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(make_buttons());
    reserve_caption_width(*this, *layout);
    // With a fixed size constraint the dialog takes its layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Both edits are registered with add_checked so that check_fields() in accept() covers them.
    add_checked(ancestors_);
    add_checked(descendants_);
    ancestors_->set_number(members_.m_gene);
    descendants_->set_number(members_.m_gened);
}

void m_generation::accept() {
    // When check_fields() fails, the dialog stays open and members_ keeps the values it was built
    // with.
    if (!check_fields()) return;
    members_.m_gene = static_cast<std::uint32_t>(ancestors_->number());
    members_.m_gened = static_cast<std::uint32_t>(descendants_->number());
    QDialog::accept();
}

}  // namespace quorvel::app
