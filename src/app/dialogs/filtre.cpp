/*
 * Builds the descendant filter dialog. It has two check boxes for the paternal and maternal line,
 * four name slots each with a Choose button, and Erase, OK and Cancel buttons. The caller sets
 * filter_root, filter_mode, desc_count, desc_boxes and persons_copy, then calls run(), which fills
 * the slots and the check boxes before exec(). The public fields are edited as the user clicks.
 * Choose opens a choixfiltre picker seeded with the slot's current box. Every control is kept in
 * controls_ under its numeric id, so callers and tests can reach it.
 */
#include "app/dialogs/filtre.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/dialogs/choixfiltre.h"
#include "app/person_list.h"
#include "model/descendant_filter.h"
#include "platform/language.h"

namespace quorvel::app {

namespace {

struct FilterTexts {
    const char* caption;
    const char* paternal;
    const char* maternal;
    const char* choose;
    const char* erase;
    const char* cancel;
};

// Only English and Italian have their own texts. Any other language value, Spanish included, gets
// the French texts.
const FilterTexts& texts_for(int langue) {
    static const FilterTexts kFrench{"Filtre", "Ligne paternelle", "Ligne maternelle", "Choix", "Effacer", "Annuler"};
    static const FilterTexts kEnglish{"Filter", "Fatherly Line", "Motherly Line", "Choice", "Erase", "Cancel"};
    static const FilterTexts kItalian{"Filtro", "Linea paterna", "Linea materna", "Scelta", "Cancellare", "Annulla"};
    switch (langue) {
        case platform::LANG_ENGLISH:
            return kEnglish;
        case platform::LANG_ITALIAN:
            return kItalian;
        default:
            return kFrench;
    }
}

// These ids are the keys of controls_. Keys 1 and 2 are added later for OK and Cancel.
constexpr int kPaternal = 1143, kMaternal = 1144;
constexpr int kNames[4] = {1018, 1019, 1020, 1021};
constexpr int kChoose[4] = {1030, 1031, 1032, 1033};
constexpr int kErase = 1034;

}  // namespace

Filtre::Filtre(int langue, QWidget* parent) : QDialog(parent), langue_(langue) {
    const FilterTexts& t = texts_for(langue);
    setWindowTitle(QString::fromUtf8(t.caption));
    auto* layout = new QVBoxLayout(this);
    for (int id : {kPaternal, kMaternal}) {
        auto* box = new QCheckBox(QString::fromUtf8(id == kPaternal ? t.paternal : t.maternal), this);
        controls_[id] = box;
        // The two lines exclude each other; a click on the checked one leaves no line.
        const int mode = id == kPaternal ? model::FILTER_PATERNAL : model::FILTER_MATERNAL;
        // set_mode() re-checks both boxes from the mode, which overrides the clicked box's own
        // toggle. For example, with the paternal line on, a click on maternal turns paternal off,
        // and a second click on maternal leaves mode 0.
        connect(box, &QCheckBox::clicked, this, [this, mode] { set_mode(filter_mode == mode ? 0 : mode); });
        layout->addWidget(box);
    }
    auto* slot_grid = new QGridLayout;
    for (int k = 0; k < 4; ++k) {
        auto* name = new QLineEdit(this);
        name->setMaxLength(kNameUnits);
        // The width is set to hold about 40 'x' characters, whatever the font.
        name->setMinimumWidth(name->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 40);
        controls_[kNames[k]] = name;
        auto* b = new QPushButton(QString::fromUtf8(t.choose), this);
        // Without auto-default, a focused Choose button does not become the default button for
        // Enter.
        b->setAutoDefault(false);
        controls_[kChoose[k]] = b;
        connect(b, &QPushButton::clicked, this, [this, k] { choose(k); });
        slot_grid->addWidget(name, k, 0);
        slot_grid->addWidget(b, k, 1);
    }
    slot_grid->setColumnStretch(0, 1);
    layout->addLayout(slot_grid);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* erase_button = buttons->addButton(QString::fromUtf8(t.erase), QDialogButtonBox::ResetRole);
    erase_button->setAutoDefault(false);
    controls_[kErase] = erase_button;
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8(t.cancel));
    controls_[1] = buttons->button(QDialogButtonBox::Ok);
    controls_[2] = buttons->button(QDialogButtonBox::Cancel);
    connect(erase_button, &QPushButton::clicked, this, &Filtre::erase);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // The dialog takes its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Returns null for an id that was never registered. The typed accessors also return null when the
// control is not of the asked type.
QWidget* Filtre::control(int id) const {
    const auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second;
}
QLineEdit* Filtre::edit(int id) const { return qobject_cast<QLineEdit*>(control(id)); }
QPushButton* Filtre::button(int id) const { return qobject_cast<QPushButton*>(control(id)); }
QCheckBox* Filtre::check(int id) const { return qobject_cast<QCheckBox*>(control(id)); }

void Filtre::OnInitDialog() {
    for (int k = 0; k < 4; ++k) show_slot(k);
    // Must run after the caller has set the public fields, because the slots and the boxes are
    // read from them. run() calls it just before exec().
    set_mode(filter_mode);
}

int Filtre::run() {
    OnInitDialog();
    return exec();
}

void Filtre::show_slot(int slot) {
    const int b = filter_root[static_cast<std::size_t>(slot)];
    // A slot shows a name only when its box number lies between 1 and desc_count and both arrays
    // are set, so desc_boxes is indexed from 1 up to desc_count. Any other number shows an empty
    // field.
    const bool shown = b >= 1 && b <= desc_count && desc_boxes != nullptr && persons_copy != nullptr;
    // A negative person index in the box is raised to 0, so the name of record 0 is shown.
    edit(kNames[slot])->setText(shown ? person_name(persons_copy[std::max(desc_boxes[b].person, 0)]) : QString());
    // The cursor is put at the start, so a long name shows its beginning.
    edit(kNames[slot])->setCursorPosition(0);
}

void Filtre::set_mode(int mode) {
    filter_mode = mode;
    check(kPaternal)->setChecked(mode == model::FILTER_PATERNAL);
    check(kMaternal)->setChecked(mode == model::FILTER_MATERNAL);
}

void Filtre::choose(int slot) {
    choixfiltre picker(langue_, this);
    picker.desc_count = desc_count;
    picker.desc_boxes = desc_boxes;
    picker.persons_copy = persons_copy;
    picker.current = filter_root[static_cast<std::size_t>(slot)];
    // The picker is initialised before it runs. When run_picker is set, it answers in place of the
    // modal exec().
    picker.OnInitDialog();
    const int answer = run_picker ? run_picker(picker) : picker.exec();
    // A cancelled picker, or one left on box 0, leaves the slot as it was, so only Erase can empty
    // slots.
    if (answer != Accepted || picker.current == 0) return;
    filter_root[static_cast<std::size_t>(slot)] = picker.current;
    show_slot(slot);
}

void Filtre::erase() {
    // All four slots are emptied, and the line mode is kept.
    filter_root.fill(0);
    for (int k = 0; k < 4; ++k) show_slot(k);
}

}  // namespace quorvel::app
