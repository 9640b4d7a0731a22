/*
 * A modal dialog that edits a copy of a LineStyle. The constructor lays out the pen-width row and
 * the rounded-corner grid, registers the three number fields for the OK check, and fills every
 * control from the copy. The colour button writes its choice into the copy at once. accept()
 * copies the fields and check boxes back only after all three fields pass, so members() holds the
 * edited values once the dialog is accepted.
 */
#include "app/dialogs/epaisseur.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel::app {

namespace {

constexpr LangText kCaption{"Définition trait", "Line definition", "Stipendio", "Definición de línea"};
constexpr LangText kFrame{"Epaisseur trait", "Line thickness", "Spessore linea", "Grosor de línea"};
constexpr LangText kColour{"Couleur", "Color", "Colore", "Color"};
constexpr LangText kBySex{"suivant sex", "Color according to sex", "dopo il sesso", "según el sexo"};
constexpr LangText kRounded{"Affiche les rectangles avec les coins ronds", "Draws rectangle with rounded corners ",
                            "Disegna i rettangoli con gli angoli arrotondati",
                            "Dibuja los rectángulos con las esquinas redondeadas"};
constexpr LangText kEllipseWidth{
    "précise la largeur de l'ellipse utilisée pour les coins (% largeur du rectangle)",
    "Specifies the width of the ellipse used to draw the rounded corners (in logical units)",
    "specifica la larghezza dell'ellisse usata per gli angoli (% larghezza del rettangolo)",
    "precisa la anchura de la elipse usada para las esquinas (% anchura del rectángulo)"};
constexpr LangText kEllipseHeight{
    "précise la hauteur de l'ellipse utilisée pour les coins (% hauteur du rectangle)",
    "Specifies the height of the ellipse used to draw the rounded corners (in logical units). ",
    "specifica l'altezza dell'ellisse usata per gli angoli (% altezza del rettangolo)",
    "precisa la altura de la elipse usada para las esquinas (% altura del rectángulo)"};
constexpr LangText kCancel{"Annuler", "Cancel", "Annulla", "Cancelar"};

// The label wraps and cannot be narrower than 44 average character widths (7-pixel characters give
// 308 pixels), so each long corner text breaks into lines beside its field instead of being
// squeezed into a thin column.
QLabel* wrapped_label(const LangText& text, QWidget* parent) {
    auto* label = new QLabel(lang_text(text), parent);
    label->setWordWrap(true);
    label->setMinimumWidth(label->fontMetrics().averageCharWidth() * 44);
    return label;
}

}  // namespace

epaisseur::epaisseur(const model::LineStyle& members, QWidget* parent)
    : ExchangeDialog(parent),
      members_(members),
      pen_width_(new NumberEdit(NumberEdit::Signed, 0, 255, this)),
      ellipse_width_(new NumberEdit(NumberEdit::Signed, 0, 50, this)),
      ellipse_height_(new NumberEdit(NumberEdit::Signed, 0, 50, this)),
      colour_(new QPushButton(lang_text(kColour), this)),
      by_sex_(new QCheckBox(lang_text(kBySex), this)),
      rounded_(new QCheckBox(lang_text(kRounded), this)) {
    setWindowTitle(lang_text(kCaption));

    auto* frame = new QGroupBox(lang_text(kFrame), this);
    auto* line = new QHBoxLayout(frame);
    line->addWidget(pen_width_);
    line->addWidget(colour_);
    line->addWidget(by_sex_);
    line->addStretch(1);

    auto* corners = new QGridLayout;
    // The check box spans both grid columns. Each ellipse field sits in column 0, aligned to the
    // top of its several-line label, and only the label column stretches.
    corners->addWidget(rounded_, 0, 0, 1, 2);
    corners->addWidget(ellipse_width_, 1, 0, Qt::AlignTop);
    corners->addWidget(wrapped_label(kEllipseWidth, this), 1, 1);
    corners->addWidget(ellipse_height_, 2, 0, Qt::AlignTop);
    corners->addWidget(wrapped_label(kEllipseHeight, this), 2, 1);
    corners->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(corners);
    layout->addWidget(make_buttons(lang_text(kCancel)));

    // Checked on OK in the order of the exchange.
    add_checked(pen_width_);
    add_checked(ellipse_width_);
    add_checked(ellipse_height_);

    // set_number does not check, so a stored value outside a field's range is shown as it is. For
    // example, a pen width of 300 appears as "300", and OK then reports the 0..255 range message.
    pen_width_->set_number(members_.largeur_pen);
    ellipse_width_->set_number(members_.m_larg_elip);
    ellipse_height_->set_number(members_.m_haut_elip);
    by_sex_->setChecked(members_.color_sex != 0);
    rounded_->setChecked(members_.rectangle_rond != 0);

    // The chosen colour replaces the copy's colour right away and stays in members() even if the
    // dialog is then cancelled. pick_colour returns the starting colour on Cancel, which leaves it
    // unchanged.
    connect(colour_, &QPushButton::clicked, this,
            [this] { members_.color_pen = pick_colour(this, members_.color_pen, true); });
}

void epaisseur::accept() {
    // A failing check has already shown its message and focused the field, so returning here keeps
    // the dialog open.
    if (!check_fields()) return;
    // The casts lose nothing, because after a passing check the numbers lie within 0..255 and
    // 0..50.
    members_.largeur_pen = static_cast<int>(pen_width_->number());
    members_.m_larg_elip = static_cast<int>(ellipse_width_->number());
    members_.m_haut_elip = static_cast<int>(ellipse_height_->number());
    members_.color_sex = by_sex_->isChecked() ? 1 : 0;
    members_.rectangle_rond = rounded_->isChecked() ? 1 : 0;
    QDialog::accept();
}

}  // namespace quorvel::app
