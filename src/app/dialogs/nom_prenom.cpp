/*
 * Builds and drives the person chooser. A search field sits over four alphabetical lists on the
 * left, a read-only details grid for the current person and their relatives in the middle, and
 * five chart-type buttons on the right. The caller sets persons and person_count. OnInitDialog
 * sorts the counted persons into the lists, writes each record's list_group and list_position, and
 * picks the first current person. chosen_person is the shared cursor: list selection, the search
 * field and the relative buttons all move it, then refresh refills the grid and select_current
 * keeps the lists in step. A type button stores chosen_type and accepts.
 */
#include "app/dialogs/nom_prenom.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>
#include <omp.h>

#include <algorithm>
#include <vector>

#include "app/language_pick.h"
#include "platform/language.h"

namespace quorvel::app {

namespace {

// One language's labels; the five types follow the order of kTypeButtons, so types[i] captions the
// button that returns kTypes[i].
struct ChooserTexts {
    const char* caption;
    const char* types[5];  // 1019, 1020, 1030, 1031, 1037
    const char* birth;
    const char* death;
    const char* date_column;
    const char* place_column;
    const char* father;
    const char* mother;
    const char* spouses[3];
    const char* marriage;
    const char* descendants;
    const char* ancestors;
};

const ChooserTexts& texts_for(int langue) {
    static const ChooserTexts kFrench{"Ouverture fichier GED",
                                      {"&Descendance", "&Ascendance", "Asce  &+ Desce", "Frères + Soeurs",
                                       "Oncles + Tantes"},
                                      "Nais :", "Décés:", "Date", "Lieu :", "Père :", "Mère :",
                                      {"Epo 1", "Epo 2", "Epo 3"}, "Mar :", "Descend :", "Ascend:"};
    static const ChooserTexts kEnglish{"Open Gedcom file",
                                       {"&Descent", "&Ancestry", "Ance  &+ Desc", "Brothers + Sisters",
                                        "Uncles + Aunts"},
                                       "Birth :", "Death :", "Year :", "Place :", "Father :", "Mather :",
                                       {"Spo 1", "Spo 2", "Spo 3"}, "Wed :", "Descend :", "Ascend:"};
    static const ChooserTexts kItalian{"Apertura archivio GED",
                                       {"&Discesa", "&Ascendenza", "Asce  &+ Disce", "Fratello e sorella",
                                        "Zio e zia"},
                                       "Nasc :", "Deces :", "Anno", "Luogo :", "Padre :", "Madre :",
                                       {"Con 1", "Con 2", "Con 3"}, "Matri :", "Discesa :", "Ascenden :"};
    static const ChooserTexts kSpanish{"Apertura de archivos de GED",
                                       {"&Descenso", "&Ascendencia", "Asce  &+ Desce", "Hermanos + Hermanas",
                                        "Tías, tíos +"},
                                       "Naci :", "Muer :", "Fecha", "Localización :", "Padre :", "Madre :",
                                       {"Esp 1", "Esp 2", "Esp 3"}, "Mat :", "Descens :", "Ascend:"};
    return pick_texts(langue, kFrench, kEnglish, kItalian, &kSpanish);
}

// Numeric control ids: controls_ maps each id to its widget, and control, edit and button look
// widgets up by them.
constexpr int kSearch = 1018;
// A town name longer than most, for the width of the place fields.
constexpr const char kLongTown[] = "Saint-Germain-des-Prés-lès-Villeneuve";
constexpr int kBirthDate = 1016, kDeathDate = 1017, kBirthPlace = 1041, kDeathPlace = 1053;
constexpr int kFatherName = 1042, kFatherBirth = 1046, kFatherPlace = 1044, kFatherButton = 1032;
constexpr int kMotherName = 1043, kMotherBirth = 1048, kMotherPlace = 1045, kMotherButton = 1033;
constexpr int kSpouseName[3] = {1050, 1051, 1052};
constexpr int kMarriageDate[3] = {1021, 1022, 1023};
constexpr int kMarriagePlace[3] = {1054, 1055, 1056};
constexpr int kSpouseButton[3] = {1034, 1035, 1036};
constexpr int kDescTotal = 1026, kAscTotal = 1027;
constexpr int kTypeButtons[5] = {1019, 1020, 1030, 1031, 1037};
// The chart type each button returns, by index: 1019 gives 1, 1020 gives 2, 1030 gives 3, 1031
// gives 7 and 1037 gives 15.
constexpr int kTypes[5] = {1, 2, 3, 7, 15};
// Limit of the search text, in the UTF-16 units QLineEdit counts.
constexpr int kSearchUnits = 128;
// list_group of a person kept out of every list; current_group treats it as not listed.
constexpr std::uint8_t kNoList = 255;

// The widest text the chooser's date fields can be given, in `metrics`: every qualifier, both
// calendars and every month, with each digit counted as the font's widest.
int widest_date_text(const QFontMetrics& metrics) {
    // Just the widest of '0'..'9' is needed, because each digit of every measured text is replaced
    // by it.
    QChar widest_digit = QLatin1Char('0');
    for (char digit = '1'; digit <= '9'; ++digit)
        if (metrics.horizontalAdvance(QLatin1Char(digit)) > metrics.horizontalAdvance(widest_digit))
            widest_digit = QLatin1Char(digit);
    std::vector<std::uint8_t> months;
    for (std::uint8_t m = 1; m <= 12; ++m) months.push_back(m);
    // Months 1..12, plus 13 months tagged with kRepublicanMonth, make 25 in all, so both calendars
    // are measured.
    for (std::uint8_t m = 1; m <= 13; ++m) months.push_back(static_cast<std::uint8_t>(m | model::kRepublicanMonth));
    // Many dates read the same once their digits are replaced: each text is measured once.
    QSet<QString> texts;
    const auto add = [&](const model::EventDate& date) {
        QString text = list_date_text(date);
        for (QChar& c : text)
            if (c.isDigit()) c = widest_digit;
        texts.insert(text);
    };
    model::EventDate date;
    date.day = date.day2 = 10;        // two digits
    date.year = date.year2 = 10000;   // as many digits as a year can have
    // Each qualifier from DATE_EXACT to DATE_FROM is tried with every month; DATE_BETWEEN also
    // pairs each month with every second month, which gives 25 × 25 texts for it.
    for (std::uint8_t q = model::DATE_EXACT; q <= model::DATE_FROM; ++q) {
        date.qualifier = q;
        for (std::uint8_t month : months) {
            date.month = month;
            if (q != model::DATE_BETWEEN) {
                add(date);
                continue;
            }
            for (std::uint8_t month2 : months) {
                date.month2 = month2;
                add(date);
            }
        }
    }
    int widest = 0;
    for (const QString& text : texts) widest = std::max(widest, metrics.horizontalAdvance(text));
    return widest;
}

// Makes `edit` wide enough to show a text `text_width` wide whole: QLineEdit's own size rule,
// with that text in place of its default width of 17 'x', and room for the cursor.
void make_room_for(QLineEdit* edit, int text_width) {
    // frame is what sizeHint adds around 17 'x'. With a hint of 170 and an 'x' 8 wide, frame is
    // 34, so a text 200 wide asks for 235.
    const int frame = edit->sizeHint().width() - edit->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 17;
    edit->setMinimumWidth(text_width + frame + 1);
}

bool counted(const model::PersonRecord& p) {
    // A person counts when it has a descendant number, an ascendant number or a union; uncounted
    // persons enter no list.
    return !p.desc_number.is_zero() || !p.asc_number.is_zero() || p.union_count != 0;
}

}  // namespace

// Splits by first character into four groups. Everything below 'H' (digits and punctuation
// included) and 'a'..'g' give 0; H–N and h–n give 1; O–S and o–s give 2; every other character
// gives 3, accented letters included. For example 'M' gives 1, 'd' gives 0 and 'é' gives 3.
int chooser_group(char16_t c) {
    if (c < u'H' || (c >= u'a' && c <= u'g')) return 0;
    if ((c >= u'H' && c <= u'N') || (c >= u'h' && c <= u'n')) return 1;
    if ((c >= u'O' && c <= u'S') || (c >= u'o' && c <= u's')) return 2;
    return 3;
}

// build does all the layout; the lists and the grid stay empty until persons and person_count are
// set and run is called.
nom_prenom::nom_prenom(int langue, QWidget* parent) : QDialog(parent) { build(langue); }

// Registers the new edit under id in controls_, where a repeated id replaces the earlier entry.
QLineEdit* nom_prenom::add_edit(int id, bool read_only, bool right) {
    auto* e = new QLineEdit(this);
    e->setReadOnly(read_only);
    if (right) e->setAlignment(Qt::AlignRight);
    controls_[id] = e;
    return e;
}

void nom_prenom::build(int langue) {
    const ChooserTexts& t = texts_for(langue);
    setWindowTitle(QString::fromUtf8(t.caption));
    const auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), this); };
    const auto small_button = [this](int id, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setAutoDefault(false);
        // Fixed to two 'M' widths plus padding, enough for the one-letter and one-digit captions
        // given below.
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("MM")) + 16);
        controls_[id] = b;
        return b;
    };

    // Left: the search field over the four lists.
    auto* left = new QVBoxLayout;
    QLineEdit* search = add_edit(kSearch, false);
    search->setMaxLength(kSearchUnits);
    left->addWidget(search);
    for (int g = 0; g < 4; ++g) {
        auto* model = new EntryListModel(this);
        auto* view = new QListView(this);
        view->setModel(model);
        view->setUniformItemSizes(true);  // a million rows without measuring each one
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setMinimumWidth(view->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 40);
        // The group index is captured so on_selection knows which of the four lists changed.
        connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this, g] { on_selection(g); });
        models_[static_cast<std::size_t>(g)] = model;
        lists_[static_cast<std::size_t>(g)] = view;
        controls_[kListIds[static_cast<std::size_t>(g)]] = view;
        left->addWidget(view, 1);
    }
    // textEdited fires on user edits and not on setText, so the name written into the search field
    // for each new current person does not start a search.
    connect(search, &QLineEdit::textEdited, this, &nom_prenom::on_search);

    // Right: the details, two columns (date, place) per row.
    auto* grid = new QGridLayout;
    int row = 0;
    // Row 0 holds just the column headings over the date and place columns.
    grid->addWidget(label(t.date_column), row, 2);
    grid->addWidget(label(t.place_column), row, 3);
    ++row;
    grid->addWidget(label(t.birth), row, 0);
    grid->addWidget(add_edit(kBirthDate, true, true), row, 2);
    grid->addWidget(add_edit(kBirthPlace, true), row, 3);
    ++row;
    grid->addWidget(label(t.death), row, 0);
    grid->addWidget(add_edit(kDeathDate, true, true), row, 2);
    grid->addWidget(add_edit(kDeathPlace, true), row, 3);
    ++row;
    const auto parent_rows = [&](const char* text, int button_id, const char* button_text, int name, int birth,
                                 int place) {
        grid->addWidget(label(text), row, 0);
        grid->addWidget(small_button(button_id, QString::fromUtf8(button_text)), row, 1);
        // The name spans the date and place columns.
        grid->addWidget(add_edit(name, true), row, 2, 1, 2);
        ++row;
        grid->addWidget(add_edit(birth, true, true), row, 2);
        grid->addWidget(add_edit(place, true), row, 3);
        ++row;
    };
    parent_rows(t.father, kFatherButton, "P", kFatherName, kFatherBirth, kFatherPlace);
    parent_rows(t.mother, kMotherButton, "M", kMotherName, kMotherBirth, kMotherPlace);
    for (int k = 0; k < 3; ++k) {
        grid->addWidget(label(t.spouses[k]), row, 0);
        grid->addWidget(small_button(kSpouseButton[k], QString::number(k + 1)), row, 1);
        grid->addWidget(add_edit(kSpouseName[k], true), row, 2, 1, 2);
        ++row;
        grid->addWidget(label(t.marriage), row, 0);
        grid->addWidget(add_edit(kMarriageDate[k], true, true), row, 2);
        grid->addWidget(add_edit(kMarriagePlace[k], true), row, 3);
        ++row;
    }
    auto* counts = new QHBoxLayout;
    counts->addWidget(label(t.descendants));
    counts->addWidget(add_edit(kDescTotal, true, true), 1);
    counts->addSpacing(12);
    counts->addWidget(label(t.ancestors));
    counts->addWidget(add_edit(kAscTotal, true, true), 1);
    grid->addLayout(counts, row, 0, 1, 4);
    // Dates are right-aligned: a field narrower than its text would hide the text's start.
    const int widest_date = widest_date_text(edit(kBirthDate)->fontMetrics());
    for (int id : {kBirthDate, kDeathDate, kFatherBirth, kMotherBirth, kMarriageDate[0], kMarriageDate[1],
                   kMarriageDate[2]})
        make_room_for(edit(id), widest_date);
    // Places are towns: room for a long town name whole, whatever the width of the labels and
    // buttons of the language.
    const int long_town = edit(kBirthPlace)->fontMetrics().horizontalAdvance(QString::fromUtf8(kLongTown));
    for (int id : {kBirthPlace, kDeathPlace, kFatherPlace, kMotherPlace, kMarriagePlace[0], kMarriagePlace[1],
                   kMarriagePlace[2]})
        make_room_for(edit(id), long_town);
    // Places get more of any spare width than dates, 3 to 2.
    grid->setColumnStretch(2, 2);
    grid->setColumnStretch(3, 3);
    // The empty row below the counts takes the spare height, so the filled rows stay packed at the
    // top.
    grid->setRowStretch(row + 1, 1);

    // The chart types, each closing the dialog.
    auto* types = new QVBoxLayout;
    for (int i = 0; i < 5; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(t.types[i]), this);
        b->setAutoDefault(false);
        controls_[kTypeButtons[i]] = b;
        const int type = kTypes[i];
        // type is captured by value, so each button passes its own kTypes entry to choose.
        connect(b, &QPushButton::clicked, this, [this, type] { choose(type); });
        types->addWidget(b);
    }
    types->addStretch(1);

    auto* details = new QVBoxLayout;
    details->addLayout(grid);
    auto* body = new QHBoxLayout(this);
    // The lists and the details share spare width 2 to 3; the type column keeps its size hint.
    body->addLayout(left, 2);
    body->addLayout(details, 3);
    body->addLayout(types);

    // These read chosen_person when clicked, so they follow whoever is current; refresh disables
    // each button whose relative is outside 1..person_count.
    connect(button(kFatherButton), &QPushButton::clicked, this, [this] { go_to(persons[chosen_person].father); });
    connect(button(kMotherButton), &QPushButton::clicked, this, [this] { go_to(persons[chosen_person].mother); });
    for (int k = 0; k < 3; ++k)
        connect(button(kSpouseButton[k]), &QPushButton::clicked, this, [this, k] { go_to(persons[chosen_person].spouse[k]); });
    // The models are cleared whenever the dialog finishes, on OK and on cancel alike.
    connect(this, &QDialog::finished, this, &nom_prenom::clear_lists);
    resize(960, 640);
}

QWidget* nom_prenom::control(int id) const {
    const auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second;
}
QLineEdit* nom_prenom::edit(int id) const { return qobject_cast<QLineEdit*>(control(id)); }
QPushButton* nom_prenom::button(int id) const { return qobject_cast<QPushButton*>(control(id)); }
QListView* nom_prenom::list(int group) const { return lists_[static_cast<std::size_t>(group)]; }

bool nom_prenom::OnInitDialog() {
    model::PersonRecord* const t = persons;
    const int count = person_count;
    // One pass over the table classifies, marks and names every person; the lists come out sorted.
    std::array<std::vector<int>, 4> entries;
    // Records are indexed 1..count. The lambda gives each record its group, resets list_position,
    // and returns -1 for uncounted persons and for surnames beginning with a space, else the
    // group. Such a surname keeps its group but no position, which current_group reads as not
    // listed.
    list_by_name(entries, t, 1, count, [](model::PersonRecord& p) {
        p.list_group = counted(p) ? static_cast<std::uint8_t>(chooser_group(p.surname[0])) : kNoList;
        p.list_position = -1;
        return p.list_group == kNoList || p.surname[0] == u' ' ? -1 : static_cast<int>(p.list_group);
    });
    // The listed person with the smallest index is the first current person.
    int first = count + 1;
#pragma omp parallel if (count >= 10000) reduction(min : first)
    for (const std::vector<int>& list : entries) {
#pragma omp for schedule(static) nowait
        for (std::size_t p = 0; p < list.size(); ++p) {
            // The records are written in name order, all over the table: ask for them early.
            if (p + 16 < list.size()) __builtin_prefetch(&t[list[p + 16]].list_position, 1);
            // list_position is the row of the person in its group's model, the row select_current
            // later selects.
            t[list[p]].list_position = static_cast<int>(p);
            first = std::min(first, list[p]);
        }
    }
    // text maps an entry's record index to its display name.
    const auto text = [t](int n) { return person_name(t[n]); };
    // The entry vectors are moved into the models and are left empty here.
    for (std::size_t g = 0; g < 4; ++g) models_[g]->reset(std::move(entries[g]), text);
    chosen_person = first;
    // No counted person: false, and run returns Rejected without showing the dialog.
    if (chosen_person > count) return false;
    select_current();
    // Written with setText, which does not emit textEdited, so on_search does not run for it.
    edit(kSearch)->setText(person_name(t[chosen_person]));
    refresh();
    return true;
}

int nom_prenom::run() {
    if (!OnInitDialog()) return Rejected;
    return exec();
}

// -1 when the person is in no list, or has a group but no position, as with a surname starting
// with a space.
int nom_prenom::current_group() const {
    const model::PersonRecord& p = persons[chosen_person];
    return p.list_group != kNoList && p.list_position >= 0 ? p.list_group : -1;
}

void nom_prenom::select_current() {
    const int g = current_group();
    if (g < 0) return;
    // syncing_ marks selection changes made here, so on_selection ignores them instead of
    // re-entering and refreshing again.
    syncing_ = true;
    QListView* view = list(g);
    const QModelIndex index = models_[static_cast<std::size_t>(g)]->index(persons[chosen_person].list_position);
    view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    // Scrolls the selected row to the top of the view.
    view->scrollTo(index, QAbstractItemView::PositionAtTop);
    syncing_ = false;
}

void nom_prenom::on_selection(int group) {
    if (syncing_) return;
    const QModelIndexList selected = list(group)->selectionModel()->selectedIndexes();
    // Clearing a selection also emits selectionChanged with nothing selected; that case is
    // ignored.
    if (selected.isEmpty()) return;
    const int person = models_[static_cast<std::size_t>(group)]->entry(selected.front().row());
    const int before = current_group();
    // One list at a time keeps a selection: moving to another group clears the old one, under
    // syncing_ so that clearing is ignored.
    if (before >= 0 && before != group) {
        syncing_ = true;
        list(before)->selectionModel()->clearSelection();
        syncing_ = false;
    }
    chosen_person = person;
    edit(kSearch)->setText(person_name(persons[person]));
    refresh();
}

void nom_prenom::go_to(int target) {
    // Indices outside 1..person_count are ignored; refresh disables the relative buttons that
    // would pass one.
    if (target < 1 || target > person_count) return;
    const int before = current_group();
    chosen_person = target;
    // A relative in no list (nobody counted through it) is shown with no list selected.
    const int after = current_group();
    if (before >= 0 && before != after) {
        syncing_ = true;
        list(before)->selectionModel()->clearSelection();
        syncing_ = false;
    }
    edit(kSearch)->setText(person_name(persons[target]));
    refresh();
    // refresh runs first; select_current then does nothing when the target is in no list.
    select_current();
}

void nom_prenom::on_search(const QString& text) {
    // An empty text searches for nothing. Otherwise the first character picks the group the same
    // way records were grouped, so "Du" and "du" both search group 0.
    if (text.isEmpty()) return;
    const int group = chooser_group(text.at(0).unicode());
    const int row = models_[static_cast<std::size_t>(group)]->find_prefix(text);
    // A negative row means no entry of that group matched; the current person and the selection
    // then stay as they were.
    if (row < 0) return;
    const int before = current_group();
    if (before >= 0 && before != group) {
        syncing_ = true;
        list(before)->selectionModel()->clearSelection();
        syncing_ = false;
    }
    chosen_person = models_[static_cast<std::size_t>(group)]->entry(row);
    select_current();
    refresh();
}

void nom_prenom::refresh() {
    const model::PersonRecord& c = persons[chosen_person];
    edit(kBirthDate)->setText(list_date_text(c.birth_date));
    edit(kDeathDate)->setText(list_date_text(c.death_date));
    edit(kBirthPlace)->setText(record_text(c.birth_place));
    edit(kDeathPlace)->setText(record_text(c.death_place));
    // The low part of each number is shown, cut to 32 bits and read as int32, so a low part at or
    // above 2^31 shows as negative.
    desc_total = static_cast<std::int32_t>(static_cast<std::uint32_t>(c.desc_number.low));
    asc_total = static_cast<std::int32_t>(static_cast<std::uint32_t>(c.asc_number.low));
    edit(kDescTotal)->setText(QString::number(desc_total));
    edit(kAscTotal)->setText(QString::number(asc_total));
    // Descent needs descendants and ancestry needs ancestors; the three other types need one or
    // the other.
    button(kTypeButtons[0])->setEnabled(desc_total != 0);
    button(kTypeButtons[1])->setEnabled(asc_total != 0);
    for (int i = 2; i < 5; ++i) button(kTypeButtons[i])->setEnabled(desc_total != 0 || asc_total != 0);

    const auto parent = [this](int p, int name, int birth, int place, int button_id) {
        // A relative index outside 1..person_count is treated as unknown: empty fields and a
        // disabled button.
        const bool known = p >= 1 && p <= person_count;
        edit(name)->setText(known ? person_name(persons[p]) : QString());
        edit(birth)->setText(known ? list_date_text(persons[p].birth_date) : QString());
        edit(place)->setText(known ? record_text(persons[p].birth_place) : QString());
        button(button_id)->setEnabled(known);
    };
    parent(c.father, kFatherName, kFatherBirth, kFatherPlace, kFatherButton);
    parent(c.mother, kMotherName, kMotherBirth, kMotherPlace, kMotherButton);
    for (int k = 0; k < 3; ++k) {
        const int s = c.spouse[k];
        // Rows up to union_count are filled; the others get a space in the name and place and an
        // empty date. A shown union whose spouse index is out of range keeps its marriage date and
        // place but has a blank name.
        const bool shown = c.union_count > k;
        const bool known = shown && s >= 1 && s <= person_count;
        edit(kSpouseName[k])->setText(known ? person_name(persons[s]) : QStringLiteral(" "));
        edit(kMarriagePlace[k])->setText(shown ? record_text(c.marriage_place[k]) : QStringLiteral(" "));
        edit(kMarriageDate[k])->setText(shown ? list_date_text(c.marriage_date[k]) : QString());
        button(kSpouseButton[k])->setEnabled(known);
    }
}

void nom_prenom::choose(int type) {
    chosen_type = type;
    // accept ends exec with Accepted, so run_person_chooser returns the current person with this
    // type.
    accept();
}

void nom_prenom::clear_lists() {
    // Each model's entries are cleared, the four lists included.
    for (EntryListModel* model : models_) model->clear();
}

platform::ChooserAnswer run_person_chooser(QWidget* parent, model::PersonRecord* persons, int person_count) {
    // The dialog's texts follow platform::LANGUE as it stands at this call.
    nom_prenom dialog(platform::LANGUE, parent);
    dialog.persons = persons;
    dialog.person_count = person_count;
    // On cancel, or when no person is listed, the default-constructed answer is returned.
    if (dialog.run() != QDialog::Accepted) return {};
    return {true, dialog.chosen_person, dialog.chosen_type};
}

}  // namespace quorvel::app
