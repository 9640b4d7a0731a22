/*
 * Tests menu commands on a chart opened from a small family file. It covers display options that
 * flip one profile value and report a Followup, tree type and cousin mode changes, choosing a new
 * origin, and storing fonts and colours. Chart bundles a recording host, an in-memory profile, a
 * recording view port and a scripted chooser, and the state points at the last two. Tests call
 * record() before the command so that only the command's own profile writes are compared. The
 * origin tests compare the whole chart, byte for byte, before and after carry_out.
 */
#include "model/view_commands.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "model/chart_state.h"
#include "model/format_commands.h"
#include "model/recompute.h"
#include "platform/chooser.h"
#include "platform/host.h"
#include "platform/profile.h"
#include "platform/view_port.h"
#include "test_paths.h"

using namespace quorvel::model;
namespace platform = quorvel::platform;

namespace {

// The state holds pointers to the view and chooser members, so it is only used while its Chart
// lives.
struct Chart {
    platform::RecordingHost host;
    platform::MemoryProfile profile;
    platform::RecordingViewPort view;
    platform::ScriptedChooser chooser;
    ChartState st{host, profile};

    Chart() {
        st.view = &view;
        st.chooser = &chooser;
    }
    // The family file as a chart of `type` for person `person`.
    void open(int person = 1, int type = 3) {
        // The answer is accepted, with the person and tree type that the chooser gives when the
        // open asks it.
        chooser.answers.push_back({true, person, type});
        st.origin = 0;
        ASSERT_EQ(open_gedcom(st, quorvel::test::data_dir() + "/recompute_family.ged"), 0);
        // One part at least must have boxes, or the cases below would test an empty chart.
        ASSERT_TRUE(st.desc_count > 0 || st.asc_count > 0);
    }
    void record() {
        // Writes made during the open are dropped so that they never count as the command's.
        profile.writes.clear();
        profile.record_writes = true;
    }
    std::vector<std::string> written() const {
        std::vector<std::string> names;
        // Each write is shown as "name=number", the form in which the cases list their expected
        // writes.
        for (const auto& w : profile.writes) names.push_back(w.name + "=" + std::to_string(w.number));
        return names;
    }
};

// A case gives a menu id and a start value set by before. It then expects the value read back, the
// profile writes in their order, and the Followup.
struct OptionCase {
    const char* what;
    int id;
    std::function<void(ChartState&)> before;
    std::function<int(const ChartState&)> value;
    int expected;
    std::vector<std::string> writes;
    Followup then;
};

TEST(DisplayOptions, EachCommandWritesItsValueAndSaysWhatFollows) {
    using S = ChartState;
    // Pipes and braces exclude each other: turning one on writes the other off first, and turning
    // pipes off leaves braces alone. Out-of-range values such as setprenom 9 or maj 7 are written
    // back unchanged. Choosing the sort already active writes nothing and asks for nothing. A
    // rebuild comes from capitals and biological, a layout from spouses and sorting, and a repaint
    // from the rest.
    const std::vector<OptionCase> cases = {
        {"birth years on", 32777, [](S& s) { s.setnaissance = 0; }, [](const S& s) { return s.setnaissance; }, 1, {"setnaissance=1"}, Followup::repaint},
        {"death years off", 32778, [](S& s) { s.setdece = 5; }, [](const S& s) { return s.setdece; }, 0, {"setdece=0"}, Followup::repaint},
        {"birth place", 32779, [](S& s) { s.lieu = 0; }, [](const S& s) { return s.lieu; }, 1, {"lieu=1"}, Followup::repaint},
        {"names first", 32849, [](S& s) { s.inverse_nom = 1; }, [](const S& s) { return s.inverse_nom; }, 0, {"inverse_nom=0"}, Followup::repaint},
        {"fixed font", 32850, [](S& s) { s.police_fixe = 0; }, [](const S& s) { return s.police_fixe; }, 1, {"police_fixe=1"}, Followup::repaint},
        {"spouses lay out again", 32855, [](S& s) { s.epoux = 0; }, [](const S& s) { return s.epoux; }, 1, {"epoux=1"}, Followup::layout},
        {"time axis: 2 becomes 1", 32886, [](S& s) { s.inversion_temps = 2; }, [](const S& s) { return s.inversion_temps; }, 1, {"inversion_temps=1"}, Followup::repaint},
        {"pipes on turn braces off first", 32782, [](S& s) { s.tuyau = 0; s.setaccolade = 1; }, [](const S& s) { return s.tuyau * 10 + s.setaccolade; }, 10, {"setaccolade=0", "tuyau=1"}, Followup::repaint},
        {"pipes off leave braces off", 32782, [](S& s) { s.tuyau = 1; s.setaccolade = 0; }, [](const S& s) { return s.tuyau * 10 + s.setaccolade; }, 0, {"tuyau=0"}, Followup::repaint},
        {"braces on turn pipes off", 32816, [](S& s) { s.tuyau = 1; s.setaccolade = 0; }, [](const S& s) { return s.tuyau * 10 + s.setaccolade; }, 1, {"tuyau=0", "setaccolade=1"}, Followup::repaint},
        {"initial while initial: off", 32892, [](S& s) { s.setprenom = 1; }, [](const S& s) { return s.setprenom; }, 0, {"setprenom=0"}, Followup::repaint},
        {"first name while first name: off", 32776, [](S& s) { s.setprenom = 2; }, [](const S& s) { return s.setprenom; }, 0, {"setprenom=0"}, Followup::repaint},
        {"given names from initial", 32891, [](S& s) { s.setprenom = 1; }, [](const S& s) { return s.setprenom; }, 3, {"setprenom=3"}, Followup::repaint},
        {"given names out of range stay", 32891, [](S& s) { s.setprenom = 9; }, [](const S& s) { return s.setprenom; }, 9, {"setprenom=9"}, Followup::repaint},
        {"country from region", 32852, [](S& s) { s.drapeau = 2; }, [](const S& s) { return s.drapeau; }, 1, {"drapeau=1"}, Followup::repaint},
        {"country again: off", 32852, [](S& s) { s.drapeau = 1; }, [](const S& s) { return s.drapeau; }, 0, {"drapeau=0"}, Followup::repaint},
        {"department", 32901, [](S& s) { s.drapeau = 0; }, [](const S& s) { return s.drapeau; }, 3, {"drapeau=3"}, Followup::repaint},
        {"sort by birth", 32906, [](S& s) { s.tri = 0; }, [](const S& s) { return s.tri; }, 1, {"tri=1"}, Followup::layout},
        {"active sort does nothing", 32903, [](S& s) { s.tri = 0; }, [](const S& s) { return s.tri; }, 0, {}, Followup::none},
        {"capitals off", 32914, [](S& s) { s.maj = 1; }, [](const S& s) { return s.maj; }, 0, {"maj=0"}, Followup::rebuild},
        {"capitals: 7 stays", 32914, [](S& s) { s.maj = 7; }, [](const S& s) { return s.maj; }, 7, {"maj=7"}, Followup::rebuild},
        {"biological re-reads", 32996, [](S& s) { s.biologique = 1; }, [](const S& s) { return s.biologique; }, 0, {"biologique=0"}, Followup::rebuild},
    };
    for (const OptionCase& c : cases) {
        // A fresh chart for each case, so that no case starts from another's values.
        Chart chart;
        chart.open();
        c.before(chart.st);
        chart.record();
        const CommandEffect effect = display_option_command(chart.st, c.id);
        EXPECT_EQ(c.value(chart.st), c.expected) << c.what;
        EXPECT_EQ(chart.written(), c.writes) << c.what;
        EXPECT_EQ(effect.kind, c.then) << c.what;
        // A rebuild carries the person to start from, here the person of ancestor box 1.
        if (effect.kind == Followup::rebuild) {
            EXPECT_EQ(effect.person, chart.st.asc_boxes[1].person) << c.what;
        }
    }
}

TEST(DisplayOptions, EveryListedIdIsADisplayCommand) {
    for (int id : display_option_ids()) {
        Chart chart;
        chart.st.tri = 1;
        // No chart is opened here. tri is set so that neither sort command finds its order already
        // active, since that case would write nothing.
        if (id == 32906) chart.st.tri = 2;  // never the active sort order, which writes nothing
        chart.record();
        display_option_command(chart.st, id);
        EXPECT_FALSE(chart.profile.writes.empty()) << id;  // each one at least writes its value
    }
}

TEST(DisplayOptions, WithoutAChartCapitalsAndBiologicalOnlyStoreTheValue) {
    Chart chart;
    chart.record();
    // With no chart there is nothing to rebuild, yet both values are still written, which makes
    // two writes.
    EXPECT_EQ(display_option_command(chart.st, 32914).kind, Followup::none);
    EXPECT_EQ(display_option_command(chart.st, 32996).kind, Followup::none);
    EXPECT_EQ(chart.profile.writes.size(), 2u);
}

TEST(DisplayOptions, BiologicalDropsTheSnapshotAndTheRebuildReadsTheFileAgain) {
    Chart chart;
    // Type 1 leaves only descendant boxes, so the root is read from desc_boxes.
    chart.open(3, 1);  // descendants only: the rebuild starts from descendant box 1
    ASSERT_NE(chart.st.cache_file, nullptr);
    const int root = chart.st.desc_boxes[1].person;
    const CommandEffect effect = display_option_command(chart.st, 32996);
    // Biological closes the snapshot file at once. The rebuild from the same root then reads the
    // family file again and opens a new one.
    EXPECT_EQ(chart.st.cache_file, nullptr);
    EXPECT_EQ(effect, (CommandEffect{Followup::rebuild, root}));
    EXPECT_EQ(carry_out(chart.st, effect), 0);
    EXPECT_NE(chart.st.cache_file, nullptr);  // read again, with a new snapshot
    EXPECT_EQ(chart.st.desc_boxes[1].person, root);
}

TEST(DisplayOptions, LayoutFollowupSortsChildrenAndForgetsTheOldRectangles) {
    Chart chart;
    chart.open(1, 1);
    ASSERT_GE(chart.st.desc_count, 3);
    // Rectangles are set to 500 so that their reset to 0 by the layout shows.
    for (int i = 1; i <= chart.st.desc_count; ++i) chart.st.desc_boxes[i].right = chart.st.desc_boxes[i].bottom = 500;
    const int invalidations = chart.view.invalidations;
    carry_out(chart.st, display_option_command(chart.st, 32906));
    EXPECT_GT(chart.view.invalidations, invalidations);
    for (int i = 1; i <= chart.st.desc_count; ++i) EXPECT_EQ(chart.st.desc_boxes[i].right, 0) << i;
}

TEST(TreeCommands, TypeAndCousinModeRebuildOnlyWhenTheyChangeSomething) {
    Chart chart;
    chart.open(3, 1);  // descendants only
    const int root = chart.st.desc_boxes[1].person;
    chart.record();
    // Type 1 is already the chart's type, so nothing follows. Type 2 rebuilds from the root
    // without touching the profile.
    EXPECT_EQ(set_tree_type(chart.st, 1).kind, Followup::none);
    EXPECT_EQ(set_tree_type(chart.st, 2), (CommandEffect{Followup::rebuild, root}));
    EXPECT_EQ(chart.st.tree_type, 2);
    EXPECT_TRUE(chart.profile.writes.empty());  // the tree type is not a profile value

    chart.st.setcousin = 1;
    EXPECT_EQ(set_cousin_mode(chart.st, 1).kind, Followup::none);
    EXPECT_TRUE(chart.profile.writes.empty());
    // A change of cousin mode is written to the profile. It rebuilds only when ancestor boxes
    // exist, as the both-parts chart below shows.
    EXPECT_EQ(set_cousin_mode(chart.st, 2).kind, Followup::none);  // no ancestor box: stored only
    EXPECT_EQ(chart.written(), std::vector<std::string>{"setcousin=2"});

    Chart both;
    both.open(3, 3);
    EXPECT_EQ(set_cousin_mode(both.st, 0), (CommandEffect{Followup::rebuild, both.st.asc_boxes[1].person}));

    Chart none;
    // With no chart the type is only stored.
    EXPECT_EQ(set_tree_type(none.st, 7).kind, Followup::none);
    EXPECT_EQ(none.st.tree_type, 7);  // for the next chart
}

TEST(TreeCommands, PreviousOriginKeyDoesNothingWithoutOneWhereTheMenuAsks) {
    Chart chart;
    chart.st.previous_origin = 0;
    EXPECT_EQ(previous_origin_key(chart.st).kind, Followup::none);
    // A rebuild with person 0 is carried out by asking the chooser, as the origin tests below
    // show. previous_representation asks for it even with no previous origin, whereas the key does
    // nothing then.
    EXPECT_EQ(previous_representation(chart.st), (CommandEffect{Followup::rebuild, 0}));
    chart.st.previous_origin = 4;
    EXPECT_EQ(previous_origin_key(chart.st), (CommandEffect{Followup::rebuild, 4}));
    EXPECT_EQ(previous_representation(chart.st), (CommandEffect{Followup::rebuild, 4}));
    EXPECT_EQ(new_origin(chart.st), (CommandEffect{Followup::rebuild, 0}));
    // Each listed tree type id maps to a nonzero type, and each cousin mode id to a mode of 0 or
    // more.
    for (int id : tree_type_ids()) EXPECT_NE(tree_type_of_command(id), 0) << id;
    for (int id : cousin_mode_ids()) EXPECT_GE(cousin_mode_of_command(id), 0) << id;
}

// Everything the chart on screen is drawn and rebuilt from, byte for byte.
struct ChartBytes {
    std::string persons, copy, desc, asc;
    std::vector<int> values;
    // The defaulted comparison checks all five members, so one changed byte or count fails the
    // match.
    bool operator==(const ChartBytes&) const = default;
};

template <typename T>
std::string bytes_of(const T* block, int count) {
    if (block == nullptr || count < 0) return {};
    // Tables are 1-based with record 0 allocated, so count+1 records are copied. A null table or a
    // negative count gives an empty string, so two missing tables match.
    return std::string(reinterpret_cast<const char*>(block), sizeof(T) * (static_cast<std::size_t>(count) + 1));
}

ChartBytes chart_bytes(const ChartState& st) {
    return {bytes_of(st.persons, st.person_count),
            bytes_of(st.persons_copy, st.copy_count),
            bytes_of(st.desc_boxes, st.desc_count),
            bytes_of(st.asc_boxes, st.asc_count),
            {st.desc_count, st.asc_count, st.origin, st.asc_root, st.tree_type, st.previous_origin, st.person_count,
             st.copy_count, st.filter_mode, st.filter_root[0], st.filter_root[1]}};
}

// Answers like a scripted chooser and keeps a copy of the table it was shown.
struct CopyingChooser : platform::ScriptedChooser {
    std::string shown;
    // Copies the table before answering, so that two charts can be compared on what their choosers
    // were shown.
    platform::ChooserAnswer choose(PersonRecord* persons, int person_count) override {
        shown = bytes_of(persons, person_count);
        return ScriptedChooser::choose(persons, person_count);
    }
};

// The chooser of a new origin, closed without a choice, leaves the chart as it was: its boxes,
// its tables, its origin, its type and the origin F2 goes back to.
TEST(TreeCommands, ANewOriginNotChosenLeavesTheChartAsItWas) {
    struct Case {
        const char* what;
        int person;
        int type;
        int previous_origin;
        std::function<CommandEffect(const ChartState&)> command;
    };
    const Case cases[] = {
        {"new origin, descendants", 1, 1, 4, new_origin},
        {"new origin, both parts", 3, 3, 0, new_origin},
        {"new origin, brothers and sisters", 3, 7, 2, new_origin},
        {"previous representation without a previous origin", 3, 3, 0, previous_representation},
    };
    for (const Case& c : cases) {
        Chart chart;
        chart.open(c.person, c.type);
        // previous_origin and the filter are set after the open, so the check covers values the
        // open did not make.
        chart.st.previous_origin = c.previous_origin;
        chart.st.filter_mode = 1;  // a descendant filter is kept too
        chart.st.filter_root[0] = 2;
        const ChartBytes before = chart_bytes(chart.st);
        const int asked = chart.chooser.calls;
        chart.host.status_texts.clear();

        // The open used the only queued answer. The test takes this second ask as the chooser
        // closed without a choice.
        const CommandEffect effect = c.command(chart.st);
        ASSERT_EQ(effect, (CommandEffect{Followup::rebuild, 0})) << c.what;
        EXPECT_EQ(carry_out(chart.st, effect), 0) << c.what;

        EXPECT_EQ(chart.chooser.calls, asked + 1) << c.what;
        // The chooser gets a table of its own, not the chart's persons.
        EXPECT_NE(chart.chooser.seen_persons, chart.st.persons) << c.what;  // a table of its own
        EXPECT_TRUE(chart_bytes(chart.st) == before) << c.what;
        EXPECT_TRUE(chart.host.messages.empty()) << c.what;
        ASSERT_FALSE(chart.host.status_texts.empty()) << c.what;
        EXPECT_EQ(chart.host.status_texts.front(), u"chargement liste") << c.what;
        EXPECT_EQ(chart.host.status_texts.back(), u"Pour l'aide, appuyer sur F1") << c.what;
    }
}

// A person chosen on the chooser's own table gives the chart that asking on the chart's table
// gave, from the same list.
TEST(TreeCommands, ANewOriginChosenMakesTheChartTheRebuildWouldHaveMade) {
    for (const auto& [person, type] : {std::pair{2, 1}, std::pair{3, 3}, std::pair{4, 2}, std::pair{3, 15}}) {
        Chart asked_first;
        Chart asked_in_rebuild;
        CopyingChooser first_list, rebuild_list;
        asked_first.st.chooser = &first_list;
        asked_in_rebuild.st.chooser = &rebuild_list;
        for (Chart* chart : {&asked_first, &asked_in_rebuild}) {
            auto* chooser = static_cast<CopyingChooser*>(chart->st.chooser);
            // The first answer serves the open and the second the new origin, so both charts begin
            // alike.
            chooser->answers = {{true, 1, 3}, {true, person, type}};
            chart->st.origin = 0;
            ASSERT_EQ(open_gedcom(chart->st, quorvel::test::data_dir() + "/recompute_family.ged"), 0);
        }
        EXPECT_EQ(carry_out(asked_first.st, new_origin(asked_first.st)), 0);
        // rejoue(0) is the rebuild asking on the chart's own table, the reference that new_origin
        // must equal.
        EXPECT_EQ(asked_in_rebuild.st.rejoue(0), 0);

        const std::string shown = std::to_string(person) + "/" + std::to_string(type);
        // Two calls in all: one for the open and one for the new origin.
        EXPECT_EQ(first_list.calls, 2) << shown;
        EXPECT_EQ(first_list.shown, rebuild_list.shown) << shown;
        EXPECT_TRUE(chart_bytes(asked_first.st) == chart_bytes(asked_in_rebuild.st)) << shown;
        EXPECT_EQ(asked_first.st.tree_type, type) << shown;
        EXPECT_GT(asked_first.st.desc_count + asked_first.st.asc_count, 0) << shown;
    }
}

// Without a snapshot to give the chooser a table of its own, the chart's table is asked on, as
// the rebuild always did.
TEST(TreeCommands, ANewOriginWithoutASnapshotIsAskedOnTheChartsTable) {
    Chart chart;
    chart.open(3, 3);
    // Closing the snapshot and clearing the pointer leaves no file to build a separate table from.
    std::fclose(chart.st.cache_file);
    chart.st.cache_file = nullptr;
    chart.chooser.answers.push_back({true, 2, 1});
    EXPECT_EQ(carry_out(chart.st, new_origin(chart.st)), 0);
    EXPECT_EQ(chart.chooser.seen_persons, chart.st.persons);
    EXPECT_EQ(chart.st.tree_type, 1);
    EXPECT_GT(chart.st.desc_count, 0);
}

TEST(FormatCommands, FontsWriteTheirFieldsInOrderAndOnlyTheTitleItsSize) {
    for (const auto& [id, prefix, colour] : {std::tuple{32783, "lf_nom.", "rgbColors_nom"},
                                             std::tuple{32896, "lf_titre.", "lf_titre.couleur"}}) {
        Chart chart;
        chart.record();
        platform::LogFont font{};
        font.height = -33;
        font.weight = 700;
        font.underline = 1;
        font.strike_out = 1;
        std::u16string_view face = u"DejaVu Sans";
        face.copy(font.face_name, face.size());
        ASSERT_TRUE(store_font(chart.st, id, font, 0x123456));
        std::vector<std::string> names;
        for (const auto& w : chart.profile.writes) names.push_back(w.name);
        const std::string p = prefix;
        std::vector<std::string> expected = {p + "lfWeight", p + "lfItalic"};
        // Only the title font also writes its height and width. Every font then writes the
        // remaining fields and ends with its colour, whose number is the one passed.
        if (id == 32896) expected.insert(expected.end(), {p + "lfHeight", p + "lfWidth"});
        for (const char* f : {"lfUnderline", "lfStrikeOut", "lfCharSet", "lfOutPrecision", "lfClipPrecision",
                              "lfQuality", "lfPitchAndFamily", "lfFaceName"})
            expected.push_back(p + f);
        expected.push_back(colour);
        EXPECT_EQ(names, expected) << id;
        EXPECT_EQ(chart.profile.writes.back().number, 0x123456u);
        const FontTarget target = font_target(chart.st, id);
        EXPECT_EQ(target.font->underline, 1);
        // font_target gives back the font just stored, and flags only the title command as the
        // title.
        EXPECT_EQ(target.title, id == 32896);
    }
}

TEST(FormatCommands, ColoursWriteTheirValueAndTheGreySteps) {
    Chart chart;
    chart.record();
    // 0x00AA00 is 170×256 = 43520, the number each of the four colour writes is expected to carry.
    for (int id : colour_command_ids()) ASSERT_TRUE(store_colour(chart.st, id, 0x00AA00));
    EXPECT_EQ(chart.st.color_pen, 0x00AA00u);
    EXPECT_EQ(chart.st.texture_rectangle.brush.color, 0x00AA00u);
    EXPECT_EQ(chart.st.texture_fond.brush.color, 0x00AA00u);
    EXPECT_EQ(chart.st.texture_mariage_couleur, 0x00AA00u);
    EXPECT_EQ(chart.written(), (std::vector<std::string>{"color_pen=43520", "texture_rectangle.brush.lbColor=43520",
                                                          "texture_fond.brush.lbColor=43520",
                                                          "texture_mariage_couleur=43520"}));
    EXPECT_TRUE(colour_allows_any(32795));
    EXPECT_FALSE(colour_allows_any(32794));
    const auto greys = grey_steps();
    EXPECT_EQ(greys[0], 0u);
    // Each grey step adds 0x101010 to the one before it, so step 15 is 0xF0F0F0.
    EXPECT_EQ(greys[15], 15u * 0x101010u);
    // Id 1 is not a colour command, so nothing is stored and false is returned.
    EXPECT_FALSE(store_colour(chart.st, 1, 0));
}

}  // namespace
