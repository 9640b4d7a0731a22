/*
 * Builds the texture page: a grid of 30 bitmap buttons, five columns by six rows, and a result
 * preview. Each button sets the fill to texture mode with that button's bitmap id. The texture
 * bitmaps are made once, on the first activation, at the sheet's depth. Every activation reloads
 * the preview and the button images.
 */
#include "app/dialogs/fill_texture.h"

namespace quorvel::app {

QString texture::tab_label() { return fill_text("Texture", "Texture", "Struttura", "Texture"); }

texture::texture(model::FillStyle& fill, platform::Host& host, int depth, QWidget* parent)
    : FillPage(fill, host, depth, parent) {
    add_label(fill_text("Texture", "Texture", "Struttura", "Texture"), 10, 6, 100, 10);
    // Five columns, six rows, 1020 at the top left.
    for (int i = 0; i < kTextures; ++i) {
        // For example, i = 7 lies in column 2 and row 1, at x = 84 and y = 44. It gets button id
        // 1036 and bitmap id 173.
        BitmapButton* button = add_bitmap_button(button_id(i), 10 + 37 * (i % 5), 17 + 27 * (i / 5), 36, 26);
        const int id = texture_id(i);
        connect(button, &QAbstractButton::clicked, this, [this, id] { choose(id); });
    }
    add_label(fill_text("Résultat", "Résult", "Risultato", "Resultados"), 205, 95, 50, 10);
    add_preview(205, 105, 50, 60);
    setMinimumSize(units_.rect(0, 0, 262, 186).size());
}

void texture::init_page() {
    for (int i = 0; i < kTextures; ++i)
        render::Image::create(textures_[i], host_, 0, depth_, 0, 0, model::FILL_TEXTURE, 0, 0, 0, 0, nullptr,
                              texture_id(i), 0);
}

void texture::on_set_active() {
    show_result();
    // The button images are set on each activation, after the bitmaps exist, so the constructor
    // leaves the buttons blank.
    for (int i = 0; i < kTextures; ++i) control<BitmapButton>(button_id(i))->set_image(bitmap_image(textures_[i]));
}

void texture::choose(int bitmap_id) {
    fill_.texture = static_cast<std::uint8_t>(bitmap_id);
    // Choosing a texture also switches the fill's colour type, so the preview shows the texture
    // even if another page had set another type.
    fill_.type_couleur = model::FILL_TEXTURE;
    show_result();
}

}  // namespace quorvel::app
