#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <omp.h>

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

namespace quorvel::model {
namespace {

// A random table of `persons` records as the reset leaves it: each person's parents are earlier
// persons (a few generations up, so that the counts run into the cap through the many paths),
// now and then missing, the same person twice or unnamed; some parents get more than 35
// children. With `loop`, one person becomes an ancestor of its own grandfather.
std::vector<PersonRecord> random_reset_table(int persons, bool loop, std::uint32_t seed) {
    auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
    };
    std::vector<PersonRecord> t(static_cast<std::size_t>(persons) + 1);
    for (int i = 0; i <= persons; ++i) {
        PersonRecord& r = t[i];
        r.index = i;
        r.asc_number = Int128(-1);
        r.desc_number = Int128(-1);
        if (i == 0) continue;
        if (next(10) != 0) r.surname[0] = u'A' + static_cast<char16_t>(next(26));
        else if (next(2) == 0) r.first_name[0] = u'B';
        auto parent = [&](int) { return i > 50 ? i - 1 - next(std::min(i - 1, 400)) : 0; };
        if (next(8) != 0) r.father = parent(0);
        if (next(8) != 0) r.mother = next(50) == 0 ? r.father : parent(1);
        if (i > 100 && next(100) == 0) r.father = 77;  // a father of many
    }
    if (loop) {
        const int child = persons / 2;
        const int grandfather = t[t[child].father > 0 ? t[child].father : child - 1].father;
        t[grandfather > 0 ? grandfather : child - 2].mother = child;
    }
    return t;
}

// Counted over compact links, on one thread or many, a table without loops gets the numbers and
// child lists that the walk one person after the other gives; with a loop the compact count
// declines and leaves the table as it was, and count_for_chooser gives the walk's result.
TEST(CountForChooser, CompactCountGivesTheSerialWalksCounts) {
    struct Case {
        const char* what;
        int persons;
        bool loop;
    } cases[] = {{"collapsed pedigrees", 30'000, false}, {"a loop", 30'000, true}, {"small", 9'000, false}};
    for (const Case& c : cases) {
        for (const int threads : {1, 4}) {
            SCOPED_TRACE(testing::Message() << c.what << ", threads " << threads);
            const std::vector<PersonRecord> reset = random_reset_table(c.persons, c.loop, 99);
            std::vector<PersonRecord> serial = reset, parallel = reset, chosen = reset;
            count_for_chooser_serially(serial.data(), c.persons);
            const int saved = omp_get_max_threads();
            omp_set_num_threads(threads);
            const bool ran = count_for_chooser_compact(parallel.data(), c.persons);
            count_for_chooser(chosen.data(), c.persons);
            omp_set_num_threads(saved);
            ASSERT_EQ(ran, !c.loop);
            const std::vector<PersonRecord>& expected = c.loop ? reset : serial;
            for (int i = 0; i <= c.persons; ++i) {
                ASSERT_EQ(0, std::memcmp(&parallel[i], &expected[i], sizeof(PersonRecord))) << "record " << i;
                ASSERT_EQ(0, std::memcmp(&chosen[i], &serial[i], sizeof(PersonRecord))) << "record " << i;
            }
            if (c.loop) continue;
            int capped = 0, unreached = 0, full_lists = 0;
            for (int i = 1; i <= c.persons; ++i) {
                capped += serial[i].desc_number == Int128(kMaxCount);
                capped += serial[i].asc_number == Int128(kMaxCount);
                unreached += serial[i].asc_number.is_negative();
                full_lists += serial[i].child_count > kMaxChildren;
            }
            EXPECT_GT(capped, 100) << "counts that reach the cap";
            EXPECT_GT(unreached, 0) << "unnamed persons that no named one descends from";
            EXPECT_GT(full_lists, 0) << "more children than a list stores";
        }
    }
}

}  // namespace
}  // namespace quorvel::model
