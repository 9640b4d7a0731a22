#pragma once
// The pattern page of the fill sheet: the 40 patterns in the two current colours, the two colour
// buttons (pattern background and foreground) and the result preview.
#include "app/dialogs/fill_sheet_support.h"

namespace quorvel::app {

class motif : public FillPage {
    Q_OBJECT
public:
    static constexpr int kPatterns = 40;

    motif(model::FillStyle& fill, platform::Host& host, int depth, QWidget* parent = nullptr);
    static QString tab_label();
    /// The id of the button of pattern k: 1030..1065, then 1067..1070 (1066 is the preview).
    static int button_id(int k) { return k < 36 ? 1030 + k : 1067 + (k - 36); }

protected:
    void on_set_active() override;

private:
    void choose(int pattern);
    void change_colour(model::ColorRef& colour);

    render::Image swatch1_;  // 140 x 20, first colour
    render::Image swatch2_;  // 140 x 20, second colour
    render::Image patterns_[kPatterns];  // 80 x 120, by pattern number
};

}  // namespace quorvel::app
