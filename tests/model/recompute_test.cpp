/*
 * Tests for opening a GEDCOM file into a ChartState, for rebuilding its charts with rejoue, and
 * for build_child_lists. A Session connects a recording host, view port and scripted chooser to
 * one ChartState, so a test can read the messages, repaints, wait cursors and status texts that a
 * build produces. TempCopy gives a test its own copy of the fixture that it can edit or delete.
 * The rejoue tests cover three paths: replay from the cache_file snapshot, a fresh read of the
 * file when cache_file is null, and reports of damaged snapshots. The child-list tests check the
 * 35-child cap, the clearing of stale lists, and that one thread and four threads give the same
 * result.
 */
#include "model/recompute.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <omp.h>
#include <unistd.h>

#include "model/chart_state.h"
#include "model/gedcom_reader.h"
#include "model/options_reset.h"
#include "platform/chooser.h"
#include "platform/host.h"
#include "platform/tempfile.h"
#include "platform/view_port.h"
#include "test_paths.h"

using namespace quorvel::model;
namespace platform = quorvel::platform;
namespace fs = std::filesystem;

namespace {

// The counts and person numbers asserted below depend on this fixture: five descendant boxes for
// person 1, holding persons 1, 3, 4, 5 and 7.
const std::string kFamily = quorvel::test::data_dir() + "/recompute_family.ged";

struct Session {
    platform::RecordingHost host;
    platform::RecordingViewPort view;
    platform::ScriptedChooser chooser;
    // Declared after host, view and chooser, so host already exists when ChartState is constructed
    // with it.
    ChartState st{host};

    Session() {
        // The state keeps pointers to this Session's own members, so a copied Session would still
        // point at the original's recorders.
        st.view = &view;
        st.chooser = &chooser;
    }
    // Opens `path` as the file commands do: origin 0, the chooser answers.
    int open(const std::string& path, int person, int type) {
        // Each open takes one queued answer; the first test checks that the chooser is asked once.
        chooser.answers.push_back({true, person, type});
        st.origin = 0;
        return open_gedcom(st, path);
    }
    std::u16string aboville(int person) const { return st.persons[person].aboville_text; }
    // Boxes are numbered from 1, so slot 0 is skipped and the result lists boxes 1 to desc_count
    // in order.
    std::vector<int> desc_persons() const {
        std::vector<int> out;
        for (int k = 1; k <= st.desc_count; ++k) out.push_back(st.desc_boxes[k].person);
        return out;
    }
};

// A copy of a file in a fresh temporary folder, removed with the object.
struct TempCopy {
    fs::path dir;
    fs::path file;
    explicit TempCopy(const std::string& source, const std::string& name = "family.ged") {
        // The process id and the object's address together keep folders apart across concurrent
        // test runs and across several TempCopy objects in one process.
        dir = fs::temp_directory_path() / ("quorvel_recompute_" + std::to_string(::getpid()) + "_" +
                                           std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        fs::create_directories(dir);
        file = dir / name;
        // overwrite_existing lets a copy succeed if a folder with the same name was left behind.
        fs::copy_file(source, file, fs::copy_options::overwrite_existing);
    }
    // remove_all also deletes anything a test wrote into the folder.
    ~TempCopy() { fs::remove_all(dir); }
    // The temporary stream closes at the end of the statement, so the appended text is flushed
    // before the file is next read.
    void append(const std::string& text) const { std::ofstream(file, std::ios::app) << text; }
};

}  // namespace

TEST(OpenGedcom, BuildsSortsListsAndLaysOutTheFirstChart) {
    Session s;
    // First chart is for person 1 with chart type 1.
    ASSERT_EQ(s.open(kFamily, 1, 1), 0);
    EXPECT_EQ(s.st.gedcom_path, kFamily);
    EXPECT_EQ(s.chooser.calls, 1);
    ASSERT_EQ(s.st.desc_count, 5);
    EXPECT_EQ(s.st.asc_count, 0);
    // Generation by generation; the child lists follow the father links in box order.
    const TreeBox* b = s.st.desc_boxes;
    EXPECT_EQ(b[1].person, 1);
    // The root box has no father box.
    EXPECT_EQ(b[1].father, 0);
    EXPECT_EQ(b[1].child_count, 3);
    EXPECT_EQ(b[5].person, 7);
    EXPECT_EQ(b[5].number, Int128(2));
    // Aboville numbers by birth year, the undated child first.
    EXPECT_EQ(s.aboville(4), u"1");
    EXPECT_EQ(s.aboville(5), u"2");
    EXPECT_EQ(s.aboville(3), u"3");
    // Aboville numbers join the positions along the line: "3" for the third child, and "31" for
    // that child's first child.
    EXPECT_EQ(s.aboville(7), u"31");
    EXPECT_EQ(s.st.max_given_names_len, 5);  // "Louis", "Henri"
    EXPECT_EQ(s.st.max_surname_len, 6);
    // Two descendant generations times (default width 50 + 20): 2 x 70 = 140.
    EXPECT_EQ(s.st.desc_extent, 2 * 70);
    EXPECT_TRUE(s.host.messages.empty());
}

TEST(OpenGedcom, UnreadableFileFailsAndKeepsThePath) {
    Session s;
    ASSERT_EQ(s.open(kFamily, 3, 3), 0);
    const std::vector<int> shown = s.desc_persons();
    // A failed open returns kFileNotRead and leaves the earlier path and chart in place.
    EXPECT_EQ(open_gedcom(s.st, kFamily + ".missing"), kFileNotRead);
    EXPECT_EQ(s.st.gedcom_path, kFamily);
    EXPECT_EQ(s.desc_persons(), shown);
    ASSERT_FALSE(s.host.messages.empty());
    EXPECT_EQ(s.host.messages.back().type, platform::MB_STOP);
}

TEST(Rejoue, UsesTheSnapshotAndNeverTheFile) {
    Session s;
    TempCopy copy(kFamily);
    ASSERT_EQ(s.open(copy.file.string(), 3, 3), 0);
    const std::vector<int> before = s.desc_persons();
    // With the file deleted, a successful rebuild can only have come from the snapshot.
    fs::remove(copy.file);
    const int invalidations = s.view.invalidations;
    EXPECT_EQ(s.st.rejoue(1), 0);
    // rejoue stores its argument as the new origin.
    EXPECT_EQ(s.st.origin, 1);
    EXPECT_EQ(s.desc_persons(), (std::vector<int>{1, 3, 4, 5, 7}));
    EXPECT_EQ(s.aboville(7), u"31") << "the reload starts from empty texts";
    EXPECT_EQ(s.st.asc_count, 1);
    // Exactly one repaint per rebuild.
    EXPECT_EQ(s.view.invalidations, invalidations + 1);
    EXPECT_EQ(s.host.wait_count, 1) << "only the chooser's chart showed the wait cursor";
    // Going back to person 3 restores the first chart's boxes.
    EXPECT_EQ(s.st.rejoue(3), 0);
    EXPECT_EQ(s.desc_persons(), before);
}

TEST(Rejoue, ReadsTheFileAgainWithoutASnapshot) {
    Session s;
    TempCopy copy(kFamily);
    ASSERT_EQ(s.open(copy.file.string(), 1, 1), 0);
    // Closing and nulling the snapshot forces rejoue to read the file again.
    std::fclose(s.st.cache_file);
    s.st.cache_file = nullptr;
    // A fourth child of the first family, born 1870: the re-read sees it.
    copy.append("0 @I8@ INDI\n1 NAME Marc /Martin/\n1 BIRT\n2 DATE 1870\n1 FAMC @F1@\n");
    std::string text;
    {
        std::ifstream in(copy.file);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Strips the trailer, 7 units long, so the new records end up before a trailer that is written
    // again.
    text.replace(text.find("0 TRLR\n"), 7, "");
    // "1 CHIL @I5@\n" is 12 units long; the new child link is inserted right after it.
    text.replace(text.find("1 CHIL @I5@\n"), 12, "1 CHIL @I5@\n1 CHIL @I8@\n");
    // trunc rewrites the whole file, then the trailer is added back at its end.
    std::ofstream(copy.file, std::ios::trunc) << text << "0 TRLR\n";
    const int waits = s.host.wait_count;
    EXPECT_EQ(s.st.rejoue(1), 0);
    EXPECT_EQ(s.st.desc_count, 6);
    EXPECT_EQ(s.aboville(8), u"2") << "after the undated child";
    EXPECT_NE(s.st.cache_file, nullptr) << "the re-read writes a new snapshot";
    EXPECT_EQ(s.host.wait_count, waits + 1);
    // A depth of 0 means every wait cursor that was shown has been taken down.
    EXPECT_EQ(s.host.wait_depth, 0);

    // The file gone and no snapshot: the read fails and the cursor is restored all the same.
    std::fclose(s.st.cache_file);
    s.st.cache_file = nullptr;
    fs::remove(copy.file);
    // With no snapshot and no file, rejoue returns -1.
    EXPECT_EQ(s.st.rejoue(1), -1);
    EXPECT_EQ(s.host.wait_depth, 0);
}

TEST(Rejoue, NothingToRebuild) {
    // No file yet: only the origin changes.
    Session s;
    // With no file opened yet, rejoue only records the origin: no repaint and no message.
    EXPECT_EQ(s.st.rejoue(5), 0);
    EXPECT_EQ(s.st.origin, 5);
    EXPECT_EQ(s.view.invalidations, 0);
    EXPECT_TRUE(s.host.messages.empty());

    // The chooser closed without a choice: an empty chart, repainted.
    ASSERT_EQ(s.open(kFamily, 1, 1), 0);
    // Origin 0 gives an empty chart in both parts.
    EXPECT_EQ(s.st.rejoue(0), 0);
    EXPECT_EQ(s.st.desc_count, 0);
    EXPECT_EQ(s.st.asc_count, 0);
    // This single repaint covers both the open and the rebuild.
    EXPECT_EQ(s.view.invalidations, 1);
}

// However a rebuild ends, the message line does not keep its progress texts.
TEST(Rejoue, EveryRebuildEndsOnTheIdleText) {
    struct Case {
        const char* what;
        std::function<int(Session&)> rebuild;
        int result;
    };
    const Case cases[] = {
        {"a chart", [](Session& s) { return s.st.rejoue(2); }, 0},
        {"the chooser closed", [](Session& s) { return s.st.rejoue(0); }, 0},
        {"a damaged snapshot",
         [](Session& s) {
             std::fclose(s.st.cache_file);
             // An empty temporary file stands as a snapshot that cannot be read.
             s.st.cache_file = platform::open_temporary_file();
             return s.st.rejoue(1);
         },
         -1},
    };
    for (const Case& c : cases) {
        Session s;
        ASSERT_EQ(s.open(kFamily, 1, 1), 0);
        // Drops the texts the open produced, so only the rebuild's texts are checked.
        s.host.status_texts.clear();
        EXPECT_EQ(c.rebuild(s), c.result) << c.what;
        ASSERT_FALSE(s.host.status_texts.empty()) << c.what;
        // Whatever the result, the last status text is the help prompt.
        EXPECT_EQ(s.host.status_texts.back(), u"Pour l'aide, appuyer sur F1") << c.what;
    }
}

TEST(Rejoue, DamagedSnapshotIsReported) {
    struct Case {
        const char* name;
        // Written with sizeof(int), so each entry is one int-sized word.
        std::vector<int> contents;  // 32-bit words written to the stream
        const char16_t* message;
    };
    // "no count" leaves the file empty; a count of 1 << 30 exceeds the table; "records missing"
    // gives a count of 5 followed by only two words.
    for (const Case& c : {Case{"no count", {}, u"rejoue : fread : 37"},
                          Case{"count past the table", {1 << 30}, u"rejoue : fread : 37"},
                          Case{"records missing", {5, 0, 0}, u"rejoue : fread : 41"}}) {
        Session s;
        ASSERT_EQ(s.open(kFamily, 1, 1), 0);
        std::fclose(s.st.cache_file);
        s.st.cache_file = platform::open_temporary_file();
        ASSERT_NE(s.st.cache_file, nullptr);
        // An empty case writes nothing, so the snapshot stays an empty file.
        if (!c.contents.empty()) std::fwrite(c.contents.data(), sizeof(int), c.contents.size(), s.st.cache_file);
        EXPECT_EQ(s.st.rejoue(1), -1) << c.name;
        // One stop message per failure, with the message text telling the failure kinds apart.
        ASSERT_EQ(s.host.messages.size(), 1u) << c.name;
        EXPECT_EQ(s.host.messages[0].text, c.message) << c.name;
        EXPECT_EQ(s.host.messages[0].caption, u"quorvel") << c.name;
        EXPECT_EQ(s.host.messages[0].type, platform::MB_STOP) << c.name;
    }
}

TEST(Rejoue, RefusedChartLeavesTheBoxesMadeSortedAndLaidOut) {
    // A father of 36 children: the descendant part is refused, the ancestor part stands.
    std::string text = "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Pierre /Roux/\n1 SEX M\n"
                       "0 @I2@ INDI\n1 NAME Louise /Roux/\n1 SEX F\n";
    std::string family = "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n";
    // Children are I3 to I38, all under F1, which is one more than the 35 a box can hold.
    for (int k = 3; k < 3 + 36; ++k) {
        text += "0 @I" + std::to_string(k) + "@ INDI\n1 NAME C" + std::to_string(k) + " /Roux/\n";
        family += "1 CHIL @I" + std::to_string(k) + "@\n";
    }
    TempCopy copy(kFamily);
    std::ofstream(copy.file, std::ios::trunc) << text << family << "0 TRLR\n";
    Session s;
    // Choosing the child I3 with type 3 gives 1 descendant box and 3 ancestor boxes: the child and
    // both parents.
    ASSERT_EQ(s.open(copy.file.string(), 3, 3), 0);
    ASSERT_EQ(s.st.desc_count, 1);
    ASSERT_EQ(s.st.asc_count, 3);
    // Rebuilding for the father fails with -1, the descendant chart is emptied, and the ancestor
    // chart for person 1 is still built.
    EXPECT_EQ(s.st.rejoue(1), -1);
    EXPECT_EQ(s.st.desc_count, 0);
    ASSERT_EQ(s.st.asc_count, 1);
    EXPECT_EQ(s.st.asc_boxes[1].person, 1);
    EXPECT_EQ(s.st.asc_boxes[1].sosa, Int128(1)) << "laid out and numbered";
    EXPECT_FALSE(s.host.messages.empty());
    EXPECT_EQ(s.view.invalidations, 1);
}

TEST(Rejoue, OptionsResetRebuildsForTheChosenPerson) {
    Session s;
    ASSERT_EQ(s.open(kFamily, 3, 3), 0);
    // A box width of 120 instead of the default 50.
    s.st.larg = 120;
    ASSERT_EQ(s.st.rejoue(1), 0);
    ASSERT_EQ(s.st.asc_boxes[1].person, 1);
    // Descendants two generations deep, no ancestor above person 1: 2 x (L + 20).
    EXPECT_EQ(s.st.tree_extent, 280);
    on_reset_options(s.st);
    EXPECT_EQ(s.st.origin, 1);
    EXPECT_EQ(s.st.larg, 50);
    // After the reset, 2 x (50 + 20) = 140 for the same origin 1.
    EXPECT_EQ(s.st.tree_extent, 140) << "laid out again with the reset width";
}

TEST(ChildLists, AtMostThirtyFiveChildBoxesInBoxOrder) {
    platform::RecordingHost host;
    ChartState st{host};
    // 41 boxes, and boxes 2 to 41 all name box 1 as father: 40 children, of which only the first
    // 35 are kept.
    st.desc_count = 41;
    for (int k = 1; k <= 41; ++k) {
        st.desc_boxes[k].person = k;
        st.desc_boxes[k].father = k == 1 ? 9 : 1;  // box 1's link is dropped: it is the root
        st.desc_boxes[k].child[0] = 77;            // stale list of an earlier chart
        st.desc_boxes[k].child_count = 1;
    }
    const char16_t long_name[] = u"Marie-Christine";
    // The copy includes the terminator; person 30 stands in box 30, so its 15-unit name becomes
    // the maximum.
    std::copy(std::begin(long_name), std::end(long_name), st.persons_copy[30].given_names);
    build_child_lists(st);
    EXPECT_EQ(st.desc_boxes[1].father, 0);
    ASSERT_EQ(st.desc_boxes[1].child_count, 35);
    // The kept children are boxes 2 to 36 in box order.
    for (int k = 0; k < 35; ++k) EXPECT_EQ(st.desc_boxes[1].child[k], k + 2);
    EXPECT_EQ(st.desc_boxes[2].child_count, 0);
    // The stale entry 77 is cleared as well as the count.
    EXPECT_EQ(st.desc_boxes[2].child[0], 0);
    EXPECT_EQ(st.max_given_names_len, 15);
    // No surname is set, so its maximum stays 0.
    EXPECT_EQ(st.max_surname_len, 0);
}

TEST(ChildLists, ManyThreadsGiveTheListsAndLengthsOfOne) {
    // Large enough for the parallel passes; parents with dozens of children, links out of range,
    // names up to their whole field (no terminator).
    constexpr int kDesc = 60000;
    constexpr int kAsc = 25000;
    constexpr int kPersons = 4000;
    std::mt19937 rng(12);
    std::vector<PersonRecord> persons(kPersons + 1);
    // Zero-filled, so a field that is only partly filled keeps a terminator after its letters.
    std::memset(static_cast<void*>(persons.data()), 0, persons.size() * sizeof(PersonRecord));
    auto fill = [&](char16_t* field, int units) {
        const int len = static_cast<int>(rng() % static_cast<unsigned>(units + 1));
        for (int k = 0; k < len; ++k) field[k] = u'a';
    };
    for (int i = 1; i <= kPersons; ++i) {
        fill(persons[i].surname, i == 3000 ? 0 : 20);
        fill(persons[i].first_name, 20);
        fill(persons[i].given_names, 40);
    }
    // Person 3000's surname fills the whole field with no terminator; the expected maximum is then
    // kSurnameUnits.
    std::fill(std::begin(persons[3000].surname), std::end(persons[3000].surname), u'z');
    std::vector<TreeBox> desc(kDesc + 1);
    std::vector<TreeBox> asc(kAsc + 1);
    std::memset(static_cast<void*>(desc.data()), 0, desc.size() * sizeof(TreeBox));
    std::memset(static_cast<void*>(asc.data()), 0, asc.size() * sizeof(TreeBox));
    for (int m = 1; m <= kDesc; ++m) {
        desc[m].person = 1 + static_cast<int>(rng() % 2000);
        const unsigned pick = rng() % 100;
        // 2% of fathers lie above the last box, 2% are negative, 26% point at boxes 1 to 40 (about
        // 60000 x 0.26 / 40 = 390 children each), and the rest are random.
        desc[m].father = pick < 2 ? kDesc + 7 : pick < 4 ? -3 : pick < 30 ? 1 + m % 40 : 1 + rng() % kDesc;
        desc[m].child[0] = 99;  // stale
        desc[m].child_count = 1;
    }
    // The longest surname belongs to an ancestor box only.
    for (int k = 1; k <= kAsc; ++k) asc[k].person = k == kAsc - 5 ? 3000 : 2001 + static_cast<int>(rng() % 1999);

    platform::RecordingHost host;
    ChartState st{host};
    // The state's own arrays are swapped out here and restored after the loop, before st goes out
    // of scope.
    TreeBox* own_desc = std::exchange(st.desc_boxes, nullptr);
    TreeBox* own_asc = std::exchange(st.asc_boxes, nullptr);
    PersonRecord* own_copy = std::exchange(st.persons_copy, persons.data());
    std::vector<TreeBox> results[2];
    int lengths[2][3] = {};
    for (const int threads : {1, 4}) {
        std::vector<TreeBox>& out = results[threads == 1 ? 0 : 1];
        out = desc;
        std::vector<TreeBox> asc_boxes = asc;
        st.desc_boxes = out.data();
        st.asc_boxes = asc_boxes.data();
        st.desc_count = kDesc;
        st.asc_count = kAsc;
        // The thread count is restored, so later tests run with the usual setting.
        const int saved = omp_get_max_threads();
        omp_set_num_threads(threads);
        build_child_lists(st);
        omp_set_num_threads(saved);
        int* len = lengths[threads == 1 ? 0 : 1];
        len[0] = st.max_surname_len;
        len[1] = st.max_first_name_len;
        len[2] = st.max_given_names_len;
    }
    st.desc_boxes = own_desc;
    st.asc_boxes = own_asc;
    st.persons_copy = own_copy;
    st.desc_count = st.asc_count = 0;

    EXPECT_EQ(lengths[0][0], kSurnameUnits);
    // 20 and 40 are the largest fill lengths; with the fixed seed, some person among the 4000
    // reaches each.
    EXPECT_EQ(lengths[0][1], 20);
    EXPECT_EQ(lengths[0][2], 40);
    EXPECT_EQ(std::vector<int>(lengths[1], lengths[1] + 3), std::vector<int>(lengths[0], lengths[0] + 3));
    ASSERT_EQ(results[0][1].child_count, kMaxChildren) << "a parent of hundreds keeps its first 35";
    for (int m = 1; m <= kDesc; ++m) {
        const TreeBox& serial = results[0][m];
        const TreeBox& parallel = results[1][m];
        ASSERT_EQ(parallel.child_count, serial.child_count) << m;
        // Compares the whole child array, so stale slots must have been cleared the same way by
        // both runs.
        ASSERT_EQ(0, std::memcmp(parallel.child, serial.child, sizeof serial.child)) << m;
        // Within each list, children appear in increasing box order.
        for (int k = 1; k < serial.child_count; ++k) ASSERT_LT(serial.child[k - 1], serial.child[k]) << m;
    }
}
