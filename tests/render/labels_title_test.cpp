#include <gtest/gtest.h>

#include <vector>

#include "link_fixture.h"
#include "render/labels_title.h"

using namespace quorvel;
using namespace quorvel::render;
using quorvel::render::test::box_geometry;

namespace {

model::PersonRecord father_with(std::vector<int> spouses) {
    model::PersonRecord p{};
    for (std::size_t k = 0; k < spouses.size(); ++k) p.spouse[k] = spouses[k];
    p.union_count = static_cast<std::uint8_t>(spouses.size());
    return p;
}

// tree_extent 140, larg 50, W 2080, H 1000, positions 0..90: X(u) = (u + 9) × 10, Y(q) = (q + 5) × 10.
LinkScale scale(int s = 1) {
    LinkScale sc;
    sc.tree_extent = 140;
    sc.larg = 50;
    sc.width = 2080;
    sc.height = 1000;
    sc.pos_max = 90;
    sc.s = s;
    sc.bh = 80;
    return sc;
}

std::vector<model::TreeBox> ancestor_boxes() {
    std::vector<model::TreeBox> b(6, model::TreeBox{});
    auto set = [&](int k, int column, double position, int father, int mother) {
        b[k].column = column;
        b[k].position = position;
        b[k].father = father;
        b[k].mother = mother;
        b[k].person = k;
    };
    set(1, 0, 40, 2, 3);
    set(2, 70, 10, 4, 5);
    set(3, 70, 40, 0, 0);
    set(4, 140, 5, 0, 0);
    set(5, 140, 15, 0, 0);
    return b;
}

}  // namespace

TEST(MarriageLabel, ChoosesTheUnionWithTheMotherOrTheOnlyOne) {
    EXPECT_EQ(label_union(father_with({7}), 7), 0);
    EXPECT_EQ(label_union(father_with({9}), 7), 0);         // one union with someone else: shown all the same
    EXPECT_EQ(label_union(father_with({9, 7, 7}), 7), 1);   // the first union with her
    EXPECT_EQ(label_union(father_with({9, 8, 6}), 7), -1);  // several, none with her
    EXPECT_EQ(label_union(father_with({}), 7), -1);
}

TEST(MarriageLabel, Geometry) {
    std::vector<model::TreeBox> b = ancestor_boxes();
    LabelChart chart{b.data(), 5, 2, 3, 0, 0, 0, 0};
    const LinkScale sc = scale();
    auto geometry = [&](const LinkScale& s, int tree_type) {
        chart.tree_type = tree_type;
        return marriage_label_geometry(s, chart, 1, box_geometry(s, b[1], false, 0, tree_type % 8 == 7));
    };
    MarriageLabelGeometry g = geometry(sc, 2);
    EXPECT_EQ(g.xa1, 740);
    EXPECT_EQ(g.xa2, 1240);
    EXPECT_EQ(g.yt, 260);  // Y((10 + 40 - 8) / 2)
    EXPECT_EQ(g.yb, 295);  // Y(24.5)
    EXPECT_EQ(g.from, (platform::Point{737, 277}));
    EXPECT_EQ(g.to, (platform::Point{670, 450}));
    chart.tuyau = 1;
    EXPECT_EQ(geometry(sc, 2).to, (platform::Point{700, 450}));
    chart.tuyau = 0;
    // Birth and death lines and numbers make the boxes taller: the label moves down.
    chart.b = chart.d = 1;
    chart.num = 2;
    g = geometry(sc, 2);
    EXPECT_EQ(g.yt, 320);
    EXPECT_EQ(g.yb, 355);
    chart.b = chart.d = chart.num = 0;
    // Uncles and aunts below the father (his father's box lists two): S grows by (3 + 6) × 2.
    b[4].child_count = 2;
    g = geometry(sc, 10);
    EXPECT_EQ(g.yt, 350);
    EXPECT_EQ(g.yb, 385);
    EXPECT_EQ(geometry(sc, 2).yt, 260);  // not without bit 8
    b[4].child_count = 0;
    // The collapsed root of types 7 and 15: the connector ends at its column's start.
    EXPECT_EQ(geometry(sc, 7).to, (platform::Point{170, 450}));

    // Mirrored: the label sits 5 units the other way and the connector leaves its right side.
    for (std::size_t k = 1; k < b.size(); ++k) b[k].column = 140 - b[k].column;
    const LinkScale m = scale(0);
    g = geometry(m, 2);
    EXPECT_EQ(g.xa1, 840);
    EXPECT_EQ(g.xa2, 1340);
    EXPECT_EQ(g.from, (platform::Point{1340, 277}));
    EXPECT_EQ(g.to, (platform::Point{1410, 450}));
    EXPECT_EQ(geometry(m, 7).to, (platform::Point{1910, 450}));
}

TEST(TitleCorners, DateTextAndCorners) {
    EXPECT_EQ(date_text({2016, 3, 7}), u"07/03/2016");
    EXPECT_EQ(date_text({1999, 12, 31}), u"31/12/2099");  // the century is always written as 20
    EXPECT_EQ(date_text({2105, 1, 1}), u"01/01/2005");

    const platform::Rect client{5, 7, 800, 600};
    using namespace platform;
    EXPECT_EQ(corner_place(1, client)->at, (Point{0, 0}));
    EXPECT_EQ(corner_place(1, client)->align, TA_LEFT | TA_TOP);
    EXPECT_EQ(corner_place(2, client)->at, (Point{800, 0}));
    EXPECT_EQ(corner_place(2, client)->align, TA_RIGHT | TA_TOP);
    EXPECT_EQ(corner_place(3, client)->at, (Point{0, 600}));
    EXPECT_EQ(corner_place(3, client)->align, TA_LEFT | TA_BASELINE);
    EXPECT_EQ(corner_place(4, client)->at, (Point{800, 600}));
    EXPECT_EQ(corner_place(4, client)->align, TA_RIGHT | TA_BASELINE);
    EXPECT_FALSE(corner_place(0, client));
    EXPECT_FALSE(corner_place(5, client));
    EXPECT_FALSE(corner_place(-1, client));
}
