// The painter's index of a layout, checked against what it replaces: the crossing flags against
// the scan up each column that the link painter made for every box, and the boxes a paint finds
// through the index against a look at every box, on real charts of every type, at every zoom,
// scroll position and option that moves the boxes' bounds. And the mouse: after a paint of part
// of the chart it finds what it found when every box stored its rectangle.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "collapse_fixture.h"
#include "model/layout.h"
#include "model/mouse.h"
#include "model/recompute.h"
#include "model/settings.h"
#include "paint_fixture.h"
#include "platform/recording_dc.h"
#include "render/box_index.h"
#include "render/box_placement.h"
#include "render/link_geometry.h"
#include "render/paint_context.h"
#include "test_paths.h"

using namespace quorvel;
using model::TreeBox;

namespace {

// The crossing test as the link painter made it for each box: from the box up its column, to
// box 3 at most, until a box has a parent lower than one of the box's parents.
int scan_crossing_flags(const TreeBox* boxes, int count, int i, double pf, double pm) {
    auto lower = [&](std::int64_t link, double p) {
        const std::int64_t k = link < 0 ? -link : link;
        return link != 0 && k <= count && boxes[k].position > p;
    };
    int flags = 0;
    for (int j = i - 1; j >= 3 && flags == 0; --j) {
        const TreeBox& b = boxes[j];
        if (b.column != boxes[i].column) break;
        if (lower(b.father, pf) || lower(b.mother, pf)) flags |= 1;
        if (lower(b.father, pm) || lower(b.mother, pm)) flags |= 2;
    }
    return flags;
}

// Compares every box's flags with the scan; returns how many boxes have a crossing link.
int expect_flags_of_the_scan(const TreeBox* boxes, int count, const std::string& what) {
    const std::vector<std::uint8_t> flags = render::crossing_flags(boxes, count);
    EXPECT_EQ(flags.size(), static_cast<std::size_t>(count) + 1) << what;
    int crossing = 0;
    for (int i = 1; i <= count; ++i) {
        std::int64_t f = 0, m = 0;
        const int expected =
            render::link_parents(boxes[i], count, f, m) ? scan_crossing_flags(boxes, count, i, boxes[f].position, boxes[m].position) : 0;
        EXPECT_EQ(flags[static_cast<std::size_t>(i)], expected) << what << " box " << i;
        if (expected != 0) ++crossing;
        if (flags[static_cast<std::size_t>(i)] != expected) break;
    }
    return crossing;
}

struct Chart {
    std::string path;
    int origin;
};

// Real files with their origins (direct numbering: the identifier's number is the index).
std::vector<Chart> real_charts() {
    const std::string g = test::gedcom_dir() + "/";
    const std::string d = test::data_dir() + "/";
    return {{g + "bach.ged", 12},       {g + "kennedy.ged", 125}, {g + "bourbon.ged", 143},
            {g + "TGC551LF.ged", 5},    {d + "paint/family.ged", 8}, {d + "paint/family.ged", 12}};
}

bool open_chart(test::PaintFixture& f, const std::string& path, int origin, int type, int cousin) {
    model::set_setting(f.state, "setcousin", std::to_string(cousin));
    f.chooser.answers = {{true, origin, type}};
    f.state.chooser = &f.chooser;
    return model::open_gedcom(f.state, path) == 0 && (f.state.desc_count > 0 || f.state.asc_count > 0);
}

}  // namespace

TEST(CrossingFlags, TheSameAsTheScanOnChartsOfEveryType) {
    int charts = 0, crossing = 0;
    for (const Chart& c : real_charts()) {
        for (int type : {1, 2, 3, 7, 15}) {
            for (int cousin : {0, 1, 2, 3}) {
                test::PaintFixture f;
                if (!open_chart(f, c.path, c.origin, type, cousin)) continue;
                const std::string what = c.path + " type " + std::to_string(type) + " cousin " + std::to_string(cousin);
                crossing += expect_flags_of_the_scan(f.state.asc_boxes, f.state.asc_count, what + " ancestors");
                expect_flags_of_the_scan(f.state.desc_boxes, f.state.desc_count, what + " descendants");
                ++charts;
            }
        }
    }
    EXPECT_GE(charts, 100);
    EXPECT_GT(crossing, 0);  // the charts do cross
}

TEST(CrossingFlags, TheSameAsTheScanOnACollapsedPedigreeCopiedPathByPath) {
    test::CollapseFile file("quorvel_crossing", 9);
    ASSERT_NE(file.root, 0);
    for (int type : {2, 3, 15}) {
        test::PaintFixture f;
        ASSERT_TRUE(open_chart(f, file.path.string(), file.root, type, 2));
        EXPECT_GT(f.state.asc_count, 500);  // long columns: the scan went up each of them
        expect_flags_of_the_scan(f.state.asc_boxes, f.state.asc_count, "collapse type " + std::to_string(type));
    }
}

TEST(CrossingFlags, TheSameAsTheScanOnRandomLists) {
    // Columns in runs, positions with ties and NaN, links of every kind: none, to a box, to a
    // box drawn elsewhere (negative), past the list.
    std::mt19937 random(20261215);
    for (int round = 0; round < 400; ++round) {
        const int count = 1 + static_cast<int>(random() % 60);
        std::vector<TreeBox> boxes(static_cast<std::size_t>(count) + 1, TreeBox{});
        int column = 0;
        for (int i = 1; i <= count; ++i) {
            TreeBox& b = boxes[static_cast<std::size_t>(i)];
            if (random() % 5 == 0) column += 1 + static_cast<int>(random() % 2) - (random() % 7 == 0 ? 2 : 0);
            b.column = column;
            b.position = random() % 23 == 0 ? std::nan("") : static_cast<double>(random() % 12);
            auto link = [&]() -> std::int64_t {
                const int kind = static_cast<int>(random() % 6);
                const std::int64_t k = 1 + static_cast<std::int64_t>(random() % (count + 3));
                return kind == 0 ? 0 : kind == 1 ? -k : k;
            };
            b.father = link();
            b.mother = static_cast<std::int32_t>(link());
        }
        expect_flags_of_the_scan(boxes.data(), count, "round " + std::to_string(round));
        if (testing::Test::HasFailure()) break;
    }
}

namespace {

// A paint context on a laid-out chart as the painter sets it up, at a chosen scale: drawing
// size, scroll position, box height, line height.
struct Scene {
    test::PaintFixture& f;
    platform::RecordingDc dc;
    render::PaintMessages messages;
    render::ChartImages images;
    render::PaintContext ctx;

    Scene(test::PaintFixture& fixture, double zoom, std::int64_t x, std::int64_t y, int line_height, bool mirrored)
        : f(fixture), ctx(fixture.state, dc, images, messages) {
        model::ChartState& st = f.state;
        if (st.asc_count == 0) st.tree_extent = st.desc_extent;
        ctx.W = 798 * zoom;
        ctx.H = 598 * zoom;
        ctx.client = {1, 1, 799, 599};
        const auto clamp = [](std::int64_t v) {
            return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN / 2, INT32_MAX / 2));
        };
        ctx.update = {clamp(x + 1), clamp(y + 1), clamp(x + 799), clamp(y + 599)};
        ctx.store_rects = true;
        ctx.b = (st.daten || st.lieu) ? 1 : 0;
        ctx.d = (st.dated || st.lieu_dece) ? 1 : 0;
        ctx.bh = render::trunc_device(ctx.box_units() * ctx.H / (st.pos_max - st.pos_min + 10));
        st.line_height = line_height;
        ctx.index = &render::box_index(st, images.box_index);
        if (mirrored) render::mirror_columns(st);
        ctx.s = mirrored ? 0 : 1;
    }
    ~Scene() {
        if (ctx.s == 0) render::mirror_columns(f.state);
    }

    // The boxes found through the index and by looking at every box, as "box:work" lists.
    std::string visits(bool ancestors, bool indexed) {
        const render::BoxIndex* index = ctx.index;
        if (!indexed) ctx.index = nullptr;
        std::string out;
        for (const render::BoxVisit& v : render::boxes_to_visit(ctx, ancestors))
            out += std::to_string(v.box) + ':' + std::to_string(v.work) + ' ';
        ctx.index = index;
        return out;
    }
};

}  // namespace

TEST(BoxIndex, FindsTheBoxesThatALookAtEveryBoxFinds) {
    std::mt19937 random(7);
    int scenes = 0;
    std::size_t found = 0;
    for (const Chart& c : real_charts()) {
        for (int type : {1, 2, 3, 7, 15}) {
            test::PaintFixture f;
            if (!open_chart(f, c.path, c.origin, type, type == 2 ? 2 : 1)) continue;
            model::ChartState& st = f.state;
            // Options that move the bounds: union lines, number bands, birth and death lines.
            const int variant = static_cast<int>(random() % 4);
            st.epoux = variant & 1;
            st.setsosa = (variant & 2) ? 2 : 0;
            st.daten = st.dated = variant == 3;
            for (double zoom : {1.0, 4.0, 64.0, 1024.0, 65536.0, 16777216.0}) {
                for (int k = 0; k < 6; ++k) {
                    // Scroll positions over the drawing, and a little beyond its edges.
                    const double w = 798 * zoom, h = 598 * zoom;
                    const auto x = static_cast<std::int64_t>((static_cast<double>(random() % 1200) / 1000 - 0.1) * w);
                    const auto y = static_cast<std::int64_t>((static_cast<double>(random() % 1200) / 1000 - 0.1) * h);
                    const int line_height = std::array<int, 4>{0, 2, 12, 40}[random() % 4];
                    const bool mirrored = random() % 3 == 0;
                    Scene s(f, zoom, x, y, line_height, mirrored);
                    const std::string what = c.path + " type " + std::to_string(type) + " zoom " +
                                             std::to_string(zoom) + " at " + std::to_string(x) + "," +
                                             std::to_string(y) + (mirrored ? " mirrored" : "");
                    for (bool ancestors : {false, true}) {
                        const std::string all = s.visits(ancestors, false);
                        ASSERT_EQ(s.visits(ancestors, true), all) << what << (ancestors ? " ancestors" : " descendants");
                        found += all.size();
                    }
                    ++scenes;
                    // Windows whose edges fall on the edges of a box, or a pixel or two beside.
                    for (bool ancestors : {false, true}) {
                        const int count = ancestors ? st.asc_count : st.desc_count;
                        if (count == 0) continue;
                        const int i = 1 + static_cast<int>(random() % static_cast<unsigned>(count));
                        if (!ancestors && st.desc_boxes[i].hidden != 0) continue;
                        const render::BoxGeometry g =
                            ancestors ? render::ancestor_geometry(s.ctx, i) : render::descendant_geometry(s.ctx, i);
                        const auto at = [](std::int64_t v) {
                            return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN / 2, INT32_MAX / 2));
                        };
                        const std::int64_t L = g.L, R = g.R, T = g.T, B = g.B, B2 = g.B2;
                        for (std::int64_t d = -2; d <= 2; ++d) {
                            const platform::Rect windows[] = {
                                {at(L - 400), at(T + d - 600), at(L + 400), at(T + d)},    // ends at its top
                                {at(L - 400), at(B + d), at(L + 400), at(B + d + 600)},    // starts at its bottom
                                {at(L - 400), at(B2 + d), at(L + 400), at(B2 + d + 600)},  // ... or its fill's
                                {at(R + 1 + d), at(T - 300), at(R + d + 800), at(T + 300)},  // starts at its right
                                {at(L + d - 800), at(T - 300), at(L + d), at(T + 300)},      // ends at its left
                            };
                            for (const platform::Rect& u : windows) {
                                s.ctx.update = u;
                                for (bool list : {false, true})
                                    ASSERT_EQ(s.visits(list, true), s.visits(list, false))
                                        << what << " window at box " << i << (ancestors ? " (ancestors)" : "") << " "
                                        << u.left << "," << u.top << " " << u.right << "," << u.bottom;
                            }
                        }
                    }
                }
            }
        }
    }
    EXPECT_GE(scenes, 500);
    EXPECT_GT(found, 0u);
}

TEST(BoxIndex, IsMadeOncePerLayout) {
    test::PaintFixture f;
    ASSERT_TRUE(f.open("paint/family.ged", 8, 3));
    platform::RecordingDc dc;
    f.paint(dc);
    const std::shared_ptr<const render::BoxIndex> first = f.images.box_index;
    ASSERT_NE(first, nullptr);
    f.paint(dc);
    EXPECT_EQ(f.images.box_index, first);  // the same layout: kept
    ASSERT_EQ(model::layout_tree(f.state), 0);
    f.paint(dc);
    EXPECT_NE(f.images.box_index, first);  // laid out again: made again
    EXPECT_EQ(f.images.box_index->made.serial, f.state.layout_serial);
}

TEST(BoxPlacement, TheMouseFindsWhatItFoundWhenEveryBoxStoredItsRectangle) {
    for (int type : {1, 3, 15}) {
        test::PaintFixture f;
        ASSERT_TRUE(open_chart(f, test::gedcom_dir() + "/kennedy.ged", 125, type, 1));
        model::ChartState& st = f.state;
        for (std::int64_t zoom : {1, 8, 64}) {
            // The screen paint of an 800 x 600 window at the zoom, scrolled to (x, y).
            const std::int32_t width = static_cast<std::int32_t>(798 * zoom), height = static_cast<std::int32_t>(598 * zoom);
            auto paint = [&](platform::Rect update) {
                platform::RecordingDc dc;
                platform::Rect client{1, 1, 799, 599};
                render::draw(st, f.images, dc, {width, height}, client, update, f.messages, render::PaintTarget::screen);
            };
            // Every box's rectangle, as a paint of the whole drawing stores it.
            paint({-10, -10, width + 10, height + 10});
            std::vector<TreeBox> desc(st.desc_boxes, st.desc_boxes + st.desc_count + 1);
            std::vector<TreeBox> asc(st.asc_boxes, st.asc_boxes + st.asc_count + 1);
            // Windows around a box of each list, and beside them.
            std::vector<std::pair<std::int64_t, std::int64_t>> corners;
            for (const std::vector<TreeBox>* list : {&desc, &asc}) {
                if (list->size() < 2) continue;
                const TreeBox& b = (*list)[list->size() / 2];
                corners.push_back({(b.left + b.right) / 2 - 400, (b.top + b.bottom) / 2 - 300});
                corners.push_back({(b.left + b.right) / 2 - 100, (b.top + b.bottom) / 2 - 500});
            }
            for (const auto& [x, y] : corners) {
                paint({static_cast<std::int32_t>(x + 1), static_cast<std::int32_t>(y + 1),
                       static_cast<std::int32_t>(x + 799), static_cast<std::int32_t>(y + 599)});
                auto inside = [](const TreeBox& b, std::int64_t px, std::int64_t py) {
                    return b.left < px && px < b.right && b.top < py && py < b.bottom;
                };
                int hits = 0;
                for (std::int64_t cy = 0; cy < 600; cy += 3) {
                    for (std::int64_t cx = 0; cx < 800; cx += 3) {
                        const std::int64_t px = x + cx, py = y + cy;
                        model::BoxHit expected;
                        for (int i = 1; i <= st.desc_count && expected.list == model::BoxHit::none; ++i)
                            if (desc[i].hidden == 0 && inside(desc[i], px, py)) expected = {model::BoxHit::descendant, i};
                        for (int i = 1; i <= st.asc_count && expected.list == model::BoxHit::none; ++i)
                            if (inside(asc[i], px, py)) expected = {model::BoxHit::ancestor, i};
                        const model::BoxHit hit = model::hit_test(st, {px, py});
                        ASSERT_EQ(hit.list, expected.list) << type << " zoom " << zoom << " at " << px << "," << py;
                        ASSERT_EQ(hit.index, expected.index) << type << " zoom " << zoom << " at " << px << "," << py;
                        if (hit.list != model::BoxHit::none) ++hits;
                    }
                }
                EXPECT_GT(hits, 0) << type << " zoom " << zoom << " at " << x << "," << y;
                // Only boxes of the window hold a rectangle: none of another scroll position.
                for (int i = 1; i <= st.desc_count; ++i) {
                    const TreeBox& b = st.desc_boxes[i];
                    if (b.right > b.left) {
                        EXPECT_TRUE(b.right >= x && b.left <= x + 800 && b.bottom >= y && b.top <= y + 600) << i;
                    }
                }
            }
        }
    }
}

namespace {

// The hit test as a walk over every box: the first descendant box (not hidden) whose rectangle
// holds the point strictly inside, else the first ancestor box.
model::BoxHit walk_every_box(const model::ChartState& st, std::int64_t x, std::int64_t y) {
    auto inside = [&](const TreeBox& b) { return b.left < x && x < b.right && b.top < y && y < b.bottom; };
    for (int i = 1; i <= st.desc_count; ++i)
        if (st.desc_boxes[i].hidden == 0 && inside(st.desc_boxes[i])) return {model::BoxHit::descendant, i};
    for (int i = 1; i <= st.asc_count; ++i)
        if (inside(st.asc_boxes[i])) return {model::BoxHit::ancestor, i};
    return {};
}

}  // namespace

TEST(BoxPlacement, TheMouseFindsWhatTheWalkOverEveryBoxFinds) {
    // After screen paints of windows over real charts, mirrored or not, at every zoom: the mouse
    // looks only at the boxes the paint stored, and finds what a look at every box finds, on
    // points spread over the window and on the edges of every stored rectangle (and a pixel
    // either side).
    std::mt19937 random(20261216);
    int windows = 0, hits = 0;
    for (const Chart& c : real_charts()) {
        for (int type : {1, 2, 3, 15}) {
            for (int mirrored : {0, 1}) {
                test::PaintFixture f;
                model::set_setting(f.state, "inversion_temps", std::to_string(mirrored));
                if (!open_chart(f, c.path, c.origin, type, 1)) continue;
                model::ChartState& st = f.state;
                const std::string chart = c.path + " type " + std::to_string(type) + (mirrored ? " mirrored" : "");
                // Laid out, not painted yet: no box holds a rectangle.
                EXPECT_EQ(model::hit_test(st, {400, 300}).list, model::BoxHit::none) << chart;
                for (std::int64_t zoom : {1, 8, 64}) {
                    const std::int32_t width = static_cast<std::int32_t>(798 * zoom);
                    const std::int32_t height = static_cast<std::int32_t>(598 * zoom);
                    for (int k = 0; k < 3; ++k) {
                        const auto x = static_cast<std::int32_t>(random() % static_cast<unsigned>(width));
                        const auto y = static_cast<std::int32_t>(random() % static_cast<unsigned>(height));
                        // The window, or (k 2) a strip of it, as a scroll repaints.
                        platform::Rect client{1, 1, 799, 599};
                        const platform::Rect update{x + 1, y + 1, x + 799, k == 2 ? y + 100 : y + 599};
                        platform::RecordingDc dc;
                        render::draw(st, f.images, dc, {width, height}, client, update, f.messages,
                                     render::PaintTarget::screen);
                        ASSERT_EQ(st.rects_listed_serial, st.layout_serial) << chart;
                        std::vector<std::pair<std::int64_t, std::int64_t>> points;
                        for (int p = 0; p < 200; ++p)
                            points.push_back({x + static_cast<int>(random() % 800), y + static_cast<int>(random() % 600)});
                        for (const int s : st.stored_rects) {
                            const TreeBox& b = s > 0 ? st.desc_boxes[s] : st.asc_boxes[-s];
                            for (std::int64_t d = -1; d <= 1; ++d) {
                                const std::int64_t mx = (b.left + b.right) / 2, my = (b.top + b.bottom) / 2;
                                for (const auto& p : {std::pair{b.left + d, my}, std::pair{b.right + d, my},
                                                      std::pair{mx, b.top + d}, std::pair{mx, b.bottom + d},
                                                      std::pair{b.left + d, b.top + d}, std::pair{b.right + d, b.bottom + d}})
                                    points.push_back(p);
                            }
                        }
                        for (const auto& [px, py] : points) {
                            const model::BoxHit expected = walk_every_box(st, px, py);
                            const model::BoxHit hit = model::hit_test(st, {px, py});
                            ASSERT_EQ(hit.list, expected.list) << chart << " zoom " << zoom << " at " << px << "," << py;
                            ASSERT_EQ(hit.index, expected.index) << chart << " zoom " << zoom << " at " << px << "," << py;
                            if (hit.list != model::BoxHit::none) ++hits;
                        }
                        ++windows;
                    }
                }
                // Laid out again: the rectangles of the last paint are forgotten.
                ASSERT_EQ(model::layout_tree(st), 0);
                EXPECT_EQ(model::hit_test(st, {400, 300}).list, model::BoxHit::none) << chart;
            }
        }
    }
    EXPECT_GE(windows, 300);
    EXPECT_GT(hits, 1000);
}

TEST(BoxPlacement, AMirroredPaintReadsTheColumnsAsMirroringTheBoxesWould) {
    // The paint mirrors each column as it reads it; the same paint over boxes whose columns were
    // mirrored beforehand draws the same calls, boxes, links and labels in every link style.
    int scenes = 0;  // those that drew links
    for (const Chart& c : real_charts()) {
        for (int type : {1, 2, 3, 7, 15}) {
            for (int style = 0; style < 3; ++style) {
                test::PaintFixture f;
                if (!open_chart(f, c.path, c.origin, type, 1)) continue;
                f.state.tuyau = style == 2;
                f.state.setaccolade = style == 0;
                f.state.epoux = f.state.setmariage = f.state.lieu_mariage = 1;
                for (double zoom : {1.0, 8.0}) {
                    std::string drawn[2];
                    for (int on_read = 0; on_read < 2; ++on_read) {
                        Scene s(f, zoom, static_cast<std::int64_t>(100 * zoom), static_cast<std::int64_t>(50 * zoom), 12,
                                on_read == 0);
                        s.ctx.s = 0;
                        s.ctx.mirror_on_read = on_read == 1;
                        for (auto& pen : s.ctx.pens) pen = s.dc.create_pen(platform::PS_SOLID, 1, 0);
                        s.ctx.implex_pen = s.dc.create_pen(platform::PS_DOT, 1, 0xFF);
                        s.ctx.line_brush = s.dc.create_solid_brush(0);
                        s.ctx.label_brush = s.dc.create_solid_brush(0xFFFF);
                        s.ctx.box_brush = s.dc.create_solid_brush(0xFFFFFF);
                        render::place_boxes(s.ctx);
                        drawn[on_read] = s.dc.dump();
                        if (on_read == 1) s.ctx.s = 1;  // nothing to mirror back
                    }
                    ASSERT_EQ(drawn[1], drawn[0]) << c.path << " type " << type << " style " << style << " zoom " << zoom;
                    if (drawn[0].find("line_to") != std::string::npos) ++scenes;
                }
            }
        }
    }
    EXPECT_GE(scenes, 100);
}
