#pragma once
// The person chooser: the persons of the working table in four lists by the first letter of the
// surname, a search field, the details of the current person with buttons to its parents and
// spouses, and five buttons that pick the chart type and close the dialog.
#include <QDialog>
#include <array>
#include <map>

#include "app/person_list.h"
#include "model/person.h"
#include "platform/chooser.h"

class QLineEdit;
class QListView;
class QPushButton;

namespace quorvel::app {

/// The list (0..3) of a surname that begins with `c`: 0 below "H" or a..g (also an empty
/// surname), 1 H..N and h..n, 2 O..S and o..s, 3 anything else.
int chooser_group(char16_t c);

class nom_prenom : public QDialog {
    Q_OBJECT

public:
    /// Control ids of the lists, by group.
    static constexpr std::array<int, 4> kListIds{1015, 1024, 1025, 1028};

    explicit nom_prenom(int langue, QWidget* parent = nullptr);

    /// Set by the caller before the run.
    int person_count = 0;
    model::PersonRecord* persons = nullptr;
    /// Read by the caller after OK.
    int chosen_person = 0;
    int chosen_type = 0;
    /// Low 32 bits of the current person's descendant and ancestor counts.
    std::int32_t desc_total = 0;
    std::int32_t asc_total = 0;

    /// Classifies and lists the persons, makes the listed person with the smallest index
    /// current and shows it. Writes `list_group` and `list_position` of records 1..person_count
    /// (-1 for a person in no list). Returns false when nobody is listed.
    bool OnInitDialog();
    /// OnInitDialog, then the modal run; Rejected at once when nobody is listed.
    int run();

    /// The widget of a control id (edits, lists, buttons); null for an unknown id.
    QWidget* control(int id) const;
    QLineEdit* edit(int id) const;
    QPushButton* button(int id) const;
    QListView* list(int group) const;
    /// The persons of a list, in list order.
    const std::vector<int>& list_entries(int group) const { return models_[static_cast<std::size_t>(group)]->entries(); }

private:
    void build(int langue);
    QLineEdit* add_edit(int id, bool read_only, bool right = false);
    void on_selection(int group);
    void on_search(const QString& text);
    void go_to(int target);
    void choose(int type);
    /// The current person's list when it has one, else -1.
    int current_group() const;
    void select_current();
    void refresh();
    void clear_lists();

    std::array<EntryListModel*, 4> models_{};
    std::array<QListView*, 4> lists_{};
    std::map<int, QWidget*> controls_;
    bool syncing_ = false;  // selections set in code are not the user's
};

/// Runs the chooser over records 1..person_count of `persons` with `parent` as owner.
platform::ChooserAnswer run_person_chooser(QWidget* parent, model::PersonRecord* persons, int person_count);

}  // namespace quorvel::app
