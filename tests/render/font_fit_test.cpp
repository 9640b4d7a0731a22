#include <gtest/gtest.h>

#include "render/box_fixture.h"
#include "render/font_fit.h"

using namespace quorvel;
using namespace quorvel::render;
using quorvel::test::BoxFixture;

namespace {

std::u16string repeat(char16_t c, int n) { return std::u16string(static_cast<std::size_t>(n), c); }

/// The width of the font made last (the second number of its creation line).
int made_width(const BoxFixture& f) {
    const auto lines = f.calls_of({"create_font"});
    if (lines.empty()) return -1;
    int height = 0, width = 0;
    std::sscanf(lines.back().c_str(), "create_font %d %d", &height, &width);
    return width;
}

}  // namespace

TEST(Selecfont, WidestWidthThatFits) {
    struct Case {
        int text_percent;  // how much wider texts measure than the font's average width
        int length;
        int height;
        int drapeau;
        int expected_result;
        int expected_width;
        int fonts_made;
    } cases[] = {
        {100, 20, 16, 0, 16, 5, 1},   // maxw 100 / 20 characters: 5, under half the height
        {100, 20, 8, 0, 8, 4, 1},     // at most (2 × height) / 4
        {100, 20, 16, 1, 16, 3, 1},   // flags take 15 layout units: maxw 69
        {150, 20, 16, 0, 16, 3, 2},   // 5 measures 150: narrowed by 100/150 to 3
        {110, 20, 16, 0, 16, 4, 2},   // 5 × 100 / 110 truncates back to 5: at least one narrower
        {100, 101, 16, 0, 0, -1, 0},  // less than a pixel per character: nothing made
        {100, 20, 1, 0, 0, -1, 0},    // half of a 1-pixel height is no width
        {400, 50, 16, 0, 0, 2, 1},    // 2 is too wide even narrowed; 1 made nothing more
    };
    for (const Case& c : cases) {
        BoxFixture f(c.text_percent);
        f.state.drapeau = c.drapeau;
        const std::u16string text = repeat(u'x', c.length);
        platform::DcObject font = 99;
        const int result = selecfont(f.ctx, font, f.ctx.W, c.length, text.c_str(), c.height, f.dc, f.state.lf_nom);
        SCOPED_TRACE(c.text_percent * 1000 + c.length);
        EXPECT_EQ(result, c.expected_result);
        EXPECT_EQ(static_cast<int>(f.calls_of({"create_font"}).size()), c.fonts_made);
        if (c.fonts_made > 0) {
            EXPECT_EQ(made_width(f), c.expected_width);
        }
        // The fitted font is made and not selected; a failed fit leaves nothing made.
        EXPECT_EQ(f.dc.selected_font(), 3u);
        EXPECT_EQ(f.dc.live_objects().size(), result ? 1u : 0u);
        EXPECT_EQ(font != 0, result != 0);
        EXPECT_TRUE(f.messages.empty());
    }
}

TEST(Selecfont, FontMadeWithTheLogfontStyle) {
    BoxFixture f;
    f.state.lf_nom.weight = platform::FW_BOLD;
    f.state.lf_nom.italic = 1;
    const char16_t face[] = u"Liberation Serif";
    std::copy(std::begin(face), std::end(face), f.state.lf_nom.face_name);
    platform::DcObject font = 0;
    ASSERT_EQ(selecfont(f.ctx, font, f.ctx.W, 4, u"Kent", 12, f.dc, f.state.lf_nom), 12);
    EXPECT_EQ(f.calls_of({"create_font"}), std::vector<std::string>{"create_font 12 6 700 1 0 0 \"Liberation Serif\" -> 16"});
    // Measured on the device in the new font, which is then put back.
    EXPECT_EQ(f.calls_of({"select_object", "text_extent"}),
              (std::vector<std::string>{"select_object 16 -> 3", "text_extent \"Kent\" -> 24 12", "select_object 3 -> 16"}));
    EXPECT_EQ(selecfont(f.ctx, font, f.ctx.W, 0, u"", 12, f.dc, f.state.lf_nom), 0);
}

TEST(Selecfont, FailuresReportedNothingLeftMade) {
    struct Case {
        int text_percent;
        const char* call;
        int n;
        const char* message;
    } cases[] = {
        {100, "create_font", 1, "selecfont : CreateFont : 25"},
        {100, "select_object", 1, "selecfont : DeleteObject : 31"},
        {100, "select_object", 2, "selecfont : DeleteObject : 37"},
        {150, "delete_object", 1, "selecfont : DeleteObject : 42"},
        {150, "create_font", 2, "selecfont : CreateFont : 53"},
        {150, "select_object", 3, "selecfont : DeleteObject : 59"},
        {150, "select_object", 4, "selecfont : DeleteObject : 65"},
    };
    for (const Case& c : cases) {
        BoxFixture f(c.text_percent);
        f.dc.fail_call(c.call, c.n);
        platform::DcObject font = 0;
        const std::u16string text = repeat(u'x', 20);
        EXPECT_EQ(selecfont(f.ctx, font, f.ctx.W, 20, text.c_str(), 16, f.dc, f.state.lf_nom), 0) << c.message;
        EXPECT_EQ(font, 0u);
        EXPECT_EQ(f.message_texts(), std::vector<std::string>{c.message});
        // A font that could not be released is the only one left.
        EXPECT_EQ(f.dc.live_objects().size(), std::string(c.call) == "delete_object" ? 1u : 0u) << c.message;
    }
}

TEST(Selectfont, LineHeightAndYearFont) {
    struct Case {
        const char* what;
        int lieu;  // 1: birth places shown, 2: death places only
        int setnom, max_surname;
        double H;
        int text_percent;
        int expected_lh, expected_ok, year_height, year_width;
    } cases[] = {
        // lh = trunc(400 × 10 / 100) = 40; limit = trunc(204 × 9 / 98) = 18; "2999" at 18 is 72
        // wide: narrowed to min(17, 18 × 18 / 72) = 4.
        {"no event lines", 0, 1, 5, 400, 100, 40, 1, 19, 4},
        // Death lines alone also need room in the box: 6 per line height as for birth lines.
        {"death lines", 2, 1, 5, 400, 100, 24, 1, 11, 4},
        {"birth lines", 1, 1, 5, 400, 100, 24, 1, 11, 4},
        {"wide digits", 0, 1, 5, 400, 200, 40, 1, 19, 2},
        {"no names", 0, 0, 5, 400, 100, 0, 0, 0, 0},
        {"line under 3", 0, 1, 5, 29, 100, 0, 0, 0, 0},
        // (50 × 0.98 × 204 / 80 − 2) / (n + 2 + 1) < 1 for the longest names.
        {"names too long", 0, 1, 120, 400, 100, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        BoxFixture f(c.text_percent);
        f.state.lieu = c.lieu == 1 ? 1 : 0;
        f.state.lieu_dece = c.lieu == 2 ? 1 : 0;
        f.state.setnom = c.setnom;
        f.state.max_surname_len = c.max_surname;
        f.state.max_first_name_len = 6;
        f.ctx.H = c.H;
        platform::DcObject font_year = 0;
        const int lh = selectfont(f.ctx, font_year, f.ctx.H, f.ctx.W, f.dc);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(lh, c.expected_lh);
        EXPECT_EQ(f.state.year_font_ok, c.expected_ok);
        EXPECT_EQ(f.dc.selected_font(), 3u);
        if (c.expected_ok) {
            ASSERT_NE(font_year, 0u);
            const platform::TextMetrics m = f.dc.metrics_of(font_year);
            EXPECT_EQ(m.height, c.year_height);
            EXPECT_EQ(m.average_width, c.year_width);
            EXPECT_EQ(f.dc.live_objects().size(), 1u);
        } else {
            EXPECT_EQ(f.dc.live_objects().size(), 0u);
        }
    }
}

TEST(Selectfont, YearsThatFitNoMarginGiveNoText) {
    // limit = trunc(W × 9 / 98) = 3: "2999" would need widths under one pixel.
    BoxFixture f;
    f.ctx.W = 40;
    f.state.max_surname_len = 1;
    platform::DcObject font_year = 0;
    EXPECT_EQ(selectfont(f.ctx, font_year, f.ctx.H, 40, f.dc), 0);
    EXPECT_EQ(f.state.year_font_ok, 0);
    EXPECT_TRUE(f.dc.live_objects().empty());
}

TEST(Selectfont, FailuresReported) {
    {
        BoxFixture f;
        f.dc.fail_call("select_object", 1);
        platform::DcObject font_year = 0;
        EXPECT_EQ(selectfont(f.ctx, font_year, f.ctx.H, f.ctx.W, f.dc), 0);
        ASSERT_EQ(f.messages.pending().size(), 1u);
        EXPECT_EQ(f.messages.pending()[0].text, u"selectfont : SelectObject : 42");
        EXPECT_EQ(f.messages.pending()[0].type, platform::MB_STOP);
        EXPECT_TRUE(f.dc.live_objects().empty());
    }
    {
        BoxFixture f;
        f.dc.fail_call("delete_object", 1);
        platform::DcObject font_year = 0;
        EXPECT_EQ(selectfont(f.ctx, font_year, f.ctx.H, f.ctx.W, f.dc), 24);
        EXPECT_EQ(f.message_texts(), std::vector<std::string>{"selectfont : DeleteObject : 51"});
        EXPECT_EQ(f.state.year_font_ok, 1);
    }
}

TEST(NumberFont, MeasuredOnTheFullText) {
    struct Case {
        int setsosa, setma_gene, aboville;
        long long sosa;
        const char16_t* aboville_text;
        const char16_t* expected;
    } cases[] = {
        {1, 1, 0, 1048576, u"", u"SOSA : 1048576 Gene : 21"},
        {1, 0, 0, 1048576, u"", u"SOSA : 1048576"},
        {0, 1, 0, 5, u"", u"Gene : 3"},
        {1, 0, 1, 12, u"1.2.3.4.5.6", u"Aboville : 1.2.3.4.5.6"},  // longer than "SOSA : 12"
        {1, 0, 1, 1048576, u"1.2", u"SOSA : 1048576"},
        {0, 0, 1, 1, u"1.2", u"Aboville : 1.2"},
    };
    for (const Case& c : cases) {
        BoxFixture f;
        const int root = f.person(u"Root");
        const int last = f.person(u"Last");
        model::copy_cut(c.aboville_text, f.state.persons[last].aboville_text);
        f.desc_box(root);
        f.desc_box(last);
        f.asc_box(root, 1);
        f.asc_box(last, c.sosa);
        f.state.setsosa = c.setsosa;
        f.state.setma_gene = c.setma_gene;
        f.state.aboville = c.aboville;
        EXPECT_EQ(number_font_text(f.state), c.expected);
    }
    // A Sosa number past 64 bits is written whole.
    BoxFixture f;
    f.asc_box(f.person(u"A"), 1);
    f.state.asc_boxes[1].sosa = f.state.pow2[100];
    f.state.setsosa = 1;
    EXPECT_EQ(number_font_text(f.state), u"SOSA : 1267650600228229401496703205376");
}

TEST(NumberFont, MarksTheNumbersShownOrAskedFor) {
    struct Case {
        int line_height;
        int lieu, dated;
        int expected_mark;
        int expected_height;
    } cases[] = {
        {30, 0, 0, 2, 12},   // (6 × 30) / 15
        {30, 1, 1, 2, 20},   // (10 × 30) / 15 with both event lines
        {2, 0, 0, 1, 0},     // height 0: nothing fits
        {100, 0, 0, 2, 40},  // (6 × 100) / 15
    };
    for (const Case& c : cases) {
        BoxFixture f;
        f.asc_box(f.person(u"Root"), 1);
        f.asc_box(f.person(u"Father"), 2);
        f.state.setsosa = 1;
        f.state.setma_gene = 1;
        f.state.lieu = c.lieu;
        f.state.dated = c.dated;
        f.state.lieu_dece = 0;
        f.state.line_height = c.line_height;
        fit_number_font(f.ctx);
        EXPECT_EQ(f.state.setsosa, c.expected_mark);
        EXPECT_EQ(f.state.setma_gene, c.expected_mark);
        EXPECT_EQ(f.state.aboville, 0);
        if (c.expected_mark == 2) {
            EXPECT_EQ(f.dc.metrics_of(f.state.font_number).height, c.expected_height);
        }
    }
    // A chart too narrow for the text: asked for, not shown.
    BoxFixture f;
    f.asc_box(f.person(u"Root"), 1048576);
    f.state.setsosa = 1;
    f.state.line_height = 30;
    f.ctx.W = 20;  // box text width 8: under a pixel per character
    fit_number_font(f.ctx);
    EXPECT_EQ(f.state.setsosa, 1);
}
