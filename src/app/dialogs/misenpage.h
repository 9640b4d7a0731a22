#pragma once
// `misenpage`: how many pages across and down a printed chart is spread over.
#include <cstdint>

#include "app/dialogs/dialog_support.h"
#include "model/chart_state.h"

class QPushButton;

namespace quorvel::app {

class misenpage : public ExchangeDialog {
    Q_OBJECT

  public:
    /// The dialog in the interface language; its fields show the members.
    explicit misenpage(QWidget* parent = nullptr);

    std::uint32_t m_largeur = 1;  ///< pages across, 1..32
    std::uint32_t m_hauteur = 1;  ///< pages down, 1..32

    /// Shows the members in the fields.
    void show_members();
    /// Reads the fields into the members in order (across, then down); false after the message
    /// of the first faulty field, which keeps its member (and the following) unchanged.
    bool read_members();
    void accept() override;

    /// A step button: reads the members, steps one of them round 1..32 and shows them.
    void step(bool across, int delta);

    NumberEdit* across_edit() const { return across_; }
    NumberEdit* down_edit() const { return down_; }
    QPushButton* button(int id) const;  ///< 1019 across +, 1020 across -, 1021 down +, 1022 down -

  private:
    NumberEdit* across_;
    NumberEdit* down_;
    QPushButton* steps_[4];
};

/// Runs `misenpage` on `pages`; true, with the values in `pages`, unless it was cancelled.
bool run_misenpage(QWidget* parent, model::PrintPages& pages);

}  // namespace quorvel::app
