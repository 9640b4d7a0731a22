/*
 * Lets the user pick one descendant box from a name-sorted list, showing that person's birth,
 * death and place, both parents and up to three spouses. The caller fills desc_count, desc_boxes,
 * persons_copy and current, then calls run, which builds the list in OnInitDialog before exec.
 * Every control is kept in controls_ under an integer id, and edit, button and control look
 * widgets up by that id. A list selection, typing in the search line and the parent buttons each
 * move current and refresh the details; syncing_ stops a selection made by the code from feeding
 * back into on_selection.
 */
#include "app/dialogs/choixfiltre.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/language.h"

namespace quorvel::app {

namespace {

struct PickerTexts {
    const char* caption;
    const char* place;
    const char* birth;
    const char* death;
    const char* father;
    const char* father_button;
    const char* mother;
    const char* spouses[3];
    const char* ok;
    const char* cancel;
};

// Spanish and every other language take the French table, since only three tables exist.
const PickerTexts& texts_for(int langue) {
    static const PickerTexts kFrench{"Choix filtre", "Lieu :", "Naiss :", "Décès :", "Père :", "P", "Mère :",
                                     {"Epo 1", "Epo 2", "Epo 3"}, "Ok", "Annuler"};
    static const PickerTexts kEnglish{"Filter choice", "Place :", "Birth :", "Death :", "Father :", "F",
                                      "Mother :", {"Spo 1", "Spo 2", "Spo 3"}, "Ok", "Cancel"};
    static const PickerTexts kItalian{"Selezione del filtro", "Luogo :", "Nasc :", "Morte :", "Padre :", "F",
                                      "Madre :", {"Con 1", "Con 2", "Con 3"}, "Ok", "Annulla"};
    switch (langue) {
        case platform::LANG_ENGLISH:
            return kEnglish;
        case platform::LANG_ITALIAN:
            return kItalian;
        default:
            return kFrench;
    }
}

// Integer ids under which controls are stored in controls_ and found again by control, edit and
// button.
constexpr int kList = 1015, kSearch = 1018;
constexpr int kBirthPlace = 1041, kBirthDate = 1016, kDeathDate = 1017;
constexpr int kFatherName = 1042, kFatherButton = 1032, kFatherPlace = 1044, kFatherBirth = 1046, kFatherDeath = 1047;
constexpr int kMotherName = 1043, kMotherButton = 1033, kMotherPlace = 1045, kMotherBirth = 1048, kMotherDeath = 1049;
constexpr int kSpouseName[3] = {1050, 1051, 1052};
constexpr int kOk = 1;

}  // namespace

choixfiltre::choixfiltre(int langue, QWidget* parent) : QDialog(parent) {
    const PickerTexts& t = texts_for(langue);
    setWindowTitle(QString::fromUtf8(t.caption));
    const auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), this); };

    auto* left = new QVBoxLayout;
    QLineEdit* search = add_edit(kSearch);
    left->addWidget(search);
    model_ = new EntryListModel(this);
    list_ = new QListView(this);
    list_->setModel(model_);
    list_->setUniformItemSizes(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The minimum width scales with the font: forty times the width of 'x'.
    list_->setMinimumWidth(list_->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 40);
    controls_[kList] = list_;
    left->addWidget(list_, 1);
    // Connected to the selection model, so selections made by the code arrive here too;
    // select_current raises syncing_ so that those are ignored.
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &choixfiltre::on_selection);
    // textEdited fires only for user typing, not for setText, so the name that other handlers
    // write into the search line does not start a new search.
    connect(search, &QLineEdit::textEdited, this, &choixfiltre::on_search);

    auto* grid = new QGridLayout;
    int row = 0;
    // Adds a place row spanning three columns and a row with birth and death side by side,
    // advancing the shared row counter by two; all three edits are read-only.
    const auto person_rows = [&](int place, int birth, int death) {
        grid->addWidget(label(t.place), row, 0);
        QLineEdit* p = add_edit(place);
        p->setReadOnly(true);
        grid->addWidget(p, row, 1, 1, 3);
        ++row;
        grid->addWidget(label(t.birth), row, 0);
        QLineEdit* b = add_edit(birth);
        b->setReadOnly(true);
        grid->addWidget(b, row, 1);
        grid->addWidget(label(t.death), row, 2);
        QLineEdit* d = add_edit(death);
        d->setReadOnly(true);
        grid->addWidget(d, row, 3);
        ++row;
    };
    person_rows(kBirthPlace, kBirthDate, kDeathDate);
    const auto parent_rows = [&](const char* text, int button_id, const char* button_text, int name, int place,
                                 int birth, int death) {
        auto* line = new QHBoxLayout;
        line->addWidget(label(text));
        QLineEdit* n = add_edit(name);
        n->setReadOnly(true);
        line->addWidget(n, 1);
        auto* b = new QPushButton(QString::fromUtf8(button_text), this);
        // Without auto-default the button does not take over Enter when it has focus, so Enter
        // still presses OK.
        b->setAutoDefault(false);
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("MM")) + 16);
        controls_[button_id] = b;
        // The father and mother buttons both call to_parent_box, which follows the single parent
        // link stored in the box.
        connect(b, &QPushButton::clicked, this, &choixfiltre::to_parent_box);
        line->addWidget(b);
        grid->addLayout(line, row, 0, 1, 4);
        ++row;
        person_rows(place, birth, death);
    };
    parent_rows(t.father, kFatherButton, t.father_button, kFatherName, kFatherPlace, kFatherBirth, kFatherDeath);
    parent_rows(t.mother, kMotherButton, "M", kMotherName, kMotherPlace, kMotherBirth, kMotherDeath);
    for (int k = 0; k < 3; ++k) {
        grid->addWidget(label(t.spouses[k]), row, 0);
        QLineEdit* s = add_edit(kSpouseName[k]);
        s->setReadOnly(true);
        grid->addWidget(s, row, 1, 1, 3);
        ++row;
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // A stretch on the row after the last one pushes the fields to the top.
    grid->setRowStretch(row, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QString::fromUtf8(t.ok));
    buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8(t.cancel));
    controls_[kOk] = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* details = new QVBoxLayout;
    details->addLayout(grid, 1);
    details->addWidget(buttons);
    auto* body = new QHBoxLayout(this);
    body->addLayout(left, 1);
    body->addLayout(details, 1);
    // The list entries are cleared on every close, whether by OK or Cancel, and rebuilt by the
    // next OnInitDialog.
    connect(this, &QDialog::finished, this, [this] { model_->clear(); });
    resize(820, 480);
}

QLineEdit* choixfiltre::add_edit(int id) {
    auto* e = new QLineEdit(this);
    controls_[id] = e;
    return e;
}

QWidget* choixfiltre::control(int id) const {
    const auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second;
}
QLineEdit* choixfiltre::edit(int id) const { return qobject_cast<QLineEdit*>(control(id)); }
QPushButton* choixfiltre::button(int id) const { return qobject_cast<QPushButton*>(control(id)); }

int choixfiltre::position(int box) const {
    // Boxes outside 1..desc_count map to -1, just as boxes that are in range but not listed do.
    return valid_box(box) ? positions_[static_cast<std::size_t>(box)] : -1;
}

QString choixfiltre::name_of_box(int box) const {
    // A negative person index reads record 0 instead.
    return person_name(persons_copy[std::max(desc_boxes[box].person, 0)]);
}

void choixfiltre::OnInitDialog() {
    // When either array is missing, the count drops to 0, so nothing is listed and OK ends up
    // disabled.
    if (desc_boxes == nullptr || persons_copy == nullptr) desc_count = 0;
    std::vector<int> entries;
    // Boxes whose person name begins with a blank are left out of the list.
    for (int i = desc_count; i >= 1; --i)
        if (!name_of_box(i).startsWith(QLatin1Char(' '))) entries.push_back(i);
    const auto text = [this](int box) { return name_of_box(box); };
    sort_by_name(entries, [this](int box) -> const model::PersonRecord& {
        return persons_copy[std::max(desc_boxes[box].person, 0)];
    });
    // positions_ is the inverse of the sorted entries: with boxes 1..3 and sorted entries {3, 1},
    // positions_ becomes {-1, 1, -1, 0}, because box 2 is not listed.
    positions_.assign(static_cast<std::size_t>(std::max(desc_count, 0)) + 1, -1);
    for (std::size_t p = 0; p < entries.size(); ++p) positions_[static_cast<std::size_t>(entries[p])] = static_cast<int>(p);
    // The fallback current box is the lowest box number listed, not the first row; with an empty
    // list it is 0.
    const int lowest = entries.empty() ? 0 : *std::min_element(entries.begin(), entries.end());
    model_->reset(std::move(entries), text);
    // A current box that is valid but not listed stays current: its details are shown even though
    // no row is selected.
    if (!valid_box(current)) current = lowest;
    // Nothing to pick: the slot stays as it was.
    button(kOk)->setEnabled(current != 0);
    if (current == 0) return;
    select_current();
    edit(kSearch)->setText(name_of_box(current));
    show_details();
}

int choixfiltre::run() {
    // The list must be built from the caller's fields before exec starts the modal loop.
    OnInitDialog();
    return exec();
}

void choixfiltre::select_current() {
    // The flag makes on_selection ignore the selectionChanged signal that setCurrentIndex emits.
    syncing_ = true;
    const int p = position(current);
    if (p >= 0) {
        const QModelIndex index = model_->index(p);
        list_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        list_->scrollTo(index, QAbstractItemView::PositionAtTop);
    }
    syncing_ = false;
}

void choixfiltre::show_details() {
    const model::PersonRecord& a = persons_copy[std::max(desc_boxes[current].person, 0)];
    edit(kBirthDate)->setText(list_date_text(a.birth_date));
    edit(kDeathDate)->setText(list_date_text(a.death_date));
    edit(kBirthPlace)->setText(record_text(a.birth_place));
    // The box's father link names a parent box. Whichever parent's person sits in that box gets
    // the enabled button, and the same test is applied to the father and the mother.
    const std::int64_t link = desc_boxes[current].father;
    const int parent_person = valid_box(link) ? desc_boxes[link].person : -1;
    const auto parent = [&](int p, int name, int place, int birth, int death, int button_id) {
        const bool known = p > 0;
        edit(name)->setText(known ? person_name(persons_copy[p]) : QString());
        edit(place)->setText(known ? record_text(persons_copy[p].birth_place) : QString());
        edit(birth)->setText(known ? list_date_text(persons_copy[p].birth_date) : QString());
        edit(death)->setText(known ? list_date_text(persons_copy[p].death_date) : QString());
        // The parent box link leads to this parent.
        button(button_id)->setEnabled(known && p == parent_person);
    };
    parent(a.father, kFatherName, kFatherPlace, kFatherBirth, kFatherDeath, kFatherButton);
    parent(a.mother, kMotherName, kMotherPlace, kMotherBirth, kMotherDeath, kMotherButton);
    for (int k = 0; k < 3; ++k)
        edit(kSpouseName[k])->setText(a.union_count > k && a.spouse[k] > 0 ? person_name(persons_copy[a.spouse[k]])
                                                                          : QStringLiteral(" "));
}

void choixfiltre::on_selection() {
    if (syncing_) return;
    const QModelIndexList selected = list_->selectionModel()->selectedIndexes();
    // A cleared selection leaves current and the details as they were.
    if (selected.isEmpty()) return;
    current = model_->entry(selected.front().row());
    edit(kSearch)->setText(name_of_box(current));
    button(kOk)->setEnabled(true);
    show_details();
}

void choixfiltre::to_parent_box() {
    if (current == 0) return;
    const std::int64_t link = desc_boxes[current].father;
    if (!valid_box(link)) return;
    // The linked box need not be listed; in that case the selection is cleared so that no other
    // row looks chosen.
    current = static_cast<int>(link);
    edit(kSearch)->setText(name_of_box(current));
    show_details();
    if (position(current) >= 0)
        select_current();
    else
        list_->selectionModel()->clearSelection();
}

void choixfiltre::on_search(const QString& text) {
    // Empty text or an empty list leaves the current box alone. The search line itself is never
    // rewritten here, so the user's typing stays as typed.
    if (text.isEmpty() || model_->rowCount() == 0) return;
    const int row = model_->find_prefix(text);
    if (row < 0) return;
    current = model_->entry(row);
    button(kOk)->setEnabled(true);
    // Details come first, then the row selection under syncing_, so on_selection does not run a
    // second time.
    show_details();
    select_current();
}

}  // namespace quorvel::app
