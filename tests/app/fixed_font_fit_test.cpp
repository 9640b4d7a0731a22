// The fixed font size fitted on a device that measures alike every time (a picture: refits
// measure only the texts that can decide, each distinct text once) against the same device
// measuring every line of every box: the same fonts and line height on real charts, at zoom
// steps in and out as the view makes them, with real faces.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "model/gedcom_reader.h"
#include "model/layout.h"
#include "model/recompute.h"
#include "model/settings.h"
#include "platform/chooser.h"
#include "platform/host.h"
#include "platform/qt/qt_dc.h"
#include "render/font_fit.h"
#include "render/image.h"
#include "render/paint_context.h"
#include "render/paint_messages.h"
#include "collapse_fixture.h"
#include "test_paths.h"

using namespace quorvel;

namespace {

// A picture's context that remembers the description of every font made on it; unkeyed, it
// says it cannot tell how it measures, so the pass measures every line on it.
class FontsQtDc : public platform::QtDc {
  public:
    FontsQtDc(QImage& image, bool keyed) : QtDc(image), keyed_(keyed) {}
    platform::DcObject create_font(const platform::LogFont& font) override {
        const platform::DcObject id = QtDc::create_font(font);
        fonts[id] = font;
        return id;
    }
    std::uint64_t text_measure_key() const override { return keyed_ ? QtDc::text_measure_key() : 0; }
    std::map<platform::DcObject, platform::LogFont> fonts;

  private:
    bool keyed_;
};

struct Chart {
    platform::RecordingHost host;
    model::ChartState state{host};
    platform::ScriptedChooser chooser;
    render::ChartImages images;
    render::PaintMessages messages;
};

// The line height before and after the pass and the fonts (height x width, or "-") it leaves
// for a drawing of width x height on `dc`, as the painter runs it; `lowered` is set when the
// pass lowered the line height.
std::string fitted(Chart& c, FontsQtDc& dc, int width, int height, bool& lowered) {
    model::ChartState& st = c.state;
    double H = 0, W = 0;
    model::fit_aspect(st, width, height, H, W);
    render::PaintContext ctx(st, dc, c.images, c.messages);
    ctx.W = W;
    ctx.H = H;
    platform::DcObject year = 0;
    st.line_height = render::selectfont(ctx, year, H, W, dc);
    if (year != 0) dc.delete_object(year);
    std::string out = "line height " + std::to_string(st.line_height);
    const int before = st.line_height;
    if (st.line_height > 0 && st.setnom != 0) render::fit_fixed_fonts(ctx);
    lowered = st.line_height != before;
    out += " -> " + std::to_string(st.line_height) + ":";
    for (platform::DcObject font : {st.font_name, st.font_event, st.font_spouse, st.font_union}) {
        const auto made = dc.fonts.find(font);
        out += font == 0 || made == dc.fonts.end() ? " -"
                                                   : " " + std::to_string(made->second.height) + "x" +
                                                         std::to_string(made->second.width);
    }
    render::release_fixed_fonts(ctx);
    return out;
}

// Names only (the defaults show death and marriage places), then every line.
const std::vector<std::vector<const char*>> kSettings = {
    {},
    {"epoux=1", "daten=1", "lieu=1", "dated=1", "lieu_dece=1", "setmariage=1", "lieu_mariage=1", "daten_epoux=1",
     "lieun_epoux=1", "dated_epoux=1", "lieud_epoux=1", "setprenom=3"},
};

struct Tally {
    int runs = 0;
    int lowered = 0;  ///< runs in which the pass lowered the line height
    int boxes = 0;    ///< of the largest chart
};

// Opens the chart of `origin` (type `type`, cousin mode `cousin`) twice and compares, zoom after
// zoom on the same charts, what the pass fits measuring every line with what it fits measuring
// only what can decide. False when the file gives no chart.
bool expect_same_fonts(const std::string& file, int origin, int type, int cousin,
                       const std::vector<const char*>& settings, const std::vector<double>& zooms, Tally& tally) {
    Chart kept, full;
    for (Chart* c : {&kept, &full}) {
        model::set_setting(c->state, "police_fixe", "1");
        model::set_setting(c->state, "setcousin", std::to_string(cousin));
        for (const char* kv : settings) {
            const std::string s = kv;
            EXPECT_TRUE(model::set_setting(c->state, s.substr(0, s.find('=')), s.substr(s.find('=') + 1)));
        }
        c->chooser.answers = {{true, origin, type}};
        c->state.chooser = &c->chooser;
        if (model::open_gedcom(c->state, file) != 0 || (c->state.desc_count == 0 && c->state.asc_count == 0))
            return false;
    }
    tally.boxes = std::max(tally.boxes, kept.state.desc_count + kept.state.asc_count);
    QImage picture(16, 16, QImage::Format_RGB32), other(16, 16, QImage::Format_RGB32);
    for (double zoom : zooms) {
        SCOPED_TRACE(file + " origin " + std::to_string(origin) + " zoom " + std::to_string(zoom) + " settings " +
                     std::to_string(settings.size()));
        const int w = static_cast<int>(638 * zoom), h = static_cast<int>(478 * zoom);
        FontsQtDc keyed(picture, true), unkeyed(other, false);
        EXPECT_NE(keyed.text_measure_key(), 0u);
        bool lowered = false, ignored = false;
        const std::string want = fitted(full, unkeyed, w, h, lowered);
        EXPECT_EQ(fitted(kept, keyed, w, h, ignored), want);
        tally.lowered += lowered ? 1 : 0;
        ++tally.runs;
    }
    EXPECT_TRUE(kept.messages.empty());
    EXPECT_TRUE(full.messages.empty());
    return true;
}

}  // namespace

TEST(FixedFontFit, SameFontsAsMeasuringEveryLineOnRealCharts) {
    const std::vector<std::string> files = {
        test::gedcom_dir() + "/bourbon.ged",          test::gedcom_dir() + "/kennedy.ged",
        test::gedcom_dir() + "/bach.ged",             test::gedcom_dir() + "/TGC551LF.ged",
        test::data_dir() + "/paint/family.ged",       test::data_dir() + "/paint/capitals.ged",
        test::data_dir() + "/birth_death_events.ged", test::data_dir() + "/named_identifiers.ged",
        test::data_dir() + "/places_and_flags.ged",   test::data_dir() + "/tree/cousins.ged",
    };
    // Zoom steps in and out of a 640 x 480 window, coming back to sizes already fitted: the
    // smallest leave too little room for some fonts.
    const std::vector<double> zooms = {1, 2, 4, 8, 4, 2, 1, 0.5, 0.25, 0.125, 0.25, 16, 64, 1};
    Tally tally;
    for (const std::string& file : files) {
        platform::RecordingHost host;
        model::ChartState probe{host};
        ASSERT_GT(model::lireged(probe, file), 0) << file;
        const int persons = probe.person_count;
        // The first person, one from the middle and the last, with descendants and ancestors.
        for (int origin : {1, std::max(1, persons / 2), persons})
            for (const auto& settings : kSettings) expect_same_fonts(file, origin, 3, 0, settings, zooms, tally);
    }
    EXPECT_GT(tally.runs, 300);
    EXPECT_GT(tally.lowered, 0);
}

TEST(FixedFontFit, SameFontsOnAChartWhoseLinesAreBuiltOnEveryThread) {
    // A pedigree collapse copied path by path: thousands of ancestor boxes, built in pieces.
    test::CollapseFile file("quorvel_fixed_font", 13);
    ASSERT_NE(file.root, 0);
    Tally tally;
    for (const auto& settings : kSettings)
        ASSERT_TRUE(expect_same_fonts(file.path.string(), file.root, 3, 2, settings, {1, 4, 64, 8}, tally));
    EXPECT_EQ(tally.runs, 8);
    EXPECT_GT(tally.boxes, 4096);  // more than one piece of boxes
}
