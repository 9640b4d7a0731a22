/*
 * Edits the three counts of empty boxes held in an EmptyBoxes copy: descendant generations,
 * descendants per generation and ancestor generations. The constructor fills three range-limited
 * fields from the copy and registers them for the shared check. accept first refuses any
 * combination that asks for more boxes than model::kMostEmptyBoxes allows, then runs the range
 * check. Only after both pass does it write the three values back into the copy that members()
 * returns.
 */
#include "app/dialogs/casevide.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

#include "model/box_dialogs.h"
#include "platform/host.h"
#include "platform/language.h"

namespace quorvel::app {

namespace {

constexpr LangText kCaption{"Cases vides", "Empty boxes", "Blanks", "Casillas vacías"};
constexpr LangText kN1{"Nombres de générations de descendants (n1) :", "Descendant generations number :",
                       "Numero di generazioni di discendenti (n1) :", "Número de generaciones de descendientes (n1) :"};
constexpr LangText kN2{"Nombre de descendants par génération (n2) :", "Descendant number by generation :",
                       "Numero di discendenti per generazione (n2) :", "Número de descendientes por generación (n2) :"};
constexpr LangText kN3{"Nombre de générations d'ascendants (n3) :", "Ascendants generations number :",
                       "Numero di generazioni di ascendenti (n3) :", "Número de generaciones de ascendientes (n3) :"};
// The English template has no note.
constexpr LangText kNote{"Attention génére n1^n2 personnes par descendant et 2^n3 personnes par ascendant", "",
                         "Attenzione: genera n1^n2 persone per discendente e 2^n3 persone per ascendente",
                         "Atención: genera n1^n2 personas por descendiente y 2^n3 personas por ascendiente"};

}  // namespace

casevide::casevide(const model::EmptyBoxes& members, QWidget* parent)
    : ExchangeDialog(parent),
      members_(members),
      n1_(new NumberEdit(NumberEdit::Unsigned, 0, 5, this)),
      n2_(new NumberEdit(NumberEdit::Unsigned, 1, 35, this)),
      n3_(new NumberEdit(NumberEdit::Unsigned, 0, 6, this)) {
    setWindowTitle(lang_text(kCaption));
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->addRow(lang_text(kN1), n1_);
    form->addRow(lang_text(kN2), n2_);
    form->addRow(lang_text(kN3), n3_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    // In English the note text is empty, so the warning icon and note row are left out and the
    // dialog has only the form and the buttons.
    const QString note = lang_text(kNote);
    if (!note.isEmpty()) {
        auto* icon = new QLabel(this);
        // The icon is drawn at the style's message-box icon size so it matches a standard warning
        // box.
        const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(size, size));
        auto* text = new QLabel(note, this);
        text->setWordWrap(true);
        auto* row = new QHBoxLayout;
        row->addWidget(icon, 0, Qt::AlignTop);
        row->addWidget(text, 1);
        layout->addLayout(row);
    }
    // Cancel is passed explicitly, because make_buttons adds a Cancel button only for non-empty
    // text.
    layout->addWidget(make_buttons(QStringLiteral("Cancel")));
    reserve_caption_width(*this, *layout);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    add_checked(n1_);
    add_checked(n2_);
    add_checked(n3_);
    // Filled after registration; until then each field shows its lower bound, set by the
    // NumberEdit constructor.
    n1_->set_number(members_.m_ngd);
    n2_->set_number(members_.m_ndg);
    n3_->set_number(members_.m_nag);
}

void casevide::accept() {
    // position gives a value only when the text is a number inside the field's range, so the count
    // below runs on valid inputs only.
    const auto n1 = n1_->position();
    const auto n2 = n2_->position();
    const auto n3 = n3_->position();
    // A field without a number in its range is refused below by the range check anyway.
    if (n1 && n2 && n3) {
        const model::Int128 asked = model::empty_boxes_asked(static_cast<std::uint32_t>(*n1),
                                                             static_cast<std::uint32_t>(*n2),
                                                             static_cast<std::uint32_t>(*n3));
        // empty_boxes_asked returns an Int128, which is compared with kMostEmptyBoxes without
        // narrowing; a refusal shows the count, keeps the dialog open and leaves members_
        // unchanged.
        if (model::Int128::compare(asked, model::kMostEmptyBoxes) > 0) {
            const QString text = QStringLiteral("Vous avez demandé trop de case vides : %1")
                                     .arg(QString::fromStdString(asked.to_string()));
            show_message(this, text, QString::fromUtf8(kAppCaption), platform::MB_STOP_OKCANCEL);
            return;
        }
    }
    if (!check_fields()) return;
    // Reached only after every field has passed its range check, so number() returns the parsed
    // value here.
    members_.m_ngd = static_cast<std::uint32_t>(n1_->number());
    members_.m_ndg = static_cast<std::uint32_t>(n2_->number());
    members_.m_nag = static_cast<std::uint32_t>(n3_->number());
    QDialog::accept();
}

}  // namespace quorvel::app
