// The chart painter's frame: what one paint touches, makes and releases, the background, the
// tools, the stored box rectangles and what it leaves in the view.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/layout.h"
#include "model/settings.h"
#include "paint_fixture.h"
#include "render/box_placement.h"

namespace quorvel::test {
namespace {

using platform::Rect;

// Keeps the recorded calls whose text begins with prefix. rfind(prefix, 0) can only match at
// position 0, so this is a prefix test and not a search.
std::vector<std::string> lines_starting(const platform::RecordingDc& dc, const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& l : dc.calls())
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
}

void set(model::ChartState& st, const char* name, const char* value) {
    // A fatal assertion here returns only from this helper; the calling test goes on with the
    // setting left unset.
    ASSERT_TRUE(model::set_setting(st, name, value)) << name;
}

TEST(Draw, BothListsEmptyTouchesNothing) {
    PaintFixture f;
    platform::RecordingDc dc;
    // No file is opened, so both box lists are empty. The paint must record no call at all on the
    // context.
    const Rect r = f.paint(dc);
    EXPECT_TRUE(dc.calls().empty());
    EXPECT_EQ(r, (Rect{0, 0, 800, 600}));  // not even the plain background's lowered edges
}

// Every paint, whatever the options, releases what it made, restores the pen and leaves the
// number switches at 0 or 1.
TEST(Draw, ReleasesEveryToolAndResetsTheNumberSwitches) {
    // Each set switches on a mix of settings by name before the file is opened. The empty set
    // paints with the defaults.
    const std::vector<std::vector<const char*>> option_sets = {
        {},
        {"police_fixe=0", "setsosa=1", "setma_gene=1", "aboville=1"},
        {"police_fixe=1", "epoux=1", "daten=1", "lieu=1", "setsosa=1", "aboville=1"},
        {"drapeau=3", "inversion_temps=1", "tuyau=1"},
        {"setsosa=1", "setma_gene=0", "aboville=0", "epoux=1", "setmariage=1"},
    };
    for (const auto& options : option_sets) {
        PaintFixture f;
        for (const char* o : options) {
            // Splits "name=value" at the first '=', so any later '=' stays in the value.
            const std::string kv = o;
            set(f.state, kv.substr(0, kv.find('=')).c_str(), kv.substr(kv.find('=') + 1).c_str());
        }
        ASSERT_TRUE(f.open("paint/family.ged", 3, 3));
        platform::RecordingDc dc;
        const platform::DcObject pen = dc.selected_pen();
        const platform::DcObject font = dc.selected_font();
        f.paint(dc);
        // Failures are labelled with the first option of the set.
        const std::string label = options.empty() ? "defaults" : options.front();
        // Every pen, brush and font the paint made must be deleted; the dump lists what is still
        // alive.
        EXPECT_TRUE(dc.live_objects().empty()) << label << "\n" << dc.dump();
        EXPECT_EQ(dc.selected_pen(), pen) << label;
        EXPECT_EQ(dc.selected_font(), font) << label;
        EXPECT_TRUE(f.messages.empty()) << label;
        // Whatever value the options gave them, these switches must read 0 or 1 once the paint is
        // over.
        for (int v : {f.state.setsosa, f.state.aboville, f.state.setma_gene}) EXPECT_TRUE(v == 0 || v == 1) << label;
        // The box image and the flag image made for the paint must be freed by the time it ends.
        EXPECT_EQ(f.images.box_image.dib, nullptr) << label;
        EXPECT_EQ(f.images.flag_image.handle, nullptr) << label;
    }
}

TEST(Draw, OneBoxChartTakesTheDescendantExtentAndStoresTheBox) {
    PaintFixture f;
    ASSERT_TRUE(f.open("paint/family.ged", 12, 1));  // Émile has no children
    ASSERT_EQ(f.state.desc_count, 1);
    ASSERT_EQ(f.state.asc_count, 0);
    // The paint must not keep this value. With an empty ascendant list it takes the descendant
    // extent.
    f.state.tree_extent = f.state.desc_extent + 77;  // a stale extent from another chart
    platform::RecordingDc dc;
    f.paint(dc);
    EXPECT_EQ(f.state.tree_extent, f.state.desc_extent);
    const model::TreeBox& box = f.state.desc_boxes[1];
    double H = 0, W = 0;
    model::fit_aspect(f.state, 800, 600, H, W);
    const model::ChartState& s = f.state;
    // X maps a chart unit to pixels, with a margin of 9 units on each side, 18 in all. For
    // example, with tree_extent + larg + 18 = 100 and W = 800, unit 0 lands at pixel 72. Y does
    // the same for positions, with 5 units on each side.
    auto X = [&](double u) { return static_cast<int>((u + 9) / (s.tree_extent + s.larg + 18) * W); };
    auto Y = [&](double q) { return static_cast<int>((q - s.pos_min + 5) / (s.pos_max - s.pos_min + 10) * H); };
    // The box's left unit is its column counted back from desc_extent.
    const int c = s.desc_extent - box.column;
    // A box is 10 position units tall, converted to pixels with the same scale that Y uses.
    const int bh = static_cast<int>(10 * H / (s.pos_max - s.pos_min + 10));
    EXPECT_EQ(box.left, X(c));
    // The stored right edge lies one pixel past the end of the box's width in units.
    EXPECT_EQ(box.right, X(c + s.larg) + 1);
    EXPECT_EQ(box.top, Y(box.position - 5));
    EXPECT_EQ(box.bottom, Y(box.position - 5) + bh);
}

TEST(Draw, PlainBackgroundFillsExactlyTheUpdateRectangle) {
    PaintFixture f;
    ASSERT_TRUE(f.open("paint/family.ged", 3, 3));
    // rgb puts red in the low byte, so rgb(10, 20, 30) appears in the recorded call as 0x1E140A.
    f.state.texture_fond.brush.color = platform::rgb(10, 20, 30);
    platform::RecordingDc dc;
    Rect client{1, 1, 799, 599};
    const Rect update{10, 20, 300, 200};
    // draw is called directly with a 798 x 598 chart. client is passed by reference and may be
    // changed by the paint.
    render::draw(f.state, f.images, dc, {798, 598}, client, update, f.messages);
    const auto fills = lines_starting(dc, "fill_rect");
    ASSERT_EQ(fills.size(), 1u);
    // The first 25 characters hold the rectangle and the next field. Only one fill is allowed, and
    // it covers exactly the update rectangle.
    EXPECT_EQ(fills[0].substr(0, 25), "fill_rect 10 20 300 200 1");
    EXPECT_EQ(lines_starting(dc, "set_bk_color").at(0), "set_bk_color 0x1E140A");
    EXPECT_EQ(client, (Rect{1, 1, 798, 598}));  // the title corners move in by one
}

// The tiles that meet the update rectangle, on the grid of all tiles from the client origin.
std::vector<std::string> expected_tiles(const Rect& client, const Rect& update, int zoom, int tile) {
    // Walks the tile grid from the client's top-left corner up to zoom times its right and bottom
    // edges. long keeps the product from overflowing. A tile is kept only if it overlaps the
    // update rectangle; the comparisons are strict, so a tile that merely touches an edge is left
    // out. For example, with left 1 and tile 16, the tile at x = 65 spans 65 to 81 and meets an
    // update starting at 70.
    std::vector<std::string> out;
    for (long x = client.left; x < zoom * long{client.right}; x += tile)
        for (long y = client.top; y < zoom * long{client.bottom}; y += tile)
            if (x < update.right && x + tile > update.left && y < update.bottom && y + tile > update.top)
                out.push_back("stretch_dib " + std::to_string(x) + " " + std::to_string(y) + " " +
                              std::to_string(tile) + " " + std::to_string(tile) + " 0 0 8 8 8 8 24");
    return out;
}

TEST(Draw, PatternTilesFollowTheZoomOnScreenOnlyAndTheDeviceResolution) {
    struct Case {
        render::PaintTarget target;
        int zoom_drawn;  // the zoom the tiles must follow
    };
    // The screen follows the zoom of 4 set below; a picture paints at zoom 1 whatever the setting.
    for (const Case c : {Case{render::PaintTarget::screen, 4}, Case{render::PaintTarget::picture, 1}}) {
        PaintFixture f;
        ASSERT_TRUE(f.open("paint/family.ged", 3, 3));
        f.state.zoom = 4;
        f.state.texture_fond.type_couleur = model::FILL_PATTERN;
        f.state.texture_fond.motif = 5;
        platform::RecordingDc dc;
        // At 192 dots per inch, the 8-pixel pattern of 96 dpi becomes 8 × 192 / 96 = 16 pixels a
        // tile, the size passed to expected_tiles.
        dc.set_device_caps(platform::LOGPIXELSX, 192);
        dc.set_device_caps(platform::LOGPIXELSY, 192);
        Rect client{1, 1, 101, 51};
        const Rect update{70, 30, 260, 130};
        render::draw(f.state, f.images, dc, {400, 200}, client, update, f.messages, c.target);
        const auto tiles = lines_starting(dc, "stretch_dib");
        EXPECT_EQ(tiles, expected_tiles(client, update, c.zoom_drawn, 16)) << c.zoom_drawn;
        EXPECT_FALSE(tiles.empty());
        EXPECT_EQ(client, (Rect{1, 1, 101, 51}));  // only a plain background lowers the edges
    }
}

TEST(Draw, TilesSmallerThanAPixelDrawNothing) {
    PaintFixture f;
    ASSERT_TRUE(f.open("paint/family.ged", 3, 3));
    f.state.texture_fond.type_couleur = model::FILL_PATTERN;
    platform::RecordingDc dc;
    dc.set_device_caps(platform::LOGPIXELSX, 10);  // 8 × 10 / 96 = 0
    // With tiles of zero size, the pattern background must make no stretch_dib call at all.
    f.paint(dc);
    EXPECT_TRUE(lines_starting(dc, "stretch_dib").empty());
}

TEST(Draw, PensFollowColorSexAndTheImplexStyle) {
    struct Case {
        int color_sex;
        int implex_type;
        std::vector<std::string> pens;  // pens[0], [1], [2], implex
    };
    // With color_sex 1, pens 1 and 2 take their own colours; otherwise all three take color_pen.
    // Implex types 1 to 4 give a width-1 pen whose style is the type number, while 0 and 7 give a
    // solid pen of the normal width. rgb(255, 0, 0) appears as 0x0000FF.
    const std::vector<Case> cases = {
        {1, 0, {"create_pen 0 3 0x102030", "create_pen 0 3 0xFF8000", "create_pen 0 3 0xFF80FF", "create_pen 0 3 0x0000FF"}},
        {0, 7, {"create_pen 0 3 0x102030", "create_pen 0 3 0x102030", "create_pen 0 3 0x102030", "create_pen 0 3 0x0000FF"}},
        {0, 1, {"create_pen 0 3 0x102030", "create_pen 0 3 0x102030", "create_pen 0 3 0x102030", "create_pen 2 1 0x0000FF"}},
        {0, 2, {"create_pen 0 3 0x102030", "create_pen 0 3 0x102030", "create_pen 0 3 0x102030", "create_pen 1 1 0x0000FF"}},
        {0, 3, {"create_pen 0 3 0x102030", "create_pen 0 3 0x102030", "create_pen 0 3 0x102030", "create_pen 3 1 0x0000FF"}},
        {0, 4, {"create_pen 0 3 0x102030", "create_pen 0 3 0x102030", "create_pen 0 3 0x102030", "create_pen 4 1 0x0000FF"}},
    };
    for (const Case& c : cases) {
        PaintFixture f;
        ASSERT_TRUE(f.open("paint/family.ged", 3, 3));
        f.state.color_sex = c.color_sex;
        f.state.color_pen = 0x102030;
        f.state.largeur_pen = 3;
        f.state.m_implexe.m_type = c.implex_type;
        f.state.m_implexe.couleur = platform::rgb(255, 0, 0);
        platform::RecordingDc dc;
        f.paint(dc);
        std::vector<std::string> made;
        // Drops the returned handle after " ->", so only style, width and colour are compared.
        for (const std::string& l : lines_starting(dc, "create_pen")) made.push_back(l.substr(0, l.find(" ->")));
        EXPECT_EQ(made, c.pens) << c.color_sex << " " << c.implex_type;
    }
}

TEST(Draw, AFirstPenThatCannotBeMadeStopsThePaintAndReleasesEverything) {
    PaintFixture f;
    ASSERT_TRUE(f.open("paint/family.ged", 3, 3));
    // These settings give the paint more tools to make. Failing the very first pen must still
    // leave none alive.
    f.state.texture_rectangle.type_couleur = model::FILL_GRADIENT;
    f.state.p_titre = 1;
    platform::RecordingDc dc;
    // Only the first create_pen call of the paint fails.
    dc.fail_call("create_pen", 1);
    f.paint(dc);
    ASSERT_EQ(f.messages.pending().size(), 1u);
    EXPECT_EQ(f.messages.pending()[0].text, u"draw : CreatePen : 129");
    EXPECT_EQ(f.messages.pending()[0].caption, u"quorvel");
    EXPECT_EQ(f.messages.pending()[0].type, platform::MB_EXCLAMATION);
    EXPECT_TRUE(dc.live_objects().empty()) << dc.dump();
    EXPECT_EQ(f.images.box_image.dib, nullptr);
    EXPECT_EQ(dc.calls().back().rfind("delete_object ", 0), 0u);  // nothing is drawn after the release
}

TEST(Draw, FailedCallsAreCollectedWithTheirCaptions) {
    PaintFixture f;
    ASSERT_TRUE(f.open("paint/family.ged", 3, 3));
    platform::RecordingDc dc;
    // The three failures come from three separate calls. Each must give its own message with the
    // caption that goes with it.
    dc.fail_call("set_bk_color", 1);
    dc.fail_call("create_solid_brush", 2);  // the line brush
    dc.fail_call("delete_object", 1);       // the background brush
    f.paint(dc);
    std::vector<std::u16string> texts;
    for (const auto& m : f.messages.pending()) texts.push_back(m.text + u" | " + m.caption);
    // Messages keep the order in which the paint reported them, which is not the order the
    // failures were set up in. SetBkColor's caption is capitalised differently from the others.
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"draw : SetBkColor : 71 | Quorvel",
                                                  u"draw : DeleteObject : 77 | quorvel",
                                                  u"draw : CreateSolidBrush : 112 | quorvel"}));
    EXPECT_TRUE(f.host.messages.empty());  // nothing shown during the paint
    // flush shows the collected messages on the host and empties the list.
    f.messages.flush(f.host);
    EXPECT_EQ(f.host.messages.size(), 3u);
    EXPECT_TRUE(f.messages.empty());
}

TEST(PaintMessages, EachDistinctMessageOnceInFirstOrder) {
    render::PaintMessages m;
    m.report(u"draw : StretchDIBits : 100");
    m.report(u"draw : CreatePen : 129");
    // The same text and caption a second time adds nothing.
    m.report(u"draw : StretchDIBits : 100");
    m.report(u"draw : StretchDIBits : 100", u"Quorvel");  // another caption is another message
    // message_box answers ID_OK at once instead of showing anything. Its text and caption equal
    // the second report, so no fourth message appears.
    EXPECT_EQ(m.message_box(u"draw : CreatePen : 129", u"quorvel", platform::MB_EXCLAMATION), platform::ID_OK);
    platform::RecordingHost host;
    m.flush(host);
    ASSERT_EQ(host.messages.size(), 3u);
    EXPECT_EQ(host.messages[0].text, u"draw : StretchDIBits : 100");
    EXPECT_EQ(host.messages[1].text, u"draw : CreatePen : 129");
    EXPECT_EQ(host.messages[2].caption, u"Quorvel");
}

TEST(BoxPlacement, MirroringIsItsOwnInverseAndThePaintRestoresTheColumns) {
    PaintFixture f;
    ASSERT_TRUE(f.open("paint/family.ged", 3, 3));
    model::ChartState& s = f.state;
    std::vector<int> before;
    for (int i = 1; i <= s.desc_count; ++i) before.push_back(s.desc_boxes[i].column);
    for (int i = 1; i <= s.asc_count; ++i) before.push_back(s.asc_boxes[i].column);
    // Mirroring maps a descendant column c to 2 × desc_extent − c − tree_extent and an ascendant
    // column c to tree_extent − c. before[1] is descendant box 2, and before[desc_count + 1] is
    // ascendant box 2.
    render::mirror_columns(s);
    EXPECT_EQ(s.desc_boxes[2].column, 2 * s.desc_extent - before[1] - s.tree_extent);
    EXPECT_EQ(s.asc_boxes[2].column, s.tree_extent - before[static_cast<std::size_t>(s.desc_count) + 1]);
    render::mirror_columns(s);
    // The second mirror above restored the columns. With inversion_temps set, the paint mirrors
    // them itself and must put them back before it ends.
    s.inversion_temps = 1;
    platform::RecordingDc dc;
    f.paint(dc);
    std::vector<int> after;
    for (int i = 1; i <= s.desc_count; ++i) after.push_back(s.desc_boxes[i].column);
    for (int i = 1; i <= s.asc_count; ++i) after.push_back(s.asc_boxes[i].column);
    EXPECT_EQ(after, before);
}

TEST(BoxPlacement, HiddenBoxesKeepTheirRectangleAndBoxesOutsideTheWindowHoldNone) {
    PaintFixture f;
    ASSERT_TRUE(f.open("paint/family.ged", 1, 1));
    model::ChartState& s = f.state;
    ASSERT_GE(s.desc_count, 4);
    // A hidden box carries a marker rectangle at −7 that no paint would compute. Seeing −7
    // afterwards shows the paint left that box alone.
    s.desc_boxes[2].left = s.desc_boxes[2].right = -7;
    s.desc_boxes[2].hidden = 1;
    platform::RecordingDc dc;
    Rect client{0, 0, 800, 600};
    // The whole chart in the window: every box that is not hidden stores its rectangle.
    render::draw(s, f.images, dc, {800, 600}, client, client, f.messages, render::PaintTarget::screen);
    EXPECT_EQ(s.desc_boxes[2].left, -7);
    const std::int64_t width = s.desc_boxes[1].right - s.desc_boxes[1].left;
    EXPECT_GT(width, 2);
    for (int i = 3; i <= s.desc_count; ++i) {
        // Every visible box sits inside the 800-pixel window and shares the first box's width.
        EXPECT_GT(s.desc_boxes[i].left, 1) << i;
        EXPECT_EQ(s.desc_boxes[i].right - s.desc_boxes[i].left, width) << i;
    }
    // A window far from every box and link: the rectangles of the last paint go, so that the
    // mouse finds nothing where the boxes no longer are; the hidden box keeps its own.
    platform::RecordingDc far;
    client = {0, 0, 800, 600};
    // A one-pixel update far outside the chart, so no box and no link meets it.
    const Rect update{-2000, -2000, -1999, -1999};
    render::draw(s, f.images, far, {800, 600}, client, update, f.messages, render::PaintTarget::screen);
    EXPECT_EQ(s.desc_boxes[2].left, -7);
    for (int i = 1; i <= s.desc_count; ++i) {
        if (i == 2) continue;
        const model::TreeBox& b = s.desc_boxes[i];
        // The OR of the four edges is 0 only when every edge is 0.
        EXPECT_EQ(b.left | b.right | b.top | b.bottom, 0) << i;
    }
    EXPECT_TRUE(lines_starting(far, "line_to").empty());  // no placeholder line outside the update
}

TEST(BoxPlacement, OnlyTheScreenPaintStoresTheRectanglesTheMouseFinds) {
    PaintFixture f;
    ASSERT_TRUE(f.open("paint/family.ged", 1, 1));
    model::ChartState& s = f.state;
    platform::RecordingDc screen;
    f.paint(screen);
    const model::TreeBox shown = s.desc_boxes[1];
    ASSERT_GT(shown.right - shown.left, 2);
    // A print or an export at another size must not move what the mouse finds on the screen.
    platform::RecordingDc page;
    // A picture paint at 3000 x 2000 must leave the rectangles stored by the screen paint
    // unchanged.
    f.paint(page, 3000, 2000, render::PaintTarget::picture);
    EXPECT_EQ(s.desc_boxes[1].left, shown.left);
    EXPECT_EQ(s.desc_boxes[1].right, shown.right);
    EXPECT_EQ(s.desc_boxes[1].bottom, shown.bottom);
}

TEST(BoxPlacement, CollapsedRootOfASiblingsChartIsOnePixelWide) {
    // Person 8 drawn as chart types 7 and 15. In both lists the root box is collapsed to a single
    // pixel, at the same left edge.
    for (int type : {7, 15}) {
        PaintFixture f;
        ASSERT_TRUE(f.open("paint/family.ged", 8, type));
        platform::RecordingDc dc;
        f.paint(dc);
        for (const model::TreeBox* box : {&f.state.desc_boxes[1], &f.state.asc_boxes[1]})
            EXPECT_EQ(box->right - box->left, 1) << type;
        EXPECT_EQ(f.state.desc_boxes[1].left, f.state.asc_boxes[1].left) << type;
    }
}

TEST(BoxPlacement, UncleAndAuntBoxesStackBelowTheBoxWithoutItsOwnPerson) {
    PaintFixture f;
    ASSERT_TRUE(f.open("paint/family.ged", 8, 15));
    model::ChartState& s = f.state;
    platform::RecordingDc dc;
    f.paint(dc);
    // The context gets the same W, H and client that the paint used, so ctx.Y gives the same
    // pixels the paint computed.
    render::PaintContext ctx(s, dc, f.images, f.messages);
    double H = 0, W = 0;
    model::fit_aspect(s, 800, 600, H, W);
    ctx.W = W;
    ctx.H = H;
    ctx.client = {0, 0, 800, 600};
    // The box of Jean (person 3), whose father Pierre's other children are Anne and Paul.
    int jean = 0;
    for (int i = 1; i <= s.asc_count; ++i)
        if (s.asc_boxes[i].person == 3) jean = i;
    ASSERT_GT(jean, 1);
    render::UncleAuntBox boxes[model::kMaxChildren];
    const int n = render::uncle_aunt_boxes(ctx, jean, boxes);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(boxes[0].person, 4);
    EXPECT_EQ(boxes[1].person, 5);
    const double p = s.asc_boxes[jean].position;
    // Each stacked box takes 10 units plus the interval. With interval 20, the step is 30, so the
    // tops fall at p + 25 and p + 55, and the second box ends at p + 65.
    const int step = s.interval + 10;
    EXPECT_EQ(boxes[0].top, ctx.Y(p - 5 + step));
    EXPECT_EQ(boxes[1].top, ctx.Y(p - 5 + 2 * step));
    EXPECT_EQ(boxes[1].bottom, ctx.Y(p - 5 + 3 * 10 + 2 * s.interval));
    // The link meets the second box half-way down, 5 units below its top.
    EXPECT_EQ(boxes[1].link, ctx.Y(p + 2 * step));
}

}  // namespace
}  // namespace quorvel::test
