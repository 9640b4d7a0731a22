/*
 * Checks on_reset_options against a MemoryProfile that starts from a customised Settings section.
 * expected_reset_writes lists, in order, every profile write the reset must make: integer and
 * string values plus one deletion of the open key. The tests compare that list with the recorded
 * writes. They also read fields of the reset state and of a second ChartState built from the same
 * profile, standing for the state loaded after a restart. Finally they check when the reset
 * rebuilds the chart for the first ancestor.
 */
#include "model/options_reset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/chart_state.h"
#include "platform/host.h"
#include "platform/profile.h"

using namespace quorvel::model;
using quorvel::platform::MemoryProfile;
using quorvel::platform::ProfileWrite;
using quorvel::platform::RecordingHost;

namespace {

// The reset's writes as the options reset lists them, in order.
std::vector<ProfileWrite> expected_reset_writes() {
    // Every entry goes to Settings, so the order of the calls below is the exact order the reset
    // must write in.
    std::vector<ProfileWrite> w;
    // num records an integer write and leaves the string empty. str records a string write with 0
    // as its integer.
    auto num = [&](std::string name, std::uint32_t v) { w.push_back({"Settings", name, ProfileWrite::Int, v, {}}); };
    auto str = [&](std::string name, std::u16string v) {
        w.push_back({"Settings", name, ProfileWrite::String, 0, v});
    };
    // The first block, from setnom to setcousin, comes before any font key.
    for (auto [name, v] : std::initializer_list<std::pair<const char*, std::uint32_t>>{
             {"setnom", 1}, {"epoux", 0}, {"setprenom", 2}, {"setnaissance", 0}, {"setmariage", 0},
             {"setdece", 0}, {"lieu", 0}, {"interval", 1}, {"setaccolade", 0}, {"tuyau", 0}, {"larg", 50},
             {"largeur_pen", 1}, {"m_gene", 16}, {"m_gened", 16}, {"setcousin", 1}})
        num(name, v);
    // Each font prefix is paired with its colour key, which is written last in its group. lf_titre
    // alone uses a dotted colour key name.
    const char* fonts[][2] = {{"lf_nom", "rgbColors_nom"},
                              {"lf_epoux", "rgbColors_epoux"},
                              {"lf_lieu", "rgbColors_lieu"},
                              {"lf_titre", "lf_titre.couleur"},
                              {"lf_date", "rgbColors_date"}};
    for (auto& [prefix, colour] : fonts) {
        const std::string p = prefix;
        // Only the title font gets a height and a width, written ahead of its weight. The other
        // fonts start at lfWeight.
        if (p == "lf_titre") {
            num(p + ".lfHeight", 20);
            num(p + ".lfWidth", 12);
        }
        num(p + ".lfWeight", 400);
        num(p + ".lfItalic", 0);
        num(p + ".lfUnderline", 0);
        num(p + ".lfStrikeOut", 0);
        num(p + ".lfCharSet", 0);
        num(p + ".lfOutPrecision", 6);
        num(p + ".lfClipPrecision", 1);
        num(p + ".lfQuality", 2);
        num(p + ".lfPitchAndFamily", 0);
        str(p + ".lfFaceName", u"Times New Roman");
        num(colour, 0);
    }
    // The pen colour and both brush colours, 0xFFFFFF each, come before the seven per-texture
    // keys. Rectangle keys are written before background keys.
    num("color_pen", 0);
    num("texture_rectangle.brush.lbColor", 0xFFFFFF);
    num("texture_fond.brush.lbColor", 0xFFFFFF);
    for (std::string p : {"texture_rectangle.", "texture_fond."}) {
        num(p + "type_couleur", 0);
        num(p + "type_degrade", 0);
        num(p + "couleur", 0);
        num(p + "variante", 0);
        str(p + "fichier", u"");
        num(p + "texture", 0);
        num(p + "motif", 0);
    }
    num("m_hauteur", 768);
    num("m_largeur", 1024);
    num("inverse_nom", 0);
    num("police_fixe", 0);
    str("titre", u"");
    for (auto [name, v] : std::initializer_list<std::pair<const char*, std::uint32_t>>{
             {"m_implexe.m_type", 0}, {"m_implexe.couleur", 0}, {"drapeau", 0}, {"m_miseenpage.m_largeur", 1},
             {"m_miseenpage.m_hauteur", 1}, {"m_casevide.m_ngd", 0}, {"m_casevide.m_ndg", 1},
             {"m_casevide.m_nag", 0}, {"m_gedcom.t0", 1}, {"m_gedcom.t1", 2}, {"m_gedcom.t2", 3},
             {"m_gedcom.t3", 4}, {"m_gedcom.t4", 5}, {"inversion_temps", 0}, {"p_titre", 0}, {"d_titre", 0},
             {"color_sex", 0}, {"lieu_mariage", 0}, {"lieu_dece", 0}, {"setsosa", 0}, {"daten", 0}, {"dated", 0},
             {"format_signe_naissance", 176}, {"format_signe_dece", 43}, {"format_signe_mariage", 61},
             {"tri", 0}, {"typeformat", 4}, {"langue", 4}, {"maj", 1}})
        num(name, v);
    // The open key is deleted, not written, between maj and automise. Afterwards get_string falls
    // back to its default for it.
    w.push_back({"Settings", "open", ProfileWrite::Deleted, 0, {}});
    for (auto [name, v] : std::initializer_list<std::pair<const char*, std::uint32_t>>{
             {"automise", 0}, {"aboville", 0}, {"setma_gene", 0}, {"diff_couple", 1}, {"rectangle_rond", 0},
             {"m_haut_elip", 10}, {"m_larg_elip", 10}})
        num(name, v);
    return w;
}

// Sets keys the reset writes (larg, the lf_nom face, titre, the lf_titre height, color_sex, the
// implex colour, the box fill kind). It also sets keys the reset leaves alone (biologique, the
// four _epoux keys, texture_mariage_couleur), and an open path the reset must delete.
const char* kCustomised =
    "[Settings]\nbiologique=0\nopen=/home/someone/trees\ndaten_epoux=1\ndated_epoux=1\nlieun_epoux=1\n"
    "lieud_epoux=1\ntexture_mariage_couleur=5\nlarg=120\nlf_nom.lfFaceName=DejaVu Sans\ntitre=Famille\n"
    "lf_titre.lfHeight=44\ncolor_sex=1\nm_implexe.couleur=255\ntexture_rectangle.type_couleur=3\n";

}  // namespace

// Recording is switched on after the state is built, so the list holds only the writes made by
// on_reset_options.
TEST(OptionsReset, WritesExactlyTheListedValuesInOrder) {
    RecordingHost host;
    MemoryProfile profile(kCustomised);
    ChartState s(host, profile);
    profile.record_writes = true;
    on_reset_options(s);
    const auto expected = expected_reset_writes();
    // The size is asserted first so the indexed loop below stays inside both vectors.
    ASSERT_EQ(profile.writes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(profile.writes[i], expected[i]) << "write " << i;
}

// Memory right after the reset need not match what was written. setaccolade is written as 0 yet
// reads 1 both now and after a restart. lieu_mariage, lieu_dece and daten are 1 in memory but 0
// once reloaded. Keys the reset does not write keep their customised values both ways.
TEST(OptionsReset, MemoryValuesAndTheValuesLoadedAfterARestart) {
    RecordingHost host;
    MemoryProfile profile(kCustomised);
    ChartState s(host, profile);
    // Non-default values here let the checks after the reset show it puts them back: zoom 1,
    // scrolls 0, filter entry and mode 0, gedcom_language 0, format bar 1, and hatch kFillHatch.
    s.zoom = 16;
    s.scroll_x = 40;
    s.scroll_y = 50;
    s.filter_root[2] = 9;
    s.filter_mode = 2;
    s.gedcom_language = 3;
    s.show_format_bar = 0;
    s.texture_fond.brush.hatch = 0;
    on_reset_options(s);

    struct Case {
        const char* what;
        double now, after_restart, expected_now, expected_after;
    };
    // Built after the reset from the same profile, so its fields are what a restart would load.
    ChartState r(host, profile);
    const Case cases[] = {
        {"setaccolade (0 written)", double(s.setaccolade), double(r.setaccolade), 1, 1},
        {"lieu_mariage", double(s.lieu_mariage), double(r.lieu_mariage), 1, 0},
        {"lieu_dece", double(s.lieu_dece), double(r.lieu_dece), 1, 0},
        {"daten", double(s.daten), double(r.daten), 1, 0},
        {"color_sex", double(s.color_sex), double(r.color_sex), 0, 0},
        {"box colour", double(s.texture_rectangle.brush.color), double(r.texture_rectangle.brush.color), 0xFFFFFF, 0xFFFFFF},
        {"box fill kind", double(s.texture_rectangle.type_couleur), double(r.texture_rectangle.type_couleur), 0, 0},
        {"implex colour", double(s.m_implexe.couleur), double(r.m_implexe.couleur), 0, 0},
        {"larg", s.larg, r.larg, 50, 50},
        {"title height", double(s.lf_titre.height), double(r.lf_titre.height), 20, 20},
        {"biologique untouched", double(s.biologique), double(r.biologique), 0, 0},
        {"daten_epoux untouched", double(s.daten_epoux), double(r.daten_epoux), 1, 1},
        {"lieud_epoux untouched", double(s.lieud_epoux), double(r.lieud_epoux), 1, 1},
        {"marriage colour untouched", double(s.texture_mariage_couleur), double(r.texture_mariage_couleur), 5, 5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.now, c.expected_now) << c.what << " right after the reset";
        EXPECT_EQ(c.after_restart, c.expected_after) << c.what << " after a restart";
    }
    EXPECT_EQ(std::u16string(s.lf_nom.face_name), u"Times New Roman");
    EXPECT_TRUE(s.titre.empty());
    EXPECT_EQ(s.zoom, 1);
    EXPECT_EQ(s.scroll_x, 0);
    EXPECT_EQ(s.scroll_y, 0);
    EXPECT_EQ(s.filter_root[2], 0);
    EXPECT_EQ(s.filter_mode, 0);
    EXPECT_EQ(s.gedcom_language, 0);
    EXPECT_EQ(s.show_format_bar, 1);
    EXPECT_EQ(s.texture_fond.brush.hatch, kFillHatch);
    EXPECT_EQ(profile.get_string("Settings", "open", u"(none)"), u"(none)");
}

// With asc_count at 0 the origin stays 3. With asc_count 2 and box 1 holding person 7, the reset
// rebuilds and person 7 becomes the origin.
TEST(OptionsReset, RebuildsForTheFirstAncestorOnlyWhenThereAreAncestorBoxes) {
    RecordingHost host;
    MemoryProfile profile;
    ChartState s(host, profile);
    s.origin = 3;
    on_reset_options(s);
    EXPECT_EQ(s.origin, 3) << "no ancestor boxes: nothing rebuilt";
    s.asc_count = 2;
    s.asc_boxes[1].person = 7;
    on_reset_options(s);
    EXPECT_EQ(s.origin, 7);
}
