// The person box painter: single boxes compared call by call with reviewed recordings, one per
// option that changes a box (tests/data/golden/box/; QUORVEL_UPDATE_GOLDEN=1 rewrites them, review
// the diff), and the behaviours that matter checked on their own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "render/affinom.h"
#include "render/box_fixture.h"
#include "render/font_fit.h"
#include "test_paths.h"

using namespace quorvel;
using namespace quorvel::render;
using quorvel::test::BoxFixture;

namespace {

// Flag codes for the three flag levels, given to Joseph, Rose and Kathleen in the constructor;
// TheSameFlagIsMadeOnceForBoxesInARow switches Kathleen to 208 so that a different flag has to be
// built.
constexpr int kFrance = 207;
constexpr int kHauteNormandie = 469;
constexpr int kEure = 494;

/// A family around Joseph: his two wives, his daughter by the first, her husband. The box
/// geometry is that of a chart 30 units across with boxes 50 wide drawn 204 pixels wide: the box
/// spans 18..122, its text starts at 20 and the flag separator stands at 91.
struct BoxPaint : BoxFixture {
    // Each person is the index that the fixture's person() returns; the cases paint other boxes by
    // pointing who at another of these indices.
    int joseph = person(u"Kennedy", u"Joseph", u"Joseph Patrick");
    int rose = person(u"Fitzgerald", u"Rose", u"Rose Elizabeth", model::SEX_OTHER);
    int ann = person(u"Smith", u"Ann", u"Ann", model::SEX_OTHER);
    int kathleen = person(u"Kennedy", u"Kathleen", u"Kathleen Agnes", model::SEX_OTHER);
    int william = person(u"Cavendish", u"William", u"William");
    // Stays null unless use_flags is called, so paint passes a null flag device whenever flags are
    // off.
    std::unique_ptr<platform::Dc> flag_dc;

    // affinom's arguments that the cases change.
    int kind = AFFINOM_DESCENDANT;
    // Default arguments for affinom, which each case may overwrite before paint. The default
    // geometry gives a recorded rectangle of 18 10 123 …, with text at x 20.
    int box_index = 2;
    int who = joseph;
    int unions = 0;
    model::Int128 sosa{0};
    std::int32_t left = 18, top = 10, width = 104, text_offset = 2, link_offset = 25;
    int column = 0;

    // text_percent is passed straight to BoxFixture; every case here uses the default of 100.
    explicit BoxPaint(int text_percent = 100) : BoxFixture(text_percent) {
        birth(joseph, 1888, 9, 6, u"Boston");
        death(joseph, 1969, 11, 18, u"Hyannis Port");
        birth(rose, 1890, 7, 22, u"Boston");
        death(rose, 1995, 1, 22, u"Hyannis Port");
        birth(kathleen, 1920, 2, 20, u"Brookline");
        marry(joseph, rose, 1914, u"Boston");
        marry(joseph, ann, 1950, u"Dublin");
        marry(kathleen, william, 1944, u"London");
        // Joseph needs at least one child for union bars to appear; UnionBarsOnlyForSeveralUnions
        // sets this to 0 to suppress them.
        edit(joseph, [](model::PersonRecord& r) { r.child_count = 1; });
        edit(kathleen, [&](model::PersonRecord& r) {
            r.father = joseph;
            r.mother = rose;
        });
        // Numbering writes the Aboville texts into the person table only.
        model::copy_cut(u"1", state.persons[joseph].aboville_text);
        model::copy_cut(u"1.1", state.persons[kathleen].aboville_text);
        // The three members of the first family share the same flag. Only William has none until a
        // test gives him one.
        for (int p : {joseph, rose, kathleen}) {
            edit(p, [](model::PersonRecord& r) {
                r.flag_country = kFrance;
                r.flag_region = kHauteNormandie;
                r.flag_department = kEure;
            });
        }
        // Birth and death place and date lines are both on, so B() returns 1 and den() returns 6
        // in every case unless a case clears them.
        state.lieu = state.daten = state.dated = state.lieu_dece = 1;
        state.setnaissance = state.setdece = 1;
        state.line_height = 30;
        state.year_font_ok = 1;
        state.font_year = dc.create_font(platform::LogFont{.height = 14, .width = 4});
        state.rgbColors_nom = 0x000080;
        state.rgbColors_lieu = 0x008000;
        state.rgbColors_epoux = 0x800000;
        state.rgbColors_date = 0x808080;
        ctx.bh = 70;  // 14 layout units with both event lines
        ctx.pens[0] = dc.create_pen(platform::PS_SOLID, 1, 0);
        ctx.box_brush = dc.create_solid_brush(0xC8E6F0);
    }

    // B() is 1 only when at least one birth line option and at least one death line option are
    // set. den() is then 6, and 10 otherwise.
    int B() const { return (state.lieu || state.daten) && (state.dated || state.lieu_dece) ? 1 : 0; }
    int den() const { return 10 - 4 * B(); }

    /// The fill height the box placement would pass.
    std::int32_t fill_height() const {
        // The sum is kept in 64 bits because unions × (3n+4) × line_height passes the 32-bit range
        // in the deep-zoom test. There 2 × 13 × 900,000,000 / 6 + 2,000,000,000 = 5.9e9, which is
        // then clamped to INT32_MAX.
        std::int64_t h = ctx.bh;
        // Union slots count only for descendant boxes with spouse lines on and a line height above
        // 2.
        if (kind == AFFINOM_DESCENDANT && state.epoux != 0 && state.line_height > 2) {
            const int n = (state.lieu_mariage || state.setmariage) + (state.dated_epoux || state.lieud_epoux) +
                          (state.lieun_epoux || state.daten_epoux);
            h += std::int64_t{unions} * (3 * n + 4) * state.line_height / den();
        }
        // Ancestor boxes that show a number add a band of 4 layout units. With the defaults that
        // is 4 × 30 / 6 = 20 pixels.
        if (kind == AFFINOM_ANCESTOR && (state.setsosa == 2 || state.setma_gene == 2))
            h += 4 * std::int64_t{state.line_height} / den();
        return static_cast<std::int32_t>(std::min<std::int64_t>(h, INT32_MAX));
    }

    // The golden cases use levels 1, 2 and 3 for their country, region and department variants.
    // The compatible DC is where affinom builds flag bitmaps.
    void use_flags(int level) {
        state.drapeau = level;
        flag_dc = dc.create_compatible_dc();
    }

    // Sets the box fill style and builds the box image from it. Only gradient (256) and pattern
    // (8) get a nonzero image size.
    void fill_with(int kind_of_fill) {
        model::FillStyle& f = state.texture_rectangle;
        f.type_couleur = static_cast<std::uint8_t>(kind_of_fill);
        f.brush.color = platform::rgb(240, 230, 200);
        f.couleur = platform::rgb(90, 120, 200);
        f.texture = 170;
        f.motif = 5;
        // The path is cut to kFillFileUnits - 1 units; the last unit of fichier is not written.
        if (kind_of_fill == model::FILL_PICTURE) {
            const std::u16string path = platform::utf8_to_utf16(test::data_dir() + "/fuzz/pictures/small.bmp");
            path.copy(f.fichier, model::kFillFileUnits - 1);
        }
        const int size = kind_of_fill == model::FILL_GRADIENT ? 256 : kind_of_fill == model::FILL_PATTERN ? 8 : 0;
        Image::create(images.box_image, messages, 1, 32, size, size, kind_of_fill, f.brush.color, f.couleur, 1, 0,
                      f.fichier, f.texture, f.motif);
    }

    /// Paints the box and returns what was recorded, then the messages collected.
    std::string paint() {
        // Clears earlier recordings so that counts and dumps describe this paint alone. Tests that
        // paint twice rely on this.
        dc.clear_calls();
        affinom(ctx, left, top, width, ctx.bh, text_offset, dc, ctx.pens[0], ctx.box_brush, fill_height(), 32,
                ctx.W, column, ctx.client, who, flag_dc.get(), sosa, unions, kind, box_index, link_offset);
        std::string out = dc.dump();
        // Messages go after the calls, so golden files also catch any change in reported failures.
        for (const auto& m : messages.pending())
            out += "message " + platform::utf16_to_utf8(m.text) + " | " + platform::utf16_to_utf8(m.caption) + "\n";
        return out;
    }

    // Only the text_out calls: position and string for each text drawn.
    std::vector<std::string> texts() const { return calls_of({"text_out"}); }
};

// name is both the golden file's base name and the generated test name, so it must stay a valid
// test identifier.
struct GoldenCase {
    const char* name;
    std::function<void(BoxPaint&)> setup;
};

// Turns on every marriage and spouse line, so that each of the three groups in fill_height counts
// (n = 3), and gives Joseph two unions.
void spouses(BoxPaint& p) {
    p.state.epoux = 1;
    p.state.setmariage = 1;
    p.state.lieu_mariage = 1;
    p.state.daten_epoux = 1;
    p.state.lieun_epoux = 1;
    p.state.dated_epoux = 1;
    p.unions = 2;
}

const std::vector<GoldenCase>& golden_cases() {
    // Built once and returned by reference, because ValuesIn and every parameterised instance read
    // the same vector.
    static const std::vector<GoldenCase> all = {
        {"plain", [](BoxPaint&) {}},
        {"no_event_lines",
         [](BoxPaint& p) {
             // With no event lines B() is 0 and den() is 10, so the box shrinks to 50.
             p.state.lieu = p.state.daten = p.state.dated = p.state.lieu_dece = 0;
             p.ctx.bh = 50;
         }},
        {"ancestor_numbers",
         [](BoxPaint& p) {
             p.kind = AFFINOM_ANCESTOR;
             p.box_index = 9;
             // A large Sosa number, to check how a long number is drawn in the number band.
             p.sosa = model::Int128(1048576);
             p.state.setsosa = p.state.setma_gene = 2;
             p.state.font_number = p.dc.create_font(platform::LogFont{.height = 20, .width = 4});
         }},
        {"root_numbers",
         [](BoxPaint& p) {
             p.box_index = 1;
             p.state.setsosa = p.state.setma_gene = p.state.aboville = 2;
             p.state.font_number = p.dc.create_font(platform::LogFont{.height = 20, .width = 4});
         }},
        {"aboville",
         [](BoxPaint& p) {
             // Kathleen carries the Aboville text "1.1" written in the constructor.
             p.who = p.kathleen;
             p.box_index = 3;
             p.state.aboville = 2;
             p.state.font_number = p.dc.create_font(platform::LogFont{.height = 20, .width = 4});
         }},
        {"spouses", spouses},
        {"spouses_parents_bar",
         [](BoxPaint& p) {
             spouses(p);
             p.who = p.kathleen;
             // A child box with one union, so any bar comes from her parents' union rather than
             // her own.
             p.unions = 1;
             p.box_index = 3;
         }},
        {"flags_country", [](BoxPaint& p) { p.use_flags(1); }},
        {"flags_region", [](BoxPaint& p) { p.use_flags(2); }},
        {"flags_department_spouses",
         [](BoxPaint& p) {
             p.use_flags(3);
             spouses(p);
         }},
        {"rounded",
         [](BoxPaint& p) {
             p.state.rectangle_rond = 1;
             p.state.m_larg_elip = 20;
             p.state.m_haut_elip = 30;
             p.box_index = 1;
             p.state.setsosa = 2;
             p.state.font_number = p.dc.create_font(platform::LogFont{.height = 20, .width = 4});
             spouses(p);
         }},
        {"fill_gradient", [](BoxPaint& p) { p.fill_with(model::FILL_GRADIENT); }},
        {"fill_texture", [](BoxPaint& p) { p.fill_with(model::FILL_TEXTURE); }},
        {"fill_pattern",
         [](BoxPaint& p) {
             p.fill_with(model::FILL_PATTERN);
             spouses(p);
             p.unions = 1;
         }},
        {"fill_picture", [](BoxPaint& p) { p.fill_with(model::FILL_PICTURE); }},
        {"fill_none", [](BoxPaint& p) { p.state.texture_rectangle.type_couleur = 9; }},
        {"fixed_size_fonts",
         [](BoxPaint& p) {
             spouses(p);
             p.state.police_fixe = 1;
             // The descendant box must be set up before fit_fixed_fonts works on ctx, so these two
             // calls stay in this order.
             p.desc_box(p.joseph);
             fit_fixed_fonts(p.ctx);
         }},
        {"uncle_mirrored",
         [](BoxPaint& p) {
             // A box of the third kind, drawn with the time direction reversed.
             p.kind = AFFINOM_OTHER;
             p.state.inversion_temps = 1;
         }},
    };
    return all;
}

class BoxGolden : public testing::TestWithParam<GoldenCase> {};

TEST_P(BoxGolden, MatchesRecording) {
    const GoldenCase& c = GetParam();
    BoxPaint p;
    // The setup runs on a fresh fixture, so no case sees another's state.
    c.setup(p);
    const std::string got = p.paint();
    const std::string path = test::data_dir() + "/golden/box/" + c.name + ".txt";
    // In update mode the recording is written and the test passes without comparing; the diff has
    // to be reviewed by hand.
    if (std::getenv("QUORVEL_UPDATE_GOLDEN")) {
        std::ofstream(path, std::ios::binary) << got;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "missing " << path << " (QUORVEL_UPDATE_GOLDEN=1 writes it)";
    std::stringstream want;
    want << in.rdbuf();
    std::istringstream a(got), b(want.str());
    std::string la, lb;
    // Compares line by line and stops at the first difference. The shorter side shows "<end>", so
    // a missing or extra call is reported with its line number.
    for (int line = 1;; ++line) {
        const bool ha = static_cast<bool>(std::getline(a, la));
        const bool hb = static_cast<bool>(std::getline(b, lb));
        if (!ha && !hb) break;
        ASSERT_EQ(ha ? la : "<end>", hb ? lb : "<end>") << c.name << " line " << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Boxes, BoxGolden, testing::ValuesIn(golden_cases()),
                         [](const testing::TestParamInfo<GoldenCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Counts recorded calls that calls_of selects for the given prefix, such as "rectangle" or a full
// "text_out x y" start.
int count_of(const BoxPaint& p, std::string_view prefix) { return static_cast<int>(p.calls_of({prefix}).size()); }

}  // namespace

// With names off only the two years are written, both at 17 35. The box rectangle and the flag are
// still drawn once each.
TEST(Affinom, WithoutNamesTheBoxKeepsItsFillFlagAndYears) {
    BoxPaint p;
    p.use_flags(1);
    p.state.setnom = 0;
    p.paint();
    EXPECT_EQ(p.texts(), (std::vector<std::string>{"text_out 17 35 \"1888\"", "text_out 17 35 \"1969\""}));
    EXPECT_EQ(count_of(p, "rectangle"), 1);
    EXPECT_EQ(count_of(p, "stretch_blt"), 1);
}

TEST(Affinom, ANameThatFitsNoFontLeavesTheBoxWithoutText) {
    BoxPaint p;
    spouses(p);
    p.box_index = 1;
    // Same setup as the rounded golden case without its corners; only the text width changes.
    p.state.setsosa = 2;
    p.state.font_number = p.dc.create_font(platform::LogFont{.height = 20, .width = 4});
    p.ctx.W = 20;  // box text width 8: under a pixel per character of the name
    p.paint();
    EXPECT_EQ(p.texts(), (std::vector<std::string>{"text_out 17 35 \"1888\"", "text_out 17 35 \"1969\""}));
    EXPECT_EQ(count_of(p, "create_solid_brush"), 0);  // the unions' bars go with their lines
}

TEST(Affinom, DeathLineWithoutBirthLinesStaysInTheBox) {
    // Only death lines: the box is 10 layout units (50 pixels) for a name line of 30 and one
    // event line of 20; the death line takes the birth line's slot, below the name.
    BoxPaint p;
    // Only the death options stay on, so B() is 0 and den() is 10.
    p.state.lieu = p.state.daten = 0;
    p.ctx.bh = 50;
    p.paint();
    // The bottom is top 10 plus the fill height 50. The right edge is recorded as 123 for a box
    // spanning 18..122.
    EXPECT_EQ(p.calls_of({"rectangle"}), std::vector<std::string>{"rectangle 18 10 123 60"});
    EXPECT_EQ(p.texts()[0], "text_out 20 10 \"KENNEDY Joseph\"");
    // The y of 40 is the name line's top 10 plus its height of 30.
    EXPECT_EQ(p.texts()[1], "text_out 20 40 \"+ 18/11/1969 HYANNIS PORT\"");
}

// A root box numbered only by Aboville: the band is added (rectangles at 100 and 80) but nothing
// is written at its top y of 80.
TEST(Affinom, RootWithOnlyAbovilleNumbersHasAnEmptyBand) {
    BoxPaint p;
    p.box_index = 1;
    p.state.aboville = 2;
    p.state.font_number = p.dc.create_font(platform::LogFont{.height = 20, .width = 4});
    p.paint();
    EXPECT_EQ(p.calls_of({"rectangle"}),
              (std::vector<std::string>{"rectangle 18 10 123 100", "rectangle 18 10 123 80"}));
    EXPECT_EQ(count_of(p, "text_out 20 80"), 0);
}

// Bars need more than one union, at least one child and diff_couple on; removing any one of the
// three gives no bar brush.
TEST(Affinom, UnionBarsOnlyForSeveralUnions) {
    struct Case {
        const char* what;
        int unions;
        int child_count;
        int diff_couple;
        int bars;
    } cases[] = {
        {"two unions with children", 2, 1, 1, 2},
        {"one union", 1, 1, 1, 0},
        {"no children", 2, 0, 1, 0},
        {"bars switched off", 2, 1, 0, 0},
    };
    for (const Case& c : cases) {
        BoxPaint p;
        spouses(p);
        p.unions = c.unions;
        p.state.diff_couple = c.diff_couple;
        p.edit(p.joseph, [&](model::PersonRecord& r) { r.child_count = c.child_count; });
        p.paint();
        EXPECT_EQ(count_of(p, "create_solid_brush"), c.bars) << c.what;
    }
}

TEST(Affinom, ParentsBarColouredByTheirUnion) {
    struct Case {
        const char* what;
        int mother;  // 0: Rose, 1: Ann, 2: William (not Joseph's wife)
        const char* father_aboville;
        const char* mother_aboville;
        int mother_unions;
        const char* expected;  // the brush, or "" for no bar
    } cases[] = {
        {"first wife", 0, "1", "", 0, "create_solid_brush 0x0000FF -> 19"},
        {"second wife", 1, "1", "", 0, "create_solid_brush 0x00FF00 -> 19"},
        {"mother not among his wives", 2, "1", "", 0, "create_solid_brush 0xFFFFFF -> 19"},
        // The child descends from the mother in the chart: her unions give the colour, and
        // Joseph is her first husband.
        {"mother's line", 0, "2", "1", 2, "create_solid_brush 0x0000FF -> 19"},
        {"neither parent remarried", 0, "2", "1", 1, ""},
    };
    for (const Case& c : cases) {
        BoxPaint p;
        spouses(p);
        // Indexed by Case::mother.
        const int mothers[] = {p.rose, p.ann, p.william};
        p.who = p.kathleen;
        p.unions = 1;
        p.box_index = 3;
        p.edit(p.kathleen, [&](model::PersonRecord& r) { r.mother = mothers[c.mother]; });
        // Joseph's Aboville text decides whether the chart follows his line ("1") or the mother's.
        // In the last two cases his "2" hands the colour choice to the mother's "1".
        model::copy_cut(platform::utf8_to_utf16(c.father_aboville).c_str(), p.state.persons[p.joseph].aboville_text);
        model::copy_cut(platform::utf8_to_utf16(c.mother_aboville).c_str(),
                        p.state.persons[mothers[c.mother]].aboville_text);
        p.edit(mothers[c.mother], [&](model::PersonRecord& r) {
            // Giving the mother a second union makes her "remarried", which is what separates the
            // mother's line case from the last one.
            if (c.mother_unions > 1) {
                r.union_count = 2;
                r.spouse[1] = 999;
            }
        });
        p.paint();
        const auto brushes = p.calls_of({"create_solid_brush"});
        // An empty expected string means no brush at all may be created.
        if (*c.expected == 0) {
            EXPECT_TRUE(brushes.empty()) << c.what;
        } else {
            ASSERT_EQ(brushes.size(), 1u) << c.what;
            EXPECT_EQ(brushes[0], c.expected) << c.what;
        }
    }
}

TEST(Affinom, TheSameFlagIsMadeOnceForBoxesInARow) {
    BoxPaint p;
    p.use_flags(1);
    p.paint();
    // Rose has the same flag codes as Joseph, so the second paint must reuse the bitmap.
    p.who = p.rose;
    p.paint();
    // These counts cover only the second paint, because paint clears the recording first.
    EXPECT_EQ(count_of(p, "mem1: select_bitmap"), 0);
    EXPECT_EQ(count_of(p, "stretch_blt"), 1);
    // A person of another country (Belgium): the bitmap is put back and a new one made.
    p.edit(p.kathleen, [](model::PersonRecord& r) { r.flag_country = 208; });
    p.who = p.kathleen;
    p.paint();
    EXPECT_EQ(p.calls_of({"mem1: select_bitmap"}),
              (std::vector<std::string>{"mem1: select_bitmap 1x1x1 -> 16x11x32", "mem1: select_bitmap 16x11x32 -> 1x1x1"}));
    // flag_id records the last flag built, so it follows the switch to 208.
    EXPECT_EQ(p.state.flag_id, 208);
}

TEST(Affinom, SpouseFlagWithNoHeightIsNotDrawn) {
    BoxPaint p;
    p.use_flags(1);
    p.state.lieu = p.state.daten = p.state.dated = p.state.lieu_dece = 0;
    p.state.lieu_mariage = 0;
    p.state.epoux = 1;
    // Existing comment gives the slot size; with all event lines off den() is 10.
    p.state.line_height = 4;  // a union slot of (4 × 4) / 10 = 1 pixel: flag height 0
    p.ctx.bh = 10;
    p.who = p.kathleen;
    p.edit(p.william, [](model::PersonRecord& r) { r.flag_country = 208; });
    p.unions = 1;
    p.paint();
    EXPECT_EQ(count_of(p, "stretch_blt"), 1);  // the person's own flag only
    // William's flag was never built, so flag_id keeps Joseph's code.
    EXPECT_EQ(p.state.flag_id, kFrance);
}

TEST(Affinom, AFailedPenSelectionPaintsNothing) {
    BoxPaint p;
    // The first select_object fails, and affinom must stop at once, reporting the call but drawing
    // nothing.
    p.dc.fail_call("select_object", 1);
    p.paint();
    EXPECT_EQ(p.dc.calls().size(), 1u);
    EXPECT_EQ(p.message_texts(), std::vector<std::string>{"affinom : SelectObject : 32"});
}

TEST(Affinom, FailuresCollectedAndTheDeviceLeftAsFound) {
    BoxPaint p;
    spouses(p);
    // Each failing call is reported into the test's message list, and host.messages stays empty.
    // Painting goes on after each failure.
    p.dc.fail_call("text_out", 1);
    p.dc.fail_call("create_solid_brush", 1);
    p.paint();
    EXPECT_EQ(p.message_texts(),
              (std::vector<std::string>{"affinom : TextOut : 137", "afinom : CreateSolidBrush : 238"}));
    EXPECT_TRUE(p.host.messages.empty());
    // After the failures the alignment, background mode and the fixture's pen, brush and font (ids
    // 1, 2, 3) are all selected again.
    EXPECT_EQ(p.dc.text_align(), platform::TA_LEFT | platform::TA_TOP);
    EXPECT_EQ(p.dc.bk_mode(), platform::TRANSPARENT);
    EXPECT_EQ(p.dc.selected_pen(), 1u);
    EXPECT_EQ(p.dc.selected_brush(), 2u);
    EXPECT_EQ(p.dc.selected_font(), 3u);
    // Fonts fitted for the box are released with their line: only the fixture's own objects stay.
    EXPECT_EQ(p.dc.live_objects().size(), 3u);
}

TEST(Affinom, DeeplyZoomedBoxesSaturateAtTheDeviceEdge) {
    // A box starting near the end of the 32-bit range, with lines a billion pixels high: the
    // geometry is worked out without overflow and drawn clipped to the device's range.
    BoxPaint p;
    spouses(p);
    // Left plus width passes INT32_MAX, and the fill height from fill_height is clamped, so both
    // right and bottom edges saturate.
    p.left = 2'000'000'000;
    p.width = 1'000'000'000;
    p.ctx.bh = 2'000'000'000;
    p.state.line_height = 900'000'000;
    // The chart width is a floating value large enough that names still fit.
    p.ctx.W = 4e9;
    p.paint();
    // The whole fill, then the person part; the union bars' slots lie past the device's edge.
    EXPECT_EQ(p.calls_of({"rectangle 2000000000"}),
              (std::vector<std::string>{"rectangle 2000000000 10 2147483647 2147483647",
                                        "rectangle 2000000000 10 2147483647 2000000010"}));
    // Two further rectangles start at 1950000000, to the left of the box.
    EXPECT_EQ(p.calls_of({"rectangle 1950000000"}).size(), 2u);
}
