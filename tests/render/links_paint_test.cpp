// The link, label and corner painters as call sequences of the recording backend: which pen,
// brush, font, colour and alignment each stroke and text is drawn with, and what is put back.
// The points themselves are checked in link_geometry_test.cpp.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/chart_state.h"
#include "platform/clock.h"
#include "platform/host.h"
#include "platform/recording_dc.h"
#include "render/box_text.h"
#include "render/labels_title.h"
#include "render/links.h"
#include "render/paint_messages.h"

using namespace quorvel;
using namespace quorvel::render;

namespace {

// A paint context over hand-made box lists with X(u) = (u + 9) × 10 and Y(q) = (q + 5) × 10
// (tree_extent 70, larg 50, W 1380, H 1000, positions 0..90), and the pens and brush draw makes.
struct Painter {
    platform::RecordingHost host;
    // Initialized from host, which is why host is declared before it.
    model::ChartState state{host};
    platform::RecordingDc dc;
    ChartImages images;
    PaintMessages messages;
    // Built from state, dc, images and messages, so it must stay declared after them: members are
    // initialized in declaration order, and moving it up would bind it to objects not yet
    // constructed.
    PaintContext ctx{state, dc, images, messages};
    // The pen and font selected before pens[0] went in; stock_font is what $S stands for in the
    // expected dumps, so each painter is checked to select it back.
    platform::DcObject stock_pen = 0;
    platform::DcObject stock_font = 0;
    // Both lists start with a default box at index 0, so real boxes are numbered from 1 and
    // father, mother and child fields can refer to them by that index; use_lists counts without
    // it.
    std::vector<model::TreeBox> desc{model::TreeBox{}};
    std::vector<model::TreeBox> asc{model::TreeBox{}};

    Painter() {
        state.tree_extent = 70;
        state.desc_extent = 70;
        state.larg = 50;
        state.pos_min = 0;
        state.pos_max = 90;
        ctx.W = 1380;
        ctx.H = 1000;
        ctx.client = {0, 0, 800, 600};
        ctx.bh = 80;
        ctx.pens[0] = dc.create_pen(platform::PS_SOLID, 1, 0);          // 1
        ctx.implex_pen = dc.create_pen(platform::PS_DOT, 1, 0xFF);      // 2
        ctx.line_brush = dc.create_solid_brush(0);                      // 3
        state.font_year = dc.create_font(platform::LogFont{});          // 4
        // select_object returns the object it replaces, which is how the stock pen is kept;
        // pens[0] stays selected, so a painter that swaps pens shows it as the previous object, as
        // in select_object $I -> $P.
        stock_pen = dc.select_object(ctx.pens[0]);
        stock_font = dc.selected_font();
        state.m_implexe.couleur = 0x0000FF;
        state.line_height = 12;
        // Drops the setup calls so each dump starts with the painter's own calls.
        dc.clear_calls();
    }
    // Every box gets person 1 unless a test overrides it; children fill child from slot 0, so they
    // must not outnumber its slots, and child_count is narrowed to eight bits.
    static model::TreeBox box(int column, double position, std::int64_t father, std::int32_t mother,
                              std::vector<int> children = {}) {
        model::TreeBox b{};
        b.column = column;
        b.position = position;
        b.father = father;
        b.mother = mother;
        b.person = 1;
        for (std::size_t k = 0; k < children.size(); ++k) b.child[k] = children[k];
        b.child_count = static_cast<std::uint8_t>(children.size());
        return b;
    }
    // Points the state at the vectors' storage and keeps its own pointers for the destructor; call
    // it after the last push_back, because a later push_back may reallocate and leave the state
    // pointing at freed memory. Editing existing elements afterwards, as the marriage test does
    // with asc[1], is fine.
    void use_lists() {
        own_desc = state.desc_boxes;
        own_asc = state.asc_boxes;
        state.desc_boxes = desc.data();
        state.desc_count = static_cast<int>(desc.size()) - 1;
        state.asc_boxes = asc.data();
        state.asc_count = static_cast<int>(asc.size()) - 1;
    }
    // Descendant columns are mirrored as desc_extent - column before scaling. For box(70, 70, ...)
    // as a descendant: c = 0, L = X(0) = 90, R = X(50) = 590, T = Y(65) = 700, yC = Y(70) = 750,
    // which is why the first test's stubs start at 590 750.
    BoxGeometry geometry(const model::TreeBox& b, bool descendant) const {
        BoxGeometry g;
        g.c = descendant ? state.desc_extent - b.column : b.column;
        g.L = ctx.X(g.c);
        g.R = ctx.X(g.c + state.larg);
        g.T = ctx.Y(b.position - 5);
        g.yC = ctx.Y(b.position);
        return g;
    }
    /// `expected` with the object names $P (pens[0]), $I (implex pen), $B (line brush), $F (year
    /// font) and $S (the stock font) replaced by their ids.
    std::string with_ids(std::string expected) const {
        const std::pair<std::string, platform::DcObject> names[] = {
            {"$P", ctx.pens[0]}, {"$I", ctx.implex_pen}, {"$B", ctx.line_brush}, {"$F", state.font_year},
            {"$S", stock_font}};
        // Each name is replaced at every occurrence, searching again from the start after each
        // replacement; no name is a prefix of another and ids are digits, so the table's order
        // does not matter.
        for (const auto& [name, id] : names)
            for (std::size_t at; (at = expected.find(name)) != std::string::npos;)
                expected.replace(at, name.size(), std::to_string(id));
        return expected;
    }
    ~Painter() {
        // Give the state its own lists back to free.
        if (own_desc != nullptr) state.desc_boxes = own_desc;
        if (own_asc != nullptr) state.asc_boxes = own_asc;
    }
    // Null until use_lists runs, so a Painter whose lists were never installed leaves the state's
    // pointers alone in the destructor.
    model::TreeBox* own_desc = nullptr;
    model::TreeBox* own_asc = nullptr;
};

}  // namespace

// desc[2] hangs from father 1 and has mother 3, the box at column 0, position 80; the curve to
// that second parent is drawn in the implex pen, and both labels read 3, the value of the mother
// field.
TEST(LinkPaint, SecondParentCurveInTheImplexPenWithLabelsInTheYearFont) {
    Painter p;
    p.desc.push_back(Painter::box(0, 40, 0, 0, {2}));
    p.desc.push_back(Painter::box(70, 70, 1, 3));
    p.desc.push_back(Painter::box(0, 80, 0, 0));
    p.use_lists();
    // setaccolade 1 chooses curves, which is why the parent link is a bezier rather than an elbow.
    p.state.setaccolade = 1;
    descendant_links(p.ctx, 2, p.geometry(p.desc[2], true));
    // Every change is undone: pens[0] is reselected before the labels, the text colour goes back
    // to 0x000000, the stock font is reselected and the alignment returns to 0.
    EXPECT_EQ(p.dc.dump(), p.with_ids("select_object $I -> $P\n"
                                      "bezier 640 750 740 750 640 850 740 850\n"
                                      "move_to 590 750\n"
                                      "line_to 640 750\n"
                                      "move_to 790 850\n"
                                      "line_to 740 850\n"
                                      "select_object $P -> $I\n"
                                      "select_object $F -> $S\n"
                                      "set_text_color 0x0000FF\n"
                                      "set_text_align 0\n"
                                      "text_out 591 712 \"3\"\n"
                                      "set_text_align 0\n"
                                      "text_out 741 850 \"3\"\n"
                                      "set_text_color 0x000000\n"
                                      "select_object $S -> $F\n"
                                      "set_text_align 0\n"));
}

TEST(LinkPaint, CrossingAncestorLinkSelectsThePenAgainAfterItsLabels) {
    Painter p;
    // geometry() does not mirror ancestor columns; that works here only because box 4's column 70
    // equals 140 - 70. Doubling tree_extent together with W keeps the same scale.
    p.state.tree_extent = 140;
    p.ctx.W = 2080;  // X(u) = (u + 9) × 10 again
    p.ctx.s = 0;     // mirrored columns (tree_extent - column)
    p.asc.push_back(Painter::box(140, 40, 2, 3));   // 1
    p.asc.push_back(Painter::box(70, 10, 5, 6));    // 2
    p.asc.push_back(Painter::box(70, 40, 7, 8));    // 3
    p.asc.push_back(Painter::box(70, 70, -5, 9));   // 4: its father's link passes under box 3's
    for (double position : {5.0, 15.0, 35.0, 45.0, 80.0}) p.asc.push_back(Painter::box(0, position, 0, 0));
    p.use_lists();
    p.state.setaccolade = 1;
    // The dump shows the order the test name states: both curves, then the labels, then
    // select_object $P -> $P puts pens[0] back before the straight stubs, which start at L 790 on
    // yC 750.
    ancestor_links(p.ctx, 4, p.geometry(p.asc[4], false));
    EXPECT_EQ(p.dc.dump(), p.with_ids("select_object $I -> $P\n"
                                      "bezier 710 750 670 750 710 100 670 100\n"
                                      "select_object $P -> $I\n"
                                      "bezier 710 750 670 750 710 850 670 850\n"
                                      "select_object $F -> $S\n"
                                      "set_text_color 0x0000FF\n"
                                      "set_text_align 2\n"
                                      "text_out 790 712 \"9\"\n"
                                      "set_text_align 0\n"
                                      "text_out 591 100 \"9\"\n"
                                      "set_text_align 0\n"
                                      "text_out 591 850 \"9\"\n"
                                      "set_text_color 0x000000\n"
                                      "select_object $S -> $F\n"
                                      "set_text_align 0\n"
                                      "select_object $P -> $P\n"
                                      "move_to 790 750\n"
                                      "line_to 710 750\n"
                                      "move_to 590 100\n"
                                      "line_to 670 100\n"
                                      "move_to 590 850\n"
                                      "line_to 670 850\n"));

    // Without a year font the labels are written in the font selected, after the message.
    p.dc.clear_calls();
    // A year font of 0 makes the select fail; the recording shows select_object 0 -> 0 failed, and
    // the labels still follow in whatever font is selected.
    p.state.font_year = 0;
    ancestor_links(p.ctx, 4, p.geometry(p.asc[4], false));
    EXPECT_NE(p.dc.dump().find("select_object 0 -> 0 failed\nset_text_color 0x0000FF\nset_text_align 2\n"
                               "text_out 790 712 \"9\"\n"),
              std::string::npos)
        << p.dc.dump();
    // Since the year font was never selected, the stock font is not selected back either.
    EXPECT_EQ(p.dc.dump().find("select_object $S"), std::string::npos);
    ASSERT_EQ(p.messages.pending().size(), 1u);
    EXPECT_EQ(p.messages.pending()[0].text, u"affinom : SelectObject : 340");
    EXPECT_EQ(p.messages.pending()[0].type, platform::MB_EXCLAMATION);
}

TEST(LinkPaint, PipeFittingsAreFramedWithTheLineBrush) {
    Painter p;
    p.desc.push_back(Painter::box(0, 40, 0, 0, {2}));
    p.desc.push_back(Painter::box(70, 40, 1, 0));
    p.use_lists();
    p.state.tuyau = 1;
    p.state.setaccolade = 1;  // pipes win over curves
    descendant_links(p.ctx, 2, p.geometry(p.desc[2], true));
    // Two frame_rect fittings in the line brush, then two parallel lines at 445 and 455, five
    // units either side of yC = Y(40) = 450.
    EXPECT_EQ(p.dc.dump(), p.with_ids("frame_rect 58 440 91 460 $B\n"
                                      "frame_rect 590 440 622 460 $B\n"
                                      "move_to 674 445\n"
                                      "line_to 621 445\n"
                                      "move_to 674 455\n"
                                      "line_to 621 455\n"));
    // Elbows when neither pipes nor curves are chosen.
    p.dc.clear_calls();
    p.state.tuyau = 0;
    p.state.setaccolade = 0;
    p.state.tree_type = 1;
    // desc[1] at column 0 mirrors to c = 70, so its L is X(70) = 790 on yC = Y(40) = 450; the
    // child's R is 590 and the elbow turns halfway at 690. Both boxes sit at position 40, so the
    // vertical part is the zero-length move_to 690 450, line_to 690 450.
    descendant_links(p.ctx, 1, p.geometry(p.desc[1], true));
    EXPECT_EQ(p.dc.dump(), "move_to 790 450\nline_to 690 450\nmove_to 590 450\nline_to 690 450\n"
                           "move_to 690 450\nline_to 690 450\n");
}

TEST(TitleAndDate, CornersInDeviceCoordinates) {
    // Fixes today's date so the date corner always prints the same text; it is cleared again at
    // the end of the test.
    platform::set_fixed_today(platform::LocalDate{2016, 3, 7});
    Painter p;
    // The expected points use 0 for left and top, but the client's 799 and 599 for right and
    // bottom.
    p.ctx.client = {10, 20, 799, 599};  // a plain background lowered right and bottom
    p.state.titre = u"Famille";
    p.state.lf_titre.height = 20;  // width 12, weight 400, Times New Roman by default
    p.state.rgbColors_titre = 0x123456;
    // title and date are the corner codes written to p_titre and d_titre; calls is what must
    // appear between the font selection and its release.
    struct Case {
        int title, date;
        std::string calls;
    } cases[] = {
        {1, 4,
         "set_text_color 0x123456\nset_text_align 0\ntext_out 0 0 \"Famille\"\n"
         "set_text_align 26\ntext_out 799 599 \"07/03/2016\"\n"},
        {3, 0, "set_text_color 0x123456\nset_text_align 24\ntext_out 0 599 \"Famille\"\n"},
        // Both in corner 2: written right-aligned at the same point.
        {2, 2,
         "set_text_color 0x123456\nset_text_align 2\ntext_out 799 0 \"Famille\"\n"
         "set_text_align 2\ntext_out 799 0 \"07/03/2016\"\n"},
        {5, 0, "set_text_color 0x123456\n"},  // no such corner: the font is made and released all the same
    };
    for (const Case& c : cases) {
        p.dc.clear_calls();
        p.state.p_titre = c.title;
        p.state.d_titre = c.date;
        title_and_date(p.ctx);
        // The font id is read from font_year after the paint, so the painter is expected to leave
        // the title font's id there.
        const std::string font = std::to_string(p.state.font_year);
        // Every case shares the same frame: create, select over the stock font, the case's calls,
        // alignment reset to 0, stock font reselected, the made font deleted.
        EXPECT_EQ(p.dc.dump(), "create_font 20 12 400 0 0 0 \"Times New Roman\" -> " + font + "\nselect_object " + font + " -> " +
                                   std::to_string(p.stock_font) + "\n" + c.calls + "set_text_align 0\nselect_object " +
                                   std::to_string(p.stock_font) + " -> " + font + "\ndelete_object " + font + "\n")
            << c.title << " " << c.date;
    }
    // Neither: no font at all.
    p.dc.clear_calls();
    // With both codes 0 the painter does nothing: no font is made and no message is posted.
    p.state.p_titre = p.state.d_titre = 0;
    title_and_date(p.ctx);
    EXPECT_TRUE(p.dc.calls().empty());
    EXPECT_TRUE(p.messages.empty());

    // The font cannot be made: both messages, nothing written, nothing released.
    p.state.p_titre = 1;
    // The recording backend makes create_font fail; the painter still tries to select the null
    // font, so both failures are reported.
    p.dc.fail_call("create_font", 1);
    title_and_date(p.ctx);
    // No text_out, no restore and no delete_object follow the failed select.
    EXPECT_EQ(p.dc.dump(), "create_font 20 12 400 0 0 0 \"Times New Roman\" -> 0 failed\nselect_object 0 -> 0 failed\n");
    ASSERT_EQ(p.messages.pending().size(), 2u);
    EXPECT_EQ(p.messages.pending()[0].text, u"draw : CreateFont : 1140");
    EXPECT_EQ(p.messages.pending()[1].text, u"draw : SelectObject : 1144");
    // This select failure is posted as a stop message, unlike the exclamation of the link labels'
    // failed select.
    EXPECT_EQ(p.messages.pending()[1].type, platform::MB_STOP);
    platform::set_fixed_today(std::nullopt);
}

// asc[1] has father 2 and mother 3 at positions 20 and 60; their person fields are set to 2 and 3
// below, and the father's only union is with person 3, which is what lets a label be drawn.
TEST(MarriageLabel, FilledRectangleTextAndConnector) {
    Painter p;
    p.asc.push_back(Painter::box(0, 40, 2, 3));
    p.asc.push_back(Painter::box(70, 20, 0, 0));
    p.asc.push_back(Painter::box(70, 60, 0, 0));
    p.asc[2].person = 2;
    p.asc[3].person = 3;
    p.use_lists();
    model::PersonRecord& father = p.state.persons[2];
    father.union_count = 1;
    father.spouse[0] = 3;
    father.marriage_date[0].year = 1850;
    std::u16string(u"Lyon").copy(father.marriage_place[0], 4);
    p.state.person_count = 3;
    p.state.copy_count = 3;
    p.state.setmariage = 1;
    p.state.lieu_mariage = 1;
    // police_fixe 1 uses font_union as given; the end of the test turns it off to fit a font per
    // label.
    p.state.police_fixe = 1;
    p.state.font_union = p.dc.create_font(platform::LogFont{});
    p.ctx.label_brush = p.dc.create_solid_brush(p.state.texture_mariage_couleur);
    p.state.rgbColors_epoux = 0x00AA00;
    // Read before clear_calls so the dump can name the brush the painter restores after the
    // rectangle.
    const platform::DcObject stock_brush = p.dc.selected_brush();
    p.dc.clear_calls();
    // Ancestor geometry keeps column 0: L 90, R 590, T = Y(35) = 400 and yC = Y(40) = 450; the
    // connector curve ends at 670 450, on that yC.
    const BoxGeometry g = p.geometry(p.asc[1], false);
    marriage_label(p.ctx, 1, g);

    char16_t text[kBoxTextUnits];
    // Rebuilds the label with the same formatter and settings, so the test does not hard-code its
    // wording.
    event_line(text, kBoxTextUnits, 1, 1, p.state.format_signe_mariage, p.state.typeformat, p.state.langue,
               father.marriage_place[0], father.marriage_date[0], p.state.maj);
    std::string quoted;
    // Each char16_t is narrowed to char, so this matches the recorded text only while the label is
    // ASCII.
    for (std::size_t k = 0; text[k] != 0; ++k) quoted += static_cast<char>(text[k]);
    const std::string font = std::to_string(p.state.font_union), brush = std::to_string(p.ctx.label_brush),
                      stock = std::to_string(stock_brush);
    // Background mode 2 with colour 0xFFFF80 frames the rectangle; mode 1 and the stock brush come
    // back before the text, and the font is released before the connector.
    EXPECT_EQ(p.dc.dump(), p.with_ids("select_object " + font + " -> $S\n"
                                      "set_text_color 0x00AA00\n"
                                      "select_object " + brush + " -> " + stock + "\n"
                                      "set_bk_mode 2\n"
                                      "set_bk_color 0xFFFF80\n"
                                      "rectangle 737 410 1239 445\n"
                                      "set_bk_mode 1\n"
                                      "select_object " + stock + " -> " + brush + "\n"
                                      "text_out 740 411 \"" + quoted + "\"\n"
                                      "select_object $S -> " + font + "\n"
                                      "bezier 737 427 670 427 737 450 670 450\n"));
    EXPECT_NE(quoted.find("1850"), std::string::npos);
    EXPECT_TRUE(p.messages.empty());

    // No label: a line height of 2, a union with neither date nor place, several unions none
    // with the mother, a father reached by another path, both marriage switches off.
    const std::function<void()> none[] = {
        [&] { p.state.line_height = 2; },
        [&] {
            father.marriage_date[0].year = 0;
            father.marriage_place[0][0] = 0;
        },
        [&] {
            father.union_count = 2;
            father.spouse[0] = 7;
            father.spouse[1] = 8;
        },
        [&] { p.asc[1].father = -2; },
        [&] { p.state.setmariage = p.state.lieu_mariage = 0; },
    };
    // Each change is applied to the working setup alone and then undone, so every case shows that
    // one condition is enough to suppress the label.
    for (const auto& change : none) {
        const model::PersonRecord saved = father;
        // Kept because one change edits asc[1].father, which must be restored before the next
        // case.
        const model::TreeBox saved_box = p.asc[1];
        const int lh = p.state.line_height, sm = p.state.setmariage, lm = p.state.lieu_mariage;
        change();
        p.dc.clear_calls();
        marriage_label(p.ctx, 1, g);
        // No label means no calls at all: no font, brush, text or connector.
        EXPECT_TRUE(p.dc.calls().empty()) << p.dc.dump();
        father = saved;
        p.asc[1] = saved_box;
        p.state.line_height = lh;
        p.state.setmariage = sm;
        p.state.lieu_mariage = lm;
    }

    // Fonts fitted per label: a box too narrow for any font leaves out the label and its
    // connector.
    p.state.police_fixe = 0;
    // A W of 20 shrinks the horizontal scale so far that no font fits the box.
    p.ctx.W = 20;
    p.dc.clear_calls();
    marriage_label(p.ctx, 1, g);
    EXPECT_EQ(p.dc.dump().find("rectangle"), std::string::npos) << p.dc.dump();
    EXPECT_EQ(p.dc.dump().find("bezier"), std::string::npos);
}
