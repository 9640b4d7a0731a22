// The chart part of tools/chartdump on a small fixture: married cousins of one family.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "test_paths.h"

namespace {

struct DumpRun {
    int status = -1;
    std::string out;
};

DumpRun chartdump(const std::string& arguments) {
    DumpRun r;
    const std::string command = quorvel::test::binary_dir() + "/tools/chartdump " + arguments + " '" +
                                quorvel::test::data_dir() + "/tree/cousins.ged' 2>/dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return r;
    char block[4096];
    std::size_t got;
    while ((got = std::fread(block, 1, sizeof block, pipe)) > 0) r.out.append(block, got);
    const int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(TreeChartdump, BoxListsOriginAndSettings) {
    const DumpRun links = chartdump("--tree-only --origin @I6@ --type 2 --set setcousin=3");
    ASSERT_EQ(links.status, 0);
    EXPECT_NE(links.out.find("\"origin\": 6,\n\"asc_root\": 6,\n\"tree_type\": 2,\n\"tree_result\": 0,\n"), std::string::npos);
    EXPECT_NE(links.out.find("\"desc_boxes\": [],\n"), std::string::npos);
    EXPECT_NE(links.out.find("\n{\"person\": 3, \"gedcom_id\": 3, \"name\": \"Aubert Bernard\", \"number\": 6, \"sosa\": 0, "
                             "\"father\": -6, \"mother\": 0, \"child\": [], \"child_count\": 0, \"hidden\": 0, \"empty\": 0},\n"),
              std::string::npos)
        << links.out;

    const DumpRun copies = chartdump("--tree-only --origin 6 --type 2 --set SETCOUSIN=2");
    ASSERT_EQ(copies.status, 0);
    std::size_t gaston = 0;
    for (std::size_t at = copies.out.find("\"Aubert Gaston\""); at != std::string::npos;
         at = copies.out.find("\"Aubert Gaston\"", at + 1))
        ++gaston;
    EXPECT_EQ(gaston, 2u) << "the great-grandfather is copied for the second path";

    const DumpRun none = chartdump("--tree-only");
    ASSERT_EQ(none.status, 0);
    EXPECT_NE(none.out.find("\"origin\": 0,"), std::string::npos);
    EXPECT_NE(none.out.find("\"asc_boxes\": []\n}"), std::string::npos);

    EXPECT_EQ(chartdump("--origin @I99@").status, 2);
    EXPECT_EQ(chartdump("--type 4 --origin 1").status, 2);
    EXPECT_EQ(chartdump("--set no_such_setting=1").status, 2);
}

}  // namespace
