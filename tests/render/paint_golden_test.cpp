// Whole paints of small charts compared call by call with reviewed recordings: every chart type
// and each option that changes the geometry, one fixture per behaviour. The recordings live in
// tests/data/golden/paint/; QUORVEL_UPDATE_GOLDEN=1 rewrites them (review the diff).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "model/settings.h"
#include "paint_fixture.h"
#include "platform/text_codec.h"

namespace quorvel::test {
namespace {

struct GoldenCase {
    const char* name;
    const char* origin;  // GEDCOM identifier number in `file`
    int type;
    std::vector<const char*> settings;                // NAME=VALUE before the file is read
    std::function<void(model::ChartState&)> tweak;    // after the layout, before the paint
    int width = 800;   // paint size
    int height = 600;
    const char* file = "paint/family.ged";
};

void fill(model::FillStyle& f, int kind) {
    f.type_couleur = static_cast<std::uint8_t>(kind);
    f.brush.color = platform::rgb(240, 230, 200);
    f.couleur = platform::rgb(90, 120, 200);
    f.type_degrade = model::GRADIENT_VERTICAL;
    f.texture = 170;
    f.motif = 5;
}

void picture_fill(model::FillStyle& f) {
    fill(f, model::FILL_PICTURE);
    const std::u16string path = platform::utf8_to_utf16(data_dir() + "/fuzz/pictures/small.bmp");
    path.copy(f.fichier, model::kFillFileUnits - 1);
}

const std::vector<GoldenCase>& cases() {
    static const std::vector<GoldenCase> all = {
        // Chart types.
        {"type1_descendants", "1", 1, {}, {}},
        {"type2_ancestors_implex", "12", 2, {}, {}},
        {"type3_both", "8", 3, {}, {}},
        {"type7_siblings", "8", 7, {}, {}},
        {"type15_uncles_aunts", "8", 15, {}, {}},
        // The file's last individual is an ancestor outside the descendant part: the count of
        // the working table drops below it, its drawing copy does not.
        {"type3_last_person", "12", 3, {"daten=1", "lieu=1"}, {}},
        // Options that change the geometry, on the chart of person 3 (two unions, parents, children).
        {"mirrored", "3", 3, {"inversion_temps=1"}, {}},
        {"event_lines", "3", 3, {"daten=1", "lieu=1", "dated=1", "lieu_dece=1", "setnaissance=1", "setdece=1"}, {}},
        {"numbers", "3", 3, {"setsosa=1", "setma_gene=1", "aboville=1"}, {}},
        {"spouses", "3", 3,
         {"epoux=1", "setmariage=1", "lieu_mariage=1", "daten_epoux=1", "dated_epoux=1", "lieun_epoux=1"}, {}},
        {"flags_country", "3", 3, {"drapeau=1", "daten=1", "lieu=1"}, {}},
        {"flags_region", "3", 3, {"drapeau=2", "daten=1", "lieu=1"}, {}},
        {"flags_department", "3", 3, {"drapeau=3", "daten=1", "lieu=1"}, {}},
        {"rounded_boxes", "3", 3, {"rectangle_rond=1"}, {}},
        {"fixed_size_fonts", "3", 3, {"police_fixe=1", "epoux=1", "daten=1", "lieu=1"}, {}},
        {"pipes", "3", 3, {"tuyau=1"}, {}},
        {"elbows", "3", 3, {"setaccolade=0"}, {}},
        {"fill_gradient", "3", 3, {},
         [](model::ChartState& s) {
             fill(s.texture_rectangle, model::FILL_GRADIENT);
             fill(s.texture_fond, model::FILL_GRADIENT);
         }},
        {"fill_texture", "3", 3, {},
         [](model::ChartState& s) {
             fill(s.texture_rectangle, model::FILL_TEXTURE);
             fill(s.texture_fond, model::FILL_TEXTURE);
         }},
        {"fill_pattern", "3", 3, {},
         [](model::ChartState& s) {
             fill(s.texture_rectangle, model::FILL_PATTERN);
             fill(s.texture_fond, model::FILL_PATTERN);
         },
         200, 150},  // small: the background is 8 × 8 tiles
        {"fill_picture", "3", 3, {},
         [](model::ChartState& s) {
             picture_fill(s.texture_rectangle);
             picture_fill(s.texture_fond);
         }},
        {"title_corner", "3", 3, {"p_titre=2"},
         [](model::ChartState& s) { s.titre = u"Famille Martin"; }},
        // Surnames and places in capitals with letters beyond ASCII: Latin-1, Latin Extended,
        // Greek, Cyrillic, Vietnamese; ß has no capital of its own and stays.
        {"capitals", "1", 1, {"epoux=1", "daten=1", "lieu=1", "setmariage=1", "lieu_mariage=1", "lieun_epoux=1", "maj=1"}, {}, 800, 600,
         "paint/capitals.ged"},
    };
    return all;
}

std::string golden_path(const std::string& name) { return data_dir() + "/golden/paint/" + name + ".txt"; }

// The recording, then the messages the paint collected.
std::string paint_recording(const GoldenCase& c) {
    PaintFixture f;
    for (const char* s : c.settings) {
        const std::string kv = s;
        const std::size_t eq = kv.find('=');
        EXPECT_TRUE(model::set_setting(f.state, kv.substr(0, eq), kv.substr(eq + 1))) << s;
    }
    EXPECT_TRUE(f.open(c.file, std::atoi(c.origin), c.type)) << c.name;
    if (c.tweak) c.tweak(f.state);
    platform::RecordingDc dc;
    f.paint(dc, c.width, c.height);
    std::string out = dc.dump();
    for (const auto& m : f.messages.pending())
        out += "message " + platform::utf16_to_utf8(m.text) + " | " + platform::utf16_to_utf8(m.caption) + " | " +
               std::to_string(m.type) + "\n";
    return out;
}

class PaintGolden : public testing::TestWithParam<GoldenCase> {};

TEST_P(PaintGolden, MatchesRecording) {
    const GoldenCase& c = GetParam();
    const std::string got = paint_recording(c);
    const std::string path = golden_path(c.name);
    if (std::getenv("QUORVEL_UPDATE_GOLDEN")) {
        std::ofstream(path, std::ios::binary) << got;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "missing " << path << " (QUORVEL_UPDATE_GOLDEN=1 writes it)";
    std::stringstream want;
    want << in.rdbuf();
    // Compare line by line so a failure names the first call that differs.
    std::istringstream a(got), b(want.str());
    std::string la, lb;
    int line = 0;
    while (true) {
        const bool ha = static_cast<bool>(std::getline(a, la));
        const bool hb = static_cast<bool>(std::getline(b, lb));
        ++line;
        if (!ha && !hb) break;
        ASSERT_EQ(ha ? la : "<end>", hb ? lb : "<end>") << c.name << " line " << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Charts, PaintGolden, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<GoldenCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvel::test
