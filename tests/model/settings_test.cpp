/*
 * Tests the settings table through ChartState construction, set_setting and write_setting. A
 * ChartState built from a RecordingHost and a MemoryProfile loads every entry from the "Settings"
 * section, and repairs out-of-range values by each entry's rule or by the width of its member.
 * Write tests turn on record_writes, so only writes made after loading are compared. The
 * round-trip test builds a profile from settings_table itself, so it follows the table as entries
 * are added or reordered.
 */
#include "model/settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "model/chart_state.h"
#include "platform/host.h"
#include "platform/profile.h"

using namespace quorvel::model;
using quorvel::platform::MemoryProfile;
using quorvel::platform::ProfileWrite;
using quorvel::platform::RecordingHost;

namespace {

// Turns a LogFont face name into a u16string so it can be compared with EXPECT_EQ.
std::u16string face(const quorvel::platform::LogFont& f) { return f.face_name; }

}  // namespace

TEST(Settings, AnEmptyStoreLoadsEveryDefault) {
    RecordingHost host;
    MemoryProfile profile;
    // An empty profile, so every member takes its default.
    ChartState s(host, profile);
    struct Case {
        const char* what;
        // Every member is widened to double, so integers, bytes, colours and the width can share
        // one table.
        double actual, expected;
    } cases[] = {
        {"biologique", double(s.biologique), 1},   {"setnom", double(s.setnom), 1},
        {"epoux", double(s.epoux), 0},             {"setprenom", double(s.setprenom), 2},
        {"interval", double(s.interval), 1},       {"setaccolade", double(s.setaccolade), 1},
        {"larg", s.larg, 50.0},                    {"largeur_pen", double(s.largeur_pen), 1},
        {"m_gene", double(s.m_generations.m_gene), 16}, {"m_gened", double(s.m_generations.m_gened), 16},
        {"setcousin", double(s.setcousin), 1},     {"color_pen", double(s.color_pen), 0},
        {"box colour", double(s.texture_rectangle.brush.color), 0x80FFFF},
        {"background colour", double(s.texture_fond.brush.color), 0xFFFFFF},
        {"box style", double(s.texture_rectangle.brush.style), 0},
        {"box hatch", double(s.texture_rectangle.brush.hatch), 3},
        {"background hatch", double(s.texture_fond.brush.hatch), 3},
        {"texture_mariage_couleur", double(s.texture_mariage_couleur), 0xFFFF80},
        {"m_hauteur", double(s.m_hauteur), 768},   {"m_largeur", double(s.m_largeur), 1024},
        {"m_implexe.m_type", double(s.m_implexe.m_type), 0},
        {"m_implexe.couleur", double(s.m_implexe.couleur), 0x00FF00},
        {"m_miseenpage.m_largeur", double(s.m_miseenpage.m_largeur), 1},
        {"m_miseenpage.m_hauteur", double(s.m_miseenpage.m_hauteur), 1},
        {"m_ngd", double(s.m_casevide.m_ngd), 0},  {"m_ndg", double(s.m_casevide.m_ndg), 1},
        {"m_nag", double(s.m_casevide.m_nag), 0},
        {"t0", double(s.t0), 1}, {"t1", double(s.t1), 2}, {"t2", double(s.t2), 3}, {"t3", double(s.t3), 4},
        {"t4", double(s.t4), 5},
        {"color_sex", double(s.color_sex), 1},     {"lieu_mariage", double(s.lieu_mariage), 1},
        {"lieu_dece", double(s.lieu_dece), 1},     {"daten", double(s.daten), 0},
        {"format_signe_naissance", double(s.format_signe_naissance), 0xB0},
        {"format_signe_dece", double(s.format_signe_dece), '+'},
        {"format_signe_mariage", double(s.format_signe_mariage), '='},
        {"typeformat", double(s.typeformat), 4},   {"langue", double(s.langue), 4},
        {"maj", double(s.maj), 1},                 {"automise", double(s.automise), 0},
        {"diff_couple", double(s.diff_couple), 1}, {"m_haut_elip", double(s.m_haut_elip), 10},
        {"m_larg_elip", double(s.m_larg_elip), 10},
    };
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;
    for (const auto* f : {&s.lf_nom, &s.lf_epoux, &s.lf_lieu, &s.lf_titre, &s.lf_date}) {
        EXPECT_EQ(f->height, 20);
        EXPECT_EQ(f->width, 12);
        EXPECT_EQ(f->weight, 400);
        EXPECT_EQ(f->out_precision, 6);
        EXPECT_EQ(f->clip_precision, 1);
        EXPECT_EQ(f->quality, 2);
        // The five flags are summed to check that they are all zero at once.
        EXPECT_EQ(f->italic + f->underline + f->strike_out + f->char_set + f->pitch_and_family, 0);
        EXPECT_EQ(face(*f), u"Times New Roman");
    }
    EXPECT_TRUE(s.titre.empty());
    EXPECT_EQ(s.texture_rectangle.fichier[0], 0);
    EXPECT_TRUE(profile.data().sections.empty()) << "loading writes nothing";
}

// Each case loads one entry. Example traces: "-20" read as unsigned is far above 250, so larg
// falls back to 50; 300 keeps its low 8 bits, 300 - 256 = 44; 74565 is 0x12345, and only its low
// 16 bits, 0x2345, are kept.
TEST(Settings, LoadRulesRepairOutOfRangeValues) {
    struct Case {
        const char* name;
        const char* stored;
        std::function<double(const ChartState&)> member;
        // Expected member value after loading, rule included.
        double expected;
    } cases[] = {
        {"biologique", "5", [](const ChartState& s) { return s.biologique; }, 5},  // the second read has no rule
        {"setnom", "7", [](const ChartState& s) { return s.setnom; }, 1},
        {"epoux", "4294967295", [](const ChartState& s) { return s.epoux; }, 1},
        {"setprenom", "7", [](const ChartState& s) { return s.setprenom; }, 2},
        {"setprenom", "3", [](const ChartState& s) { return s.setprenom; }, 3},
        {"setprenom", "-1", [](const ChartState& s) { return s.setprenom; }, -1},  // signed comparison
        {"setnaissance", "2", [](const ChartState& s) { return s.setnaissance; }, 0},
        {"setnaissance", "1", [](const ChartState& s) { return s.setnaissance; }, 1},
        {"setmariage", "3", [](const ChartState& s) { return s.setmariage; }, 0},
        {"setdece", "-1", [](const ChartState& s) { return s.setdece; }, 0},
        {"lieu", "9", [](const ChartState& s) { return s.lieu; }, 0},
        {"setaccolade", "0", [](const ChartState& s) { return s.setaccolade; }, 1},
        {"setaccolade", "5", [](const ChartState& s) { return s.setaccolade; }, 1},
        {"tuyau", "2", [](const ChartState& s) { return s.tuyau; }, 0},
        {"tuyau", "1", [](const ChartState& s) { return s.tuyau; }, 1},
        {"larg", "5", [](const ChartState& s) { return s.larg; }, 50},
        {"larg", "9", [](const ChartState& s) { return s.larg; }, 50},
        {"larg", "10", [](const ChartState& s) { return s.larg; }, 10},
        {"larg", "250", [](const ChartState& s) { return s.larg; }, 250},
        {"larg", "251", [](const ChartState& s) { return s.larg; }, 50},
        {"larg", "-20", [](const ChartState& s) { return s.larg; }, 50},  // read as unsigned
        {"larg", "wide", [](const ChartState& s) { return s.larg; }, 50},
        {"largeur_pen", "128", [](const ChartState& s) { return s.largeur_pen; }, 128},
        {"largeur_pen", "129", [](const ChartState& s) { return s.largeur_pen; }, 0},
        {"largeur_pen", "-1", [](const ChartState& s) { return s.largeur_pen; }, 0},
        {"m_gene", "0", [](const ChartState& s) { return s.m_generations.m_gene; }, 16},
        {"m_gene", "127", [](const ChartState& s) { return s.m_generations.m_gene; }, 16},
        {"m_gene", "126", [](const ChartState& s) { return s.m_generations.m_gene; }, 126},
        {"m_gened", "1", [](const ChartState& s) { return s.m_generations.m_gened; }, 1},
        {"m_gened", "200", [](const ChartState& s) { return s.m_generations.m_gened; }, 16},
        {"setcousin", "3", [](const ChartState& s) { return s.setcousin; }, 3},
        {"setcousin", "4", [](const ChartState& s) { return s.setcousin; }, 1},
        {"texture_rectangle.type_couleur", "4", [](const ChartState& s) { return s.texture_rectangle.type_couleur; }, 4},
        {"texture_rectangle.type_couleur", "5", [](const ChartState& s) { return s.texture_rectangle.type_couleur; }, 0},
        // The byte member keeps the low 8 bits first; the rule then sees 4 (kept) or 5 (repaired).
        {"texture_rectangle.type_couleur", "260", [](const ChartState& s) { return s.texture_rectangle.type_couleur; }, 4},
        {"texture_rectangle.type_couleur", "261", [](const ChartState& s) { return s.texture_rectangle.type_couleur; }, 0},
        {"texture_fond.type_couleur", "5", [](const ChartState& s) { return s.texture_fond.type_couleur; }, 5},
        {"texture_fond.motif", "300", [](const ChartState& s) { return s.texture_fond.motif; }, 44},  // low 8 bits
        {"inverse_nom", "2", [](const ChartState& s) { return s.inverse_nom; }, 0},
        {"police_fixe", "2", [](const ChartState& s) { return s.police_fixe; }, 0},
        {"m_implexe.m_type", "4", [](const ChartState& s) { return s.m_implexe.m_type; }, 4},
        {"m_implexe.m_type", "5", [](const ChartState& s) { return s.m_implexe.m_type; }, 0},
        {"m_implexe.m_type", "-1", [](const ChartState& s) { return s.m_implexe.m_type; }, 0},
        {"m_miseenpage.m_largeur", "0", [](const ChartState& s) { return s.m_miseenpage.m_largeur; }, 1},
        {"m_miseenpage.m_largeur", "20", [](const ChartState& s) { return s.m_miseenpage.m_largeur; }, 16},
        {"m_miseenpage.m_hauteur", "16", [](const ChartState& s) { return s.m_miseenpage.m_hauteur; }, 16},
        {"m_miseenpage.m_hauteur", "-5", [](const ChartState& s) { return s.m_miseenpage.m_hauteur; }, 16},
        {"m_casevide.m_ngd", "5", [](const ChartState& s) { return s.m_casevide.m_ngd; }, 4},
        {"m_casevide.m_ngd", "-1", [](const ChartState& s) { return s.m_casevide.m_ngd; }, 4},
        {"m_casevide.m_ndg", "0", [](const ChartState& s) { return s.m_casevide.m_ndg; }, 1},
        {"m_casevide.m_ndg", "40", [](const ChartState& s) { return s.m_casevide.m_ndg; }, 35},
        {"m_casevide.m_ndg", "35", [](const ChartState& s) { return s.m_casevide.m_ndg; }, 35},
        {"m_casevide.m_nag", "9", [](const ChartState& s) { return s.m_casevide.m_nag; }, 8},
        {"m_casevide.m_nag", "8", [](const ChartState& s) { return s.m_casevide.m_nag; }, 8},
        {"lf_nom.lfItalic", "257", [](const ChartState& s) { return s.lf_nom.italic; }, 1},
        {"lf_nom.lfHeight", "99", [](const ChartState& s) { return s.lf_nom.height; }, 20},  // never read
        {"lf_date.lfWidth", "99", [](const ChartState& s) { return s.lf_date.width; }, 12},
        {"lf_titre.lfHeight", "30", [](const ChartState& s) { return s.lf_titre.height; }, 30},
        {"format_signe_naissance", "74565", [](const ChartState& s) { return s.format_signe_naissance; }, 0x2345},
        {"interval", "-3", [](const ChartState& s) { return s.interval; }, -3},  // no rule
    };
    // Each case gets a fresh host and profile, so every member apart from the tested one keeps its
    // default.
    for (const auto& c : cases) {
        RecordingHost host;
        // The profile text is a single section line followed by one name=value line.
        MemoryProfile profile(std::string("[Settings]\n") + c.name + "=" + c.stored + "\n");
        const ChartState s(host, profile);
        EXPECT_EQ(c.member(s), c.expected) << c.name << "=" << c.stored;
    }
}

TEST(Settings, LongTextsAreCutToTheirFields) {
    RecordingHost host;
    // Each text is longer than its field: 40 face units, 200 file units and 300 title units.
    MemoryProfile profile("[Settings]\nlf_lieu.lfFaceName=" + std::string(40, 'F') +
                          "\ntexture_fond.fichier=" + std::string(200, 'p') + "\ntitre=" + std::string(300, 't') + "\n");
    const ChartState s(host, profile);
    // The face field keeps 31 units, one less than 32, which leaves room for a terminator.
    EXPECT_EQ(face(s.lf_lieu), std::u16string(31, u'F'));
    // The file field keeps 127 units.
    EXPECT_EQ(std::u16string(s.texture_fond.fichier), std::u16string(127, u'p'));
    // The title is kept whole at 300 units.
    EXPECT_EQ(s.titre.size(), 300u);
}

TEST(Settings, EveryStoredValueRoundTripsThroughItsOwnMember) {
    // Give every stored value its own in-range value, load, and write everything back: a value
    // that lands in the wrong member, or a member that two entries share by mistake, comes back
    // changed. Fonts and fills are covered field by field.
    std::string ini = "[Settings]\n";
    std::vector<std::pair<std::string, std::string>> expected;
    int i = 0;
    // i counts every table entry, skipped ones included, so each stored entry gets a value tied to
    // its position.
    for (const auto& def : settings_table()) {
        ++i;
        if (!def.stored || std::string(def.name) == "biologique") continue;  // read again as "Biologique"
        std::string value;
        if (def.is_text) {
            value = "text " + std::to_string(i);
        } else {
            // With no rule, the value is simply 3 + i.
            std::int64_t v = 3 + i;
            if (def.rule.active) {
                // The lower bound is raised to 0, and then lo + i % (hi - lo + 1) stays within
                // [lo, hi]. Example: rule 10 to 250 and i = 7 give 10 + 7 % 241 = 17.
                const std::int64_t lo = std::max<std::int64_t>(def.rule.lo, 0);
                v = lo + i % (def.rule.hi - lo + 1);
            }
            // Byte members get v % 256, so the value they hold is the value written.
            value = std::to_string(def.member.storage == Storage::U8 ? v % 256 : v);
        }
        ini += std::string(def.name) + "=" + value + "\n";
        expected.emplace_back(def.name, value);
    }
    RecordingHost host;
    MemoryProfile profile(ini);
    ChartState s(host, profile);
    // Only writes made from here on are recorded, so the writes the test compares come only from
    // the calls below.
    profile.record_writes = true;
    for (const auto& def : settings_table())
        if (std::string(def.name) != "biologique") write_setting(s, def);
    std::vector<std::pair<std::string, std::string>> written;
    for (const auto& w : profile.writes)
        written.emplace_back(w.name, w.kind == ProfileWrite::Int ? std::to_string(w.number)
                                                                : std::string(w.text.begin(), w.text.end()));
    // Names and values must match in table order, so a value that lands in the wrong member shows
    // up here.
    EXPECT_EQ(written, expected);
}

TEST(Settings, SetByNameAppliesTheLoadRuleAndWriteByNameWritesTheMember) {
    RecordingHost host;
    MemoryProfile profile;
    ChartState s(host, profile);
    // Names match whatever their case, and the load rule still applies: 5 is below 10, so larg
    // becomes 50.
    EXPECT_TRUE(set_setting(s, "LARG", "5"));
    EXPECT_EQ(s.larg, 50);
    EXPECT_TRUE(set_setting(s, "larg", "120"));
    EXPECT_EQ(s.larg, 120);
    // The UTF-8 text comes back as UTF-16, with é as one unit.
    EXPECT_TRUE(set_setting(s, "titre", "Famille Dupr\xC3\xA9"));
    EXPECT_EQ(s.titre, u"Famille Dupr\u00E9");
    EXPECT_TRUE(set_setting(s, "lf_nom.lfFaceName", "DejaVu Sans"));
    EXPECT_EQ(face(s.lf_nom), u"DejaVu Sans");
    EXPECT_TRUE(set_setting(s, "biologique", "0"));
    EXPECT_EQ(s.biologique, 0);
    // A value that is not a number is refused and returns false.
    EXPECT_FALSE(set_setting(s, "larg", "wide"));
    EXPECT_FALSE(set_setting(s, "no_such_value", "1"));

    profile.record_writes = true;
    // A name given as "Larg" is written under the table's spelling "larg".
    EXPECT_TRUE(write_setting(s, "Larg"));
    EXPECT_TRUE(write_setting(s, "titre"));
    EXPECT_FALSE(write_setting(s, "lf_nom.lfHeight"));  // kept in memory only
    EXPECT_FALSE(write_setting(s, "no_such_value"));
    // Only the two stored entries produce writes.
    ASSERT_EQ(profile.writes.size(), 2u);
    EXPECT_EQ(profile.writes[0], (ProfileWrite{"Settings", "larg", ProfileWrite::Int, 120, {}}));
    EXPECT_EQ(profile.writes[1], (ProfileWrite{"Settings", "titre", ProfileWrite::String, 0, u"Famille Dupr\u00E9"}));
}
