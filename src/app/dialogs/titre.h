#pragma once
// The title dialog: the title text, the sheet corners of the title and of today's date (never
// the same corner) and the title font. The text and corners are the dialog's members, handed
// back by the command after OK; the font and its colour are changed in the chart state and
// written at once, whatever button closes the dialog.
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

#include "app/dialogs/dialog_support.h"
#include "platform/log_font.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace quorvel::model {
class ChartState;
}

namespace quorvel::app {

class titre : public ExchangeDialog {
    Q_OBJECT

public:
    /// Longest title accepted on OK.
    static constexpr int kMaxTitle = 128;

    /// `state` holds the title font and colour that the font button changes in place.
    titre(int langue_interface, model::ChartState& state, QWidget* parent = nullptr);

    QString text;     ///< the title
    int p_titre = 0;  ///< TitleCorner of the title: 0 none, 1..4
    int d_titre = 0;  ///< TitleCorner of the date
    bool font_changed = false;  ///< a font was chosen (and saved) while the dialog ran

    /// Shows the members (call after setting them).
    void show_members();

    /// Replaces the font chooser (tests): gets the font and colour to start from, returns
    /// false on cancel. Empty: the font chooser.
    std::function<bool(platform::LogFont& font, std::uint32_t& colour)> font_chooser;

    /// Title box and date box of corner 1..4.
    QCheckBox* title_box(int corner) const { return title_boxes_[static_cast<std::size_t>(corner - 1)]; }
    QCheckBox* date_box(int corner) const { return date_boxes_[static_cast<std::size_t>(corner - 1)]; }
    QLineEdit* text_edit() const { return edit_; }
    QPushButton* font_button() const { return font_; }

    /// A click on the title box (date box) of corner 1..4.
    void click_title(int corner);
    void click_date(int corner);
    /// The font button.
    void choose_font();

    /// OK: the text is taken when it is not too long (else its message, and the dialog stays).
    void accept() override;

private:
    void show_corners();

    model::ChartState& state_;
    std::array<QCheckBox*, 4> title_boxes_{};
    std::array<QCheckBox*, 4> date_boxes_{};
    QLineEdit* edit_;
    QPushButton* font_;
};

}  // namespace quorvel::app
