#pragma once
// The frame ratio dialog: the width of the person boxes relative to their height, 2..16.
#include <cstdint>

#include "app/dialogs/dialog_support.h"

namespace quorvel::app {

class cadre : public ExchangeDialog {
    Q_OBJECT

public:
    /// Shows `ratio` in the interface language.
    explicit cadre(std::uint32_t ratio, QWidget* parent = nullptr);

    /// After OK the ratio chosen; otherwise the ratio passed in.
    std::uint32_t ratio() const { return ratio_; }
    NumberEdit* field() const { return field_; }  ///< edit 1018, 2..16

    void accept() override;

private:
    std::uint32_t ratio_;
    NumberEdit* field_;
};

}  // namespace quorvel::app
