/*
 * A fill-sheet page that edits the shared FillStyle directly. Radio groups choose the fill kind
 * and the gradient shape, four bitmap buttons choose the variant, and two bitmap buttons pick the
 * two colours. init_page checks the radios that match the fill, and on_set_active redraws the
 * result, both swatches and the variant previews. Each click writes its field into the fill and
 * redraws only the images that depend on it.
 */
#include "app/dialogs/fill_gradient.h"

#include <QGroupBox>
#include <QRadioButton>

namespace quorvel::app {

namespace {

constexpr int kPlainId = 1055;
constexpr int kGradientId = 1056;
constexpr int kFirstShapeId = 1058;
constexpr int kFirstVariantId = 1068;
constexpr int kColour1Id = 1019;
constexpr int kColour2Id = 1020;

}  // namespace

QString degrade::tab_label() { return fill_text("Dégradé", "Degrade", "Gradiente", "Gradiente"); }

degrade::degrade(model::FillStyle& fill, platform::Host& host, int depth, QWidget* parent)
    : FillPage(fill, host, depth, parent), kinds_(new QButtonGroup(this)), shapes_(new QButtonGroup(this)) {
    auto* colours = new QGroupBox(fill_text("Couleurs", "Colors", "Colori", "Colores"), this);
    colours->setGeometry(units_.rect(5, 5, 185, 80));
    // Each radio gets its id both as its object name and as its id in the group, which is what
    // button() and checkedId() use.
    auto add_radio = [this](QButtonGroup* group, int id, const QString& text, QRect place) {
        auto* radio = new QRadioButton(text, this);
        radio->setObjectName(QString::number(id));
        radio->setGeometry(place);
        group->addButton(radio, id);
        return radio;
    };
    add_radio(kinds_, kPlainId, fill_text("&Unicolore", "&One color", "&Unicolor", "&Unicolor"), units_.rect(20, 25, 58, 10));
    add_radio(kinds_, kGradientId, fill_text("B&icolore", "&Two colors", "B&icolor", "B&icolor"), units_.rect(20, 60, 58, 10));
    add_label(fill_text("Couleur 1", "Color 1", "Colore 1", "Color 1"), 80, 15, 75, 10);
    add_bitmap_button(kColour1Id, 80, 25, 100, 15);
    add_label(fill_text("Couleur 2", "Color 2", "Colore 2", "Color 2"), 80, 50, 75, 10);
    add_bitmap_button(kColour2Id, 80, 60, 100, 15);

    auto* shapes = new QGroupBox(fill_text("Type de dégradé", "Degrade Type", "Tipo di gradiente", "Tipo de degradado"), this);
    shapes->setGeometry(units_.rect(6, 89, 90, 90));
    const QString shape_texts[6] = {
        fill_text("Hori&zontal", "Hori&zontal", "Orizzontale", "Hori&zontal"),
        fill_text("&Vertical", "&Vertical", "&Verticale", "&Vertical"),
        fill_text("Diagonale &haut", "&High diagonal", "Diagonale su", "Diagonal &hasta"),
        fill_text("Diagonale &bas", "&Low diagonal", "Fondo Diagonal", "Inferior Diagonal"),
        fill_text("Du coi&n", "&Corner", "Angolo", "Rincón"),
        fill_text("Du &centre", "C&enter", "Centro", "Centro"),
    };
    // Shapes stack downward 13 units apart in the order of shape numbers 0..5, so shape s has id
    // 1058 + s. The last one, s = 5, sits at y 165.
    for (int s = 0; s < 6; ++s) add_radio(shapes_, kFirstShapeId + s, shape_texts[s], units_.rect(15, 100 + 13 * s, 78, 10));

    auto* variants = new QGroupBox(fill_text("Va&riantes", "Va&riant", "Va&rianti", "Va&riantes"), this);
    variants->setGeometry(units_.rect(100, 89, 90, 90));
    // The four variant buttons form a 2 x 2 grid: v % 2 picks the column and v / 2 the row, so
    // variant 3 sits at (145, 139).
    for (int v = 0; v < 4; ++v) add_bitmap_button(kFirstVariantId + v, 105 + 40 * (v % 2), 104 + 35 * (v / 2), 40, 35);

    add_label(fill_text("Résultat", "Result", "Risultato", "Resultados"), 205, 95, 50, 10);
    add_preview(205, 105, 50, 60);
    setMinimumSize(units_.rect(0, 0, 262, 191).size());

    connect(control<QAbstractButton>(kPlainId), &QAbstractButton::clicked, this, [this] { set_kind(model::FILL_PLAIN); });
    connect(control<QAbstractButton>(kGradientId), &QAbstractButton::clicked, this, [this] { set_kind(model::FILL_GRADIENT); });
    for (int s = 0; s < 6; ++s)
        connect(control<QAbstractButton>(kFirstShapeId + s), &QAbstractButton::clicked, this, [this, s] { set_shape(s); });
    for (int v = 0; v < 4; ++v)
        connect(control<QAbstractButton>(kFirstVariantId + v), &QAbstractButton::clicked, this, [this, v] { set_variant(v); });
    connect(control<QAbstractButton>(kColour1Id), &QAbstractButton::clicked, this, [this] { OnButton1(); });
    connect(control<QAbstractButton>(kColour2Id), &QAbstractButton::clicked, this, [this] { OnButton2(); });
}

void degrade::init_page() {
    // A shape number outside 0..5 names no button, so button() gives null and no shape is checked.
    if (auto* shape = shapes_->button(kFirstShapeId + fill_.type_degrade)) shape->setChecked(true);
    // Texture, pattern and picture fills check neither kind.
    if (fill_.type_couleur == model::FILL_PLAIN || fill_.type_couleur == model::FILL_GRADIENT) {
        // The button id is kPlainId plus the kind's value, so this relies on FILL_PLAIN and
        // FILL_GRADIENT mapping onto ids 1055 and 1056 this way.
        kinds_->button(kPlainId + fill_.type_couleur)->setChecked(true);
    } else {
        // An exclusive group will not let its checked button be unchecked. Exclusivity is
        // therefore lifted while both buttons are cleared and restored afterwards, and
        // kind_choice() then returns -1.
        kinds_->setExclusive(false);
        for (QAbstractButton* b : kinds_->buttons()) b->setChecked(false);
        kinds_->setExclusive(true);
    }
}

void degrade::on_set_active() {
    show_result();
    show_swatch(kColour2Id);
    show_swatch(kColour1Id);
    show_variants();
}

void degrade::show_swatch(int id) {
    // The first colour is the brush colour and the second is the fill's couleur field. The old
    // image is released before a new plain one replaces it on the button.
    render::Image& swatch = id == kColour1Id ? swatch1_ : swatch2_;
    render::Image::destroy(swatch);
    render::Image::create(swatch, host_, 0, depth_, 140, 15, model::FILL_PLAIN,
                          id == kColour1Id ? fill_.brush.color : fill_.couleur, 0, 0, 0, nullptr, 0, 0);
    control<BitmapButton>(id)->set_image(bitmap_image(swatch));
}

void degrade::show_variants() {
    // Each preview is drawn as a gradient with both current colours and the current shape, using v
    // as its own variant, whatever kind or variant the fill holds.
    for (int v = 0; v < 4; ++v) {
        render::Image::destroy(variants_[v]);
        render::Image::create(variants_[v], host_, 0, depth_, 60, 56, model::FILL_GRADIENT, fill_.brush.color,
                              fill_.couleur, fill_.type_degrade, v, nullptr, 0, 0);
        control<BitmapButton>(kFirstVariantId + v)->set_image(bitmap_image(variants_[v]));
    }
}

void degrade::set_kind(int kind) {
    fill_.type_couleur = static_cast<std::uint8_t>(kind);
    show_result();
    show_variants();
}

void degrade::set_shape(int shape) {
    fill_.type_degrade = static_cast<std::uint8_t>(shape);
    show_result();
    show_variants();
}

// The previews do not depend on the chosen variant, so only the result is redrawn.
void degrade::set_variant(int variant) {
    fill_.variante = static_cast<std::uint8_t>(variant);
    show_result();
}

// A new first colour changes its swatch, the result and every variant preview, since all of them
// draw with it.
void degrade::OnButton1() {
    fill_.brush.color = choose_colour(fill_.brush.color, this);
    show_swatch(kColour1Id);
    show_result();
    show_variants();
}

void degrade::OnButton2() {
    fill_.couleur = choose_colour(fill_.couleur, this);
    show_swatch(kColour2Id);
    show_result();
    show_variants();
}

}  // namespace quorvel::app
