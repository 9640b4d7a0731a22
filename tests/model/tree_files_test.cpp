// The tree computation on the real GEDCOM files: every chart type and cousin mode from several
// origins builds without a message, and the box lists hold together.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "model/chart_state.h"
#include "model/gedcom_reader.h"
#include "model/int128.h"
#include "model/tree_compute.h"
#include "platform/host.h"
#include "test_paths.h"

namespace quorvel::model {
namespace {

// `persons`: the count as read, the size of the drawing copy the boxes name.
void check_lists(const ChartState& s, int type, int mode, int persons) {
    const int asc = s.asc_count - 1;
    const int desc = s.desc_count - 1;
    if (type & TREE_ANCESTORS) {
        ASSERT_GE(asc, 1);
        EXPECT_EQ(s.asc_boxes[1].person, s.asc_root);
        EXPECT_EQ(s.asc_boxes[1].number, Int128(1));
    } else {
        EXPECT_EQ(asc, 0);
    }
    std::set<int> drawn;
    for (int k = 1; k <= asc; ++k) {
        const TreeBox& b = s.asc_boxes[k];
        ASSERT_GE(b.person, 0);
        ASSERT_LE(b.person, persons);
        if (b.person != 0 && mode != 2) {
            EXPECT_TRUE(drawn.insert(b.person).second) << "person drawn twice: " << b.person;
        }
        const std::int64_t f = b.father < 0 ? -b.father : b.father;
        const int m = b.mother < 0 ? -b.mother : b.mother;
        ASSERT_LE(f, asc);
        ASSERT_LE(m, asc);
        if (b.father > 0) {
            EXPECT_EQ(s.asc_boxes[f].number, b.number * Int128(2));
        }
        if (b.mother > 0) {
            EXPECT_EQ(s.asc_boxes[m].number, b.number * Int128(2) + Int128(1));
        }
        if (k > 1) {
            Int128 here = b.number, before = s.asc_boxes[k - 1].number;
            EXPECT_GE(sosa_generation(here), sosa_generation(before)) << "generation order";
        }
    }
    if (type == TREE_ANCESTORS) {
        EXPECT_EQ(desc, 0);
        return;
    }
    // Boxes come in person order (the box sort puts the root first later): one root, the origin.
    ASSERT_GE(desc, 1);
    int roots = 0;
    for (int k = 1; k <= desc; ++k) {
        const TreeBox& b = s.desc_boxes[k];
        if (b.number == Int128(0)) {
            ++roots;
            EXPECT_EQ(b.person, s.origin);
            EXPECT_EQ(b.father, 0);
            continue;
        }
        ASSERT_GE(b.father, 1) << "every descendant box but the root has a parent box";
        ASSERT_LE(b.father, desc);
        ASSERT_LE(b.mother, desc);
        EXPECT_EQ(s.desc_boxes[b.father].number + Int128(1), b.number);
    }
    EXPECT_EQ(roots, 1);
}

TEST(TreeOnRealFiles, EveryTypeAndModeFromSeveralOrigins) {
    for (const char* file : {"bach.ged", "bourbon.ged", "kennedy.ged", "TGC551LF.ged"}) {
        platform::RecordingHost host;
        ChartState state(host);
        ASSERT_GT(lireged(state, test::gedcom_dir() + "/" + file), 0) << file;
        const int persons = state.person_count;
        const int step = persons > 40 ? persons / 12 : 3;
        for (int origin = 1; origin <= persons; origin += step) {
            for (const int type : {1, 2, 3, 7, 15}) {
                for (const int mode : {0, 1, 2, 3}) {
                    SCOPED_TRACE(testing::Message() << file << " origin " << origin << " type " << type << " mode " << mode);
                    // As a recompute does: the table as read comes back from the snapshot.
                    ASSERT_EQ(read_snapshot_count(state.cache_file), persons);
                    ASSERT_EQ(read_snapshot_records(state.cache_file, state.persons, persons), 0);
                    state.person_count = persons;
                    host.messages.clear();
                    state.origin = origin;
                    state.tree_type = type;
                    state.setcousin = mode;
                    ASSERT_EQ(compute_tree(state), 0);
                    EXPECT_TRUE(host.messages.empty());
                    check_lists(state, type, mode, persons);
                }
            }
        }
    }
}

}  // namespace
}  // namespace quorvel::model
