#pragma once
// The descendant filter's picker: one descendant box chosen from the sorted list of the chart's
// descendant boxes, with the details of its person and buttons to the parent box.
#include <QDialog>
#include <map>
#include <vector>

#include "app/person_list.h"
#include "model/person.h"
#include "model/tree_box.h"

class QLineEdit;
class QListView;
class QPushButton;

namespace quorvel::app {

class choixfiltre : public QDialog {
    Q_OBJECT

public:
    explicit choixfiltre(int langue, QWidget* parent = nullptr);

    /// Set by the caller before the run.
    int desc_count = 0;
    model::TreeBox* desc_boxes = nullptr;
    const model::PersonRecord* persons_copy = nullptr;  ///< the drawing copy the boxes name
    /// The current box: the slot's box before the run (0 = none), the chosen one after OK.
    int current = 0;

    /// Lists every descendant box whose name does not begin with a blank, makes the current
    /// box (or, for none, the lowest listed one) current and shows it. With nothing listed OK
    /// is disabled.
    void OnInitDialog();
    int run();

    QWidget* control(int id) const;
    QLineEdit* edit(int id) const;
    QPushButton* button(int id) const;
    QListView* list() const { return list_; }
    const std::vector<int>& list_entries() const { return model_->entries(); }
    /// The list position of a box, -1 when it is not listed.
    int position(int box) const;

private:
    QLineEdit* add_edit(int id);
    QString name_of_box(int box) const;
    bool valid_box(std::int64_t box) const { return box >= 1 && box <= desc_count; }
    void on_selection();
    void on_search(const QString& text);
    void to_parent_box();
    void select_current();
    void show_details();

    EntryListModel* model_ = nullptr;
    QListView* list_ = nullptr;
    std::vector<int> positions_;  // by box, -1 = not listed
    std::map<int, QWidget*> controls_;
    bool syncing_ = false;
};

}  // namespace quorvel::app
