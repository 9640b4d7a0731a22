/*
 * A modal dialog for one signed whole number, the spacing between boxes, limited to 0..16384. The
 * constructor builds a captioned one-row form, registers the edit for checking and shows the value
 * passed in. accept copies the edit into value_ when check_fields passes, so m_value still returns
 * the passed value after Cancel.
 */
#include "app/dialogs/interval.h"

#include <QFormLayout>
#include <QVBoxLayout>

namespace quorvel::app {

namespace {

constexpr LangText kCaption{"CHOIX INTERVALLE", "Interval Choice", "Selezionare la modalità", "Elección del intervalo"};
constexpr LangText kLabel{"Intervalle entre les cases :", "Interval between boxes :", "Intervallo tra le caselle :",
                          "Intervalo entre las casillas :"};

}  // namespace

CW_INTERVAL::CW_INTERVAL(std::int32_t value, QWidget* parent)
    : ExchangeDialog(parent), value_(value), field_(new NumberEdit(NumberEdit::Signed, 0, 16384, this)) {
    setWindowTitle(lang_text(kCaption));
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->addRow(lang_text(kLabel), field_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(make_buttons());
    reserve_caption_width(*this, *layout);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    add_checked(field_);
    field_->set_number(value_);
}

void CW_INTERVAL::accept() {
    // Returning here skips QDialog::accept, so the dialog stays open and value_ keeps its earlier
    // number.
    if (!check_fields()) return;
    value_ = static_cast<std::int32_t>(field_->number());
    QDialog::accept();
}

}  // namespace quorvel::app
