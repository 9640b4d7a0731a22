#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "model/tree_compute.h"
#include "platform/chooser.h"
#include "platform/large_memory.h"
#include "platform/tempfile.h"
#include "tree_fixture.h"

namespace quorvel::model {
namespace {

using test::asc_outline;
using test::desc_outline;
using test::TreeFixture;

// Runs a chart of `type` from `origin` in cousin mode `mode`.
int run(TreeFixture& f, int origin, int type, int mode = 1) {
    f.state.origin = origin;
    f.state.tree_type = type;
    f.state.setcousin = mode;
    return compute_tree(f.state);
}

// How many boxes of a list show each person of the drawing copy (by surname).
std::map<std::string, int> drawn(const ChartState& s, const TreeBox* boxes, int next_free) {
    std::map<std::string, int> n;
    for (int k = 1; k < next_free; ++k) ++n[test::copy_name(s, boxes[k].person)];
    return n;
}

void unname(TreeFixture& f, int i) {
    f.p(i).surname[0] = 0;
    f.p(i).first_name[0] = 0;
}

TEST(ComputeTree, ChooserPathCountsAsksAndHonoursCancel) {
    TreeFixture f;
    const int fa = f.add(u"F"), mo = f.woman(u"M");
    const int c = f.add(u"C", fa, mo);
    const int u = f.add(u"U", c);
    unname(f, u);
    platform::ScriptedChooser chooser;
    f.state.chooser = &chooser;
    f.state.desc_count = 7;  // left from an earlier chart
    EXPECT_EQ(run(f, 0, 1), 0);
    EXPECT_EQ(chooser.calls, 1);
    EXPECT_EQ(chooser.seen_count, 4);
    EXPECT_EQ(f.state.origin, 0);
    EXPECT_EQ(f.state.desc_count, 0);
    EXPECT_EQ(f.state.asc_count, 0);
    EXPECT_EQ(f.p(c).asc_number, Int128(2));
    EXPECT_EQ(f.p(fa).desc_number, Int128(1)) << "the unnamed grandchild is in no child list";
    EXPECT_TRUE(f.p(u).asc_number.is_negative()) << "an unnamed person is not counted";
    EXPECT_EQ(f.p(u).desc_number, Int128(0));
    ASSERT_EQ(f.host.status_texts.size(), 1u);
    EXPECT_EQ(f.host.status_texts[0], u"chargement liste");
    EXPECT_EQ(f.host.wait_count, 0);

    chooser.answers.push_back({true, c, 3});
    EXPECT_EQ(run(f, 0, 1), 0);
    EXPECT_EQ(f.state.tree_type, 3);
    EXPECT_EQ(f.state.origin, c);
    EXPECT_EQ(f.state.asc_root, c);
    EXPECT_EQ(f.host.wait_count, 1);
    EXPECT_EQ(f.host.wait_depth, 0);
    EXPECT_EQ(f.host.status_texts.back(), u"Calcul de l'arbre");
    EXPECT_EQ(asc_outline(f.state), "1 C n=1 f=2 m=3\n2 F n=2 f=0 m=0\n3 M n=3 f=0 m=0\n");
    EXPECT_EQ(desc_outline(f.state), "1 C n=0 f=0 m=0\n2  n=1 f=1 m=0\n") << "unnamed, yet C's child";
}

TEST(ComputeTree, AncestorsComeByGenerationThenPersonOrder) {
    TreeFixture f;
    const int mf = f.add(u"MF", 0, 0, SEX_MALE, 1850), mm = f.woman(u"MM");
    const int ff = f.add(u"FF"), fm = f.woman(u"FM");
    const int fa = f.add(u"F", ff, fm), mo = f.woman(u"M", mf, mm);
    const int r = f.add(u"R", fa, mo);
    EXPECT_EQ(run(f, r, 2), 0);
    EXPECT_EQ(asc_outline(f.state),
              "1 R n=1 f=2 m=3\n"
              "2 F n=2 f=6 m=7\n"
              "3 M n=3 f=4 m=5\n"
              "4 MF n=6 f=0 m=0\n"
              "5 MM n=7 f=0 m=0\n"
              "6 FF n=4 f=0 m=0\n"
              "7 FM n=5 f=0 m=0\n");
    EXPECT_EQ(f.state.desc_count, 1) << "no descendant box";
    EXPECT_EQ(f.p(mf).birth_place[0], u'?') << "working record";
    EXPECT_EQ(f.state.persons_copy[mf].birth_place[0], 0) << "drawing copy";
}

TEST(ComputeTree, DescendantsLimitsAndTooManyChildren) {
    TreeFixture f;
    const int o = f.add(u"O");
    const int a = f.add(u"A", o), b = f.add(u"B", o);
    f.add(u"AA", a);
    f.add(u"BB", 0, b);
    EXPECT_EQ(run(f, o, 1), 0);
    EXPECT_EQ(desc_outline(f.state),
              "1 O n=0 f=0 m=0\n"
              "2 A n=1 f=1 m=0\n"
              "3 B n=1 f=1 m=0\n"
              "4 AA n=2 f=2 m=0\n"
              "5 BB n=2 f=3 m=0\n");
    EXPECT_EQ(f.state.asc_count, 1) << "no ancestor box";

    f.state.m_generations.m_gened = 1;
    EXPECT_EQ(run(f, o, 1), 0);
    EXPECT_EQ(desc_outline(f.state), "1 O n=0 f=0 m=0\n");

    TreeFixture g;
    const int root = g.add(u"O");
    const int p = g.add(u"P", root);
    for (int k = 0; k < 36; ++k) g.add(u"K", p);
    EXPECT_EQ(run(g, root, 3), -1);
    ASSERT_EQ(g.host.messages.size(), 1u);
    EXPECT_EQ(g.host.messages[0].text, u"Fichier GEDCOM limité à 35 enfants par personne : 36");
    EXPECT_EQ(g.host.messages[0].caption, u"quorvel");
    EXPECT_EQ(g.host.messages[0].type, 16);
    EXPECT_EQ(g.state.desc_count, 1);
    EXPECT_EQ(g.state.asc_count, 2) << "the ancestor box stays";
}

// R's parents F and M are second cousins' children: GG is R's great-grandfather through both.
struct CousinsMarried {
    TreeFixture f;
    int gg, a, b, fa, mo, r;
    CousinsMarried() {
        gg = f.add(u"GG");
        a = f.add(u"A", gg);
        b = f.add(u"B", gg);
        fa = f.add(u"F", a);
        mo = f.woman(u"M", b);
        r = f.add(u"R", fa, mo);
    }
};

TEST(ComputeTree, CousinsMarriedInEveryMode) {
    const std::map<int, std::string> expected = {
        {0,
         "1 R n=1 f=2 m=3\n2 F n=2 f=4 m=0\n3 M n=3 f=5 m=0\n4 A n=4 f=6 m=0\n5 B n=6 f=0 m=0\n"
         "6 GG n=8 f=0 m=0\n"},
        {1,  // F's parents are exchanged so that the repeat sits next to its first box
         "1 R n=1 f=2 m=3\n2 F n=2 f=0 m=4\n3 M n=3 f=5 m=0\n4 A n=5 f=6 m=0\n5 B n=6 f=-6 m=0\n"
         "6 GG n=10 f=0 m=0\n"},
        {2,
         "1 R n=1 f=2 m=3\n2 F n=2 f=4 m=0\n3 M n=3 f=5 m=0\n4 A n=4 f=6 m=0\n5 B n=6 f=7 m=0\n"
         "6 GG n=8 f=0 m=0\n7 GG n=12 f=0 m=0\n"},
        {3,
         "1 R n=1 f=2 m=3\n2 F n=2 f=4 m=0\n3 M n=3 f=5 m=0\n4 A n=4 f=6 m=0\n5 B n=6 f=-6 m=0\n"
         "6 GG n=8 f=0 m=0\n"},
    };
    for (const auto& [mode, outline] : expected) {
        SCOPED_TRACE(mode);
        CousinsMarried t;
        EXPECT_EQ(run(t.f, t.r, 2, mode), 0);
        EXPECT_EQ(asc_outline(t.f.state), outline);
        EXPECT_TRUE(t.f.host.messages.empty());
    }
}

TEST(ComputeTree, GenerationGapGetsAPlaceholderBox) {
    const std::map<int, std::string> expected = {
        {1,  // the second path to M is deeper: A's parents are exchanged, M then linked
         "1 R n=1 f=2 m=3\n2 A n=2 f=0 m=5\n3 B n=3 f=4 m=0\n4 C n=6 f=-6 m=0\n5 . n=5 f=6 m=0\n"
         "6 M n=10 f=0 m=0\n"},
        {3,
         "1 R n=1 f=2 m=3\n2 A n=2 f=5 m=0\n3 B n=3 f=4 m=0\n4 C n=6 f=-6 m=0\n5 . n=4 f=6 m=0\n"
         "6 M n=8 f=0 m=0\n"},
    };
    for (const auto& [mode, outline] : expected) {
        SCOPED_TRACE(mode);
        TreeFixture f;
        // M is A's father and, through B and C, R's great-grandfather.
        const int m = f.add(u"M");
        const int a = f.add(u"A", m);
        const int c = f.add(u"C", m);
        const int b = f.woman(u"B", c);
        const int r = f.add(u"R", a, b);
        EXPECT_EQ(run(f, r, 2, mode), 0);
        EXPECT_EQ(asc_outline(f.state), outline);
        EXPECT_EQ(f.surname(f.state.person_count), "$") << "the placeholder record";
    }
}

TEST(ComputeTree, SiblingsChartKeepsTheChosenMothersChildren) {
    TreeFixture f;
    const int fa = f.add(u"F"), w1 = f.woman(u"W1"), w2 = f.woman(u"W2");
    const int half = f.add(u"H", fa, w2);
    const int c = f.add(u"C", fa, w1);
    f.add(u"S", fa, w1);
    EXPECT_EQ(run(f, c, 7), 0);
    EXPECT_EQ(f.state.origin, fa);
    EXPECT_EQ(f.state.asc_root, c);
    EXPECT_EQ(desc_outline(f.state), "1 F n=0 f=0 m=0\n2 C n=1 f=1 m=0\n3 S n=1 f=1 m=0\n");
    EXPECT_EQ(asc_outline(f.state), "1 C n=1 f=2 m=3\n2 F n=2 f=0 m=0\n3 W1 n=3 f=0 m=0\n");
    EXPECT_EQ(f.p(half).father, 0) << "the half-sibling loses its father";

    TreeFixture g;
    const int mo = g.woman(u"M"), y = g.add(u"Y");
    const int k = g.add(u"K", y, mo);
    const int chosen = g.add(u"C", 0, mo);
    EXPECT_EQ(run(g, chosen, 15), 0);
    EXPECT_EQ(g.state.origin, mo);
    EXPECT_EQ(desc_outline(g.state), "1 M n=0 f=0 m=0\n2 K n=1 f=1 m=0\n3 C n=1 f=1 m=0\n");
    (void)k;
}

TEST(ComputeTree, SiblingsChartOfAPersonWithoutParents) {
    // The ancestor part moves to the first child only when the child lists were built: in the
    // chooser path, or with empty descendant boxes.
    TreeFixture f;
    const int c = f.add(u"C");
    const int k1 = f.add(u"K1", c);
    f.add(u"K2", c);
    EXPECT_EQ(run(f, c, 7), 0);
    EXPECT_EQ(f.state.asc_root, c);
    platform::ScriptedChooser chooser;
    chooser.answers.push_back({true, c, 7});
    f.state.chooser = &chooser;
    EXPECT_EQ(run(f, 0, 7), 0);
    EXPECT_EQ(f.state.origin, c);
    EXPECT_EQ(f.state.asc_root, k1);
}

// O's son A and daughter B; B's daughter C. Z is the child of A (level 2) and C (level 3); T is
// the child of A and B (both level 2); Y is Z's child.
struct DescendantCollapse {
    TreeFixture f;
    int o, a, b, c, z, t, y;
    DescendantCollapse() {
        o = f.add(u"O");
        a = f.add(u"A", o);
        b = f.woman(u"B", o);
        c = f.woman(u"C", 0, b);
        z = f.add(u"Z", a, c);
        t = f.add(u"T", a, b);
        y = f.add(u"Y", z);
    }
};

TEST(ComputeTree, ChildOfTwoDescendantsInEveryMode) {
    const std::map<int, std::string> expected = {
        {0,  // the link that skips a level is cut; of two parents the mother link goes
         "1 O n=0 f=0 m=0\n2 A n=1 f=1 m=0\n3 B n=1 f=1 m=0\n4 C n=2 f=3 m=0\n5 Z n=3 f=4 m=0\n"
         "6 T n=2 f=2 m=0\n7 Y n=4 f=5 m=0\n"},
        {1,  // a placeholder fills Z's gap below A
         "1 O n=0 f=0 m=0\n2 A n=1 f=1 m=0\n3 B n=1 f=1 m=0\n4 C n=2 f=3 m=0\n5 Z n=3 f=8 m=4\n"
         "6 T n=2 f=2 m=3\n7 Y n=4 f=5 m=0\n8 . n=2 f=2 m=0\n"},
        {2,  // copies: Z's copy under A (the lower level), T's copy under B (the tie), Y under both Zs
         "1 O n=0 f=0 m=0\n2 A n=1 f=1 m=0\n3 B n=1 f=1 m=0\n4 C n=2 f=3 m=0\n5 Z n=3 f=4 m=0\n"
         "6 T n=2 f=2 m=0\n7 Y n=4 f=5 m=0\n8 Z n=2 f=2 m=0\n9 Y n=3 f=8 m=0\n10 T n=2 f=3 m=0\n"},
    };
    for (const auto& [mode, outline] : expected) {
        SCOPED_TRACE(mode);
        DescendantCollapse d;
        EXPECT_EQ(run(d.f, d.o, 1, mode), 0);
        EXPECT_EQ(desc_outline(d.f.state), outline);
    }
    DescendantCollapse d3;
    EXPECT_EQ(run(d3.f, d3.o, 1, 3), 0);
    EXPECT_EQ(desc_outline(d3.f.state), expected.at(1)) << "mode 3 draws the descendants as mode 1";
}

TEST(ComputeTree, FullTableSkipsCopiesAndPlaceholdersAndCutsTheirLinks) {
    const std::map<int, std::string> expected = {
        {1,  // no placeholder: Z loses its father and stands under its mother
         "1 O n=0 f=0 m=0\n2 A n=1 f=1 m=0\n3 B n=1 f=1 m=0\n4 C n=2 f=3 m=0\n5 Z n=3 f=4 m=0\n"
         "6 T n=2 f=2 m=3\n7 Y n=4 f=5 m=0\n"},
        {2,  // no copy: Z and T lose their mothers
         "1 O n=0 f=0 m=0\n2 A n=1 f=1 m=0\n3 B n=1 f=1 m=0\n4 C n=2 f=3 m=0\n5 Z n=3 f=2 m=0\n"
         "6 T n=2 f=2 m=0\n7 Y n=4 f=5 m=0\n"},
    };
    for (const auto& [mode, outline] : expected) {
        SCOPED_TRACE(mode);
        DescendantCollapse d;
        test::RecordCapGuard cap(d.f.state.person_count + 1);
        EXPECT_EQ(run(d.f, d.o, 1, mode), 0);
        EXPECT_EQ(desc_outline(d.f.state), outline);
        EXPECT_TRUE(d.f.host.messages.empty());
    }
}

TEST(ComputeTree, RecordsAppendedAfterTheLastPersonLeavesTheTableSpareIt) {
    // S, Y's wife from outside the family, is the last record of the file: she is not below the
    // origin, so the computation drops her from the working count; the painters still read her
    // record by the drawing copy's indices (Y's partner), so what is appended after must not
    // take her place. The boxes are those of the table without her.
    for (const int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        DescendantCollapse d;
        DescendantCollapse without;
        const int s = d.f.woman(u"S");
        d.f.p(d.y).union_count = 1;
        d.f.p(d.y).spouse[0] = s;
        d.f.p(s).union_count = 1;
        d.f.p(s).spouse[0] = d.y;
        EXPECT_EQ(run(d.f, d.o, 1, mode), 0);
        EXPECT_EQ(run(without.f, without.o, 1, mode), 0);
        EXPECT_EQ(d.f.surname(s), "S");
        EXPECT_EQ(d.f.p(s).spouse[0], d.y);
        EXPECT_EQ(desc_outline(d.f.state), desc_outline(without.f.state));
        EXPECT_EQ(d.f.state.person_count, without.f.state.person_count + 1) << "its appended records come after her";
    }
}

TEST(ComputeTree, EmptyBoxes) {
    {
        TreeFixture f;
        const int r = f.add(u"R");
        f.state.m_casevide.m_nag = 1;
        EXPECT_EQ(run(f, r, 2), 0);
        EXPECT_EQ(asc_outline(f.state), "1 R n=1 f=2 m=3\n2 . n=2 f=0 m=0 empty\n3 . n=3 f=0 m=0 empty\n");
    }
    {
        TreeFixture f;
        const int o = f.add(u"O");
        f.add(u"X");  // outside the chart: gets no empty child
        f.state.m_casevide.m_ngd = 2;
        f.state.m_casevide.m_ndg = 2;
        EXPECT_EQ(run(f, o, 1), 0);
        EXPECT_EQ(desc_outline(f.state),
                  "1 O n=0 f=0 m=0\n2 . n=1 f=1 m=0 empty\n3 . n=2 f=2 m=0 empty\n4 . n=2 f=2 m=0 empty\n"
                  "5 . n=1 f=1 m=0 empty\n6 . n=2 f=5 m=0 empty\n7 . n=2 f=5 m=0 empty\n");
    }
}

TEST(ComputeTree, DescendantListGrowsOnce) {
    TreeFixture f;
    const int o = f.add(u"O");
    for (int k = 0; k < 30; ++k) {
        const int child = f.add(u"C", o);
        for (int g = 0; g < 20; ++g) f.add(u"G", child);
    }
    EXPECT_EQ(run(f, o, 1), 0);
    EXPECT_EQ(f.state.desc_count, 632);
    EXPECT_EQ(f.state.desc_capacity, 1023);
}

// Lists handed over with the count already at the capacity (one spare box) still grow: both
// lists take a full chart instead of refusing it.
TEST(ComputeTree, ListsAtTheirCapacityGrowInsteadOfRefusing) {
    TreeFixture f;
    const int fa = f.add(u"F");
    const int o = f.add(u"O", fa);
    f.add(u"C", o);
    for (TreeBox** boxes : {&f.state.desc_boxes, &f.state.asc_boxes}) {
        std::free(*boxes);
        *boxes = static_cast<TreeBox*>(std::calloc(2, sizeof(TreeBox)));
    }
    f.state.desc_capacity = 1;
    f.state.asc_capacity = 1;
    EXPECT_EQ(run(f, o, 3), 0);
    EXPECT_TRUE(f.host.messages.empty());
    EXPECT_EQ(asc_outline(f.state), "1 O n=1 f=2 m=0\n2 F n=2 f=0 m=0\n");
    EXPECT_EQ(desc_outline(f.state), "1 O n=0 f=0 m=0\n2 C n=1 f=1 m=0\n");
}

TEST(ComputeTree, LoopInTheDataIsReportedAndTheChartStillBuilt) {
    for (const int mode : {0, 1, 2, 3}) {
        SCOPED_TRACE(mode);
        TreeFixture f;
        // 1 is his own grandfather: 1's father 2, 2's father 1.
        f.state.person_count = 0;
        f.add(u"L1", 2);
        f.add(u"L2", 1);
        const int r = f.add(u"R", 1);
        f.add(u"K", r);
        EXPECT_EQ(run(f, r, 3, mode), 0);
        EXPECT_EQ(f.host.messages.size(), mode == 1 || mode == 3 ? 1u : 0u);
        EXPECT_GE(f.state.asc_count, 3);
        EXPECT_EQ(f.state.desc_count, 3);
    }
}

TEST(ComputeTree, DescendantLoopIsReportedInEveryMode) {
    for (const int mode : {0, 1, 2, 3}) {
        SCOPED_TRACE(mode);
        TreeFixture f;
        // A is O's child and B's; B is A's child.
        f.state.person_count = 0;
        const int o = f.add(u"O");
        f.add(u"A", o, 3);
        f.add(u"B", 2, 0, SEX_OTHER, 1790);
        EXPECT_EQ(run(f, o, 1, mode), 0);
        ASSERT_EQ(f.host.messages.size(), 1u);
        EXPECT_EQ(f.host.messages[0].caption, u"Settings");
        EXPECT_EQ(f.host.messages[0].type, 48);
        EXPECT_NE(f.host.messages[0].text.find(u"Anomalie dans les ancêtres de "), std::u16string::npos);
        EXPECT_EQ(desc_outline(f.state), "1 O n=0 f=0 m=0\n") << "the looping persons pass the generation limit";
    }
}

// Generation g has a man and a woman who are both children of the couple of generation g + 1:
// every ancestor is reached by 2^(g-1) paths.
int collapsed_pedigree(TreeFixture& f, int generations) {
    int man = f.add(u"M"), woman = f.woman(u"W");
    for (int g = 1; g < generations; ++g) {
        const int m = f.add(u"M", man, woman);
        const int w = f.woman(u"W", man, woman);
        man = m;
        woman = w;
    }
    return f.add(u"R", man, woman);
}

TEST(ComputeTree, ThirtyGenerationCollapseInEveryModeAndType) {
    for (const int type : {2, 3, 15}) {
        for (const int mode : {0, 1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << "type " << type << " mode " << mode);
            TreeFixture f;
            const int r = collapsed_pedigree(f, 30);
            EXPECT_EQ(run(f, r, type, mode), 0);
            EXPECT_TRUE(f.host.messages.empty());
            const auto boxes = drawn(f.state, f.state.asc_boxes, f.state.asc_count);
            int links = 0;
            for (int k = 1; k < f.state.asc_count; ++k)
                links += (f.state.asc_boxes[k].father < 0) + (f.state.asc_boxes[k].mother < 0);
            EXPECT_EQ(links, mode == 1 || mode == 3 ? 2 * 14 : 0) << "every repeat past the tries is a link";
            if (mode != 2) {
                EXPECT_EQ(f.state.asc_count - 1, 1 + 2 * 15) << "16 generations of two, each drawn once";
            } else {
                EXPECT_GT(f.state.asc_count - 1, 1000) << "repeated ancestors copied";
                EXPECT_LT(f.state.asc_count - 1, 1 << 16);
            }
        }
    }
}

TEST(ComputeTree, DuplicationOnADeepCollapseIsBoundedByTheTableCap) {
    TreeFixture f;
    const int r = collapsed_pedigree(f, 126);
    test::RecordCapGuard cap(20'000);
    f.state.m_generations.m_gene = 126;
    EXPECT_EQ(run(f, r, 2, 2), 0);
    EXPECT_LE(f.state.person_count, 20'000 - 1);
    EXPECT_GT(f.state.asc_count, 126);
}

// Sets the working table's memory budget and the largest block the allocator gives, for one test.
struct MemoryLimits {
    MemoryLimits(std::size_t budget_records, std::size_t block_records) {
        set_working_memory_budget(budget_records * sizeof(PersonRecord));
        platform::set_large_block_limit(block_records * sizeof(PersonRecord));
    }
    ~MemoryLimits() {
        set_working_memory_budget(0);
        platform::set_large_block_limit(0);
    }
};

// Whatever the record cap, the working table stops growing at the memory budget, or where memory
// runs out, with the limited-by-memory message once, which counts the boxes made (not the records
// of the working table, which a file of 253 persons made into thousands); the chart is still
// made, links cut.
TEST(ComputeTree, DuplicationStopsAtTheMemoryBudgetWithTheMemoryMessage) {
    struct Case {
        const char* what;
        std::size_t budget_records, block_records;  // 0: none
    } cases[] = {{"budget", 5000, 0}, {"allocation fails", 0, 3000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TreeFixture f;
        const int r = collapsed_pedigree(f, 126);
        const MemoryLimits limits(c.budget_records, c.block_records);
        f.state.m_generations.m_gene = 126;
        EXPECT_EQ(run(f, r, 2, 2), 0);
        const std::size_t records = static_cast<std::size_t>(f.state.person_capacity) + 1;
        EXPECT_LE(records, c.budget_records ? c.budget_records : c.block_records);
        EXPECT_GT(f.state.asc_count, 126);
        ASSERT_EQ(f.host.messages.size(), 1u);
        const std::string boxes = std::to_string(f.state.asc_count - 1);  // an ancestors chart
        EXPECT_EQ(f.host.messages[0].text, u"Arbre limit\u00E9 \u00E0 " + std::u16string(boxes.begin(), boxes.end()) +
                                               u" cases par la m\u00E9moire\n");
        EXPECT_EQ(f.host.messages[0].type, platform::MB_STOP);
    }
}

// The file was read whole: when only the drawing copy cannot be made, the message says that the
// chart could not be drawn, not that the file was limited.
TEST(ComputeTree, DrawingCopyOutOfMemorySaysTheChartCannotBeDrawn) {
    TreeFixture f;
    const int r = collapsed_pedigree(f, 126);
    const MemoryLimits limits(0, 100);
    EXPECT_EQ(run(f, r, 3), 0);
    ASSERT_EQ(f.host.messages.size(), 1u);
    EXPECT_EQ(f.host.messages[0].text, u"M\u00E9moire insuffisante pour dessiner l'arbre de 253 personnes");
    EXPECT_EQ(f.host.messages[0].type, platform::MB_STOP);
    EXPECT_EQ(f.state.person_count, 0);
    EXPECT_EQ(f.state.desc_count, 0);
    EXPECT_EQ(f.state.asc_count, 0);
}

}  // namespace
}  // namespace quorvel::model

namespace quorvel::model {
namespace {

// Pedigrees drawn at random from small generations, so that most ancestors are reached by many
// paths and mode 1 keeps trying exchanges: every mode must end with lists that hold together.
TEST(ComputeTree, RandomCollapsedPedigreesInEveryMode) {
    std::uint32_t seed = 12345;
    auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(n));
    };
    for (int round = 0; round < 40; ++round) {
        for (const int mode : {0, 1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << "round " << round << " mode " << mode);
            std::uint32_t saved = seed;
            TreeFixture f;
            // Generation 0 is the oldest; persons of generation g pick parents in generation g - 1
            // or, now and then, further up.
            const int generations = 6 + next(6), width = 2 + next(4);
            std::vector<std::vector<int>> men(generations), women(generations);
            for (int g = 0; g < generations; ++g) {
                for (int k = 0; k < width; ++k) {
                    for (const bool male : {true, false}) {
                        int father = 0, mother = 0;
                        if (g > 0 && next(8) != 0) {
                            const int up = g - 1 - (next(4) == 0 ? next(g) : 0);
                            father = men[up][next(width)];
                            mother = women[up][next(width)];
                        }
                        (male ? men : women)[g].push_back(f.add(male ? u"M" : u"W", father, mother, male ? 1 : 2));
                    }
                }
            }
            const int root = men[generations - 1][0];
            const int top = men[0][0];
            seed = saved;
            ASSERT_EQ(run(f, root, 3, mode), 0);
            const ChartState& s = f.state;
            std::set<int> drawn_once;
            for (int k = 1; k < s.asc_count; ++k) {
                const TreeBox& b = s.asc_boxes[k];
                ASSERT_LE(b.father < 0 ? -b.father : b.father, s.asc_count - 1);
                ASSERT_LE(b.mother < 0 ? -b.mother : b.mother, s.asc_count - 1);
                if (mode != 2 && b.person != 0) {
                    EXPECT_TRUE(drawn_once.insert(b.person).second);
                }
            }
            ASSERT_EQ(run(f, top, 1, mode), 0);
            for (int k = 1; k < s.desc_count; ++k) {
                const TreeBox& b = s.desc_boxes[k];
                ASSERT_LE(b.father, s.desc_count - 1);
                if (b.father > 0) {
                    EXPECT_EQ(s.desc_boxes[b.father].number + Int128(1), b.number);
                }
            }
        }
        next(1000);
    }
}

}  // namespace
}  // namespace quorvel::model

#include <omp.h>

namespace quorvel::model {
namespace {

// A table large enough for the whole-table loops to run in parallel gives the boxes of a serial run.
TEST(ComputeTree, ParallelLoopsGiveTheSerialResult) {
    auto build = [](TreeFixture& f) {
        std::uint32_t seed = 7;
        auto next = [&seed](int n) {
            seed = seed * 1103515245u + 12345u;
            return static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(n));
        };
        // 12 generations of 1,000 persons; parents from the generation above.
        for (int g = 0; g < 12; ++g)
            for (int k = 0; k < 1000; ++k) {
                const int above = (g - 1) * 1000;
                const int father = g > 0 && next(6) ? above + 1 + 2 * next(500) : 0;
                const int mother = g > 0 && next(6) ? above + 2 + 2 * next(500) : 0;
                f.add(k % 2 ? u"W" : u"M", father, mother, k % 2 ? 2 : 1);
            }
    };
    for (const int mode : {0, 1, 2, 3}) {
        SCOPED_TRACE(mode);
        std::string outlines[2];
        for (const int threads : {1, 4}) {
            const int saved = omp_get_max_threads();
            omp_set_num_threads(threads);
            std::string& out = outlines[threads == 1 ? 0 : 1];
            for (const auto& [origin, type] : {std::pair{11'001, 3}, std::pair{501, 1}}) {
                TreeFixture f;  // every computation starts from the table as read
                build(f);
                EXPECT_EQ(run(f, origin, type, mode), 0);
                out += asc_outline(f.state) + desc_outline(f.state);
            }
            omp_set_num_threads(saved);
        }
        EXPECT_GT(outlines[0].size(), 5000u) << "hundreds of boxes";
        EXPECT_EQ(outlines[0], outlines[1]);
    }
}

TEST(ComputeTree, WideDescendantGenerationsGiveTheSameChartOnEveryThreadCount) {
    // Generations of 2,600 below one origin, wide enough to be walked on several threads: a few
    // children of two descendants (level gaps, copies), wives from outside, a last record that
    // leaves the working count; in the second variant a descendant is also an ancestor of an
    // earlier generation (a loop, reported).
    auto build = [](TreeFixture& f, bool loop) {
        std::uint32_t seed = 7;
        auto next = [&seed](int n) {
            seed = seed * 1103515245u + 12345u;
            return static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(n));
        };
        constexpr int kWidth[] = {1, 30, 700, 2600, 2600, 2600, 2600};
        std::vector<std::vector<int>> generation{{f.add(u"O")}};
        for (int g = 1; g <= 6; ++g) {
            std::vector<int> here;
            const std::vector<int>& above = generation[g - 1];
            const int width = static_cast<int>(above.size());
            for (int k = 0; k < kWidth[g]; ++k) {
                const int father = above[g <= 2 ? k % width : next(width)];
                int mother = 0;
                if (g >= 4 && next(400) == 0) {
                    const std::vector<int>& higher = generation[g - 2 - next(2)];
                    mother = higher[next(static_cast<int>(higher.size()))];
                } else if (next(3) == 0) {
                    mother = f.woman(u"W");
                }
                here.push_back(f.add(u"D", father, mother));
            }
            generation.push_back(std::move(here));
        }
        if (loop) {
            // A great-grandchild of X becomes X's mother as well.
            const int x = f.p(f.p(f.p(generation[5][7]).father).father).father;
            f.p(x).mother = generation[5][7];
        }
        f.woman(u"Last");
        return generation[0][0];
    };
    for (const bool loop : {false, true}) {
        for (const int mode : {0, 1, 2}) {
            SCOPED_TRACE(testing::Message() << "loop " << loop << " mode " << mode);
            std::string charts[2];
            for (const int threads : {1, 4}) {
                TreeFixture f;
                const int origin = build(f, loop);
                // The list of the many-thread run has room already (a rebuild's case): its boxes
                // are made by ranges, the other's one by one as the list grows.
                if (threads > 1) {
                    ASSERT_TRUE(grow_boxes(f.state.desc_boxes, f.state.desc_capacity, 100'000));
                }
                const int saved = omp_get_max_threads();
                omp_set_num_threads(threads);
                const int result = run(f, origin, 1, mode);
                omp_set_num_threads(saved);
                std::string& chart = charts[threads == 1 ? 0 : 1];
                chart = std::to_string(result) + " " + std::to_string(f.host.messages.size()) + " " +
                        std::to_string(f.state.person_count) + "\n";
                for (const auto& m : f.host.messages) chart += std::string(m.text.begin(), m.text.end()) + "\n";
                chart += desc_outline(f.state);
            }
            EXPECT_GT(charts[0].size(), 200000u) << "thousands of boxes";
            EXPECT_EQ(charts[0].rfind("0 0 ", 0) != 0, loop) << "the loop, and only it, is reported";
            EXPECT_EQ(charts[0], charts[1]);
        }
    }
}

TEST(ComputeTree, DrawingCopyHoldsEveryRecordAsRead) {
    // A table large enough to be copied by many threads in blocks; record 0, the last record and
    // every block edge must come out as read, links out of range included (the working table
    // cuts those). Copied from the table, and, on a chart that starts with the chooser, unpacked
    // from the snapshot while the chooser is shown.
    TreeFixture f;
    const int origin = f.add(u"O");
    for (int i = 2; i <= 20'003; ++i) {
        const int n = f.add(u"P" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)), i % 7 == 0 ? i / 7 : 0);
        f.p(n).birth_date.year = static_cast<std::uint16_t>(i);
    }
    f.p(5000).mother = 25'000;
    f.p(0).gedcom_id = 77;
    const std::vector<PersonRecord> as_read(f.state.persons, f.state.persons + f.state.person_count + 1);
    for (const bool from_snapshot : {false, true}) {
        for (const int threads : {1, 4}) {
            SCOPED_TRACE(testing::Message() << "threads " << threads << " snapshot " << from_snapshot);
            TreeFixture g;
            g.reserve(static_cast<int>(as_read.size()));
            std::memcpy(static_cast<void*>(g.state.persons), as_read.data(), as_read.size() * sizeof(PersonRecord));
            g.state.person_count = static_cast<int>(as_read.size()) - 1;
            platform::ScriptedChooser chooser;
            if (from_snapshot) {
                ASSERT_EQ(write_snapshot(g.state.cache_file, g.state.persons, g.state.person_count), 0);
                chooser.answers.push_back({true, origin, 1});
                g.state.chooser = &chooser;
            }
            const int saved = omp_get_max_threads();
            omp_set_num_threads(threads);
            g.state.origin = from_snapshot ? 0 : origin;
            g.state.tree_type = 1;
            EXPECT_EQ(compute_tree(g.state, from_snapshot), 0);
            omp_set_num_threads(saved);
            EXPECT_EQ(g.state.origin, origin);
            EXPECT_TRUE(g.host.messages.empty());
            ASSERT_EQ(g.state.copy_count, 20'003);
            for (int i = 0; i <= 20'003; ++i)
                ASSERT_EQ(0, std::memcmp(&g.state.persons_copy[i], &as_read[i], sizeof(PersonRecord))) << "record " << i;
            EXPECT_EQ(g.p(5000).mother, 0);
        }
    }
}

// A snapshot that holds the table's count but not its records (cut short): the copy cannot be
// made from it, and the chart is not drawn, as when the copy's memory is refused.
TEST(ComputeTree, DrawingCopyFromAShortSnapshotIsNotDrawn) {
    TreeFixture f;
    const int r = collapsed_pedigree(f, 126);
    f.state.cache_file = platform::open_temporary_file();
    ASSERT_NE(f.state.cache_file, nullptr);
    const std::int32_t count = f.state.person_count;
    ASSERT_EQ(std::fwrite(&count, sizeof count, 1, f.state.cache_file), 1u);
    ASSERT_EQ(std::fwrite(f.state.persons, sizeof(PersonRecord), 10, f.state.cache_file), 10u);
    platform::ScriptedChooser chooser;
    chooser.answers.push_back({true, r, 3});
    f.state.chooser = &chooser;
    f.state.origin = 0;
    EXPECT_EQ(compute_tree(f.state, true), 0);
    EXPECT_EQ(chooser.calls, 1);
    ASSERT_EQ(f.host.messages.size(), 1u);
    EXPECT_EQ(f.host.messages[0].text, u"M\u00E9moire insuffisante pour dessiner l'arbre de 253 personnes");
    EXPECT_EQ(f.state.person_count, 0);
    EXPECT_EQ(f.state.copy_count, 0);
    EXPECT_EQ(f.state.desc_count, 0);
    EXPECT_EQ(f.state.asc_count, 0);
}

TEST(ComputeTree, LargePedigreeGivesTheSameBoxesWhetherTheListsGrowOrNot) {
    // 14 full generations above the chosen person: enough ancestor boxes to be made on several
    // threads when the list has room (as in a rebuild), one by one when it must grow.
    std::string results[2];
    for (const int threads : {1, 4}) {
        TreeFixture f;
        constexpr int kPedigree = (1 << 14) - 1;
        for (int k = 1; k <= kPedigree; ++k) {
            const bool parents = 2 * k + 1 <= kPedigree;
            const int n = f.add(u"A", parents ? 2 * k : 0, parents ? 2 * k + 1 : 0, k % 2 == 0 ? 1 : 2, 1500 + k % 300);
            if (k % 3 == 0) f.p(n).birth_place[0] = u'P';
        }
        const int child = f.add(u"C", 1);
        f.add(u"G", child);
        if (threads > 1) {
            ASSERT_TRUE(grow_boxes(f.state.asc_boxes, f.state.asc_capacity, 40'000));
            ASSERT_TRUE(grow_boxes(f.state.desc_boxes, f.state.desc_capacity, 40'000));
        }
        const int saved = omp_get_max_threads();
        omp_set_num_threads(threads);
        EXPECT_EQ(run(f, 1, 3), 0);
        omp_set_num_threads(saved);
        std::string& out = results[threads == 1 ? 0 : 1];
        out = asc_outline(f.state) + desc_outline(f.state);
        for (int i = 1; i <= f.state.person_count; ++i) {
            out += std::to_string(f.p(i).child_count) + (f.p(i).birth_place[0] == u'?' ? "?" : "") + " ";
        }
    }
    EXPECT_GT(results[0].size(), 400'000u);
    EXPECT_EQ(results[0], results[1]);
}

}  // namespace
}  // namespace quorvel::model
