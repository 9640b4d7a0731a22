// chartdump --calls and --png: the tool paints the chart exactly as the golden paint tests do.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "run_command.h"
#include "sanitizer.h"
#include "test_paths.h"

namespace {

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// `shell` runs first in the same shell (a limit, say).
quorvel::test::CommandResult chartdump(const std::string& arguments, const std::string& shell = "") {
    // Builds a single shell line from the optional prefix, the tool, its arguments and the test
    // family file, which always comes last and is quoted. Standard error goes to /dev/null, so
    // run.out holds only what the tool prints on standard output.
    return quorvel::test::run_command(shell + quorvel::test::binary_dir() + "/tools/chartdump " + arguments + " '" +
                                      quorvel::test::data_dir() + "/paint/family.ged' 2>/dev/null");
}

TEST(ChartdumpPaint, CallsAreThoseOfTheGoldenPaint) {
    const std::string out = quorvel::test::binary_dir() + "/chartdump_paint_calls.txt";
    // Origin @I8@ with chart type 3 at 800 x 600. The calls file written here must match the
    // golden calls file byte for byte.
    const auto run = chartdump("--origin @I8@ --type 3 --size 800x600 --calls '" + out + "'");
    ASSERT_EQ(run.status, 0);
    // The JSON on standard output must end with an empty paint_messages array, meaning the paint
    // reported nothing. A failure prints the last 200 characters of the output.
    EXPECT_NE(run.out.find("\n\"paint_messages\": []\n}"), std::string::npos) << run.out.substr(run.out.size() - 200);
    const std::string golden = read_file(quorvel::test::data_dir() + "/golden/paint/type3_both.txt");
    // Without this check, a missing golden file would read as empty and could match an empty calls
    // file.
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(read_file(out), golden);
}

// A range known by one end only is painted as that end says, in the chart's language.
TEST(ChartdumpPaint, ARangeWithOneReadableEndIsPaintedAsBeforeOrAfter) {
    const std::string out = quorvel::test::binary_dir() + "/chartdump_written_dates.txt";
    const auto run = quorvel::test::run_command(
        quorvel::test::binary_dir() + "/tools/chartdump --origin @I1@ --type 1 --set langue=1 --set daten=1 " +
        "--set dated=1 --calls '" + out + "' '" + quorvel::test::data_dir() + "/written_dates.ged' 2>/dev/null");
    ASSERT_EQ(run.status, 0);
    const std::string calls = read_file(out);
    // Each quoted string is searched for exactly, blanks included, among the recorded calls. A
    // date line that is missing or written differently fails on that string alone.
    for (const char* line : {"\"\u00B0 Around  1763 \"", "\"+ Before 1830 \"", "\"+ After 1850 \"", "\"+ 1850 \""})
        EXPECT_NE(calls.find(line), std::string::npos) << line;
    // Removes the calls file so that a later run cannot pass on what this one left behind.
    std::remove(out.c_str());
}

TEST(ChartdumpPaint, PngHasTheAskedSize) {
    const std::string out = quorvel::test::binary_dir() + "/chartdump_paint.png";
    // With the old picture gone first, a run that writes nothing cannot pass on a file from an
    // earlier run.
    std::remove(out.c_str());
    ASSERT_EQ(chartdump("--origin @I3@ --size 321x123 --png '" + out + "'").status, 0);
    const std::string png = read_file(out);
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // Reads four bytes as a big-endian number. Each byte goes through uint8_t first so that a char
    // with its high bit set does not sign-extend into the upper bits.
    auto be32 = [&](std::size_t at) {
        return (std::uint32_t(std::uint8_t(png[at])) << 24) | (std::uint32_t(std::uint8_t(png[at + 1])) << 16) |
               (std::uint32_t(std::uint8_t(png[at + 2])) << 8) | std::uint32_t(std::uint8_t(png[at + 3]));
    };
    EXPECT_EQ(be32(16), 321u);  // IHDR width and height
    EXPECT_EQ(be32(20), 123u);
}

TEST(ChartdumpPaint, PictureOverTheFileSizeLimitIsAFailedWrite) {
    QUORVEL_SKIP_IF_NO_FILE_SIZE_LIMIT_AT_START();
    const std::string out = quorvel::test::binary_dir() + "/chartdump_limited.png";
    // 8 blocks of 512 bytes: a 900 x 700 chart does not fit; the write fails, nothing is killed.
    std::ofstream(out) << "old";
    // The ulimit prefix runs in the same shell as chartdump, so only this run has the limit. The
    // file held "old" before the run and must be empty after the failed write.
    EXPECT_EQ(chartdump("--origin @I3@ --size 900x700 --png '" + out + "'", "ulimit -f 8; ").status, 2);
    EXPECT_TRUE(read_file(out).empty()) << "a part of the picture is left";
}

// --quiet paints what the run with JSON paints (after --rejoue steps too) and prints nothing; it
// goes only with a paint, and a file that gives no chart ends with status 1.
TEST(ChartdumpPaint, QuietPaintsTheSameAndPrintsNothing) {
    const std::string dir = quorvel::test::binary_dir() + "/chartdump_quiet_";
    for (const std::string& options :
         {std::string("--origin @I8@ --type 3 --size 800x600"), std::string("--origin @I8@ --type 1 --rejoue @I3@")}) {
        SCOPED_TRACE(options);
        // Builds the --calls and --png options for one run, so the loud and the quiet run write to
        // separate files that are then compared.
        auto files = [&dir](const std::string& kind) {
            return " --calls '" + dir + kind + ".txt' --png '" + dir + kind + ".png'";
        };
        const auto loud = chartdump(options + files("loud"));
        const auto quiet = chartdump(options + " --quiet" + files("quiet"));
        ASSERT_EQ(loud.status, 0);
        ASSERT_EQ(quiet.status, 0);
        EXPECT_FALSE(loud.out.empty());
        EXPECT_EQ(quiet.out, "");
        for (const char* ext : {".txt", ".png"}) {
            const std::string painted = read_file(dir + "loud" + ext);
            EXPECT_FALSE(painted.empty()) << ext;
            // EXPECT_TRUE on == keeps a mismatch from printing the whole picture's bytes.
            EXPECT_TRUE(read_file(dir + "quiet" + ext) == painted) << ext;
        }
    }
    // --quiet without --calls or --png is refused as a command-line error.
    EXPECT_EQ(chartdump("--origin 1 --quiet").status, 2);
    // An origin that names no person gives status 2, even with a paint asked for.
    EXPECT_EQ(chartdump("--origin @I999999@ --quiet --calls /dev/null").status, 2);
    // A file that cannot be read ends with status 1, and --quiet still keeps standard output
    // empty.
    const auto unread = quorvel::test::run_command(quorvel::test::binary_dir() +
                                                   "/tools/chartdump --origin 1 --quiet --calls /dev/null "
                                                   "/no/such/file.ged 2>/dev/null");
    EXPECT_EQ(unread.status, 1);
    EXPECT_EQ(unread.out, "");
}

TEST(ChartdumpPaint, BadSizeIsACommandLineError) {
    // A zero width, a size with no height, and --tree-only together with a paint are each refused
    // with status 2.
    EXPECT_EQ(chartdump("--origin 1 --size 0x10 --calls /dev/null").status, 2);
    EXPECT_EQ(chartdump("--origin 1 --size 10 --calls /dev/null").status, 2);
    EXPECT_EQ(chartdump("--origin 1 --tree-only --calls /dev/null").status, 2);
}

}  // namespace
