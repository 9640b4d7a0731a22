#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "model/layout.h"
#include "model/settings.h"
#include "paint_fixture.h"
#include "render/box_fixture.h"
#include "render/font_fit.h"

using namespace quorvel;
using namespace quorvel::render;
using quorvel::test::BoxFixture;

namespace {

/// A father, his wife and their daughter: the daughter's birth line is the longest event line.
struct Family : BoxFixture {
    int father = person(u"Kennedy", u"Joseph");
    int wife = person(u"Fitzgerald", u"Rose", u"Rose", model::SEX_OTHER);
    int daughter = person(u"Kennedy", u"Rosemary", u"Rosemary", model::SEX_OTHER);

    explicit Family(int text_percent = 100) : BoxFixture(text_percent) {
        birth(father, 1888, 9, 6, u"Boston");
        death(father, 1969, 11, 18, u"Hyannis Port");
        birth(daughter, 1918, 9, 13, u"Brookline");
        marry(father, wife, 1914, u"Boston");
        desc_box(father);
        desc_box(daughter);
        state.police_fixe = 1;
        state.lieu = state.daten = state.dated = state.lieu_dece = 1;
        state.line_height = 30;
    }
    int width_of(platform::DcObject font) const { return dc.metrics_of(font).average_width; }
    int height_of(platform::DcObject font) const { return dc.metrics_of(font).height; }
};

}  // namespace

TEST(FixedSizePass, OneFontPerLineKindFittedOnTheWidestText) {
    Family f;
    f.state.epoux = 1;
    fit_fixed_fonts(f.ctx);
    EXPECT_EQ(f.state.line_height, 30);
    EXPECT_TRUE(f.messages.empty());
    EXPECT_EQ(f.dc.selected_font(), 3u);  // every font is left made, none selected
    // "KENNEDY Rosemary" (16 units, the longest name) in a 100-pixel box: 6 wide, 30 high.
    EXPECT_EQ(f.width_of(f.state.font_name), 6);
    EXPECT_EQ(f.height_of(f.state.font_name), 30);
    // Fitted first on the root's birth line (19 units: 5 wide), refitted on the daughter's
    // (22 units: 4 wide); the death line of 25 units then fits at 4.
    EXPECT_EQ(f.width_of(f.state.font_event), 4);
    EXPECT_EQ(f.height_of(f.state.font_event), 20);
    EXPECT_EQ(f.calls_of({"text_extent \"° 13/09/1918 BROOKLINE\""}),
              (std::vector<std::string>{"text_extent \"° 13/09/1918 BROOKLINE\" -> 110 20",
                                        "text_extent \"° 13/09/1918 BROOKLINE\" -> 88 20"}));
    // The partner's name line, then the marriage line, each at its own height.
    EXPECT_EQ(f.height_of(f.state.font_spouse), 20);  // (10 × 30) / 15
    EXPECT_EQ(f.height_of(f.state.font_union), 15);   // (5 × 30) / 10
    EXPECT_EQ(f.calls_of({"text_extent \"FITZGERALD Rose\"", "text_extent \"= 1914 BOSTON\""}).size(), 2u);

    release_fixed_fonts(f.ctx);
    EXPECT_TRUE(f.dc.live_objects().empty());
    EXPECT_EQ(f.state.font_name, 0u);
}

TEST(FixedSizePass, LineHeightLoweredWhereAFontCannotFit) {
    struct Case {
        const char* what;
        int line_height;
        bool event_lines;
        int epoux;
        std::u16string surname;  // of the daughter
        int text_percent;        // how much wider than their fonts' width texts measure
        int expected_line_height;
    } cases[] = {
        {"all fit", 30, true, 1, u"Kennedy", 100, 30},
        // 81 units that measure twice their width: under a pixel per character, no text at all.
        {"name too long", 30, true, 1, std::u16string(72, u'K'), 200, 0},
        // line_height 4: the event font is 2 high, 1 wide; the daughter's birth line does not
        // fit and no narrower font exists.
        {"event refit at height 2", 4, true, 0, u"Kennedy", 500, 1},
        // Without event lines, line_height 2 leaves the partner's name (6 × 2) / 15 = 0 high.
        {"no spouse font", 2, false, 1, u"Kennedy", 100, 1},
        // line_height 3: the spouse font is (10 × 3) / 15 = 2 high and fits at width 1; the
        // union font at (5 × 3) / 10 = 1 high has no width.
        {"no union font", 3, true, 1, u"Kennedy", 100, 2},
    };
    for (const Case& c : cases) {
        Family f(c.text_percent);
        f.state.epoux = c.epoux;
        if (!c.event_lines) f.state.lieu = f.state.daten = f.state.dated = f.state.lieu_dece = 0;
        f.edit(f.daughter, [&](model::PersonRecord& r) { BoxFixture::set_text(r.surname, model::kSurnameUnits, c.surname); });
        f.state.line_height = c.line_height;
        fit_fixed_fonts(f.ctx);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(f.state.line_height, c.expected_line_height) << f.dc.dump();
        EXPECT_EQ(f.dc.selected_font(), 3u);
        EXPECT_TRUE(f.messages.empty());
        // What the pass leaves made is exactly what the end of the paint releases.
        release_fixed_fonts(f.ctx);
        EXPECT_TRUE(f.dc.live_objects().empty()) << f.dc.dump();
    }
}

TEST(FixedSizePass, DeathLinesAloneStillGetTheEventFont) {
    Family f;
    f.state.lieu = f.state.daten = 0;
    fit_fixed_fonts(f.ctx);
    ASSERT_NE(f.state.font_event, 0u);
    EXPECT_EQ(f.calls_of({"text_extent \"+"}).front(), "text_extent \"+ 18/11/1969 HYANNIS PORT\" -> 100 20");
    EXPECT_TRUE(f.calls_of({"text_extent \"°"}).empty());
    release_fixed_fonts(f.ctx);
    EXPECT_TRUE(f.dc.live_objects().empty());
}

TEST(FixedSizePass, AncestorCouplesMarriageLinesMeasured) {
    BoxFixture f;
    const int child = f.person(u"Kennedy", u"John");
    const int father = f.person(u"Kennedy", u"Joseph");
    const int mother = f.person(u"Fitzgerald", u"Rose");
    f.marry(father, mother, 1914, u"Dorchester, Boston, Massachusetts");
    f.asc_box(child, 1);
    f.asc_box(father, 2);
    f.asc_box(mother, 3);
    f.state.asc_boxes[1].father = 2;
    f.state.asc_boxes[1].mother = 3;
    f.state.police_fixe = 1;
    f.state.setmariage = 1;
    f.state.line_height = 30;
    fit_fixed_fonts(f.ctx);
    // Fitted on a blank at 9 pixels (4 wide), then refitted on the couple's 40-unit line.
    EXPECT_EQ(f.calls_of({"text_extent \"="}),
              (std::vector<std::string>{"text_extent \"= 1914 DORCHESTER, BOSTON, MASSACHUSETTS\" -> 160 9",
                                        "text_extent \"= 1914 DORCHESTER, BOSTON, MASSACHUSETTS\" -> 80 9"}));
    EXPECT_EQ(f.dc.metrics_of(f.state.font_union).average_width, 2);
}

TEST(FixedSizePass, NothingWithoutFixedSizeOrNames) {
    for (auto [police_fixe, setnom, line_height] : {std::tuple{0, 1, 30}, {1, 0, 30}, {1, 1, 0}}) {
        Family f;
        f.state.police_fixe = police_fixe;
        f.state.setnom = setnom;
        f.state.line_height = line_height;
        fit_fixed_fonts(f.ctx);
        release_fixed_fonts(f.ctx);
        EXPECT_TRUE(f.dc.calls().empty());
    }
}

TEST(FixedSizePass, FailuresReportedAndThePassGoesOn) {
    Family f;
    // The third selection is the name font's own, after the two of its fitting.
    f.dc.fail_call("select_object", 3);
    fit_fixed_fonts(f.ctx);
    // The names are then measured in the stock font, too wide: the refit finds no font
    // selected to put back, and selects the refitted one.
    EXPECT_EQ(f.message_texts(), (std::vector<std::string>{"draw : SelectObject : 176", "draw : SelectObject : 196"}));
    EXPECT_EQ(f.state.line_height, 30);
    EXPECT_EQ(f.dc.selected_font(), 3u);
    release_fixed_fonts(f.ctx);
    EXPECT_TRUE(f.dc.live_objects().empty());
}

TEST(FixedSizePass, PartnersEventLinesShareTheUnionFontAndFitIt) {
    // Marriage lines off, partners' birth lines on: the box painter writes them in the union
    // font, so the pass makes it and fits it on them.
    Family f;
    f.state.epoux = 1;
    f.state.lieu_mariage = f.state.setmariage = 0;
    f.state.daten_epoux = f.state.lieun_epoux = 1;
    f.birth(f.wife, 1890, 7, 22, u"North End, Boston, Massachusetts");
    fit_fixed_fonts(f.ctx);
    EXPECT_EQ(f.state.line_height, 30);
    ASSERT_NE(f.state.font_union, 0u);
    // "° 22/07/1890 NORTH END, BOSTON, MASSACHUSETTS", 45 units: 2 wide in the 100-pixel box.
    EXPECT_EQ(f.dc.metrics_of(f.state.font_union).average_width, 2);
    EXPECT_TRUE(f.calls_of({"text_extent \"="}).empty());
    release_fixed_fonts(f.ctx);
    EXPECT_TRUE(f.dc.live_objects().empty());
}

namespace {

// What a recorded paint shows, whatever fonts it measured on the way: every drawing call with
// the font, pen and brush in effect (by their description, not their id); object calls and text
// measures left out.
std::vector<std::string> drawing_of(const platform::RecordingDc& dc) {
    // Objects by id: their description and kind ("font", "pen", "brush"); a stock object takes
    // the kind of the object it replaces or that replaces it.
    std::map<std::string, std::string> description, kind;
    std::map<std::string, std::string> current = {{"font", "stock"}, {"pen", "stock"}, {"brush", "stock"}};
    std::vector<std::string> out;
    for (const std::string& line : dc.calls()) {
        const std::size_t arrow = line.rfind(" -> ");
        if (line.rfind("create_", 0) == 0) {
            if (arrow == std::string::npos) continue;
            const std::string id = line.substr(arrow + 4);
            description[id] = line.substr(0, arrow);
            kind[id] = line.rfind("create_font", 0) == 0 ? "font" : line.rfind("create_pen", 0) == 0 ? "pen" : "brush";
            continue;
        }
        if (line.rfind("select_object ", 0) == 0) {
            if (arrow == std::string::npos || line.find(" failed") != std::string::npos) continue;
            const std::string id = line.substr(14, arrow - 14), previous = line.substr(arrow + 4);
            const std::string k = kind.count(id) ? kind[id] : kind.count(previous) ? kind[previous] : "";
            if (k.empty()) continue;
            kind[id] = kind[previous] = k;
            current[k] = description.count(id) ? description[id] : "stock " + id;
            continue;
        }
        if (line.rfind("delete_object", 0) == 0 || line.rfind("text_extent", 0) == 0 ||
            line.rfind("text_metrics", 0) == 0)
            continue;
        out.push_back(line + " [" + current["font"] + " | " + current["pen"] + " | " + current["brush"] + "]");
    }
    return out;
}

// A recording context whose capitals measure wider than other letters and blanks narrower, as
// in a real face, and which says that it measures alike every time.
class ProportionalDc : public platform::RecordingDc {
  public:
    bool text_extent(std::u16string_view text, platform::Size& size) override {
        if (!RecordingDc::text_extent(text, size)) return false;
        const std::int64_t w = metrics_of(selected_font()).average_width;
        std::int64_t cx = 0;
        for (const char16_t c : text) cx += c >= u'A' && c <= u'Z' ? w + w / 2 : c == u' ' ? w / 2 : w;
        size.cx = static_cast<std::int32_t>(std::min<std::int64_t>(cx, INT32_MAX));
        return true;
    }
    std::uint64_t text_measure_key() const override { return 7; }
};

int box_text_measures(const platform::RecordingDc& dc) {
    int n = 0;
    for (const std::string& line : dc.calls())
        if (line.rfind("text_extent", 0) == 0 && line.find("\"2999\"") == std::string::npos) ++n;  // the year font's
    return n;
}

struct FixedChart : test::PaintFixture {
    FixedChart() {
        for (const char* o : {"police_fixe=1", "epoux=1", "daten=1", "lieu=1", "dated=1", "setmariage=1",
                              "lieu_mariage=1", "lieun_epoux=1"}) {
            const std::string kv = o;
            model::set_setting(state, kv.substr(0, kv.find('=')), kv.substr(kv.find('=') + 1));
        }
    }
};

}  // namespace

TEST(FixedSizePass, FittedOnceAndMadeAgainByTheNextPaints) {
    FixedChart f;
    ASSERT_TRUE(f.open("paint/family.ged", 3, 3));
    platform::RecordingDc first;
    f.paint(first);
    EXPECT_GT(box_text_measures(first), 20);
    for (int k = 0; k < 2; ++k) {
        platform::RecordingDc again;
        f.paint(again);
        EXPECT_EQ(box_text_measures(again), 0) << again.dump();
        EXPECT_EQ(drawing_of(again), drawing_of(first));
        EXPECT_TRUE(again.live_objects().empty());
    }
    EXPECT_TRUE(f.messages.empty());
}

TEST(FixedSizePass, AnyChangeOfWhatTheFitReadsFitsAgain) {
    // After each change, a paint that kept the last fit draws what a first paint draws, on a
    // context that measures capitals, blanks and other letters each their own width.
    struct Change {
        const char* what;
        std::function<void(test::PaintFixture&, int& width, int& height)> make;
    };
    const Change changes[] = {
        {"nothing", [](test::PaintFixture&, int&, int&) {}},
        {"a wider drawing (zoom)", [](test::PaintFixture&, int& w, int&) { w *= 2; }},
        {"a lower drawing (line height)", [](test::PaintFixture&, int&, int& h) { h = h * 2 / 3; }},
        {"capitals", [](test::PaintFixture& f, int&, int&) { f.state.maj = 0; }},
        {"given names first", [](test::PaintFixture& f, int&, int&) { f.state.inverse_nom = 1; }},
        {"first names", [](test::PaintFixture& f, int&, int&) { f.state.setprenom = 3; }},
        {"date format", [](test::PaintFixture& f, int&, int&) { f.state.typeformat = 4; }},
        {"date language", [](test::PaintFixture& f, int&, int&) { f.state.langue = 1; }},
        {"birth sign", [](test::PaintFixture& f, int&, int&) { f.state.format_signe_naissance = u'*'; }},
        {"marriage sign", [](test::PaintFixture& f, int&, int&) { f.state.format_signe_mariage = u'&'; }},
        {"death line off", [](test::PaintFixture& f, int&, int&) { f.state.dated = 0; }},
        {"partners off", [](test::PaintFixture& f, int&, int&) { f.state.epoux = 0; }},
        {"partners' deaths", [](test::PaintFixture& f, int&, int&) { f.state.dated_epoux = 1; }},
        {"name font", [](test::PaintFixture& f, int&, int&) { f.state.lf_nom.weight = 700; }},
        {"place font", [](test::PaintFixture& f, int&, int&) { f.state.lf_lieu.italic = 1; }},
        {"partner font", [](test::PaintFixture& f, int&, int&) { f.state.lf_epoux.weight = 700; }},
        {"flags", [](test::PaintFixture& f, int&, int&) { f.state.drapeau = 1; }},
        {"another origin",
         [](test::PaintFixture& f, int&, int&) {
             f.chooser.answers = {{true, 8, 3}};
             ASSERT_EQ(f.state.rejoue(8), 0);
         }},
        {"a name changed, laid out again",
         [](test::PaintFixture& f, int&, int&) {
             f.state.persons_copy[f.state.desc_boxes[2].person].surname[0] = u'W';
             ASSERT_EQ(model::layout_tree(f.state), 0);
         }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        FixedChart kept, fresh;
        for (FixedChart* f : {&kept, &fresh}) {
            ASSERT_TRUE(f->open("paint/family.ged", 3, 3));
            // A whole date, and given names longer than the first name, on the root's line.
            model::PersonRecord& root = f->state.persons_copy[f->state.desc_boxes[1].person];
            root.birth_date.month = 11;
            root.birth_date.day = 23;
            std::copy_n(u"Jean Baptiste Marie", 20, root.given_names);
            f->state.typeformat = 2;  // months in words
        }
        // Narrow boxes: the widths of the texts decide the fonts.
        int kept_width = 240, kept_height = 900, fresh_width = 240, fresh_height = 900;
        ProportionalDc before;
        kept.paint(before, kept_width, kept_height);
        c.make(kept, kept_width, kept_height);
        c.make(fresh, fresh_width, fresh_height);
        ProportionalDc after, first;
        kept.paint(after, kept_width, kept_height);
        fresh.paint(first, fresh_width, fresh_height);
        EXPECT_EQ(drawing_of(after), drawing_of(first));
        // Each change but the first changes what is drawn.
        if (&c != &changes[0]) {
            EXPECT_NE(drawing_of(first), drawing_of(before));
        }
    }
}

TEST(FixedSizePass, ADeviceThatMeasuresOtherwiseFitsAgain) {
    // A context that cannot tell how it measures (a derived recording context here, a printer
    // in the program) is measured on, and what was fitted on it is not kept.
    FixedChart kept, fresh;
    ASSERT_TRUE(kept.open("paint/family.ged", 3, 3));
    ASSERT_TRUE(fresh.open("paint/family.ged", 3, 3));
    platform::RecordingDc plain;
    kept.paint(plain);
    for (int k = 0; k < 2; ++k) {
        test::WideTextDc wide(160), first(160);
        kept.paint(wide);
        fresh.paint(first);
        EXPECT_GT(box_text_measures(wide), 20);
        EXPECT_EQ(drawing_of(wide), drawing_of(first));
    }
    EXPECT_EQ(kept.images.fixed_fonts, nullptr);
}
