#pragma once
// The texture page of the fill sheet: the 30 texture bitmaps as buttons and the result preview.
#include "app/dialogs/fill_sheet_support.h"

namespace quorvel::app {

class texture : public FillPage {
    Q_OBJECT
public:
    static constexpr int kTextures = 30;

    texture(model::FillStyle& fill, platform::Host& host, int depth, QWidget* parent = nullptr);
    static QString tab_label();
    /// Texture i (0..29) in grid order: its button id (1020, then 1030..1058) and bitmap id
    /// (162, then 167..195).
    static int button_id(int i) { return i == 0 ? 1020 : 1029 + i; }
    static int texture_id(int i) { return i == 0 ? 162 : 166 + i; }

protected:
    void init_page() override;
    void on_set_active() override;

private:
    void choose(int bitmap_id);

    render::Image textures_[kTextures];  // at their own sizes
};

}  // namespace quorvel::app
