#pragma once
// The gradient page of the fill sheet: plain colour or two-colour gradient, the gradient's shape
// and variant, and the two colours, each edited in the shared FillStyle at once.
#include <QButtonGroup>

#include "app/dialogs/fill_sheet_support.h"

namespace quorvel::app {

class degrade : public FillPage {
    Q_OBJECT
public:
    degrade(model::FillStyle& fill, platform::Host& host, int depth, QWidget* parent = nullptr);
    static QString tab_label();

    /// The checked fill kind (1055 plain, 1056 gradient) or -1 when the fill is of another kind.
    int kind_choice() const { return kinds_->checkedId(); }
    /// The checked shape, 0..5, or -1 for none.
    int shape_choice() const { return shapes_->checkedId() < 0 ? -1 : shapes_->checkedId() - 1058; }

protected:
    void init_page() override;
    void on_set_active() override;

private:
    void show_swatch(int id);
    void show_variants();
    void OnButton1();
    void OnButton2();
    void set_kind(int kind);
    void set_shape(int shape);
    void set_variant(int variant);

    QButtonGroup* kinds_;
    QButtonGroup* shapes_;
    render::Image swatch1_;     // 140 x 15, first colour
    render::Image swatch2_;     // 140 x 15, second colour
    render::Image variants_[4];  // 60 x 56 each
};

}  // namespace quorvel::app
