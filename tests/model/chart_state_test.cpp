/*
 * Checks that a ChartState built on a RecordingHost and a profile allocates its person and box
 * tables, loads its defaults, and fills a table of powers of two as Int128. It also checks that
 * on_destroy releases the tables and the snapshot file, and that the constructor runs the start-up
 * update check through the injected UpdateCheck hooks.
 */
#include "model/chart_state.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/host.h"
#include "platform/profile.h"
#include "platform/tempfile.h"

using namespace quorvel::model;
using quorvel::platform::MemoryProfile;
using quorvel::platform::RecordingHost;

TEST(ChartState, BuiltWithAnEmptyProfile) {
    RecordingHost host;
    MemoryProfile profile;
    ChartState s(host, profile);
    EXPECT_EQ(s.person_capacity, 1024);
    ASSERT_NE(s.persons, nullptr);
    ASSERT_NE(s.persons_copy, nullptr);
    EXPECT_EQ(s.desc_capacity, 512);
    EXPECT_EQ(s.asc_capacity, 512);
    ASSERT_NE(s.desc_boxes, nullptr);
    ASSERT_NE(s.asc_boxes, nullptr);
    // The last usable record and box exist.
    s.persons[1024].gedcom_id = 1;
    s.persons_copy[1024].gedcom_id = 1;
    // The box tables likewise accept index 512 with a capacity of 512, so each table holds
    // capacity plus one entries.
    s.desc_boxes[512].person = 1;
    s.asc_boxes[512].person = 1;
    EXPECT_EQ(s.zoom, 1);
    EXPECT_EQ(s.desc_count + s.asc_count + s.person_count, 0);
    EXPECT_EQ(s.cache_file, nullptr);
    EXPECT_EQ(s.gedcom_language, 0);
    EXPECT_EQ(s.show_file_bar + s.show_format_bar + s.show_display_bar, 3);

    // pow2[i] holds 2^i split into a signed high half and an unsigned low half: 2^64 is high 1 and
    // low 0, and 2^127 sets only the sign bit of the high half (INT64_MIN), so it reads as
    // negative.
    EXPECT_EQ(s.pow2[0], Int128(1));
    EXPECT_EQ(s.pow2[10], Int128(1024));
    EXPECT_EQ(s.pow2[63], Int128(0, std::uint64_t(1) << 63));
    EXPECT_EQ(s.pow2[64].high, 1);
    EXPECT_EQ(s.pow2[64].low, 0u);
    EXPECT_EQ(s.pow2[127], Int128(INT64_MIN, 0));
    EXPECT_TRUE(s.pow2[127].is_negative());

    // With an empty profile, construction shows no message to the host.
    EXPECT_TRUE(host.messages.empty());
}

TEST(ChartState, TheOneArgumentFormLoadsTheDefaultsToo) {
    RecordingHost host;
    ChartState s(host);
    EXPECT_EQ(s.person_capacity, 1024);
    EXPECT_EQ(s.biologique, 1);
    EXPECT_EQ(s.larg, 50);
    EXPECT_EQ(s.pow2[10], Int128(1024));
}

TEST(ChartState, TeardownFreesTheTablesAndClosesTheSnapshot) {
    RecordingHost host;
    ChartState s(host);
    s.cache_file = quorvel::platform::open_temporary_file();
    ASSERT_NE(s.cache_file, nullptr);
    // on_destroy closes cache_file, nulls the four table pointers and zeroes the capacities.
    s.on_destroy();
    EXPECT_EQ(s.cache_file, nullptr);
    EXPECT_EQ(s.persons, nullptr);
    EXPECT_EQ(s.persons_copy, nullptr);
    EXPECT_EQ(s.desc_boxes, nullptr);
    EXPECT_EQ(s.asc_boxes, nullptr);
    EXPECT_EQ(s.person_capacity + s.desc_capacity + s.asc_capacity, 0);
    // A second call on an already emptied state must do nothing harmful, since the destructor
    // calls it again at scope end.
    s.on_destroy();  // the destructor runs it again
}

TEST(ChartState, UpdateCheckAtStart) {
    struct Case {
        const char* what;
        const char* ini;
        bool newer;
        int answer;
        int checks, asks;  // calls expected
        int automise;
        bool written;
    } cases[] = {
        {"switched off: nothing is asked", "", true, 0, 0, 0, 0, false},
        {"no newer version: nothing shown, nothing written", "[Settings]\nautomise=1\n", false, 0, 1, 0, 1, false},
        {"newer version, option kept", "[Settings]\nautomise=1\n", true, 1, 1, 1, 1, true},
        {"newer version, option switched off", "[Settings]\nautomise=1\n", true, 0, 1, 1, 0, true},
    };
    for (const auto& c : cases) {
        RecordingHost host;
        MemoryProfile profile(c.ini);
        profile.record_writes = true;
        int checks = 0, asks = 0, asked_with = -1;
        // The first hook reports whether a newer version exists; the second is given the current
        // automise and returns its new value.
        UpdateCheck hooks{[&] {
                              ++checks;
                              return c.newer;
                          },
                          [&](int automise) {
                              ++asks;
                              asked_with = automise;
                              return c.answer;
                          }};
        // With an empty ini, automise is 0 and no hook runs. With automise=1 the check runs, and
        // only a newer version triggers the question, whose answer becomes s.automise.
        ChartState s(host, profile, hooks);
        EXPECT_EQ(checks, c.checks) << c.what;
        EXPECT_EQ(asks, c.asks) << c.what;
        if (c.asks) {
            EXPECT_EQ(asked_with, 1) << c.what;
        }
        EXPECT_EQ(s.automise, c.automise) << c.what;
        // Writes are counted only because record_writes was set before construction.
        ASSERT_EQ(profile.writes.size(), c.written ? 1u : 0u) << c.what;
        if (c.written) {
            EXPECT_EQ(profile.writes[0].name, "automise");
            EXPECT_EQ(profile.writes[0].number, static_cast<std::uint32_t>(c.answer));
        }
    }
}
