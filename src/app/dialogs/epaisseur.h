#pragma once
// The lines and corners dialog: pen width, line colour, outlines coloured by sex, rounded
// corners and the size of the corner ellipse.
#include "app/dialogs/dialog_support.h"
#include "model/box_dialogs.h"

class QCheckBox;
class QPushButton;

namespace quorvel::app {

class epaisseur : public ExchangeDialog {
    Q_OBJECT

public:
    /// Shows `members` in the interface language.
    epaisseur(const model::LineStyle& members, QWidget* parent = nullptr);

    /// The values shown (read back by OK); a colour chosen is stored at once.
    const model::LineStyle& members() const { return members_; }

    // Controls (tests).
    NumberEdit* pen_width() const { return pen_width_; }        ///< edit 1018, 0..255
    NumberEdit* ellipse_width() const { return ellipse_width_; }  ///< edit 1016, 0..50
    NumberEdit* ellipse_height() const { return ellipse_height_; }  ///< edit 1017, 0..50
    QPushButton* colour_button() const { return colour_; }     ///< button 1019
    QCheckBox* by_sex() const { return by_sex_; }              ///< check box 1143
    QCheckBox* rounded() const { return rounded_; }            ///< check box 1144

    void accept() override;

private:
    model::LineStyle members_;
    NumberEdit* pen_width_;
    NumberEdit* ellipse_width_;
    NumberEdit* ellipse_height_;
    QPushButton* colour_;
    QCheckBox* by_sex_;
    QCheckBox* rounded_;
};

}  // namespace quorvel::app
