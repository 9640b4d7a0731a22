#include "model/tree_box.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "collapse_fixture.h"
#include "sanitizer.h"

using namespace quorvel::model;

namespace {

// Fills boxes the way the tree computation does: fill index count, increment, apply the growth.
struct GrowthRun {
    TreeBox* boxes = nullptr;
    int capacity = 0;
    int count = 1;
    std::vector<int> capacities_seen;

    explicit GrowthRun(int initial_capacity) : capacity(initial_capacity) {
        boxes = static_cast<TreeBox*>(std::calloc(static_cast<std::size_t>(capacity) + 1, sizeof(TreeBox)));
    }
    ~GrowthRun() { std::free(boxes); }

    bool add(int person, int wanted = 0) {
        boxes[count].person = person;
        ++count;
        const int before = capacity;
        if (!grow_boxes(boxes, capacity, count, wanted)) return false;
        if (capacity != before) capacities_seen.push_back(capacity);
        return true;
    }
};

}  // namespace

TEST(TreeBoxGrowth, SixHundredBoxesGrowOnceWhenTheCountReachesTheCapacity) {
    GrowthRun run(512);
    for (int k = 1; k <= 600; ++k) {
        ASSERT_TRUE(run.add(k));
        // The index about to be filled always exists: one spare box above the capacity.
        ASSERT_LE(run.count, run.capacity) << "after box " << k;
    }
    EXPECT_EQ(run.capacities_seen, std::vector<int>{1023});
    EXPECT_EQ(run.count, 601);
    for (int k = 1; k <= 600; ++k) ASSERT_EQ(run.boxes[k].person, k) << "contents kept at " << k;
}

// Each growth doubles the list, so a list of millions of boxes is copied a few times in all, not
// once per 512 boxes; a caller that knows its count stops the last growth there.
TEST(TreeBoxGrowth, TheListDoublesUpToTheCountTheCallerWants) {
    struct Case {
        int boxes;
        int wanted;  // the count after the last box (boxes + 1), or less, or 0 when not known
        std::vector<int> capacities;
    } cases[] = {
        {5000, 0, {1023, 2045, 4089, 8177}},
        {3000, 3001, {1023, 2045, 3002}},
        {3000, 1001, {1023, 2045, 4089}},  // fewer wanted than made: the doubling goes on
        {700, 701, {1023}},                // never less than 512 boxes at a time
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.boxes << " boxes, " << c.wanted << " wanted");
        GrowthRun run(512);
        for (int k = 1; k <= c.boxes; ++k) {
            ASSERT_TRUE(run.add(k, c.wanted));
            ASSERT_LE(run.count, run.capacity) << "after box " << k;
        }
        EXPECT_EQ(run.capacities_seen, c.capacities);
        for (int k = 1; k <= c.boxes; ++k) ASSERT_EQ(run.boxes[k].person, k) << "contents kept at " << k;
        for (int k = c.boxes + 1; k <= run.capacity; ++k) ASSERT_EQ(run.boxes[k].person, 0) << "cleared at " << k;
    }
}

// Runs in a child: grows a list until a growth fails, with room left for 768 Ki boxes, where the
// doubling stops at about 512 Ki. Returns 0 when the list took nearly all of the room, as growing
// by 512 boxes at a time did.
int grow_until_the_address_space_is_full() {
    constexpr std::size_t kRoom = (std::size_t(768) << 10) * sizeof(TreeBox);
    int capacity = 512;
    auto* boxes = static_cast<TreeBox*>(std::calloc(static_cast<std::size_t>(capacity) + 1, sizeof(TreeBox)));
    const rlimit limit{quorvel::test::mapped_bytes() + kRoom, RLIM_INFINITY};
    if (boxes == nullptr || ::setrlimit(RLIMIT_AS, &limit) != 0) return 10;
    while (grow_boxes(boxes, capacity, capacity)) {
    }
    const std::size_t reached = (static_cast<std::size_t>(capacity) + 1) * sizeof(TreeBox);
    std::free(boxes);
    if (reached < kRoom / 8 * 7) {
        std::fprintf(stderr, "%zu MB of %zu\n", reached >> 20, kRoom >> 20);
        return 11;
    }
    return 0;
}

TEST(TreeBoxGrowth, NearAMemoryLimitTheGrowthTakesWhatIsLeft) {
    QUORVEL_SKIP_IF_NO_ADDRESS_SPACE_LIMIT();
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process that limits itself
    EXPECT_EXIT(std::exit(grow_until_the_address_space_is_full()), ::testing::ExitedWithCode(0), "");
}

TEST(TreeBoxGrowth, GrowsFromNothingAfterAFailedFirstAllocation) {
    // A zero capacity with no block: the first filled box would be index 1, so the caller grows
    // before writing when count equals capacity; growth from a null block must allocate.
    TreeBox* boxes = nullptr;
    int capacity = 0;
    ASSERT_TRUE(grow_boxes(boxes, capacity, 0));
    ASSERT_NE(boxes, nullptr);
    EXPECT_EQ(capacity, 511);
    EXPECT_EQ(boxes[511].person, 0);
    EXPECT_TRUE(grow_boxes(boxes, capacity, 5));  // below the capacity: nothing happens
    EXPECT_EQ(capacity, 511);
    std::free(boxes);
}

TEST(TreeBoxGrowth, ACountPastTheCapacityStillGrows) {
    TreeBox* boxes = static_cast<TreeBox*>(std::calloc(11, sizeof(TreeBox)));
    int capacity = 10;
    ASSERT_TRUE(grow_boxes(boxes, capacity, 12));
    EXPECT_EQ(capacity, 12 + 511);
    EXPECT_EQ(boxes[12 + 511].person, 0);
    std::free(boxes);
}

TEST(TreeBoxGrowth, KeepsTheFieldWidths) {
    TreeBox box{};
    box.father = -(std::int64_t(1) << 40);
    box.mother = -7;
    EXPECT_EQ(sizeof(box.father), 8u);
    EXPECT_EQ(sizeof(box.mother), 4u);
    EXPECT_EQ(box.father, -(std::int64_t(1) << 40));
    EXPECT_EQ(sizeof(box.child) / sizeof(box.child[0]), 35u);
}

TEST(LongestNameBox, PicksTheStrictlyLongestLabelByFirstNameMode) {
    std::vector<PersonRecord> persons(6);
    init_persons(persons.data(), 0, 5);
    auto set = [&](int i, const char16_t* surname, const char16_t* first, const char16_t* given) {
        std::memcpy(persons[i].surname, surname, std::char_traits<char16_t>::length(surname) * 2);
        std::memcpy(persons[i].first_name, first, std::char_traits<char16_t>::length(first) * 2);
        std::memcpy(persons[i].given_names, given, std::char_traits<char16_t>::length(given) * 2);
    };
    set(1, u"Roux", u"Jean", u"Jean Paul");           // root: 4 / 6 / 8 / 13
    set(2, u"Bonnefoy", u"Al", u"Al");                // 8 / 10 / 10 / 10
    set(3, u"Roux", u"Marguerite", u"Marguerite");    // 4 / 6 / 14 / 14
    set(4, u"Lopez", u"Anne", u"Anne Marie Sophie");  // 5 / 7 / 9 / 22
    set(5, u"Bonnefoy", u"Al", u"Al");                // ties box 2

    std::vector<TreeBox> desc(4), asc(4);
    asc[1].person = 1;
    desc[1].person = 1;
    desc[2].person = 3;
    desc[3].person = 5;
    asc[2].person = 4;
    asc[3].person = 2;

    struct Case {
        int desc_count, asc_count, mode, expected;
    } cases[] = {
        {0, 1, 2, 1},   // only the root box
        {1, 1, 0, 1},   // descendant box 1 is never compared
        {2, 3, 0, -3},  // surname only: ancestor box 3 (Bonnefoy) has the one strictly longest label
        {3, 3, 1, 3},   // initial: descendant box 3 ties ancestor box 3 (10 each), the earlier wins
        {3, 3, 2, 2},   // first name: Roux Marguerite
        {3, 3, 3, -2},  // all given names: Lopez Anne Marie Sophie
        {1, 2, 2, -2},  // Lopez Anne (9) beats the root Roux Jean (8)
    };
    for (const auto& c : cases)
        EXPECT_EQ(longest_name_box(desc.data(), asc.data(), c.desc_count, c.asc_count, c.mode, persons.data()),
                  c.expected)
            << c.desc_count << " " << c.asc_count << " mode " << c.mode;
}
