#pragma once
// The descendant filter dialog: up to four chosen descendant boxes, or the paternal or the
// maternal line.
#include <QDialog>
#include <array>
#include <functional>
#include <map>

#include "model/person.h"
#include "model/tree_box.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace quorvel::app {

class choixfiltre;

class Filtre : public QDialog {
    Q_OBJECT

public:
    /// Longest name a slot shows.
    static constexpr int kNameUnits = 128;

    explicit Filtre(int langue, QWidget* parent = nullptr);

    /// Set by the caller before the run, read after OK.
    std::array<int, 4> filter_root{};  ///< chosen boxes, 0 = slot empty
    int filter_mode = 0;               ///< FilterMode
    /// Set by the caller before the run.
    int desc_count = 0;
    model::TreeBox* desc_boxes = nullptr;
    const model::PersonRecord* persons_copy = nullptr;

    /// Shows the slots' names and the line.
    void OnInitDialog();
    int run();

    /// Runs the picker of a slot; empty: modally. Tests answer without a window.
    std::function<int(choixfiltre&)> run_picker;

    QWidget* control(int id) const;
    QLineEdit* edit(int id) const;
    QPushButton* button(int id) const;
    QCheckBox* check(int id) const;

private:
    void set_mode(int mode);
    void choose(int slot);
    void erase();
    void show_slot(int slot);

    int langue_;
    std::map<int, QWidget*> controls_;
};

}  // namespace quorvel::app
