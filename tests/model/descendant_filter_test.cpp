/*
 * Checks apply_descendant_filter on hand-built charts. A Chart lends its own TreeBox and
 * PersonRecord vectors to a ChartState; each test then sets filter_root slots and filter_mode,
 * runs the filter and reads back which boxes still have hidden at zero. Box k shows person k, and
 * index 0 stays empty so that 0 can mean no parent. Most cases build a new Chart, while one test
 * reruns the filter on the same chart to check that the second run rewrites the flags of the
 * first.
 */
#include "model/descendant_filter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "model/chart_state.h"
#include "platform/host.h"

using namespace quorvel::model;

namespace {

// Host whose dialogs, status text and wait cursor do nothing, so the filter can run without a
// window; message_box answers 1 whatever it is asked.
class QuietHost : public quorvel::platform::Host {
public:
    int message_box(std::u16string_view, std::u16string_view, int) override { return 1; }
    void set_status_text(std::u16string_view) override {}
    void begin_wait_cursor() override {}
    void end_wait_cursor() override {}
};

struct Person {
    std::u16string surname;
    int sex;
    int parent_box;   // 0 for the origin
    int second_box;   // second parent box (a descendant couple), 0 none
};

// A descendant chart whose box k shows person k:
//   1 Martin M
//   ├ 2 Martin M ─ 5 Martin M ─ 12 Martin (also the child of 9: a couple of cousins)
//   ├ 3 Martin F ┬ 6 Durand F ─ 8 Durand F
//   │            └ 7 Martin F ─ 9 Martin M ─ 12
//   └ 4 Martin M ─ 10 Martin, sex unknown ─ 11 Martin M
const std::vector<Person> kFamily = {
    {u"Martin", SEX_MALE, 0, 0},  {u"Martin", SEX_MALE, 1, 0},  {u"Martin", SEX_OTHER, 1, 0},
    {u"Martin", SEX_MALE, 1, 0},  {u"Martin", SEX_MALE, 2, 0},  {u"Durand", SEX_OTHER, 3, 0},
    {u"Martin", SEX_OTHER, 3, 0}, {u"Durand", SEX_OTHER, 6, 0}, {u"Martin", SEX_MALE, 7, 0},
    {u"Martin", SEX_UNKNOWN, 4, 0}, {u"Martin", SEX_MALE, 10, 0}, {u"Martin", SEX_MALE, 5, 9},
};

struct Chart {
    QuietHost host;
    ChartState state{host};
    std::vector<TreeBox> boxes;
    std::vector<PersonRecord> persons;

    // Box i gets person i, its father from parent_box and its mother from second_box, and is
    // appended to the child list of each nonzero one.
    explicit Chart(const std::vector<Person>& family) {
        const std::size_t n = family.size();
        boxes.assign(n + 2, TreeBox{});
        persons.resize(n + 1);
        // Zeroes every byte whatever TreeBox{} sets, so hidden, child_count and unused links start
        // at 0.
        std::memset(static_cast<void*>(boxes.data()), 0, boxes.size() * sizeof(TreeBox));
        std::memset(static_cast<void*>(persons.data()), 0, persons.size() * sizeof(PersonRecord));
        for (std::size_t i = 1; i <= n; ++i) {
            const Person& p = family[i - 1];
            // Copies the units without a terminator; the zeroed record ends the name.
            std::memcpy(persons[i].surname, p.surname.data(), p.surname.size() * sizeof(char16_t));
            persons[i].sex = static_cast<std::uint8_t>(p.sex);
            boxes[i].person = static_cast<int>(i);
            boxes[i].father = p.parent_box;
            boxes[i].mother = p.second_box;
            for (int parent : {p.parent_box, p.second_box}) {
                if (parent == 0) continue;
                TreeBox& b = boxes[static_cast<std::size_t>(parent)];
                b.child[b.child_count++] = static_cast<int>(i);
            }
        }
        // Lend ours to the state; its own tables come back before it frees them.
        own_boxes = std::exchange(state.desc_boxes, boxes.data());
        own_copy = std::exchange(state.persons_copy, persons.data());
        state.desc_count = static_cast<int>(n);
    }
    ~Chart() {
        state.desc_boxes = own_boxes;
        state.persons_copy = own_copy;
        state.desc_count = 0;
    }
    TreeBox* own_boxes = nullptr;
    PersonRecord* own_copy = nullptr;

    // Visible box numbers in ascending order, the order the cases list them in.
    std::vector<int> shown() const {
        std::vector<int> out;
        for (int i = 1; i <= state.desc_count; ++i)
            if (boxes[static_cast<std::size_t>(i)].hidden == 0) out.push_back(i);
        return out;
    }
};

}  // namespace

TEST(DescendantFilter, ShowsTheChosenBranchesOrTheLine) {
    struct Case {
        const char* what;
        std::vector<int> roots;
        int mode;
        int origin_sex;
        std::vector<int> shown;
    };
    // Traced for the maternal case from a woman: the children 2, 3 and 4 of box 1 are shown, then
    // the children of the women 3, 6 and 7 (boxes 6, 7, 8 and 9), while 5, 10, 11 and 12 have only
    // men as parents.
    const Case cases[] = {
        {"nobody chosen hides every box", {}, FILTER_CHOSEN, SEX_MALE, {}},
        {"a person, its descendants and the way down to it; not its sister", {6}, FILTER_CHOSEN, SEX_MALE, {1, 3, 6, 8}},
        {"a child of two descendants: the way through both parents", {12}, FILTER_CHOSEN, SEX_MALE, {1, 2, 3, 5, 7, 9, 12}},
        {"two slots", {0, 10, 0, 8}, FILTER_CHOSEN, SEX_MALE, {1, 3, 4, 6, 8, 10, 11}},
        {"boxes outside the chart are no choice", {99, -3, 0, 13}, FILTER_CHOSEN, SEX_MALE, {}},
        {"paternal: through men, and to a child bearing the parent's surname", {}, FILTER_PATERNAL, SEX_MALE,
         {1, 2, 3, 4, 5, 7, 9, 10, 11, 12}},
        {"maternal: never through a man", {}, FILTER_MATERNAL, SEX_MALE, {1}},
        {"maternal from a woman", {}, FILTER_MATERNAL, SEX_OTHER, {1, 2, 3, 4, 6, 7, 8, 9}},
        {"a line wins over the chosen boxes", {5}, FILTER_PATERNAL, SEX_MALE, {1, 2, 3, 4, 5, 7, 9, 10, 11, 12}},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh copy and a fresh Chart, so one case's origin sex and hidden flags
        // never reach the next.
        std::vector<Person> family = kFamily;
        family[0].sex = c.origin_sex;
        Chart chart(family);
        // Only the first roots.size() slots are written. For roots 10 and 8 in slots 1 and 3, the
        // expected boxes are 1, 4, 10 and 11, plus 3, 6 and 8.
        for (std::size_t k = 0; k < c.roots.size(); ++k) chart.state.filter_root[k] = c.roots[k];
        chart.state.filter_mode = c.mode;
        apply_descendant_filter(chart.state);
        EXPECT_EQ(chart.shown(), c.shown) << c.what;
    }
}

TEST(DescendantFilter, WalksCheckEveryLinkAndEndOnLoops) {
    // Links outside the list and a child list that leads back up.
    Chart chart(kFamily);
    // Box 8 gets one child outside the chart and one pointing back at box 1, which closes the loop
    // 1, 3, 6, 8, 1.
    chart.boxes[8].child[0] = 40;
    chart.boxes[8].child[1] = 1;
    // Box 9's way up leads outside the chart, so a root of 9 shows only 9 and its child 12.
    chart.boxes[9].father = 77;
    chart.boxes[12].mother = -2;
    chart.state.filter_root[0] = 9;
    apply_descendant_filter(chart.state);
    EXPECT_EQ(chart.shown(), (std::vector<int>{9, 12}));
    // On the same chart, the link from 8 back to 1 makes every box descend from 6, so all boxes
    // hidden by the first run must be shown again.
    chart.state.filter_root[0] = 6;
    apply_descendant_filter(chart.state);
    EXPECT_EQ(chart.shown(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));

    // Without a box nothing is touched.
    Chart empty(kFamily);
    // The boxes stay lent, but the count says there are none, so box 3's flag must survive the
    // call.
    empty.state.desc_count = 0;
    empty.boxes[3].hidden = 1;
    apply_descendant_filter(empty.state);
    EXPECT_EQ(empty.boxes[3].hidden, 1);
}

TEST(DescendantFilter, ImplexDoesNotMakeTheWalksExponential) {
    // 60 generations of one couple, each the two children of the couple above: 2^60 ways up
    // from the last box.
    std::vector<Person> family = {{u"A", SEX_MALE, 0, 0}, {u"A", SEX_MALE, 1, 0}, {u"A", SEX_OTHER, 1, 0}};
    // Generation g adds children of boxes 2g and 2g+1, numbered 2g+2 and 2g+3; the last box is
    // 121, the child of 118 and 119.
    for (int g = 1; g < 60; ++g) {
        const int man = 2 * g;
        family.push_back({u"A", SEX_MALE, man, man + 1});
        family.push_back({u"A", SEX_OTHER, man, man + 1});
    }
    Chart chart(family);
    const int last = chart.state.desc_count;
    chart.state.filter_root[0] = last;
    apply_descendant_filter(chart.state);
    EXPECT_EQ(static_cast<int>(chart.shown().size()), last - 1);  // all but the sister of the last box
    // Every box bears surname A and every generation has a man, so the paternal line reaches all
    // 121 boxes.
    chart.state.filter_mode = FILTER_PATERNAL;
    apply_descendant_filter(chart.state);
    EXPECT_EQ(static_cast<int>(chart.shown().size()), last);
}
