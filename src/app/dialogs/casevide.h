#pragma once
// The empty-boxes dialog: generations of empty descendant boxes (n1), empty descendants per
// generation (n2) and generations of empty ancestor boxes (n3). OK refuses more than 511 empty
// boxes per person (n1^n2 + 2^n3).
#include "app/dialogs/dialog_support.h"
#include "model/chart_state.h"

namespace quorvel::app {

class casevide : public ExchangeDialog {
    Q_OBJECT

public:
    /// Shows `members` in the interface language.
    casevide(const model::EmptyBoxes& members, QWidget* parent = nullptr);

    /// After OK the values chosen; otherwise the members as filled.
    const model::EmptyBoxes& members() const { return members_; }

    NumberEdit* descendant_generations() const { return n1_; }  ///< edit 1018, 0..5
    NumberEdit* descendants_per_generation() const { return n2_; }  ///< edit 1016, 1..35
    NumberEdit* ancestor_generations() const { return n3_; }  ///< edit 1017, 0..6

    void accept() override;

private:
    model::EmptyBoxes members_;
    NumberEdit* n1_;
    NumberEdit* n2_;
    NumberEdit* n3_;
};

}  // namespace quorvel::app
