/*
 * Runs the ancestor-path steps of the tree computation on tiny person tables built with
 * TreeFixture. These steps are loop checking and cutting, placeholders for skipped generations, a
 * person reached twice under each cousin mode, and copies of a repeated ancestor. Each test seeds
 * numbers with start_ancestors, calls the step under test, then reads back numbers, parent links
 * and any records appended to the table. Messages raised by the steps are caught by the fixture's
 * recording host.
 */
#include <gtest/gtest.h>

#include "model/implex.h"
#include "tree_fixture.h"

namespace quorvel::model {
namespace {

using test::TreeFixture;

// Only the low half of the 128-bit number is compared, since every expected value here is small.
std::uint64_t A(TreeFixture& f, int i) { return f.p(i).asc_number.low; }

// Record 0 is reset too, so that no earlier value lingers on the empty person. The chosen person
// then starts the numbering at 1.
void start_ancestors(TreeFixture& f, int root) {
    for (int i = 0; i <= f.state.person_count; ++i) {
        f.p(i).asc_number = Int128(0);
        f.p(i).child_count = 0;
    }
    f.p(root).asc_number = Int128(1);
}

TEST(AncestorLoops, OwnGrandfatherIsReportedAndEnds) {
    TreeFixture f;
    // 1 is the father of 2, 2 the father of 1; 3 is their child... and the chosen person.
    f.state.person_count = 0;
    // Person 1 names person 2 as its father before record 2 exists, and record 2 then names 1,
    // closing the loop 1→2→1.
    f.add(u"Loop", 2, 0, SEX_MALE, 1801);
    f.add(u"Other", 1);
    const int root = f.add(u"Root", 1);
    start_ancestors(f, root);
    TreeWork w = f.work();
    check_ancestor_loops(w, root);
    ASSERT_EQ(f.host.messages.size(), 1u);
    const auto& msg = f.host.messages[0];
    EXPECT_EQ(msg.caption, u"Settings");
    EXPECT_EQ(msg.type, 48);
    EXPECT_TRUE(msg.text == u"Anomalie dans les ancêtres de Loop Jean né(e) en 1801" ||
                msg.text == u"Anomalie dans les ancêtres de Other Jean né(e) en 0")
        << "a person of the loop is named";
    // Person 1 comes out at or above kLoopLimit. The cut then drops both father links inside the
    // loop but not the root's.
    EXPECT_GE(A(f, 1), kLoopLimit);
    cut_ancestor_generations(w);
    EXPECT_EQ(f.p(1).father, 0);
    EXPECT_EQ(f.p(2).father, 0);
    EXPECT_EQ(f.p(root).father, 1) << "the chosen person keeps its father";
}

TEST(GenerationGaps, PlaceholderBetweenFatherAndGreatGrandfather) {
    TreeFixture f;
    // M is the father of A and, through B and C, a great-grandfather of R.
    const int m = f.add(u"M");
    const int a = f.add(u"A", m);
    const int c = f.add(u"C", m);
    const int b = f.woman(u"B", c);
    const int r = f.add(u"R", a, b);
    start_ancestors(f, r);
    TreeWork w = f.work();
    check_ancestor_loops(w, r);
    // After check_ancestor_loops the number is the deepest generation counted from R as 1. M is 2
    // through A but 4 through R→B→C→M, and 4 is kept.
    EXPECT_EQ(A(f, m), 4u);
    fill_generation_gaps(w, r);
    const int n = f.p(a).father;
    ASSERT_GT(n, r);
    EXPECT_EQ(f.surname(n), "$");
    EXPECT_EQ(f.p(n).father, m);
    EXPECT_EQ(f.p(n).mother, 0);
    EXPECT_EQ(f.p(n).index, 0);
    // The placeholder sits between A (generation 2) and M (generation 4), so it takes 3.
    EXPECT_EQ(A(f, n), 3u);
    EXPECT_EQ(f.state.person_count, n) << "one placeholder only";
}

TEST(GenerationGaps, LongGapBecomesAChainAndAFullTableCutsTheLink) {
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full);
        TreeFixture f;
        // Z is the father of R and, five generations up another line, R's ancestor.
        const int z = f.add(u"Z");
        int top = z;
        for (int k = 0; k < 4; ++k) top = f.add(u"L", top);
        const int r = f.add(u"R", z, 0);
        f.p(r).mother = top;
        // With the cap at r+1 there is no room for a placeholder, so R's father link is cut and no
        // record is appended.
        test::RecordCapGuard cap(full ? r + 1 : kMaxWorkingRecords);
        start_ancestors(f, r);
        TreeWork w = f.work();
        check_ancestor_loops(w, r);
        ASSERT_EQ(A(f, z), 6u);
        fill_generation_gaps(w, r);
        if (full) {
            EXPECT_EQ(f.p(r).father, 0);
            EXPECT_EQ(f.state.person_count, r);
            continue;
        }
        // Z is generation 6 (R→top→L→L→L→Z). Walking up from R's father therefore meets four
        // placeholders numbered 2 to 5 before reaching Z.
        int chain = 0;
        int q = f.p(r).father;
        while (q != z) {
            ASSERT_GT(q, r);
            EXPECT_EQ(A(f, q), static_cast<std::uint64_t>(chain + 2));
            ++chain;
            q = f.p(q).father;
        }
        EXPECT_EQ(chain, 4);
    }
}

// R's parents F and Mo are the children of G: G is reached twice.
struct MarriedCousins {
    TreeFixture f;
    int g, fa, mo, r;
    MarriedCousins() {
        g = f.add(u"G");
        fa = f.add(u"F", g);
        mo = f.woman(u"Mo", g);
        r = f.add(u"R", fa, mo);
    }
};

TEST(ResolveImplex, SecondPathByMode) {
    struct Case {
        int mode;
        int mother_of_mo;  // in terms of g: 1 = g, -1 = -g, 0 = cut
    };
    // Here the numbers are positions: the father of position n is 2n and the mother 2n+1. G is
    // reached at 4 through F, and again through Mo at 3. Mode 0 cuts that second link, while modes
    // 1 and 3 keep it negated.
    for (const Case c : {Case{0, 0}, Case{1, -1}, Case{3, -1}}) {
        SCOPED_TRACE(c.mode);
        MarriedCousins t;
        start_ancestors(t.f, t.r);
        TreeWork w = t.f.work(c.mode);
        EXPECT_EQ(resolve_implex(w, t.r, 0), 0);
        EXPECT_EQ(A(t.f, t.fa), 2u);
        EXPECT_EQ(A(t.f, t.mo), 3u);
        EXPECT_EQ(A(t.f, t.g), 4u);
        EXPECT_EQ(t.f.p(t.g).child_count, t.fa) << "reached-from child";
        EXPECT_EQ(t.f.p(t.mo).father, c.mother_of_mo * t.g);
    }
}

TEST(ResolveImplex, GenerationLimitCutsDeeperParents) {
    MarriedCousins t;
    start_ancestors(t.f, t.r);
    TreeWork w = t.f.work(3);
    // With m_gene at 2, F's father lies past the limit: the link is cut and G gets no position.
    w.m_gene = 2;
    EXPECT_EQ(resolve_implex(w, t.r, 0), 0);
    EXPECT_EQ(A(t.f, t.fa), 2u);
    EXPECT_EQ(t.f.p(t.fa).father, 0);
    EXPECT_EQ(A(t.f, t.g), 0u);
}

TEST(ResolveImplex, ExchangeWhenTheSecondPathIsDeeper) {
    TreeFixture f;
    // Q is R's father's father (position 4) and R's mother's mother's mother (position 15).
    const int q = f.add(u"Q");
    const int fa = f.add(u"F", q);
    const int mm = f.woman(u"MM", 0, q);
    const int m = f.woman(u"M", 0, mm);
    const int r = f.add(u"R", fa, m);
    start_ancestors(f, r);
    TreeWork w = f.work(1);
    // Q sits at 4 through F and at 15 through M(3)→MM(7)→Q(15). The deeper path is the one
    // reported with a return of 1.
    EXPECT_EQ(resolve_implex(w, r, 0), 1);
    // Position 15 ends in a mother: the child below MM's mother link (M) has its parents exchanged.
    EXPECT_EQ(f.p(m).father, mm);
    EXPECT_EQ(f.p(m).mother, 0);
}

TEST(DuplicateAncestors, RepeatedAncestorGetsACopyWithItsAncestors) {
    MarriedCousins t;
    const int gg = t.f.add(u"GG");
    t.f.p(t.g).father = gg;
    start_ancestors(t.f, t.r);
    TreeWork w = t.f.work(2);
    // Mode 2 gives Mo a new father record copied from G, whose index points back to G. GG is
    // copied the same way as that copy's father, and both copies are appended last.
    duplicate_ancestors(w, t.r);
    const int copy = t.f.p(t.mo).father;
    ASSERT_GT(copy, gg);
    EXPECT_EQ(t.f.p(copy).index, t.g);
    EXPECT_EQ(t.f.surname(copy), "G");
    const int copy_of_gg = t.f.p(copy).father;
    ASSERT_GT(copy_of_gg, copy);
    EXPECT_EQ(t.f.p(copy_of_gg).index, gg);
    EXPECT_EQ(t.f.state.person_count, copy_of_gg);
}

}  // namespace
}  // namespace quorvel::model
