/*
 * The pattern page draws the 40 patterns as bitmap buttons in the fill's two colours. Clicking one
 * makes the fill a pattern fill of that number. The two colour buttons edit the colours in the
 * shared FillStyle and redraw every image.
 */
#include "app/dialogs/fill_pattern.h"

namespace quorvel::app {

namespace {

constexpr int kColour1Id = 1019;
constexpr int kColour2Id = 1020;

}  // namespace

QString motif::tab_label() { return fill_text("Motif", "Motif", "Modello", "Patrón"); }

motif::motif(model::FillStyle& fill, platform::Host& host, int depth, QWidget* parent)
    : FillPage(fill, host, depth, parent) {
    for (int k = 0; k < kPatterns; ++k) {
        // The last button of the first row is narrower, so the row keeps within the page.
        const bool narrow = k == 7;
        // Buttons run in rows of eight, 22 units apart, so pattern 13 goes to column 5, row 1, at
        // (120, 44). Both the normal and the narrow eighth button end at x 186.
        BitmapButton* button = add_bitmap_button(button_id(k), narrow ? 166 : 10 + 22 * (k % 8), 20 + 24 * (k / 8),
                                                 narrow ? 20 : 22, 24);
        connect(button, &QAbstractButton::clicked, this, [this, k] { choose(k); });
    }
    add_label(fill_text("Résultat", "Résult", "Risultato", "Resultados"), 205, 95, 50, 10);
    add_preview(205, 105, 50, 60);
    connect(add_bitmap_button(kColour1Id, 5, 155, 80, 15), &QAbstractButton::clicked, this,
            [this] { change_colour(fill_.brush.color); });
    connect(add_bitmap_button(kColour2Id, 105, 155, 80, 15), &QAbstractButton::clicked, this,
            [this] { change_colour(fill_.couleur); });
    setMinimumSize(units_.rect(0, 0, 267, 175).size());
}

void motif::on_set_active() {
    show_result();
    for (int k = 0; k < kPatterns; ++k) {
        render::Image::destroy(patterns_[k]);
        // Each pattern is redrawn in both current colours at 80 x 120, so any colour change needs
        // this whole loop.
        render::Image::create(patterns_[k], host_, 0, depth_, 80, 120, model::FILL_PATTERN, fill_.brush.color,
                              fill_.couleur, 0, 0, nullptr, 0, k);
        control<BitmapButton>(button_id(k))->set_image(bitmap_image(patterns_[k]));
    }
    for (render::Image* swatch : {&swatch1_, &swatch2_}) {
        const bool first = swatch == &swatch1_;
        render::Image::destroy(*swatch);
        render::Image::create(*swatch, host_, 0, depth_, 140, 20, model::FILL_PLAIN,
                              first ? fill_.brush.color : fill_.couleur, 0, 0, 0, nullptr, 0, 0);
        control<BitmapButton>(first ? kColour1Id : kColour2Id)->set_image(bitmap_image(*swatch));
    }
}

void motif::choose(int pattern) {
    fill_.type_couleur = model::FILL_PATTERN;
    fill_.motif = static_cast<std::uint8_t>(pattern);
    show_result();
}

void motif::change_colour(model::ColorRef& colour) {
    // The reference points into the shared fill, so the new colour is written straight into it.
    // on_set_active() then rebuilds the result, all 40 patterns and both swatches.
    colour = choose_colour(colour, this);
    on_set_active();
}

}  // namespace quorvel::app
