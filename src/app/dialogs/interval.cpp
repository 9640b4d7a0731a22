#include "app/dialogs/interval.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quorvel::app {

namespace {

constexpr LangText kCaption{"CHOIX INTERVALLE", "Interval Choice", "Selezionare la modalità", "Elección del intervalo"};

}  // namespace

CW_INTERVAL::CW_INTERVAL(std::int32_t value, QWidget* parent)
    : ExchangeDialog(parent), value_(value), field_(new NumberEdit(NumberEdit::Signed, 0, 16384, this)) {
    setWindowTitle(lang_text(kCaption));
    // The caption says it all: the template has no label beside the field.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(field_, 0, Qt::AlignLeft);
    layout->addWidget(make_buttons());
    reserve_caption_width(*this, *layout);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    add_checked(field_);
    field_->set_number(value_);
}

void CW_INTERVAL::accept() {
    if (!check_fields()) return;
    value_ = static_cast<std::int32_t>(field_->number());
    QDialog::accept();
}

}  // namespace quorvel::app
