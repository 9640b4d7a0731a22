#include "app/dialogs/nom_prenom.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCollator>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/quorvel_view.h"
#include "model/tree_compute.h"
#include "platform/language.h"
#include "platform/profile.h"
#include "test_paths.h"

using namespace quorvel::app;
namespace model = quorvel::model;
namespace platform = quorvel::platform;

namespace {

constexpr int kSearch = 1018;
constexpr int kDescendance = 1019, kAscendance = 1020, kBoth = 1030, kSiblings = 1031, kUncles = 1037;

void set_text(char16_t* out, std::size_t units, std::u16string_view text) {
    std::memset(out, 0, units * sizeof(char16_t));
    std::memcpy(out, text.data(), std::min(text.size(), units - 1) * sizeof(char16_t));
}

// A small working table as the tree computation hands it over: counts already made.
struct Table {
    std::vector<model::PersonRecord> records;

    explicit Table(int count) : records(static_cast<std::size_t>(count) + 1) {
        for (auto& p : records) {
            std::memset(static_cast<void*>(&p), 0, sizeof p);
            p.desc_number = model::Int128(0);
            p.asc_number = model::Int128(0);
        }
    }
    model::PersonRecord& operator[](int i) { return records[static_cast<std::size_t>(i)]; }
    int count() const { return static_cast<int>(records.size()) - 1; }

    // A person with a name and counts (ancestors, descendants).
    void person(int i, std::u16string_view surname, std::u16string_view given, long long asc, long long desc) {
        model::PersonRecord& p = (*this)[i];
        set_text(p.surname, model::kSurnameUnits, surname);
        set_text(p.given_names, model::kGivenNamesUnits, given);
        set_text(p.first_name, model::kFirstNameUnits, given);
        p.asc_number = model::Int128(asc);
        p.desc_number = model::Int128(desc);
    }
};

struct Chooser {
    nom_prenom dialog{platform::LANG_FRENCH};
    explicit Chooser(Table& t) {
        dialog.persons = t.records.data();
        dialog.person_count = t.count();
    }
    QString field(int id) const { return dialog.edit(id)->text(); }
    bool enabled(int id) const { return dialog.button(id)->isEnabled(); }
    int selected_person(int group) const {
        const QModelIndexList rows = dialog.list(group)->selectionModel()->selectedIndexes();
        return rows.isEmpty() ? 0 : dialog.list_entries(group)[static_cast<std::size_t>(rows.front().row())];
    }
    void type_search(const QString& text) {
        QLineEdit* e = dialog.edit(kSearch);
        e->clear();
        QTest::keyClicks(e, text);
    }
};

}  // namespace

TEST(PersonChooser, GroupsByTheFirstUnitOfTheSurname) {
    struct Case {
        char16_t first;
        int group;
    };
    const Case cases[] = {
        {0, 0},      {u'$', 0},   {u'A', 0}, {u'G', 0}, {u'a', 0},    {u'd', 0},  // de la Tour
        {u'g', 0},   {u'H', 1},   {u'N', 1}, {u'h', 1}, {u'n', 1},    {u'O', 2},  {u'S', 2},
        {u's', 2},   {u'T', 3},   {u'Z', 3}, {u'[', 3}, {u'`', 3},    {u'v', 3},  // van Dijk
        {u'\u00C9', 3}, {u'z', 3}, {u'~', 3},
    };
    for (const Case& c : cases) EXPECT_EQ(chooser_group(c.first), c.group) << int(c.first);
}

TEST(PersonChooser, ListsCountedPersonsSortedAndStartsOnTheSmallestIndex) {
    Table t(9);
    t.person(1, u"", u"", -1, 0);                // nameless, no named descendant: ancestor count -1
    t.person(2, u"van Dijk", u"Anna", 1, 0);      // no descendants
    t.person(3, u"de la Tour", u"Jean", 0, 2);
    t.person(4, u" Blank", u"Space", 3, 3);        // a surname beginning with a space: never listed
    t.person(5, u"Zola", u"Emile", 0, 0);          // no relative, no union: in no list
    t.person(6, u"Martin", u"Paul", 2, 0);
    t.person(7, u"martin", u"Luc", 0, 0);
    t[7].union_count = 1;                          // a union is enough
    t[7].spouse[0] = 6;
    t.person(8, u"Ávila", u"Teresa", 0, 1);
    t.person(9, u"MARTIN", u"Marc", 1, 0);
    Chooser c(t);
    ASSERT_TRUE(c.dialog.OnInitDialog());

    EXPECT_EQ(c.dialog.list_entries(0), (std::vector<int>{1, 3}));
    // Case decides only between names otherwise equal.
    EXPECT_EQ(c.dialog.list_entries(1), (std::vector<int>{7, 9, 6}));
    EXPECT_TRUE(c.dialog.list_entries(2).empty());
    EXPECT_EQ(c.dialog.list_entries(3), (std::vector<int>{8, 2}));  // "Ávila" sorts with the a, before "van"
    EXPECT_EQ(t[5].list_group, 255);
    EXPECT_EQ(t[5].list_position, -1);
    EXPECT_EQ(t[4].list_position, -1);
    EXPECT_EQ(t[6].list_group, 1);
    EXPECT_EQ(t[6].list_position, 2);
    EXPECT_EQ(t[3].list_position, 1);

    // Person 1 is current: selected, named, with its counts; every chart but descendants.
    EXPECT_EQ(c.dialog.chosen_person, 1);
    EXPECT_EQ(c.selected_person(0), 1);
    EXPECT_EQ(c.field(1027), QStringLiteral("-1"));
    EXPECT_EQ(c.field(1026), QStringLiteral("0"));
    EXPECT_FALSE(c.enabled(kDescendance));
    for (int id : {kAscendance, kBoth, kSiblings, kUncles}) EXPECT_TRUE(c.enabled(id)) << id;
}

TEST(PersonChooser, NobodyListedClosesAtOnce) {
    Table t(2);
    t.person(1, u"Alone", u"Ann", 0, 0);
    t.person(2, u" ", u"", 1, 1);  // an empty box's blank surname
    Chooser c(t);
    EXPECT_EQ(c.dialog.run(), QDialog::Rejected);
    EXPECT_FALSE(c.dialog.isVisible());
}

TEST(PersonChooser, ParentAndSpouseButtonsMoveBetweenLists) {
    Table t(9);
    t.person(1, u"Durand", u"Pierre", 2, 3);
    t.person(2, u"Durand", u"Jacques", 0, 4);  // father, same list
    t.person(3, u"Lefèvre", u"Marie", 0, 4);   // mother, list H-N
    t.person(4, u"Roux", u"Anne", 0, 0);
    t.person(5, u"Simon", u"Claire", 0, 0);
    t.person(6, u"Petit", u"Julie", 0, 0);
    t.person(7, u"Vidal", u"Eva", 0, 0);
    t.person(8, u"Nobody", u"Counted", 0, 0);  // no counts, no union: in no list
    t[1].father = 2;
    t[1].mother = 3;
    t[1].union_count = 4;
    const int spouses[4] = {4, 5, 6, 7};
    for (int k = 0; k < 4; ++k) {
        t[1].spouse[k] = spouses[k];
        t[spouses[k]].union_count = 1;
        t[spouses[k]].spouse[0] = 1;
        t[spouses[k]].father = k == 0 ? 8 : 0;
    }
    t[1].marriage_date[0] = {0, 0, 1950, 6, 3, 0, 0, 0};
    set_text(t[1].marriage_place[0], model::kPlaceUnits, u"Lyon");
    t[1].birth_date = {0, 0, 1920, 0, 0, 0, 0, 0};
    set_text(t[1].birth_place, model::kPlaceUnits, u"Paris");
    Chooser c(t);
    ASSERT_TRUE(c.dialog.OnInitDialog());

    EXPECT_EQ(c.field(kSearch), QStringLiteral("Durand Pierre"));
    EXPECT_EQ(c.field(1016), QStringLiteral("1920"));
    EXPECT_EQ(c.field(1041), QStringLiteral("Paris"));
    EXPECT_EQ(c.field(1042), QStringLiteral("Durand Jacques"));
    EXPECT_EQ(c.field(1043), QStringLiteral("Lefèvre Marie"));
    EXPECT_EQ(c.field(1050), QStringLiteral("Roux Anne"));
    EXPECT_EQ(c.field(1054), QStringLiteral("Lyon"));
    EXPECT_FALSE(c.field(1021).isEmpty());
    EXPECT_EQ(c.field(1052), QStringLiteral("Petit Julie"));  // the fourth union is not shown
    for (int id : {1032, 1033, 1034, 1035, 1036}) EXPECT_TRUE(c.enabled(id)) << id;

    // "M": the mother's list takes the selection, the first list loses it.
    c.dialog.button(1033)->click();
    EXPECT_EQ(c.dialog.chosen_person, 3);
    EXPECT_EQ(c.field(kSearch), QStringLiteral("Lefèvre Marie"));
    EXPECT_EQ(c.selected_person(1), 3);
    EXPECT_EQ(c.selected_person(0), 0);
    // Nobody known: empty parent fields, blank spouse fields, buttons off.
    EXPECT_EQ(c.field(1042), QString());
    EXPECT_FALSE(c.enabled(1032));
    EXPECT_EQ(c.field(1050), QStringLiteral(" "));
    EXPECT_EQ(c.field(1021), QString());
    EXPECT_FALSE(c.enabled(1034));
    EXPECT_FALSE(c.enabled(kAscendance));
    EXPECT_TRUE(c.enabled(kDescendance));

    // Back through a list click, then to spouse 1, whose father is in no list: shown, nothing selected.
    c.dialog.list(0)->selectionModel()->select(c.dialog.list(0)->model()->index(1, 0),
                                               QItemSelectionModel::ClearAndSelect);
    ASSERT_EQ(c.dialog.chosen_person, 1);
    EXPECT_EQ(c.selected_person(1), 0);
    c.dialog.button(1034)->click();
    EXPECT_EQ(c.dialog.chosen_person, 4);
    EXPECT_EQ(c.selected_person(2), 4);
    c.dialog.button(1032)->click();
    EXPECT_EQ(c.dialog.chosen_person, 8);
    EXPECT_EQ(c.field(kSearch), QStringLiteral("Nobody Counted"));
    for (int g = 0; g < 4; ++g) EXPECT_EQ(c.selected_person(g), 0) << g;
    for (int id : {kDescendance, kAscendance, kBoth, kSiblings, kUncles}) EXPECT_FALSE(c.enabled(id)) << id;
    // A later list click works as usual.
    c.dialog.list(3)->selectionModel()->select(c.dialog.list(3)->model()->index(0, 0),
                                               QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(c.dialog.chosen_person, 7);
}

TEST(PersonChooser, SearchLooksAfterTheFirstItemAndNeverFromCode) {
    Table t(6);
    t.person(1, u"Dupont", u"Jean", 1, 1);
    t.person(2, u"Dupont", u"Jean", 1, 1);  // the same name twice
    t.person(3, u"Dupuis", u"Marc", 1, 1);
    t.person(4, u"Tessier", u"Yves", 1, 1);
    t.person(5, u"Dupont", u"Alain", 1, 1);
    t.person(6, u"Arnaud", u"Rémi", 1, 1);
    Chooser c(t);
    ASSERT_TRUE(c.dialog.OnInitDialog());
    ASSERT_EQ(c.dialog.list_entries(0), (std::vector<int>{6, 5, 1, 2, 3}));

    // "dup" matches the item at 1 and later ones; the search starts after the first item.
    c.type_search(QStringLiteral("dup"));
    EXPECT_EQ(c.dialog.chosen_person, 5);
    EXPECT_EQ(c.field(kSearch), QStringLiteral("dup"));  // the typed text stays
    // "Arn" matches only the first item: found last, after the rest of the list.
    c.type_search(QStringLiteral("Arn"));
    EXPECT_EQ(c.dialog.chosen_person, 6);
    // Nothing in the last list begins with "Z": nothing changes.
    c.type_search(QStringLiteral("Z"));
    EXPECT_EQ(c.dialog.chosen_person, 6);
    EXPECT_EQ(c.selected_person(0), 6);
    // Another list: its item is selected, the first list's selection goes.
    c.type_search(QStringLiteral("tes"));
    EXPECT_EQ(c.dialog.chosen_person, 4);
    EXPECT_EQ(c.selected_person(0), 0);

    // The second of two equal names stays chosen: writing its name into the field searches nothing.
    c.dialog.list(0)->selectionModel()->select(c.dialog.list(0)->model()->index(3, 0),
                                               QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(c.dialog.chosen_person, 2);
    EXPECT_EQ(c.field(kSearch), QStringLiteral("Dupont Jean"));
    c.dialog.button(kBoth)->click();
    EXPECT_EQ(c.dialog.result(), QDialog::Accepted);
    EXPECT_EQ(c.dialog.chosen_person, 2);
    EXPECT_EQ(c.dialog.chosen_type, model::TREE_BOTH);
}

// Orders persons of t as one collator does: surname, then given names, case folded first, then
// exact; equal names keep their order.
static void order_as_one_collator(std::vector<int>& list, Table& t) {
    QCollator exact = list_collator();
    QCollator folded = list_collator();
    folded.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(list.begin(), list.end(), [&](int a, int b) {
        for (const QCollator* collator : {&folded, &exact}) {
            for (const auto& [x, y] : {std::pair{record_text(t[a].surname), record_text(t[b].surname)},
                                       std::pair{record_text(t[a].given_names), record_text(t[b].given_names)}}) {
                const int c = collator->compare(x, y);
                if (c != 0) return c < 0;
            }
        }
        return false;
    });
}

// A list above the parallel threshold is collated on every thread: each thread must have a
// collator of its own (one shared ICU collator crashed the program on a large file). The order
// must be the one a single collator gives, every time.
TEST(PersonChooser, LargeListSortsOnEveryThreadAsOneCollatorOrdersIt) {
    constexpr int kCount = 30000;
    Table t(kCount);
    const std::u16string_view stems[] = {u"\u00c9mond", u"emond", u"Dupont", u"DUPONT", u"\u00e7a", u"Zola", u"\u00f6rn", u"Orn"};
    for (int i = 1; i <= kCount; ++i) {
        // Many distinct surnames and given names, with accents and case variants side by side.
        std::u16string surname(stems[i % 8]);
        for (int v = i; v > 0; v /= 26) surname += static_cast<char16_t>(u'a' + v % 26);
        std::u16string given(stems[(i / 8) % 8]);
        given += static_cast<char16_t>(u'A' + i % 5);
        t.person(i, surname, given, 0, 0);
    }
    std::vector<int> expected(kCount);
    for (int i = 0; i < kCount; ++i) expected[static_cast<std::size_t>(i)] = i + 1;
    order_as_one_collator(expected, t);
    for (int run = 0; run < 50; ++run) {
        std::vector<int> entries(kCount);
        for (int i = 0; i < kCount; ++i) entries[static_cast<std::size_t>(i)] = kCount - i;
        sort_by_name(entries, [&](int n) -> const model::PersonRecord& { return t[n]; });
        ASSERT_EQ(entries, expected) << "run " << run;
    }
}

// The dialog's own pass over a large table (every thread a range of it, four lists at once) must
// list exactly the persons the rules list and order each list as one collator does: names that
// differ only by case or accents, one written decomposed, particles, empty given names, equal
// names (kept in index order), and more distinct names than one digit of the sort holds.
TEST(PersonChooser, LargeTableListsAsOneCollatorOrdersIt) {
    constexpr int kCount = 40000;
    const std::u16string_view surnames[] = {
        u"\u00c9mond", u"Emond", u"emond", u"EMOND", u"E\u0301mond", u"de la Tour", u"Delatour", u"van Dijk",
        u"Van Dijk", u"\u00c1vila", u"avila", u"\u00d6berg", u"Oberg", u"Martin", u"MARTIN", u"martin",
        u"Mart\u00edn", u"Zola", u"", u"$", u" ", u"H\u00e9bert", u"hebert", u"Stra\u00dfe", u"Strasse", u"\u00e7a"};
    const std::u16string_view givens[] = {u"Jean",    u"jean",   u"JEAN",        u"Jean-Pierre", u"Jean Pierre",
                                          u"\u00c9lise", u"Elise", u"E\u0301lise", u"", u"Zo\u00e9", u"Zoe"};
    Table t(kCount);
    for (int i = 1; i <= kCount; ++i) {
        std::u16string surname(surnames[static_cast<std::size_t>(i * 7) % std::size(surnames)]);
        // One person in three gets a surname of its own: thousands of distinct names.
        if (i % 3 == 0 && !surname.empty() && surname[0] != u' ')
            for (int v = i; v > 0; v /= 26) surname += static_cast<char16_t>(u'a' + v % 26);
        const std::u16string_view given = givens[static_cast<std::size_t>(i / 5) % std::size(givens)];
        // Most persons are counted; some have only a union; some nothing at all.
        const int kind = i % 11;
        t.person(i, surname, given, kind == 0 ? 0 : i % 4, kind == 0 || kind == 1 ? 0 : i % 3);
        if (kind == 1) t[i].union_count = 1;
    }
    std::vector<int> expected[4];
    for (int i = 1; i <= kCount; ++i) {
        const model::PersonRecord& p = t[i];
        const bool counted = !p.desc_number.is_zero() || !p.asc_number.is_zero() || p.union_count != 0;
        if (counted && p.surname[0] != u' ') expected[chooser_group(p.surname[0])].push_back(i);
    }
    for (std::vector<int>& list : expected) order_as_one_collator(list, t);
    Chooser c(t);
    ASSERT_TRUE(c.dialog.OnInitDialog());
    std::vector<int> group(kCount + 1, 255), position(kCount + 1, -1);
    for (int g = 0; g < 4; ++g) {
        ASSERT_EQ(c.dialog.list_entries(g), expected[g]) << "list " << g;
        for (std::size_t k = 0; k < expected[g].size(); ++k) position[static_cast<std::size_t>(expected[g][k])] = static_cast<int>(k);
    }
    for (int i = 1; i <= kCount; ++i) {
        const model::PersonRecord& p = t[i];
        const bool counted = !p.desc_number.is_zero() || !p.asc_number.is_zero() || p.union_count != 0;
        EXPECT_EQ(p.list_group, counted ? chooser_group(p.surname[0]) : 255) << i;
        EXPECT_EQ(p.list_position, position[static_cast<std::size_t>(i)]) << i;
    }
    int first = kCount + 1;
    for (const std::vector<int>& list : expected)
        if (!list.empty()) first = std::min(first, *std::min_element(list.begin(), list.end()));
    EXPECT_EQ(c.dialog.chosen_person, first);
}

// The real dialog answers the tree computation of a real file.
TEST(PersonChooser, ListsARealFileAndItsChoiceMakesTheChart) {
    platform::MemoryProfile profile;
    CQuorvelView view(profile);
    view.message_hook = [](std::u16string_view, std::u16string_view, int) { return platform::ID_OK; };
    int chosen = 0;
    int listed = 0;
    view.chooser_hook = [&](model::PersonRecord* persons, int count) -> platform::ChooserAnswer {
        nom_prenom dialog(platform::LANG_ENGLISH);
        dialog.persons = persons;
        dialog.person_count = count;
        EXPECT_TRUE(dialog.OnInitDialog());
        QCollator exact = list_collator();
        QCollator folded = list_collator();
        folded.setCaseSensitivity(Qt::CaseInsensitive);
        // By surname, then given names, without regard to case; then with it.
        const auto in_order = [&](const model::PersonRecord& a, const model::PersonRecord& b) {
            for (const QCollator* collator : {&folded, &exact}) {
                for (const auto& [x, y] : {std::pair{record_text(a.surname), record_text(b.surname)},
                                           std::pair{record_text(a.given_names), record_text(b.given_names)}}) {
                    const int c = collator->compare(x, y);
                    if (c != 0) return c < 0;
                }
            }
            return true;
        };
        for (int g = 0; g < 4; ++g) {
            const std::vector<int>& entries = dialog.list_entries(g);
            listed += static_cast<int>(entries.size());
            for (std::size_t p = 0; p < entries.size(); ++p) {
                const model::PersonRecord& r = persons[entries[p]];
                EXPECT_EQ(chooser_group(r.surname[0]), g);
                EXPECT_EQ(r.list_group, g);
                EXPECT_EQ(r.list_position, static_cast<int>(p));
                if (p > 0) {
                    EXPECT_TRUE(in_order(persons[entries[p - 1]], r)) << person_name(r).toStdString();
                }
            }
        }
        dialog.edit(kSearch)->clear();
        QTest::keyClicks(dialog.edit(kSearch), QStringLiteral("kennedy joseph patrick"));
        chosen = dialog.chosen_person;
        // The first of the four persons of that name, in list order; its details are shown.
        EXPECT_EQ(person_name(persons[chosen]), QStringLiteral("Kennedy Joseph Patrick"));
        EXPECT_NE(person_name(persons[dialog.list_entries(1)[static_cast<std::size_t>(persons[chosen].list_position) - 1]]),
                  QStringLiteral("Kennedy Joseph Patrick"));
        EXPECT_EQ(dialog.edit(1041)->text(), record_text(persons[chosen].birth_place));
        dialog.button(kAscendance)->click();
        return {dialog.result() == QDialog::Accepted, dialog.chosen_person, dialog.chosen_type};
    };
    ASSERT_EQ(view.open_file(quorvel::test::gedcom_dir() + "/kennedy.ged"), 0);
    EXPECT_GT(listed, 150);
    ASSERT_GT(chosen, 0);
    const model::ChartState& s = view.state();
    EXPECT_EQ(s.asc_root, chosen);
    EXPECT_EQ(s.tree_type, model::TREE_ANCESTORS);
    EXPECT_GT(s.asc_count, 1);
}

// Every text of the chooser is shown whole in each language: labels and buttons get the room
// their texts need, and the date fields hold long dates whole. They are right-aligned, so a field
// too narrow hides a date's start ("/12/1997 et 01/02/1998").
TEST(PersonChooser, NoTextIsCutInAnyLanguage) {
    Table t(7);
    t.person(1, u"Durand", u"Pierre", 2, 1);
    t.person(2, u"Durand", u"Jacques", 0, 2);
    t.person(3, u"Lefèvre", u"Marie", 0, 2);
    for (int k = 0; k < 3; ++k) t.person(4 + k, u"Roux", u"Anne", 0, 0);
    t[1].father = 2;
    t[1].mother = 3;
    t[1].union_count = 3;
    for (int k = 0; k < 3; ++k) {
        t[1].spouse[k] = 4 + k;
        t[4 + k].union_count = 1;
        t[4 + k].spouse[0] = 1;
    }
    using model::kRepublicanMonth;
    const model::EventDate dates[] = {
        {model::DATE_BETWEEN, 0, 1997, 12, 31, 1998, 2, 1},  // "Entre 31/12/1997 et 01/02/1998"
        {model::DATE_BETWEEN, 0, 8, 13 | kRepublicanMonth, 5, 12, 1 | kRepublicanMonth, 28},
        {model::DATE_ABOUT, 0, 1888, 8, 28, 0, 0, 0},
        {model::DATE_BEFORE, 0, 65535, 11, 30, 0, 0, 0},
    };
    const int date_fields[] = {1016, 1017, 1046, 1048, 1021, 1022, 1023};
    for (int langue : {platform::LANG_FRENCH, platform::LANG_ENGLISH, platform::LANG_ITALIAN, platform::LANG_SPANISH}) {
        SCOPED_TRACE("language " + std::to_string(langue));
        nom_prenom dialog(langue);
        dialog.persons = t.records.data();
        dialog.person_count = t.count();
        ASSERT_TRUE(dialog.OnInitDialog());
        dialog.show();
        QApplication::processEvents();

        for (const QLabel* label : dialog.findChildren<QLabel*>())
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << label->text().toStdString();
        for (const QPushButton* button : dialog.findChildren<QPushButton*>()) {
            const QString text = QString(button->text()).remove(QLatin1Char('&'));
            EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(text) + 4) << text.toStdString();
        }
        for (const model::EventDate& date : dates) {
            const QString text = list_date_text(date);
            for (int id : date_fields) {
                QLineEdit* field = dialog.edit(id);
                field->setText(text);
                field->grab();  // lays the text out as a paint does
                const int middle = field->height() / 2;
                EXPECT_EQ(field->cursorPositionAt(QPoint(1, middle)), 0) << id << " " << text.toStdString();
                EXPECT_EQ(field->cursorPositionAt(QPoint(field->width() - 2, middle)), text.size())
                    << id << " " << text.toStdString();
            }
        }
        dialog.hide();
    }
}

// A long town shows whole in every language, whatever room its labels and buttons take.
TEST(PersonChooser, ALongTownShowsWholeInEveryLanguage) {
    Table t(2);
    t.person(1, u"Martin", u"Luc", 1, 0);
    t.person(2, u"Martin", u"Paul", 0, 1);
    set_text(t[1].birth_place, model::kPlaceUnits, u"Villeneuve-Saint-Georges");
    set_text(t[1].death_place, model::kPlaceUnits, u"Villeneuve-Saint-Georges");
    t[1].father = 2;
    for (int langue : {platform::LANG_FRENCH, platform::LANG_ENGLISH, platform::LANG_ITALIAN, platform::LANG_SPANISH}) {
        nom_prenom dialog(langue);
        dialog.persons = t.records.data();
        dialog.person_count = t.count();
        ASSERT_TRUE(dialog.OnInitDialog()) << langue;
        dialog.show();
        for (int id : {1041, 1053}) {  // birth and death place
            QLineEdit* place = dialog.edit(id);
            ASSERT_EQ(place->text(), QStringLiteral("Villeneuve-Saint-Georges")) << langue;
            const int shown = place->contentsRect().width() - place->textMargins().left() - place->textMargins().right();
            EXPECT_GT(shown, place->fontMetrics().horizontalAdvance(place->text()) + 4) << langue << " " << id;
        }
    }
}
