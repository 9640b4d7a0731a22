// The fixed font size fitted on a device that measures alike every time (a picture: refits
// measure only the texts that can decide, each distinct text once) against the same device
// measuring every line of every box: the same fonts and line height on real charts, at zoom
// steps in and out as the view makes them, with real faces.
#include <gtest/gtest.h>

#include <QImage>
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

}  // namespace

TEST(FixedFontFit, SameFontsAsMeasuringEveryLineOnRealCharts) {
    const std::vector<std::string> files = {
        test::gedcom_dir() + "/bourbon.ged",          test::gedcom_dir() + "/kennedy.ged",
        test::gedcom_dir() + "/bach.ged",             test::gedcom_dir() + "/TGC551LF.ged",
        test::data_dir() + "/paint/family.ged",       test::data_dir() + "/paint/capitals.ged",
        test::data_dir() + "/birth_death_events.ged", test::data_dir() + "/named_identifiers.ged",
        test::data_dir() + "/places_and_flags.ged",   test::data_dir() + "/tree/cousins.ged",
    };
    // Names only (the defaults show death and marriage places), then every line.
    const std::vector<std::vector<const char*>> settings = {
        {},
        {"epoux=1", "daten=1", "lieu=1", "dated=1", "lieu_dece=1", "setmariage=1", "lieu_mariage=1", "daten_epoux=1",
         "lieun_epoux=1", "dated_epoux=1", "lieud_epoux=1", "setprenom=3"},
    };
    // Zoom steps in and out of a 640 x 480 window, coming back to sizes already fitted: the
    // smallest leave too little room for some fonts.
    const std::vector<double> zooms = {1, 2, 4, 8, 4, 2, 1, 0.5, 0.25, 0.125, 0.25, 16, 64, 1};
    QImage picture(16, 16, QImage::Format_RGB32), other(16, 16, QImage::Format_RGB32);
    int lowered = 0, runs = 0;
    for (const std::string& file : files) {
        for (const auto& set : settings) {
            for (int pick = 0; pick < 3; ++pick) {
                Chart kept, full;
                for (Chart* c : {&kept, &full}) {
                    model::set_setting(c->state, "police_fixe", "1");
                    for (const char* kv : set) {
                        const std::string s = kv;
                        ASSERT_TRUE(model::set_setting(c->state, s.substr(0, s.find('=')), s.substr(s.find('=') + 1)));
                    }
                }
                // The first person, one from the middle and the last, with descendants and ancestors.
                model::ChartState probe_state{kept.host};
                ASSERT_GT(model::lireged(probe_state, file), 0) << file;
                const int persons = probe_state.person_count;
                const int origin = pick == 0 ? 1 : pick == 1 ? std::max(1, persons / 2) : persons;
                bool opened = true;
                for (Chart* c : {&kept, &full}) {
                    c->chooser.answers = {{true, origin, 3}};
                    c->state.chooser = &c->chooser;
                    opened = opened && model::open_gedcom(c->state, file) == 0 &&
                             (c->state.desc_count > 0 || c->state.asc_count > 0);
                }
                if (!opened) continue;
                for (double zoom : zooms) {
                    SCOPED_TRACE(file + " origin " + std::to_string(origin) + " zoom " + std::to_string(zoom) +
                                 " settings " + std::to_string(&set - settings.data()));
                    const int w = static_cast<int>(638 * zoom), h = static_cast<int>(478 * zoom);
                    FontsQtDc keyed(picture, true), unkeyed(other, false);
                    ASSERT_NE(keyed.text_measure_key(), 0u);
                    bool lower = false, ignored = false;
                    const std::string want = fitted(full, unkeyed, w, h, lower);
                    EXPECT_EQ(fitted(kept, keyed, w, h, ignored), want);
                    lowered += lower ? 1 : 0;
                    ++runs;
                }
                EXPECT_TRUE(kept.messages.empty());
                EXPECT_TRUE(full.messages.empty());
            }
        }
    }
    EXPECT_GT(runs, 300);
    // Some runs lowered the line height where a font could not fit.
    EXPECT_GT(lowered, 0);
}
