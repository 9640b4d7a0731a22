#pragma once
// The implex link dialog: the line style and colour of the links to a person shown more than
// once. A colour chosen is kept at once, even when the dialog is then cancelled; the style
// changes only on OK.
#include "app/dialogs/dialog_support.h"
#include "model/chart_state.h"

class QAbstractButton;
class QButtonGroup;
class QPushButton;

namespace quorvel::app {

class implexe : public ExchangeDialog {
    Q_OBJECT

public:
    /// Shows `members` in the interface language.
    implexe(const model::ImplexStyle& members, QWidget* parent = nullptr);

    /// `m_type` as chosen after OK (-1 when no style is checked), as filled otherwise;
    /// `couleur` as last chosen in the dialog, whatever closed it.
    const model::ImplexStyle& members() const { return members_; }

    /// The radio button of style `index` 0..4 (tests).
    QAbstractButton* style_button(int index) const;
    QPushButton* swatch_button() const { return swatch_; }  ///< button 1019

    void accept() override;

private:
    void show_swatch();

    model::ImplexStyle members_;
    QButtonGroup* styles_;
    QPushButton* swatch_;
};

}  // namespace quorvel::app
