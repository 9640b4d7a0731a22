#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/tree_counts.h"
#include "tree_fixture.h"

namespace quorvel::model {
namespace {

using test::TreeFixture;

long long asc(TreeFixture& f, int i) { return static_cast<long long>(f.p(i).asc_number.low); }
long long desc(TreeFixture& f, int i) { return static_cast<long long>(f.p(i).desc_number.low); }

void uncount(TreeFixture& f) {
    for (int i = 0; i <= f.state.person_count; ++i) {
        f.p(i).asc_number = Int128(-1);
        f.p(i).desc_number = Int128(-1);
    }
}

TEST(CountAncestors, FollowsEveryPathAndEndsOnLoops) {
    struct Case {
        const char* name;
        void (*build)(TreeFixture&);  // the person to count is the last one added
        long long expected;
    };
    const Case cases[] = {
        {"no parents", [](TreeFixture& f) { f.add(u"A"); }, 0},
        {"two parents with two parents each",
         [](TreeFixture& f) {
             const int gf1 = f.add(u"GF1"), gm1 = f.woman(u"GM1"), gf2 = f.add(u"GF2"), gm2 = f.woman(u"GM2");
             const int fa = f.add(u"F", gf1, gm1), mo = f.woman(u"M", gf2, gm2);
             f.add(u"C", fa, mo);
         },
         6},
        {"shared grandfather counted by both paths",
         [](TreeFixture& f) {
             const int g = f.add(u"G");
             const int fa = f.add(u"F", g), mo = f.woman(u"M", g);
             f.add(u"C", fa, mo);
         },
         4},
        {"own father", [](TreeFixture& f) { f.state.person_count = 0; f.add(u"A", 1); }, 1},
        {"two-person loop",
         [](TreeFixture& f) {
             f.add(u"A", 2);
             f.add(u"B", 1);
             f.add(u"C", 2);
         },
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TreeFixture f;
        c.build(f);
        uncount(f);
        const int last = f.state.person_count;
        count_ancestors(f.state.persons, last);
        EXPECT_EQ(asc(f, last), c.expected);
    }
}

TEST(CountDescendants, StoredChildrenAndCap) {
    TreeFixture f;
    const int a = f.add(u"A");
    for (int k = 0; k < 36; ++k) f.add(u"K", a);
    const int b = f.add(u"B");
    const int big1 = f.add(u"X", b), big2 = f.add(u"Y", b);
    TreeWork w = f.work();
    rebuild_child_lists(w);
    uncount(f);
    // Counted before: two children that already stand at the cap.
    f.p(big1).desc_number = Int128(kMaxCount);
    f.p(big2).desc_number = Int128(kMaxCount);
    count_descendants(f.state.persons, a);
    count_descendants(f.state.persons, b);
    EXPECT_EQ(desc(f, a), 35) << "only the 35 stored children are walked";
    EXPECT_EQ(f.p(a).child_count, 36);
    EXPECT_EQ(desc(f, b), kMaxCount);
}

TEST(Counts, ChainOfAMillionPersonsWithoutRecursion) {
    constexpr int kPersons = 1'000'000;
    // Zeroed pages straight from the system: the records' constructors would only add time.
    std::unique_ptr<PersonRecord, decltype(&std::free)> table(
        static_cast<PersonRecord*>(std::calloc(kPersons + 1, sizeof(PersonRecord))), &std::free);
    ASSERT_NE(table, nullptr);
    PersonRecord* t = table.get();
    // Person i is the father of i - 1: 1 is the youngest, kPersons the oldest.
    for (int i = 1; i <= kPersons; ++i) {
        t[i].father = i < kPersons ? i + 1 : 0;
        t[i].asc_number = Int128(-1);
        t[i].desc_number = Int128(-1);
        if (i > 1) {
            t[i].child[0] = i - 1;
            t[i].child_count = 1;
        }
    }
    count_ancestors(t, 1);
    EXPECT_EQ(t[1].asc_number.low, static_cast<std::uint64_t>(kMaxCount));
    EXPECT_EQ(t[kPersons - 5].asc_number.low, 5u);
    count_descendants(t, kPersons);
    EXPECT_EQ(t[kPersons].desc_number.low, static_cast<std::uint64_t>(kMaxCount));
    EXPECT_EQ(t[3].desc_number.low, 2u);
    for (int i = 1; i <= kPersons; ++i) t[i].desc_number = Int128(0);
    mark_descendants(t, kPersons);
    EXPECT_EQ(t[1].desc_number.low, 1u);
}

TEST(EmptyBoxes, DescendantsAndAncestors) {
    {
        SCOPED_TRACE("2 generations of 3 empty children");
        TreeFixture f;
        const int a = f.add(u"A");
        TreeWork w = f.work();
        w.m_ndg = 3;
        add_empty_descendants(w, a, 1);
        EXPECT_EQ(f.state.person_count, a + 12);
        EXPECT_EQ(f.p(a).child_count, 3);
        int grandchildren = 0;
        for (int i = a + 1; i <= f.state.person_count; ++i) {
            EXPECT_EQ(f.p(i).sex, SEX_EMPTY);
            EXPECT_EQ(f.p(i).index, 0);
            EXPECT_EQ(f.p(i).surname[0], 0);
            EXPECT_EQ(f.p(i).mother, 0);
            if (f.p(i).father != a) ++grandchildren;
        }
        EXPECT_EQ(grandchildren, 9);
    }
    struct Case {
        int depth;
        int added;
    };
    for (const Case c : {Case{0, 2}, Case{2, 14}}) {
        SCOPED_TRACE(c.depth);
        TreeFixture f;
        const int a = f.add(u"A");
        TreeWork w = f.work();
        add_empty_ancestors(w, a, c.depth);
        EXPECT_EQ(f.state.person_count, a + c.added);
        const int fa = f.p(a).father, mo = f.p(a).mother;
        ASSERT_GT(fa, a);
        ASSERT_GT(mo, fa);
        EXPECT_EQ(f.surname(fa), " ");
        EXPECT_EQ(f.p(mo).given_names[0], u' ');
        EXPECT_EQ(f.p(fa).child_count, 1);
        EXPECT_EQ(f.p(fa).child[0], a);
        EXPECT_EQ(f.p(mo).sex, SEX_EMPTY);
        EXPECT_EQ(f.p(fa).father != 0, c.depth > 0);
    }
}

TEST(EmptyBoxes, FullTableLeavesThemOut) {
    TreeFixture f;
    const int a = f.add(u"A");
    f.p(a + 1).surname[0] = u'Z';  // stale bytes of an earlier use of the block
    test::RecordCapGuard cap(a + 3);  // indices up to a + 2
    TreeWork w = f.work();
    w.m_ndg = 5;
    add_empty_descendants(w, a, 0);
    EXPECT_EQ(f.state.person_count, a + 2);
    EXPECT_EQ(f.p(a).child_count, 2);
    EXPECT_EQ(f.p(a + 1).surname[0], 0) << "appended records start zeroed";
    const int b = f.add(u"B");
    add_empty_ancestors(w, b, 3);
    EXPECT_EQ(f.p(b).father, 0);
    EXPECT_EQ(f.state.person_count, b);
}

}  // namespace
}  // namespace quorvel::model
