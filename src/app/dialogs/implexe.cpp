/*
 * Lets the user pick one of five line styles with radio buttons and a colour through a swatch
 * button for implex links. It works on its own copy of the style. Each radio button's id is its
 * position, which is the style value, so checkedId() gives the style back directly. The swatch
 * shows the current colour and is repainted each time a colour is picked.
 */
#include "app/dialogs/implexe.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quorvel::app {

namespace {

constexpr LangText kCaption{"Implexe", "Implexe", "Implexe", "Implexe"};
constexpr LangText kFrame{"Forme trait", "Property line", "Forma linea", "Forma de la línea"};
constexpr LangText kColour{"Couleur", "Color", "Colore", "Color"};
// In the order of ImplexLineStyle.
constexpr LangText kStyles[] = {
    {"&Plein", "&Full", "&Completo", "&Continua"},
    {"&Pointillé", "&Dotted", "&Tratteggiata", "&Punteada"},
    {"Tiret", "Dash", "Trattino", "Guión"},
    {"Tiret - Pointillé", "Dash - Dotted", "Trattino - Dotted", "Guión - Punto"},
    {"Tiret - Pointillé - Pointillé", "Dash - Dotted - Dotted", "Trattino - Dotted - tratteggiate",
     "Guión - Punto - Punto"},
};
constexpr int kSwatchWidth = 140;
constexpr int kSwatchHeight = 20;

}  // namespace

implexe::implexe(const model::ImplexStyle& members, QWidget* parent)
    : ExchangeDialog(parent), members_(members), styles_(new QButtonGroup(this)), swatch_(new QPushButton(this)) {
    setWindowTitle(lang_text(kCaption));
    auto* frame = new QGroupBox(lang_text(kFrame), this);
    auto* column = new QVBoxLayout(frame);
    for (int i = 0; i < static_cast<int>(std::size(kStyles)); ++i) {
        auto* button = new QRadioButton(lang_text(kStyles[i]), frame);
        // The id is the index in kStyles, so the order of kStyles must follow ImplexLineStyle.
        styles_->addButton(button, i);
        column->addWidget(button);
    }
    // No style may be checked (an unknown value): only then may the group be without a check.
    if (QAbstractButton* checked = styles_->button(members_.m_type)) checked->setChecked(true);

    // The icon takes the full swatch size, so the button shows one bar of the colour.
    swatch_->setIconSize(QSize(kSwatchWidth, kSwatchHeight));
    show_swatch();
    auto* colour = new QHBoxLayout;
    colour->addWidget(new QLabel(lang_text(kColour), this));
    colour->addWidget(swatch_);
    colour->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(colour);
    layout->addWidget(make_buttons());
    reserve_caption_width(*this, *layout);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(swatch_, &QPushButton::clicked, this, [this] {
        // The colour chooser starts from the current colour. show_swatch() must follow so the
        // button shows the new value in members_.
        members_.couleur = pick_colour(this, members_.couleur, false);
        show_swatch();
    });
}

QAbstractButton* implexe::style_button(int index) const { return styles_->button(index); }

void implexe::show_swatch() {
    QPixmap swatch(kSwatchWidth, kSwatchHeight);
    // The whole pixmap is filled with the colour, so the icon is one solid bar.
    swatch.fill(to_qcolor(members_.couleur));
    swatch_->setIcon(QIcon(swatch));
}

void implexe::accept() {
    // Read from the group on OK only, so clicking radio buttons and then cancelling leaves m_type
    // as it was.
    members_.m_type = styles_->checkedId();
    QDialog::accept();
}

}  // namespace quorvel::app
