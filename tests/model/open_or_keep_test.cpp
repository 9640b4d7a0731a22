/*
 * Checks open_or_keep, which opens a GEDCOM file into a ChartState and asks a scripted chooser for
 * the origin person and tree type. Each Session wires a recording host, view port and chooser into
 * one state. The tests load kFamily first, then try a second file, comparing a Shown snapshot
 * taken before and after. The snapshot covers the box lists, the path, the counts, the origin and
 * the cache snapshot count. A failed or declined open must leave that snapshot unchanged, while a
 * successful one takes the new file's path and the chooser's answer.
 */
#include "model/open_or_keep.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "model/chart_state.h"
#include "model/gedcom_reader.h"
#include "model/person.h"
#include "model/tree_compute.h"
#include "platform/chooser.h"
#include "platform/host.h"
#include "platform/view_port.h"
#include "test_paths.h"

using namespace quorvel::model;
namespace platform = quorvel::platform;
namespace fs = std::filesystem;

namespace {

const std::string kFamily = quorvel::test::data_dir() + "/recompute_family.ged";
const std::string kOther = quorvel::test::data_dir() + "/tree/cousins.ged";

// view and chooser are stored in st as pointers to this object's own members, so a copy of a
// Session would keep pointing at the first one's.
struct Session {
    platform::RecordingHost host;
    platform::RecordingViewPort view;
    platform::ScriptedChooser chooser;
    // Declared after host so host is built before the state that takes it.
    ChartState st{host};

    Session() {
        st.view = &view;
        st.chooser = &chooser;
    }
};

// Copies count + 1 boxes as raw bytes, slot 0 included, so two charts compare byte for byte. A
// count of 0 still copies one box.
std::string boxes(const TreeBox* list, int count) {
    return std::string(reinterpret_cast<const char*>(list), sizeof(TreeBox) * (static_cast<std::size_t>(count) + 1));
}

// What a chart on screen is made of and rebuilt from.
struct Shown {
    std::string desc, asc, path;
    int desc_count, asc_count, origin, previous_origin, tree_type, person_count, snapshot_count, code_page;
    bool operator==(const Shown&) const = default;
};

// read_snapshot_count reads the cache file, so a rewritten cache also makes two Shown values
// differ.
Shown shown(const ChartState& st) {
    return {boxes(st.desc_boxes, st.desc_count), boxes(st.asc_boxes, st.asc_count), st.gedcom_path,
            st.desc_count, st.asc_count, st.origin, st.previous_origin, st.tree_type, st.person_count,
            read_snapshot_count(st.cache_file), st.code_page};
}

}  // namespace

// However the new file ends without a chart, the chart before stays, made from its own file.
TEST(OpenOrKeep, AFileThatGivesNoChartLeavesTheChartBefore) {
    // The process id keeps the temporary name apart between concurrent runs. The file has a header
    // and a trailer but no individual.
    const fs::path empty = fs::temp_directory_path() / ("quorvel_open_or_keep_" + std::to_string(::getpid()) + ".ged");
    std::ofstream(empty) << "0 HEAD\n1 CHAR ANSEL\n0 TRLR\n";
    struct Case {
        const char* what;
        std::string path;
        bool answered;
        int result;
        std::size_t messages;
    };
    // A closed chooser returns kChartKept with no message. A file without individuals returns -1
    // with one message, and an unreadable path returns kFileNotRead with one message.
    const Case cases[] = {
        {"chooser closed", kOther, false, kChartKept, 0},
        {"no individual", empty.string(), true, -1, 1},
        {"cannot be read", "/nonexistent/folder/file.ged", true, kFileNotRead, 1},
    };
    for (const Case& c : cases) {
        Session s;
        // Queued before the open so the chooser has an answer to give: person 2 and both trees.
        s.chooser.answers.push_back({true, 2, TREE_BOTH});
        ASSERT_EQ(open_or_keep(s.st, kFamily), 0) << c.what;
        ASSERT_GT(s.st.desc_count, 1) << c.what;
        // Set by hand so the comparison also shows that a failed open does not reset
        // previous_origin.
        s.st.previous_origin = 3;
        const Shown before = shown(s.st);
        s.host.messages.clear();
        // A default ChooserAnswer stands for the chooser being closed.
        s.chooser.answers.push_back(c.answered ? platform::ChooserAnswer{true, 1, TREE_DESCENDANTS}
                                               : platform::ChooserAnswer{});
        EXPECT_EQ(open_or_keep(s.st, c.path), c.result) << c.what;
        EXPECT_TRUE(shown(s.st) == before) << c.what;
        EXPECT_EQ(s.host.messages.size(), c.messages) << c.what;
    }
    fs::remove(empty);
}

// The snapshot count matching person_count shows the cache was rewritten for the new file.
TEST(OpenOrKeep, ANewChartTakesTheNewFile) {
    Session s;
    s.chooser.answers.push_back({true, 2, TREE_BOTH});
    ASSERT_EQ(open_or_keep(s.st, kFamily), 0);
    s.chooser.answers.push_back({true, 1, TREE_DESCENDANTS});
    ASSERT_EQ(open_or_keep(s.st, kOther), 0);
    EXPECT_EQ(s.st.gedcom_path, kOther);
    EXPECT_EQ(s.st.origin, 1);
    EXPECT_EQ(s.st.tree_type, TREE_DESCENDANTS);
    EXPECT_EQ(read_snapshot_count(s.st.cache_file), s.st.person_count);
    EXPECT_TRUE(s.host.messages.empty());
}

// Without a chart before, nothing of a file whose chooser was closed stays.
TEST(OpenOrKeep, TheFirstFileWithoutAChartLeavesNothing) {
    Session s;
    s.chooser.answers.push_back({});
    EXPECT_EQ(open_or_keep(s.st, kFamily), kChartKept);
    EXPECT_EQ(s.st.desc_count + s.st.asc_count, 0);
    EXPECT_EQ(s.st.person_count, 0);
    EXPECT_TRUE(s.st.gedcom_path.empty());
    EXPECT_EQ(s.st.cache_file, nullptr);
    // A rebuild has nothing to ask about.
    EXPECT_EQ(s.st.rejoue(0), 0);
    // calls staying at 1 shows that rejoue(0) returned 0 without asking the chooser again.
    EXPECT_EQ(s.chooser.calls, 1);
}
