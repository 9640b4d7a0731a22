/*
 * Tests the ancestor and descendant counts over the person table, where index 0 is the empty
 * person and a negative asc_number or desc_number marks a person not yet counted. Small hand-built
 * trees check that every path to a shared ancestor is counted, that loops end, that the
 * stored-children limit and the kMaxCount cap hold, and that a million-generation chain is walked
 * without recursion. A reference that runs one explicit-stack walk per person runs beside
 * count_for_chooser on generated tables, real files and a collapsed pedigree, and every byte of
 * the results must match. Last, the empty-box helpers are checked for how many placeholder records
 * they append and how a full table stops them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "model/chart_state.h"
#include "model/gedcom_reader.h"
#include "model/tree_counts.h"
#include "platform/host.h"
#include "platform/large_memory.h"
#include "test_paths.h"
#include "tree_fixture.h"

namespace quorvel::model {
namespace {

using test::TreeFixture;

// Reads only the low word of the 128-bit count, enough for the capped values these tests expect.
long long asc(TreeFixture& f, int i) { return static_cast<long long>(f.p(i).asc_number.low); }
long long desc(TreeFixture& f, int i) { return static_cast<long long>(f.p(i).desc_number.low); }

// Marks every record, index 0 included, as not yet counted, since the walks descend only into
// persons whose number is negative.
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
    // Own father: person 1 is still in progress at 0 when reached again, so it gets 1 + 0 = 1.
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
             // G is father of both F and M, so F gives 1 + 1 and M gives 1 + 1: C has 4.
             const int g = f.add(u"G");
             const int fa = f.add(u"F", g), mo = f.woman(u"M", g);
             f.add(u"C", fa, mo);
         },
         4},
        {"own father", [](TreeFixture& f) { f.state.person_count = 0; f.add(u"A", 1); }, 1},
        {"two-person loop",
         [](TreeFixture& f) {
             // A and B are each other's father: from C, A reaches B while B is in progress at 0,
             // so A = 1, B = 2, C = 3.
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
        // Counted from a clean slate, because a non-negative number would be taken as already
        // counted.
        uncount(f);
        const int last = f.state.person_count;
        count_ancestors(f.state.persons, last);
        EXPECT_EQ(asc(f, last), c.expected);
    }
}

TEST(CountDescendants, StoredChildrenAndCap) {
    TreeFixture f;
    const int a = f.add(u"A");
    // Thirty-six children for A, one more than the 35 a record stores, so child_count and the
    // stored list differ.
    for (int k = 0; k < 36; ++k) f.add(u"K", a);
    const int b = f.add(u"B");
    const int big1 = f.add(u"X", b), big2 = f.add(u"Y", b);
    TreeWork w = f.work();
    rebuild_child_lists(w);
    uncount(f);
    // Counted before: two children that already stand at the cap.
    f.p(big1).desc_number = Int128(kMaxCount);
    f.p(big2).desc_number = Int128(kMaxCount);
    // B's first child already gives kMaxCount + 1, which ends B's walk and is cut back to
    // kMaxCount.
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
        // The oldest person has no father, so the walk from person 1 runs a million generations
        // deep, too many for one recursive call per generation.
        t[i].father = i < kPersons ? i + 1 : 0;
        t[i].asc_number = Int128(-1);
        t[i].desc_number = Int128(-1);
        if (i > 1) {
            t[i].child[0] = i - 1;
            t[i].child_count = 1;
        }
    }
    count_ancestors(t, 1);
    // Person 1 has 999,999 ancestors, more than the cap; person kPersons - 5 has exactly the five
    // above it.
    EXPECT_EQ(t[1].asc_number.low, static_cast<std::uint64_t>(kMaxCount));
    EXPECT_EQ(t[kPersons - 5].asc_number.low, 5u);
    count_descendants(t, kPersons);
    EXPECT_EQ(t[kPersons].desc_number.low, static_cast<std::uint64_t>(kMaxCount));
    // Person 3 has two descendants, 2 and 1.
    EXPECT_EQ(t[3].desc_number.low, 2u);
    // mark_descendants starts from zeroed numbers, and only the deepest person, 1, is checked to
    // end at 1.
    for (int i = 1; i <= kPersons; ++i) t[i].desc_number = Int128(0);
    mark_descendants(t, kPersons);
    EXPECT_EQ(t[1].desc_number.low, 1u);
}

// ---- The chooser's counts against the walks they replaced.

// The former count_for_chooser, one walk per person straight on the records: the reference.
namespace reference {

long long value(const Int128& n) { return static_cast<long long>(n.low); }
// Adds the part plus one for the relative whose count it is; the cap is applied when the person's
// frame is popped.
void add_capped(Int128& total, const Int128& part) { total = Int128(value(total) + value(part) + 1); }

// Stage 0 handles the father, stage 1 the mother, and the last step adds the mother and caps. A
// parent is pushed only while its number is negative, so one already counted is reused and one
// still in progress adds its partial number, which is how loops end.
void count_ancestors(PersonRecord* t, int a) {
    struct Frame {
        int p;
        int stage;
    };
    std::vector<Frame> stack;
    stack.push_back({a, 0});
    while (!stack.empty()) {
        // Taken fresh on each pass because push_back may move the vector's storage; after a push
        // the loop always continues before fr is used.
        Frame& fr = stack.back();
        const int p = fr.p;
        if (fr.stage == 0) {
            // Zero marks the person in progress, so a loop back to it adds this value instead of
            // pushing it again.
            t[p].asc_number = Int128(0);
            fr.stage = 1;
            const int f = t[p].father;
            if (f > 0 && t[f].asc_number.is_negative()) {
                stack.push_back({f, 0});
                continue;
            }
        }
        if (fr.stage == 1) {
            const int f = t[p].father;
            if (f > 0) add_capped(t[p].asc_number, t[f].asc_number);
            fr.stage = 2;
            const int m = t[p].mother;
            if (m > 0 && t[m].asc_number.is_negative()) {
                stack.push_back({m, 0});
                continue;
            }
        }
        const int m = t[p].mother;
        if (m > 0) add_capped(t[p].asc_number, t[m].asc_number);
        // Example: two parents with 6 ancestors each give 7 + 7 = 14 here.
        if (value(t[p].asc_number) > kMaxCount) t[p].asc_number = Int128(kMaxCount);
        stack.pop_back();
    }
}

// Same scheme for children: next indexes the stored child list, and waiting means the child at
// next was pushed and its finished count must still be added.
void count_descendants(PersonRecord* t, int a) {
    struct Frame {
        int p;
        int next;
        bool waiting;
    };
    std::vector<Frame> stack;
    t[a].desc_number = Int128(0);
    stack.push_back({a, 0, false});
    while (!stack.empty()) {
        Frame& fr = stack.back();
        const int p = fr.p;
        if (fr.waiting) {
            add_capped(t[p].desc_number, t[t[p].child[fr.next]].desc_number);
            ++fr.next;
            fr.waiting = false;
        }
        // Once the count reaches kMaxCount the remaining children are neither visited nor added;
        // slots of 0 or below are skipped.
        if (fr.next < stored_children(t[p]) && value(t[p].desc_number) < kMaxCount) {
            const int c = t[p].child[fr.next];
            if (c <= 0) {
                ++fr.next;
            } else if (t[c].desc_number.is_negative()) {
                fr.waiting = true;
                t[c].desc_number = Int128(0);
                stack.push_back({c, 0, false});
            } else {
                add_capped(t[p].desc_number, t[c].desc_number);
                ++fr.next;
            }
            continue;
        }
        if (value(t[p].desc_number) > kMaxCount) t[p].desc_number = Int128(kMaxCount);
        stack.pop_back();
    }
}

// The first pass counts ancestors and fills each child list from the named persons' parent links;
// only then does the second count descendants, since those walks read the lists. Unnamed persons
// get desc 0, so no walk starts from them, and they join no child list.
void count_for_chooser(PersonRecord* t, int count) {
    for (int i = 1; i <= count; ++i) {
        if (t[i].surname[0] != 0 || t[i].first_name[0] != 0) {
            if (t[i].asc_number.is_negative()) reference::count_ancestors(t, i);
            if (t[i].father > 0) add_to_child_list(t[t[i].father], i);
            if (t[i].mother > 0) add_to_child_list(t[t[i].mother], i);
        } else {
            t[i].desc_number = Int128(0);
        }
    }
    for (int i = 1; i <= count; ++i)
        if (t[i].desc_number.is_negative()) reference::count_descendants(t, i);
}

}  // namespace reference

using Table = std::vector<PersonRecord>;

// The working fields as the tree computation resets them before the counts.
void reset(Table& t) {
    for (PersonRecord& r : t) reset_working_record(r, static_cast<int>(t.size()) - 1);
}

// Counts a copy of the table both ways and compares every byte of every record; on a
// difference, names the first person and field that differ. The table's working fields may hold
// anything: count_for_chooser resets them itself.
void expect_same_counts(const Table& table, const std::string& what) {
    // Two copies of the same bytes, so any later byte difference comes from the two counts alone.
    Table expected = table, actual = table;
    reset(expected);
    const int count = static_cast<int>(table.size()) - 1;
    reference::count_for_chooser(expected.data(), count);
    count_for_chooser(actual.data(), count);
    for (int i = 0; i <= count; ++i) {
        const PersonRecord& e = expected[i];
        const PersonRecord& a = actual[i];
        // Whole-record comparison: the child lists and child counts built on the way must match
        // too, not only the two numbers.
        if (std::memcmp(&e, &a, sizeof e) == 0) continue;
        ADD_FAILURE() << what << ": person " << i << " of " << count << " differs: asc " << e.asc_number.low << " / "
                      << a.asc_number.low << ", desc " << e.desc_number.low << " / " << a.desc_number.low
                      << ", children " << e.child_count << " / " << a.child_count;
        // One report per table, for the first differing person.
        return;
    }
}

struct Shape {
    const char* name;
    int persons;
    int unnamed_percent;   // neither surname nor first name
    int window;            // parents among the `window` persons before the child: small = much implex
    int loop_percent;      // a parent anywhere in the table, later persons and the person itself included
    int fan_percent;       // a parent among the first few persons, who get hundreds of children
    int same_parent_percent;  // father and mother the same person
};

Table generated(const Shape& shape, unsigned seed) {
    // A fixed seed makes each table reproducible from the seed number in the failure message.
    std::mt19937 random(seed);
    // Gives 0 to n - 1 and needs n above 0.
    const auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // One extra record: index 0 stays the zeroed empty person that links of 0 name.
    Table t(static_cast<std::size_t>(shape.persons) + 1);
    std::memset(static_cast<void*>(t.data()), 0, t.size() * sizeof(PersonRecord));
    for (int i = 1; i <= shape.persons; ++i) {
        PersonRecord& r = t[i];
        // Named persons: a quarter by first name J, the rest by a surname letter A to Z.
        if (below(100) >= shape.unnamed_percent) {
            if (below(4) == 0) r.first_name[0] = u'J';
            else r.surname[0] = u'A' + static_cast<char16_t>(below(26));
        }
        const auto parent = [&]() -> int {
            const int roll = below(100);
            // The roll picks any person, self and later ones included, then one of persons 1 to 3,
            // then one time in five a founder with no parent, else a recent person.
            if (roll < shape.loop_percent) return 1 + below(shape.persons);
            if (roll < shape.loop_percent + shape.fan_percent) return 1 + below(3);
            if (i == 1 || below(5) == 0) return 0;  // a founder line
            // Example: for person 10 with window 4, below(4) gives 0 to 3, so the parent is 9, 8,
            // 7 or 6.
            return std::max(1, i - 1 - below(std::min(shape.window, i - 1)));
        };
        r.father = parent();
        r.mother = below(100) < shape.same_parent_percent ? r.father : parent();
        // Links the reset cuts.
        if (below(50) == 0) r.father = -r.father;
        // With 300 persons the mother becomes 301 to 305, beyond the last index 300.
        if (below(50) == 0) r.mother = shape.persons + 1 + below(5);
        // What an earlier computation left in the working fields.
        r.asc_number = Int128(below(3) - 1);
        r.desc_number = Int128(below(3) - 1);
        r.child_count = below(40);
        for (int& child : r.child) child = below(3) == 0 ? below(shape.persons + 1) : 0;
    }
    return t;
}

TEST(ChooserCounts, SameAsOneWalkPerPersonOnGeneratedTables) {
    // Small tables run the walks on one thread, from 8,192 persons on the child lists are built
    // by every thread.
    const Shape shapes[] = {
        {"wide window", 400, 0, 60, 0, 0, 0},
        {"implex to the cap", 400, 5, 4, 0, 0, 0},
        {"loops", 300, 10, 20, 15, 0, 5},
        {"loops everywhere", 200, 20, 200, 60, 0, 10},
        {"unnamed", 300, 60, 10, 5, 0, 0},
        {"fan-out", 500, 5, 30, 2, 20, 5},
        {"large: implex and loops", 30000, 10, 8, 1, 0, 2},
        {"large: fan-out and loops", 20000, 10, 500, 3, 10, 1},
    };
    for (const Shape& shape : shapes) {
        // Three seeds for tables above 1,000 persons, forty for the smaller ones.
        for (unsigned seed = 1; seed <= (shape.persons > 1000 ? 3u : 40u); ++seed) {
            SCOPED_TRACE(shape.name);
            expect_same_counts(generated(shape, seed), std::string(shape.name) + " seed " + std::to_string(seed));
        }
    }
}

TEST(ChooserCounts, SameWithoutMemoryForTheCompactLinks) {
    struct Limit {
        // The limit of 1 holds for the test body; the destructor puts back 0 when the scope ends.
        Limit() { platform::set_large_block_limit(1); }
        ~Limit() { platform::set_large_block_limit(0); }
    } limit;
    // The loops shape with 10 percent fan-out added.
    const Shape loops{"loops", 300, 10, 20, 15, 10, 5};
    for (unsigned seed = 1; seed <= 5; ++seed) expect_same_counts(generated(loops, seed), "no memory");
}

TEST(ChooserCounts, SameAsOneWalkPerPersonOnTheRealFiles) {
    for (const char* file : {"bach.ged", "bourbon.ged", "kennedy.ged", "TGC551LF.ged"}) {
        platform::RecordingHost host;
        ChartState state(host);
        ASSERT_GT(lireged(state, test::gedcom_dir() + "/" + file), 0) << file;
        // Copies indices 0 to person_count, the empty person included.
        const Table table(state.persons, state.persons + state.person_count + 1);
        expect_same_counts(table, file);
    }
}

TEST(ChooserCounts, ChainsLoopsAndCaps) {
    // A collapsed pedigree: every generation one couple, children of the couple above.
    Table t(2 * 40 + 2);
    std::memset(static_cast<void*>(t.data()), 0, t.size() * sizeof(PersonRecord));
    for (int i = 1; i < static_cast<int>(t.size()); ++i) {
        t[i].surname[0] = u'C';
        if (i > 2) {
            // Persons 3 and 4 get parents 1 and 2, persons 5 and 6 get 3 and 4, and so on, so each
            // couple are the children of the couple above.
            t[i].father = i - 2 - (i + 1) % 2;
            t[i].mother = t[i].father + 1;
        }
    }
    // Person 81 becomes its own mother, a loop at the bottom of the chain.
    t.back().mother = static_cast<int>(t.size()) - 1;  // the last one its own mother
    Table counted = t;
    reset(counted);
    count_for_chooser(counted.data(), static_cast<int>(t.size()) - 1);
    // Ancestor counts go 2, 6, 14 for persons 3, 5, 7, doubling plus two each generation, so
    // person 80 and the descendants of person 1 both end at the cap.
    EXPECT_EQ(counted[1].desc_number.low, static_cast<std::uint64_t>(kMaxCount));
    EXPECT_EQ(counted[3].asc_number.low, 2u);
    EXPECT_EQ(counted[80].asc_number.low, static_cast<std::uint64_t>(kMaxCount));
    // Against the reference on the unreset table.
    expect_same_counts(t, "collapsed pedigree");
}

TEST(EmptyBoxes, DescendantsAndAncestors) {
    {
        SCOPED_TRACE("2 generations of 3 empty children");
        TreeFixture f;
        const int a = f.add(u"A");
        TreeWork w = f.work();
        w.m_ndg = 3;
        add_empty_descendants(w, a, 1);
        // Three children plus three each for them: 3 + 9 = 12 appended records.
        EXPECT_EQ(f.state.person_count, a + 12);
        EXPECT_EQ(f.p(a).child_count, 3);
        int grandchildren = 0;
        for (int i = a + 1; i <= f.state.person_count; ++i) {
            EXPECT_EQ(f.p(i).sex, SEX_EMPTY);
            EXPECT_EQ(f.p(i).index, 0);
            EXPECT_EQ(f.p(i).surname[0], 0);
            EXPECT_EQ(f.p(i).mother, 0);
            // Children of a have father a, so any other father marks a grandchild.
            if (f.p(i).father != a) ++grandchildren;
        }
        EXPECT_EQ(grandchildren, 9);
    }
    struct Case {
        int depth;
        int added;
    };
    // Depth 0 adds the two parents; depth 2 adds 2 + 4 + 8 = 14.
    for (const Case c : {Case{0, 2}, Case{2, 14}}) {
        SCOPED_TRACE(c.depth);
        TreeFixture f;
        const int a = f.add(u"A");
        TreeWork w = f.work();
        add_empty_ancestors(w, a, c.depth);
        EXPECT_EQ(f.state.person_count, a + c.added);
        const int fa = f.p(a).father, mo = f.p(a).mother;
        // The empty parents are appended after a, father first.
        ASSERT_GT(fa, a);
        ASSERT_GT(mo, fa);
        EXPECT_EQ(f.surname(fa), " ");
        EXPECT_EQ(f.p(mo).given_names[0], u' ');
        EXPECT_EQ(f.p(fa).child_count, 1);
        EXPECT_EQ(f.p(fa).child[0], a);
        EXPECT_EQ(f.p(mo).sex, SEX_EMPTY);
        // Only with depth above 0 do the empty parents get parents of their own.
        EXPECT_EQ(f.p(fa).father != 0, c.depth > 0);
    }
}

TEST(EmptyBoxes, FullTableLeavesThemOut) {
    TreeFixture f;
    const int a = f.add(u"A");
    // Set before the add, so a record appended here must be zeroed rather than taken as it stands.
    f.p(a + 1).surname[0] = u'Z';  // stale bytes of an earlier use of the block
    // Only two of the children fit; the rest are left out.
    test::RecordCapGuard cap(a + 3);  // indices up to a + 2
    TreeWork w = f.work();
    w.m_ndg = 5;
    add_empty_descendants(w, a, 0);
    EXPECT_EQ(f.state.person_count, a + 2);
    EXPECT_EQ(f.p(a).child_count, 2);
    EXPECT_EQ(f.p(a + 1).surname[0], 0) << "appended records start zeroed";
    const int b = f.add(u"B");
    // At the cap no ancestor is added at all: b keeps father 0 and the count stays at b.
    add_empty_ancestors(w, b, 3);
    EXPECT_EQ(f.p(b).father, 0);
    EXPECT_EQ(f.state.person_count, b);
}

}  // namespace
}  // namespace quorvel::model
