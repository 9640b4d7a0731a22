/*
 * Tests the settings behind the chart's box, line and spacing dialogs. Each case reads a setting
 * group from a ChartState, applies a chosen copy, and checks two things: the followup returned
 * (layout, repaint or rebuild) and the profile writes recorded, in order. The Chart fixture
 * connects the state to a recording host, a recording view port and a scripted chooser. open
 * queues a chooser answer before loading the family file. record must be called just before the
 * step whose writes are checked, since it drops the earlier ones.
 */
#include "model/box_dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/chart_state.h"
#include "model/recompute.h"
#include "platform/chooser.h"
#include "platform/host.h"
#include "platform/profile.h"
#include "platform/view_port.h"
#include "test_paths.h"

using namespace quorvel::model;
namespace platform = quorvel::platform;

namespace {

struct Chart {
    platform::RecordingHost host;
    platform::MemoryProfile profile;
    platform::RecordingViewPort view;
    platform::ScriptedChooser chooser;
    ChartState st{host, profile};

    Chart() {
        // The state keeps pointers to the view and the chooser; both are declared before st, so
        // they outlive it.
        st.view = &view;
        st.chooser = &chooser;
    }
    void open(int person, int type) {
        // The queued answer supplies the person and chart type the chooser returns while
        // open_gedcom loads the file.
        chooser.answers.push_back({true, person, type});
        st.origin = 0;
        ASSERT_EQ(open_gedcom(st, quorvel::test::data_dir() + "/recompute_family.ged"), 0);
    }
    void record() {
        profile.writes.clear();
        profile.record_writes = true;
    }
    std::vector<std::string> written() const {
        std::vector<std::string> names;
        // Each write becomes name=number, so a whole ordered sequence can be compared in one
        // assertion, e.g. larg=50.
        for (const auto& w : profile.writes) names.push_back(w.name + "=" + std::to_string(w.number));
        return names;
    }
};

}  // namespace

TEST(BoxContents, WritesOnlyTheChangedSettingsInTheirOrderAndAlwaysLaysOut) {
    Chart c;
    c.st.setprenom = 3;
    c.st.aboville = 0;
    c.st.setsosa = 0;
    c.st.lieu_dece = 1;
    c.st.setnom = 1;
    c.st.diff_couple = 1;
    // A setprenom of 3 reads back as a shown flag of 1, not as 3.
    const BoxContents start = box_contents_of(c.st);
    EXPECT_EQ(start.prenom, 1);
    EXPECT_EQ(start.lieu_dece, 1);

    c.record();
    EXPECT_EQ(apply_box_contents(c.st, start), (CommandEffect{Followup::layout, 0}));
    EXPECT_TRUE(c.profile.writes.empty());  // confirmed without a change: laid out, nothing written

    BoxContents chosen = start;
    chosen.diff_couple = 0;
    chosen.setnom = 0;
    chosen.lieu_dece = 0;
    chosen.setsosa = 1;
    chosen.aboville = 1;
    chosen.prenom = 0;
    EXPECT_EQ(apply_box_contents(c.st, chosen).kind, Followup::layout);
    // The writes follow apply_box_contents' own order, not the order in which the test changed the
    // fields.
    EXPECT_EQ(c.written(), (std::vector<std::string>{"aboville=1", "setsosa=1", "lieu_dece=0", "setnom=0",
                                                     "diff_couple=0", "setprenom=0"}));
    EXPECT_EQ(box_contents_of(c.st), chosen);
}

TEST(BoxContents, GivenNamesComeBackAsTheFirstGivenName) {
    struct Case {
        int setprenom;
        int shown;
        int expected;
        bool written;
    };
    // Each row holds setprenom, the shown flag, setprenom afterwards, and whether a write
    // happened. For example, 0 shown becomes 2 and is written, 3 shown stays 3 with no write, and
    // 7 hidden stays 7 with no write.
    const Case cases[] = {{0, 1, 2, true}, {0, 0, 0, false}, {1, 0, 0, true}, {3, 0, 0, true},
                          {3, 1, 3, false}, {7, 0, 7, false}};
    for (const Case& k : cases) {
        Chart c;
        c.st.setprenom = k.setprenom;
        BoxContents chosen = box_contents_of(c.st);
        chosen.prenom = k.shown;
        c.record();
        apply_box_contents(c.st, chosen);
        EXPECT_EQ(c.st.setprenom, k.expected) << k.setprenom << " " << k.shown;
        EXPECT_EQ(!c.profile.writes.empty(), k.written) << k.setprenom << " " << k.shown;
    }
}

TEST(LineStyle, CopiesAndWritesTheSixSettingsInOrder) {
    Chart c;
    c.record();
    const LineStyle style{7, 0x123456, 0, 1, 20, 30};
    EXPECT_EQ(apply_line_style(c.st, style).kind, Followup::repaint);
    EXPECT_EQ(line_style_of(c.st), style);
    // The colour 0x123456 is recorded as its decimal value, 1193046.
    EXPECT_EQ(c.written(), (std::vector<std::string>{"largeur_pen=7", "color_pen=1193046", "color_sex=0",
                                                     "rectangle_rond=1", "m_haut_elip=20", "m_larg_elip=30"}));
}

TEST(Spacing, FrameRatioIsTheWidthInTensAndIntervalComesFromTheDialogCopy) {
    Chart c;
    c.st.larg = 55.9;
    // A width of 55.9 gives ratio 5 by truncating to tens, and applying 5 stores 50.
    EXPECT_EQ(frame_ratio_of(c.st), 5u);
    c.record();
    EXPECT_EQ(apply_frame_ratio(c.st, 5).kind, Followup::layout);
    EXPECT_EQ(c.st.larg, 50.0);
    EXPECT_EQ(c.written(), (std::vector<std::string>{"larg=50"}));

    c.record();
    // apply_interval takes no value argument; it reads the dialog's m_interval copy.
    c.st.m_interval.m_value = 16384;
    EXPECT_EQ(apply_interval(c.st).kind, Followup::layout);
    EXPECT_EQ(c.st.interval, 16384);
    EXPECT_EQ(c.written(), (std::vector<std::string>{"interval=16384"}));
}

TEST(MemberDialogs, WriteTheirValuesAndRebuildFromTheAncestorRootOnly) {
    Chart c;
    c.record();
    // No chart yet: written, nothing to rebuild.
    EXPECT_EQ(after_generations(c.st), CommandEffect{});
    EXPECT_EQ(after_empty_boxes(c.st), CommandEffect{});
    EXPECT_EQ(after_implex(c.st).kind, Followup::repaint);
    EXPECT_EQ(c.written(), (std::vector<std::string>{"m_gene=16", "m_gened=16", "m_casevide.m_ngd=0",
                                                     "m_casevide.m_ndg=1", "m_casevide.m_nag=0",
                                                     "m_implexe.m_type=0", "m_implexe.couleur=65280"}));

    c.open(1, 1);  // descendants only: kept until the next rebuild
    ASSERT_EQ(c.st.asc_count, 0);
    EXPECT_EQ(after_generations(c.st), CommandEffect{});
    c.open(3, 2);
    ASSERT_GT(c.st.asc_count, 0);
    // With an ancestor part, the rebuild starts from the person in the first ancestor box.
    const CommandEffect rebuild{Followup::rebuild, c.st.asc_boxes[1].person};
    EXPECT_EQ(after_generations(c.st), rebuild);
    EXPECT_EQ(after_empty_boxes(c.st), rebuild);
}

TEST(EmptyBoxCount, IsExactFarBeyond32Bits) {
    struct Case {
        std::uint32_t n1, n2, n3;
        const char* sum;
    };
    // Each row is n1^n2 + 2^n3 as decimal text: 2^9 + 2^0 = 513, 2^8 + 2^6 = 320, and 0^35 + 2^6 =
    // 64.
    const Case cases[] = {
        {2, 9, 0, "513"}, {2, 8, 6, "320"}, {3, 6, 0, "730"}, {5, 3, 0, "126"}, {0, 1, 0, "1"}, {0, 35, 6, "64"},
        {5, 35, 6, "2910383045673370361328189"},  // far beyond 32 bits
        {1, 35, 0, "2"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(empty_boxes_asked(k.n1, k.n2, k.n3).to_string(), k.sum) << k.n1 << "^" << k.n2 << "+2^" << k.n3;
    // Out of any range it saturates instead of wrapping.
    EXPECT_FALSE(empty_boxes_asked(1000, 1000, 1000).is_negative());
}
