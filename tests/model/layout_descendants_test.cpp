#include "model/layout_descendants.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

using namespace quorvel::model;

namespace {

// A descendant list as the tree computation and the box sort leave it: boxes by level, each
// child listed by its parent, the children after their parents.
struct Family {
    std::vector<TreeBox> boxes;
    std::vector<PersonRecord> persons;
    int count() const { return static_cast<int>(boxes.size()) - 1; }
};

// Random families: one to `widest` children per box (a few far larger), random union counts,
// some subtrees hidden by the filter, some boxes without a parent link (their children are
// not placed), down to `depth` levels.
Family random_family(std::mt19937& random, int boxes_wanted, int widest, int depth) {
    Family f;
    f.boxes.resize(2);
    f.boxes[1].number = Int128(0);
    std::vector<int> level{1};
    for (int lv = 0; lv < depth && !level.empty() && f.count() < boxes_wanted; ++lv) {
        std::vector<int> next;
        for (int parent : level) {
            int kids = static_cast<int>(random() % (widest + 1));
            if (random() % 50 == 0) kids = 20 + static_cast<int>(random() % 16);
            for (int k = 0; k < kids && f.count() < boxes_wanted; ++k) {
                TreeBox box{};
                box.number = Int128(lv + 1);
                box.father = parent;
                box.person = static_cast<int>(f.boxes.size());
                f.boxes.push_back(box);
                TreeBox& p = f.boxes[parent];
                p.child[p.child_count++] = f.count();
                next.push_back(f.count());
            }
        }
        level = std::move(next);
    }
    f.persons.resize(f.boxes.size());
    for (std::size_t b = 1; b < f.boxes.size(); ++b) {
        TreeBox& box = f.boxes[b];
        f.persons[b].union_count = static_cast<std::uint8_t>(random() % (kMaxUnions + 1));
        const long long parent = box.father;
        if (parent > 0 && f.boxes[parent].hidden) box.hidden = 1;  // a hidden box hides its subtree
        if (random() % 40 == 0) box.hidden = 1;
        if (b > 1 && random() % 60 == 0) box.father = 0;
        box.column = box.hidden ? 0 : static_cast<int>(box.number.low);
    }
    return f;
}

std::vector<double> positions_by(bool merged, const Family& f, const DescendantSpacing& z) {
    std::vector<TreeBox> boxes = f.boxes;
    int deepest = 0;
    for (const TreeBox& b : boxes) deepest = std::max(deepest, b.column);
    if (merged) {
        EXPECT_TRUE(place_descendants_merged(boxes.data(), f.count(), f.persons.data(), z));
    } else {
        std::vector<double> cmax(deepest + 1), cmin(deepest + 1);
        place_descendants_stepwise(boxes.data(), f.count(), f.persons.data(), z, cmax.data(), cmin.data(), deepest);
    }
    std::vector<double> out;
    for (const TreeBox& b : boxes) out.push_back(b.position);
    return out;
}

}  // namespace

// The merged contours give the step-by-step walk's doubles bit for bit: means of three or
// seven children round, and every box must take its moves in the walk's order.
TEST(DescendantPlacement, MergedContoursGiveTheStepwisePositionsBitForBit) {
    std::mt19937 random(20261214);
    const DescendantSpacing spacings[] = {{10, 0, 0}, {12, 4, 0}, {14, 0, 7}, {25, 4, 13}, {16394, 4, 4}};
    struct Shape {
        int boxes, widest, depth;
    };
    // The last is large enough for the parallel passes.
    const Shape shapes[] = {{40, 3, 6}, {400, 5, 8}, {3000, 4, 12}, {3000, 2, 40}, {2000, 9, 5}, {kParallelBoxes + 9000, 4, 14}};
    for (const Shape& shape : shapes) {
        for (int round = 0; round < 6; ++round) {
            const Family f = random_family(random, shape.boxes, shape.widest, shape.depth);
            for (const DescendantSpacing& z : spacings) {
                const std::vector<double> merged = positions_by(true, f, z);
                const std::vector<double> stepwise = positions_by(false, f, z);
                ASSERT_EQ(merged.size(), stepwise.size());
                for (std::size_t b = 1; b < merged.size(); ++b) {
                    ASSERT_EQ(std::memcmp(&merged[b], &stepwise[b], sizeof(double)), 0)
                        << "box " << b << " of " << f.count() << ": " << merged[b] << " vs " << stepwise[b] << " (g "
                        << z.g << ", room " << z.union_room << ", widest " << shape.widest << ")";
                }
            }
        }
    }
}

// Lists that are not such a tree are left to the step-by-step walk, untouched.
TEST(DescendantPlacement, MergedRefusesListsThatAreNotATree) {
    struct Case {
        const char* what;
        void (*spoil)(Family&);
    };
    const Case cases[] = {
        {"child listed twice", [](Family& f) { f.boxes[2].child[1] = 4; }},
        {"child before its parent", [](Family& f) { f.boxes[3].child[0] = 2; }},
        {"child two levels down", [](Family& f) { f.boxes[4].column = 3; }},
        {"too many unions", [](Family& f) { f.persons[f.boxes[2].person].union_count = kMaxUnions + 1; }},
    };
    for (const Case& c : cases) {
        Family f;
        f.boxes.resize(5);
        f.persons.resize(5);
        // Box 1 with children 2 and 3; box 2 with child 4.
        f.boxes[1].child[0] = 2;
        f.boxes[1].child[1] = 3;
        f.boxes[2].child[0] = 4;
        for (int b = 2; b <= 4; ++b) {
            f.boxes[b].person = b;
            f.boxes[b].father = b == 4 ? 2 : 1;
            f.boxes[b].column = b == 4 ? 2 : 1;
        }
        ASSERT_TRUE(place_descendants_merged(f.boxes.data(), 4, f.persons.data(), {10, 0, 4})) << c.what;
        c.spoil(f);
        for (TreeBox& b : f.boxes) b.position = 0;
        EXPECT_FALSE(place_descendants_merged(f.boxes.data(), 4, f.persons.data(), {10, 0, 4})) << c.what;
        for (const TreeBox& b : f.boxes) EXPECT_EQ(b.position, 0) << c.what;
    }
}

// On a list long enough to be checked in parallel, a child listed by two parents far apart (in
// different threads' ranges) is still found.
TEST(DescendantPlacement, MergedFindsAChildListedTwiceInALargeList) {
    std::mt19937 random(7);
    Family f = random_family(random, kParallelBoxes * 3, 4, 12);
    while (f.count() < kParallelBoxes * 2) f = random_family(random, kParallelBoxes * 3, 4, 12);
    ASSERT_GE(f.count(), kParallelBoxes * 2);
    // A non-hidden box late in the list with a non-hidden child, and an early one on its level.
    int late = 0, child = 0;
    for (int b = f.count(); b >= 1 && late == 0; --b) {
        const TreeBox& box = f.boxes[b];
        if (box.hidden || box.child_count == 0 || box.child_count == kMaxChildren) continue;
        for (int k = 0; k < box.child_count; ++k) {
            if (!f.boxes[box.child[k]].hidden) {
                late = b;
                child = box.child[k];
                break;
            }
        }
    }
    int early = 0;
    for (int b = 1; b < late && early == 0; ++b) {
        const TreeBox& box = f.boxes[b];
        if (!box.hidden && box.column == f.boxes[late].column && box.child_count < kMaxChildren) early = b;
    }
    ASSERT_GT(late - early, f.count() / 8);  // more than one thread's range apart
    ASSERT_TRUE(place_descendants_merged(f.boxes.data(), f.count(), f.persons.data(), {10, 4, 4}));
    TreeBox& e = f.boxes[early];
    e.child[e.child_count++] = child;
    EXPECT_FALSE(place_descendants_merged(f.boxes.data(), f.count(), f.persons.data(), {10, 4, 4}));
}
