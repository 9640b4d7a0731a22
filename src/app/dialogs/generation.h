#pragma once
// The generations dialog: how many generations of ancestors and of descendants the chart shows.
#include "app/dialogs/dialog_support.h"
#include "model/chart_state.h"

namespace quorvel::app {

class m_generation : public ExchangeDialog {
    Q_OBJECT

public:
    /// Shows `members` in the interface language.
    m_generation(const model::GenerationLimits& members, QWidget* parent = nullptr);

    /// After OK the values chosen; otherwise the members as filled.
    const model::GenerationLimits& members() const { return members_; }

    NumberEdit* ancestors() const { return ancestors_; }      ///< edit 1018, 1..126
    NumberEdit* descendants() const { return descendants_; }  ///< edit 1016, 1..126

    void accept() override;

private:
    model::GenerationLimits members_;
    NumberEdit* ancestors_;
    NumberEdit* descendants_;
};

}  // namespace quorvel::app
