#pragma once
// The spacing dialog: the distance between boxes, 0..16384.
#include <cstdint>

#include "app/dialogs/dialog_support.h"

namespace quorvel::app {

class CW_INTERVAL : public ExchangeDialog {
    Q_OBJECT

public:
    /// Shows `value` in the interface language.
    explicit CW_INTERVAL(std::int32_t value, QWidget* parent = nullptr);

    /// After OK the spacing chosen; otherwise the value passed in.
    std::int32_t m_value() const { return value_; }
    NumberEdit* field() const { return field_; }  ///< edit 1018, 0..16384

    void accept() override;

private:
    std::int32_t value_;
    NumberEdit* field_;
};

}  // namespace quorvel::app
