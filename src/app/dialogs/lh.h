#pragma once
// `lh`: the size in pixels and the colour depth of the exported picture.
#include <cstdint>

#include "app/dialogs/dialog_support.h"
#include "model/chart_state.h"

class QRadioButton;

namespace quorvel::app {

class lh : public ExchangeDialog {
    Q_OBJECT

  public:
    /// The dialog in the interface language; its fields show the members.
    explicit lh(QWidget* parent = nullptr);

    std::int32_t m_height = 0;  ///< 0..8192; 0 keeps the window's width to height ratio
    std::int32_t m_width = 32;  ///< 32..8192
    std::int32_t m_depth = 0;   ///< ExportDepth 0..3

    /// Shows the members in the fields.
    void show_members();
    /// OK: checks the height, then the width; on a fault the dialog stays open on that field.
    void accept() override;

    NumberEdit* height_edit() const { return height_; }
    NumberEdit* width_edit() const { return width_; }
    QRadioButton* depth_button(int depth) const { return depth_[depth]; }

  private:
    NumberEdit* height_;
    NumberEdit* width_;
    QRadioButton* depth_[4];
};

/// Runs `lh` on `size` (m_height, m_width, m_depth); after OK the dialog's values are in `size`
/// and the result is true.
bool run_lh(QWidget* parent, model::ExportSize& size);

}  // namespace quorvel::app
