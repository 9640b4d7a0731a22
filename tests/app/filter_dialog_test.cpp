#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <cstring>
#include <string>
#include <vector>

#include "app/dialogs/choixfiltre.h"
#include "app/dialogs/filtre.h"
#include "app/person_commands.h"
#include "app/person_list.h"
#include "app/quorvel_view.h"
#include "model/descendant_filter.h"
#include "platform/language.h"
#include "platform/profile.h"
#include "test_paths.h"

using namespace quorvel::app;
namespace model = quorvel::model;
namespace platform = quorvel::platform;

namespace {

constexpr int kPaternal = 1143, kMaternal = 1144, kErase = 1034;

void set_text(char16_t* out, std::size_t units, std::u16string_view text) {
    std::memset(out, 0, units * sizeof(char16_t));
    std::memcpy(out, text.data(), std::min(text.size(), units - 1) * sizeof(char16_t));
}

// Boxes 1..n naming persons of a small drawing copy:
//   box 1 Martin Jean (person 1) ─ box 2 Martin Paul (2), box 3 Leroy (3, no given name),
//   box 4 " " (an empty box, person 0 is blank), box 5 Martin Paul again (person 2, a repeated
//   descendant), box 6 Dubois Lise (person 4, mother 5) under box 3, box 7 nameless (person 6).
struct SmallChart {
    std::vector<model::PersonRecord> persons = std::vector<model::PersonRecord>(7);
    std::vector<model::TreeBox> boxes = std::vector<model::TreeBox>(9);

    SmallChart() {
        std::memset(static_cast<void*>(persons.data()), 0, persons.size() * sizeof(model::PersonRecord));
        std::memset(static_cast<void*>(boxes.data()), 0, boxes.size() * sizeof(model::TreeBox));
        name(1, u"Martin", u"Jean");
        name(2, u"Martin", u"Paul");
        name(3, u"Leroy", u"");
        name(4, u"Dubois", u"Lise");
        name(5, u"Roux", u"Anne");
        persons[4].father = 3;
        persons[4].mother = 5;
        persons[5].birth_date = {0, 0, 1931, 0, 0, 0, 0, 0};
        persons[3].birth_date = {0, 0, 1930, 0, 0, 0, 0, 0};
        persons[2].father = 1;
        persons[1].union_count = 1;
        persons[1].spouse[0] = 5;
        const int box_person[] = {0, 1, 2, 3, 0, 2, 4, 6};
        const int box_parent[] = {0, 0, 1, 1, 1, 1, 3, 1};
        for (int b = 1; b <= 7; ++b) {
            boxes[static_cast<std::size_t>(b)].person = box_person[b];
            boxes[static_cast<std::size_t>(b)].father = box_parent[b];
        }
        set_text(persons[0].surname, model::kSurnameUnits, u" ");
    }
    void name(int i, std::u16string_view surname, std::u16string_view given) {
        set_text(persons[static_cast<std::size_t>(i)].surname, model::kSurnameUnits, surname);
        set_text(persons[static_cast<std::size_t>(i)].given_names, model::kGivenNamesUnits, given);
    }
    void fill(choixfiltre& picker) {
        picker.desc_count = 7;
        picker.desc_boxes = boxes.data();
        picker.persons_copy = persons.data();
    }
};

}  // namespace

TEST(DescendantFilterDialog, TheTwoLinesExcludeEachOther) {
    struct Case {
        int mode;
        int clicked;
        int after;
    };
    const Case cases[] = {
        {0, kPaternal, 1}, {1, kPaternal, 0}, {2, kPaternal, 1},
        {0, kMaternal, 2}, {1, kMaternal, 2}, {2, kMaternal, 0},
    };
    for (const Case& c : cases) {
        Filtre dialog(platform::LANG_FRENCH);
        dialog.filter_mode = c.mode;
        dialog.OnInitDialog();
        dialog.check(c.clicked)->click();
        EXPECT_EQ(dialog.filter_mode, c.after) << c.mode << " " << c.clicked;
        EXPECT_EQ(dialog.check(kPaternal)->isChecked(), c.after == 1) << c.mode << " " << c.clicked;
        EXPECT_EQ(dialog.check(kMaternal)->isChecked(), c.after == 2) << c.mode << " " << c.clicked;
    }
}

TEST(DescendantFilterDialog, PickerListsNamedBoxesAndShowsTheirParents) {
    SmallChart chart;
    choixfiltre picker(platform::LANG_FRENCH);
    chart.fill(picker);
    picker.OnInitDialog();
    // No surname (box 4, the blank empty box, and box 7) is not listed; a repeated person twice.
    EXPECT_EQ(picker.list_entries(), (std::vector<int>{6, 3, 1, 2, 5}));
    EXPECT_EQ(picker.position(4), -1);
    // No slot yet: the lowest listed box.
    EXPECT_EQ(picker.current, 1);
    EXPECT_EQ(picker.edit(1018)->text(), QStringLiteral("Martin Jean"));
    EXPECT_EQ(picker.edit(1050)->text(), QStringLiteral("Roux Anne"));
    EXPECT_EQ(picker.edit(1051)->text(), QStringLiteral(" "));
    EXPECT_FALSE(picker.button(1032)->isEnabled());

    // Box 6: father Leroy is its parent box's person, the mother is not; her birth date shows.
    picker.list()->selectionModel()->select(picker.list()->model()->index(0, 0), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(picker.current, 6);
    EXPECT_EQ(picker.edit(1042)->text(), QStringLiteral("Leroy "));
    EXPECT_EQ(picker.edit(1046)->text(), QStringLiteral("1930"));
    EXPECT_EQ(picker.edit(1043)->text(), QStringLiteral("Roux Anne"));
    EXPECT_EQ(picker.edit(1048)->text(), QStringLiteral("1931"));
    EXPECT_TRUE(picker.button(1032)->isEnabled());
    EXPECT_FALSE(picker.button(1033)->isEnabled());
    picker.button(1032)->click();
    EXPECT_EQ(picker.current, 3);
    EXPECT_EQ(picker.list()->selectionModel()->selectedIndexes().front().row(), 1);

    // Typing searches after the first entry; the second "Martin Paul" is reached from the list.
    picker.edit(1018)->clear();
    QTest::keyClicks(picker.edit(1018), QStringLiteral("martin p"));
    EXPECT_EQ(picker.current, 2);
    picker.list()->selectionModel()->select(picker.list()->model()->index(4, 0), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(picker.current, 5);
    EXPECT_EQ(picker.edit(1018)->text(), QStringLiteral("Martin Paul"));

    // Nothing to list: nothing to choose.
    choixfiltre none(platform::LANG_ENGLISH);
    EXPECT_EQ(none.windowTitle(), QStringLiteral("Filter choice"));
    none.OnInitDialog();
    EXPECT_EQ(none.current, 0);
    EXPECT_FALSE(none.button(1)->isEnabled());
}

// The command on a real chart: choices, the line, cancel, erase, and a new computation.
TEST(DescendantFilterDialog, TheCommandHidesAndShowsTheRightBoxes) {
    platform::MemoryProfile profile;
    CQuorvelView view(profile);
    view.message_hook = [](std::u16string_view, std::u16string_view, int) { return platform::ID_OK; };
    view.resize(800, 600);
    ASSERT_EQ(view.open_file(quorvel::test::gedcom_dir() + "/kennedy.ged"), 0);
    model::ChartState& s = view.state();
    ASSERT_GT(s.desc_count, 10);
    const auto hidden = [&s] {
        std::vector<int> out;
        for (int i = 1; i <= s.desc_count; ++i)
            if (s.desc_boxes[i].hidden) out.push_back(i);
        return out;
    };
    // A box two levels down with a sibling: the chosen branch.
    int chosen = 0;
    for (int i = 2; i <= s.desc_count && chosen == 0; ++i) {
        const std::int64_t parent = s.desc_boxes[i].father;
        if (parent > 1 && s.desc_boxes[parent].child_count > 1 &&
            !person_name(s.persons_copy[s.desc_boxes[i].person]).startsWith(QLatin1Char(' ')))
            chosen = i;
    }
    ASSERT_GT(chosen, 0);

    // Pick it in slot 2 through the picker's search, then OK.
    on_descendant_filter(view, [&](Filtre& f) {
        EXPECT_FALSE(f.check(kPaternal)->isChecked());
        f.run_picker = [&](choixfiltre& picker) {
            picker.list()->selectionModel()->select(picker.list()->model()->index(picker.position(chosen), 0),
                                                    QItemSelectionModel::ClearAndSelect);
            return picker.current == chosen ? QDialog::Accepted : QDialog::Rejected;
        };
        f.button(1031)->click();
        EXPECT_EQ(f.edit(1019)->text(), person_name(s.persons_copy[s.desc_boxes[chosen].person]));
        return QDialog::Accepted;
    });
    EXPECT_EQ(s.filter_root[1], chosen);
    std::vector<bool> expected_shown(static_cast<std::size_t>(s.desc_count) + 1, false);
    for (std::int64_t b = chosen; b >= 1; b = s.desc_boxes[b].father) expected_shown[static_cast<std::size_t>(b)] = true;
    const std::int64_t parent = s.desc_boxes[chosen].father;
    for (int k = 0; k < s.desc_boxes[parent].child_count; ++k) {
        const int sibling = s.desc_boxes[parent].child[k];
        if (sibling != chosen) {
            EXPECT_TRUE(s.desc_boxes[sibling].hidden) << "sibling " << sibling;
        }
    }
    for (int b = 1; b <= s.desc_count; ++b) {
        if (expected_shown[static_cast<std::size_t>(b)]) {
            EXPECT_FALSE(s.desc_boxes[b].hidden) << b;
        }
    }
    const std::vector<int> after_choice = hidden();
    EXPECT_FALSE(after_choice.empty());

    // Cancel, even after a pick: nothing changes.
    on_descendant_filter(view, [&](Filtre& f) {
        EXPECT_EQ(f.edit(1019)->text(), person_name(s.persons_copy[s.desc_boxes[chosen].person]));
        f.run_picker = [](choixfiltre&) { return QDialog::Accepted; };
        f.button(1030)->click();
        f.check(kMaternal)->click();
        return QDialog::Rejected;
    });
    EXPECT_EQ(hidden(), after_choice);
    EXPECT_EQ(s.filter_mode, 0);
    EXPECT_EQ(s.filter_root[0], 0);

    // The paternal line from the origin shows more than the one branch.
    on_descendant_filter(view, [&](Filtre& f) {
        f.check(kPaternal)->click();
        return QDialog::Accepted;
    });
    EXPECT_EQ(s.filter_mode, model::FILTER_PATERNAL);
    EXPECT_FALSE(s.desc_boxes[1].hidden);
    // A box is shown exactly when a parent box of it is shown and is a man or bears its surname.
    for (int b = 2; b <= s.desc_count; ++b) {
        bool reached = false;
        for (int p = 1; p <= s.desc_count; ++p) {
            const model::TreeBox& parent_box = s.desc_boxes[p];
            for (int k = 0; k < parent_box.child_count; ++k) {
                if (parent_box.child[k] != b || parent_box.hidden) continue;
                const model::PersonRecord& pp = s.persons_copy[parent_box.person];
                reached = reached || pp.sex == model::SEX_MALE ||
                          record_text(pp.surname) == record_text(s.persons_copy[s.desc_boxes[b].person].surname);
            }
        }
        EXPECT_EQ(s.desc_boxes[b].hidden == 0, reached) << b;
    }

    // Erase with no line: every descendant box hidden.
    on_descendant_filter(view, [&](Filtre& f) {
        f.check(kPaternal)->click();
        f.button(kErase)->click();
        for (int id : {1018, 1019, 1020, 1021}) EXPECT_TRUE(f.edit(id)->text().isEmpty()) << id;
        return QDialog::Accepted;
    });
    EXPECT_EQ(static_cast<int>(hidden().size()), s.desc_count);

    // A new computation of the tree: four empty slots, no line, every box shown.
    on_descendant_filter(view, [](Filtre& f) {
        f.check(kMaternal)->click();
        return QDialog::Accepted;
    });
    ASSERT_EQ(s.rejoue(s.origin), 0);
    EXPECT_TRUE(hidden().empty());
    on_descendant_filter(view, [](Filtre& f) {
        for (int id : {1018, 1019, 1020, 1021}) EXPECT_TRUE(f.edit(id)->text().isEmpty()) << id;
        EXPECT_FALSE(f.check(kPaternal)->isChecked());
        EXPECT_FALSE(f.check(kMaternal)->isChecked());
        return QDialog::Rejected;
    });
}
