/*
 * Checks the box sort and the child sort against plain references. sort_box_list must put a box
 * list in number order exactly as the quadratic exchange sort in reference_sort does, ties
 * included, and renumber father and mother links to the boxes' new indices; triged chooses which
 * of the two lists to sort from the chart type. sort_children orders each record's or descendant
 * box's children by the chosen key, and must give with four threads the order it gives with one.
 * Every list here starts at index 1; index 0 is zeroed and left out.
 */
#include "model/sort.h"

#include <gtest/gtest.h>

#include <cstring>
#include <omp.h>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/host.h"

using namespace quorvel::model;

namespace {

// The box sort written the plain quadratic way: whole boxes exchanged, a permutation kept beside
// them, then the links renumbered. The fast sort must give exactly this, ties included.
struct SmallBox {  // the fields the sort reads and writes; swapping them is swapping boxes
    Int128 number;
    long long father;
    // person carries the box's original index, so comparing it position by position compares the
    // two orders.
    int mother, hidden, person;
};

// Sorts boxes[1..n] by number: any later box smaller than box i is swapped into i. The order left
// among equal numbers is whatever these exchanges produce, not the input order. perm[i] ends as
// the old index of the box now at i.
void reference_sort(std::vector<SmallBox>& boxes, bool ancestor_list) {
    const int n = static_cast<int>(boxes.size()) - 1;
    std::vector<int> perm(n + 1), inv(n + 1);
    for (int i = 1; i <= n; ++i) perm[i] = i;
    for (int i = 1; i <= n; ++i) {
        for (int k = i + 1; k <= n; ++k) {
            // Strictly less: two equal numbers are never swapped with each other directly.
            if (Int128::compare(boxes[k].number, boxes[i].number) < 0) {
                std::swap(boxes[i], boxes[k]);
                std::swap(perm[i], perm[k]);
            }
        }
    }
    // inv maps an old box index to its new one, which is what a link holds.
    for (int i = 1; i <= n; ++i) inv[perm[i]] = i;
    for (int i = 1; i <= n; ++i) {
        SmallBox& b = boxes[i];
        // Descendant lists renumber only positive links; zero and negative links stay, and hidden
        // is cleared.
        if (!ancestor_list) {
            if (b.father > 0) b.father = inv[b.father];
            if (b.mother > 0) b.mother = inv[b.mother];
            b.hidden = 0;
        } else {
            // Ancestor lists drop a link whose size is past n, keep a negative link's sign and
            // renumber its size. With n = 3, father -3 whose box moved to index 2 becomes -2;
            // father 4 becomes 0.
            if (b.father > n || b.father < -n) b.father = 0;
            else if (b.father > 0) b.father = inv[b.father];
            else if (b.father < 0) b.father = -inv[-b.father];
            if (b.mother > n || b.mother < -n) b.mother = 0;
            else if (b.mother > 0) b.mother = inv[b.mother];
            else if (b.mother < 0) b.mother = -inv[-b.mother];
        }
    }
}

// Builds n+1 zeroed boxes; box i+1 gets numbers[i]. The memset goes through void* because the
// boxes are cleared byte by byte.
std::vector<TreeBox> boxes_with_numbers(const std::vector<long long>& numbers) {
    std::vector<TreeBox> boxes(numbers.size() + 1);
    std::memset(static_cast<void*>(boxes.data()), 0, boxes.size() * sizeof(TreeBox));
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        boxes[i + 1].number = Int128(numbers[i]);
        boxes[i + 1].person = static_cast<int>(i + 1);  // tells the boxes apart
    }
    return boxes;
}

// Original indices from index 1 on, in the order the sort left them.
std::vector<int> persons_in_order(const std::vector<TreeBox>& boxes) {
    std::vector<int> out;
    for (std::size_t i = 1; i < boxes.size(); ++i) out.push_back(boxes[i].person);
    return out;
}

}  // namespace

TEST(BoxSort, MatchesTheExchangeSortOnRandomLists) {
    std::mt19937 rng(20261214);
    for (int trial = 0; trial < 3000; ++trial) {
        // Short lists (1 to 24) for the first 2000 trials, up to 300 after.
        const int n = 1 + static_cast<int>(rng() % (trial < 2000 ? 24 : 300));
        // Few distinct keys make long runs of ties, many make the ancestor-like case.
        const int distinct = 1 + static_cast<int>(rng() % (trial % 3 == 0 ? 4 : n + 1));
        // Odd trials sort ancestor lists, even ones descendant lists.
        const bool ancestor_list = trial % 2 == 1;
        std::vector<long long> numbers(n);
        for (auto& v : numbers) v = static_cast<long long>(rng() % distinct);
        // Large keys (ancestor position numbers) are ordered another way than small ones.
        if (trial % 4 == 2)
            for (auto& v : numbers) v = v * 1'000'003 + (1LL << 40);
        std::vector<TreeBox> fast = boxes_with_numbers(numbers);
        for (int i = 1; i <= n; ++i) {
            // Links in and out of range, implex links negative.
            const int span = n + 3;
            // span = n+3 gives links from -(n+3) to n+3, so ancestor lists get links past both
            // ends to drop.
            fast[i].father = static_cast<long long>(rng() % (2 * span + 1)) - span;
            fast[i].mother = static_cast<int>(rng() % (2 * span + 1)) - span;
            fast[i].hidden = static_cast<int>(rng() % 2);
            // Descendant links are capped at n from above; negatives stay, and the reference
            // leaves them as they are.
            if (!ancestor_list) {
                if (fast[i].father > n) fast[i].father = n;
                if (fast[i].mother > n) fast[i].mother = n;
            }
        }
        // The slow copy is taken before sort_box_list changes fast.
        std::vector<SmallBox> slow(n + 1);
        for (int i = 1; i <= n; ++i)
            slow[i] = {fast[i].number, fast[i].father, fast[i].mother, fast[i].hidden, fast[i].person};
        reference_sort(slow, ancestor_list);
        // sort_box_list returns true when the sort was done.
        ASSERT_TRUE(sort_box_list(fast.data(), n, ancestor_list));
        for (int i = 1; i <= n; ++i) {
            ASSERT_EQ(fast[i].person, slow[i].person) << "trial " << trial << " index " << i;
            ASSERT_EQ(fast[i].father, slow[i].father) << "trial " << trial << " index " << i;
            ASSERT_EQ(fast[i].mother, slow[i].mother) << "trial " << trial << " index " << i;
            ASSERT_EQ(fast[i].hidden, slow[i].hidden) << "trial " << trial << " index " << i;
        }
    }
}

TEST(BoxSort, TiesComeOutInTheExchangeSortOrder) {
    // Numbers 0, 1, 1, 0 at boxes 1 to 4: the exchange sort leaves old boxes 1, 4, 3, 2.
    auto boxes = boxes_with_numbers({0, 1, 1, 0});
    // Trace: at i = 2 old box 4 (number 0) is smaller than old box 2 (number 1) and is swapped in;
    // old boxes 3 and 2 then tie and stay.
    ASSERT_TRUE(sort_box_list(boxes.data(), 4, false));
    EXPECT_EQ(persons_in_order(boxes), (std::vector<int>{1, 4, 3, 2}));
}

TEST(BoxSort, AncestorLinksFollowTheirBoxesOrAreDroppedWhenOutOfRange) {
    // Old box 3 (number 2) moves to index 2; old box 2 (number 3) to index 3.
    auto boxes = boxes_with_numbers({1, 3, 2});
    boxes[1].father = -3;
    boxes[1].mother = 2;
    boxes[2].father = 4;   // past the list
    boxes[3].mother = -7;  // past the list
    ASSERT_TRUE(sort_box_list(boxes.data(), 3, true));
    EXPECT_EQ(persons_in_order(boxes), (std::vector<int>{1, 3, 2}));
    // Father -3 named old box 3, now at index 2, sign kept; mother 2 named old box 2, now at index
    // 3.
    EXPECT_EQ(boxes[1].father, -2);
    EXPECT_EQ(boxes[1].mother, 3);
    // Old box 2, now at index 3, had father 4 past n = 3; old box 3, now at index 2, had mother
    // -7.
    EXPECT_EQ(boxes[3].father, 0);
    EXPECT_EQ(boxes[2].mother, 0);
}

TEST(BoxSort, ChartTypeSelectsTheListsSorted) {
    struct Case {
        int tree_type;
        bool desc_sorted;
        bool asc_sorted;
    };
    // Types 0 and 1 sort the descendant list only, 2 the ancestor list only, 3 both. A sorted list
    // puts number 1, original box 2, first.
    for (const Case c : {Case{0, true, false}, Case{2, false, true}, Case{3, true, true}, Case{1, true, false}}) {
        auto desc = boxes_with_numbers({2, 1});
        auto asc = boxes_with_numbers({3, 1});
        quorvel::platform::RecordingHost host;
        // Beyond sorting, triged returns 0 and posts no host message.
        ASSERT_EQ(triged(desc.data(), 2, asc.data(), 2, c.tree_type, host), 0);
        EXPECT_EQ(desc[1].person == 2, c.desc_sorted) << "type " << c.tree_type;
        EXPECT_EQ(asc[1].person == 2, c.asc_sorted) << "type " << c.tree_type;
        EXPECT_TRUE(host.messages.empty());
    }
}

TEST(ChildSort, KeysCompareByTheChosenOrder) {
    std::vector<PersonRecord> persons(6);
    std::memset(static_cast<void*>(persons.data()), 0, persons.size() * sizeof(PersonRecord));
    // Copies the code units only; the zeroed record supplies the terminator.
    auto name = [&](int p, const std::u16string& text) {
        std::memcpy(persons[p].given_names, text.data(), text.size() * sizeof(char16_t));
    };
    name(1, u"Jean-Marc");
    name(2, u"Jean");
    name(3, u"\u00c9mile");  // above every ASCII letter as an unsigned code unit
    name(4, u"Albert");
    persons[1].birth_date.year = 1901;
    persons[2].birth_date.year = 0;
    persons[3].birth_date.year = 1899;
    persons[4].birth_date.year = 1899;
    persons[1].death_date.year = 1950;
    persons[2].death_date.year = 1940;
    persons[3].death_date.year = 0;
    persons[4].death_date.year = 1960;

    struct Case {
        int tri;
        std::vector<int> expected;
    };
    // Given names: Albert, Jean, Jean-Marc (a prefix sorts first), then Émile. Birth year: year 0
    // first, and 3 and 4 tie at 1899, keeping their list order. Key 7 is none of the orders, and
    // the list stays as it was.
    for (const Case& c : {Case{SORT_BY_GIVEN_NAMES, {4, 2, 1, 3}}, Case{SORT_BY_BIRTH_YEAR, {2, 3, 4, 1}},
                          Case{SORT_BY_DEATH_YEAR, {3, 2, 1, 4}}, Case{7, {1, 2, 3, 4}}}) {
        // Ancestor box 1 shows person 5, whose record lists the four children.
        persons[5].child_count = 4;
        // Reset for each case, since the previous case reordered the list.
        const int initial[4] = {1, 2, 3, 4};
        std::memcpy(persons[5].child, initial, sizeof initial);
        std::vector<TreeBox> asc(2);
        std::memset(static_cast<void*>(asc.data()), 0, asc.size() * sizeof(TreeBox));
        asc[1].person = 5;
        // No descendant list (null, count 0): only the record of ancestor box 1 is sorted.
        sort_children(nullptr, 0, asc.data(), 1, persons.data(), c.tri);
        EXPECT_EQ(std::vector<int>(persons[5].child, persons[5].child + 4), c.expected) << "tri " << c.tri;
    }
}

TEST(ChildSort, DescendantListsAreKeyedByTheChildBoxesPersons) {
    std::vector<PersonRecord> persons(4);
    std::memset(static_cast<void*>(persons.data()), 0, persons.size() * sizeof(PersonRecord));
    persons[1].birth_date.year = 1901;
    persons[2].birth_date.year = 0;
    persons[3].birth_date.year = 1899;
    std::vector<TreeBox> desc(5);
    std::memset(static_cast<void*>(desc.data()), 0, desc.size() * sizeof(TreeBox));
    // A descendant box's child entries are box indices; the key is the person each box shows.
    // Boxes 2, 3 and 4 show years 1901, 0 and 1899, giving 3, 4, 2.
    desc[2].person = 1;
    desc[3].person = 2;
    desc[4].person = 3;
    desc[1].child_count = 3;
    desc[1].child[0] = 2;
    desc[1].child[1] = 3;
    desc[1].child[2] = 4;
    sort_children(desc.data(), 4, nullptr, 0, persons.data(), SORT_BY_BIRTH_YEAR);
    EXPECT_EQ(std::vector<int>(desc[1].child, desc[1].child + 3), (std::vector<int>{3, 4, 2}));
}

TEST(ChildSort, RecordCountingMoreThanItStoresSortsOnlyTheStoredEntries) {
    std::vector<PersonRecord> persons(kMaxChildren + 3);
    std::memset(static_cast<void*>(persons.data()), 0, persons.size() * sizeof(PersonRecord));
    const int parent = kMaxChildren + 2;
    // The count says 40 while only kMaxChildren entries are filled. Years 2000-k fall as k rises,
    // so the sort reverses the list: last child first, child 1 last.
    persons[parent].child_count = 40;
    for (int k = 0; k < kMaxChildren; ++k) {
        persons[parent].child[k] = k + 1;
        persons[k + 1].birth_date.year = static_cast<std::uint16_t>(2000 - k);
    }
    std::vector<TreeBox> asc(2);
    std::memset(static_cast<void*>(asc.data()), 0, asc.size() * sizeof(TreeBox));
    asc[1].person = parent;
    sort_children(nullptr, 0, asc.data(), 1, persons.data(), SORT_BY_BIRTH_YEAR);
    EXPECT_EQ(persons[parent].child[0], kMaxChildren);
    EXPECT_EQ(persons[parent].child[kMaxChildren - 1], 1);
}

TEST(ChildSort, ManyThreadsGiveTheOrderOfOne) {
    // Enough boxes for the parallel loop; few distinct years, so ties decide most of the order.
    constexpr int kDesc = 50000;
    constexpr int kAsc = 3000;
    std::mt19937 rng(5);
    std::vector<PersonRecord> persons(kDesc + kAsc + 1);
    std::memset(static_cast<void*>(persons.data()), 0, persons.size() * sizeof(PersonRecord));
    for (std::size_t i = 1; i < persons.size(); ++i) persons[i].birth_date.year = static_cast<std::uint16_t>(1900 + rng() % 4);
    std::vector<TreeBox> desc(kDesc + 1);
    std::memset(static_cast<void*>(desc.data()), 0, desc.size() * sizeof(TreeBox));
    for (int j = 1; j <= kDesc; ++j) {
        desc[j].person = j;
        // Counts from 0 to kMaxChildren; each child is a box index into desc.
        desc[j].child_count = static_cast<std::uint8_t>(rng() % (kMaxChildren + 1));
        for (int k = 0; k < desc[j].child_count; ++k) desc[j].child[k] = 1 + static_cast<int>(rng() % kDesc);
    }
    // Ancestor boxes, two of them on each record, over records listing persons of both parts.
    std::vector<TreeBox> asc(kAsc + 1);
    std::memset(static_cast<void*>(asc.data()), 0, asc.size() * sizeof(TreeBox));
    for (int j = 1; j <= kAsc; ++j) {
        // Boxes 1 and 2 share record kDesc+1, and so on, so each record's list is sorted twice in
        // one call.
        const int record = kDesc + 1 + (j - 1) / 2;
        asc[j].person = record;
        persons[record].child_count = 6;
        for (int k = 0; k < 6; ++k) persons[record].child[k] = 1 + static_cast<int>(rng() % (kDesc + kAsc));
    }

    std::vector<TreeBox> desc_out[2];
    std::vector<PersonRecord> persons_out[2];
    // Each thread count sorts its own copy of the same input.
    for (const int threads : {1, 4}) {
        const int at = threads == 1 ? 0 : 1;
        desc_out[at] = desc;
        persons_out[at] = persons;
        // The thread count is restored so the tests that follow run as before.
        const int saved = omp_get_max_threads();
        omp_set_num_threads(threads);
        sort_children(desc_out[at].data(), kDesc, asc.data(), kAsc, persons_out[at].data(), SORT_BY_BIRTH_YEAR);
        omp_set_num_threads(saved);
    }
    // Years come from the input: the sort changes only the child lists.
    auto year = [&](int p) { return persons[p].birth_date.year; };
    for (int j = 1; j <= kDesc; ++j) {
        const TreeBox& one = desc_out[0][j];
        // Compares the whole array, unused entries included, byte for byte.
        ASSERT_EQ(0, std::memcmp(one.child, desc_out[1][j].child, sizeof one.child)) << "box " << j;
        // Box j shows person j, so a child box index is also the person whose year is read.
        for (int k = 1; k < one.child_count; ++k) ASSERT_LE(year(one.child[k - 1]), year(one.child[k])) << "box " << j;
    }
    for (std::size_t i = 1; i < persons.size(); ++i) {
        const PersonRecord& one = persons_out[0][i];
        ASSERT_EQ(0, std::memcmp(one.child, persons_out[1][i].child, sizeof one.child)) << "record " << i;
        for (int k = 1; k < one.child_count; ++k) ASSERT_LE(year(one.child[k - 1]), year(one.child[k])) << "record " << i;
    }
}

