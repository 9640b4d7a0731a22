// The chart part of tools/chartdump on a small fixture: married cousins of one family.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "run_command.h"
#include "test_paths.h"

namespace {

using DumpRun = quorvel::test::CommandResult;

// Runs the built tool on the cousins fixture and returns its status and standard output; stderr is
// dropped, and the data path is single-quoted so the shell keeps it as one argument.
DumpRun chartdump(const std::string& arguments) {
    const std::string command = quorvel::test::binary_dir() + "/tools/chartdump " + arguments + " '" +
                                quorvel::test::data_dir() + "/tree/cousins.ged' 2>/dev/null";
    return quorvel::test::run_command(command);
}

TEST(TreeChartdump, BoxListsOriginAndSettings) {
    const DumpRun links = chartdump("--tree-only --origin @I6@ --type 2 --set setcousin=3");
    ASSERT_EQ(links.status, 0);
    // The match covers the tool's exact key order, one key per line with ",\n" after it, so a
    // change in layout breaks it.
    EXPECT_NE(links.out.find("\"origin\": 6,\n\"asc_root\": 6,\n\"tree_type\": 2,\n\"tree_result\": 0,\n"), std::string::npos);
    EXPECT_NE(links.out.find("\"desc_boxes\": [],\n"), std::string::npos);
    // In cousin mode 3, box 3's father is -6: the second path to the repeated ancestor links back
    // to box 6 rather than making a new box.
    EXPECT_NE(links.out.find("\n{\"person\": 3, \"gedcom_id\": 3, \"name\": \"Aubert Bernard\", \"number\": 6, \"sosa\": 0, "
                             "\"father\": -6, \"mother\": 0, \"child\": [], \"child_count\": 0, \"hidden\": 0, \"empty\": 0},\n"),
              std::string::npos)
        << links.out;

    // The numeric origin 6 gives the same person as @I6@, and the setting name is accepted in
    // upper case as well as lower case.
    const DumpRun copies = chartdump("--tree-only --origin 6 --type 2 --set SETCOUSIN=2");
    ASSERT_EQ(copies.status, 0);
    std::size_t gaston = 0;
    // Each search restarts one character past the last hit, so every occurrence is counted once.
    for (std::size_t at = copies.out.find("\"Aubert Gaston\""); at != std::string::npos;
         at = copies.out.find("\"Aubert Gaston\"", at + 1))
        ++gaston;
    EXPECT_EQ(gaston, 2u) << "the great-grandfather is copied for the second path";

    // With no origin given, the tool still exits 0, with origin 0 and empty box lists.
    const DumpRun none = chartdump("--tree-only");
    ASSERT_EQ(none.status, 0);
    EXPECT_NE(none.out.find("\"origin\": 0,"), std::string::npos);
    EXPECT_NE(none.out.find("\"asc_boxes\": []\n}"), std::string::npos);

    // Status 2 marks a refused argument: an unknown identifier, type 4, or an unknown setting
    // name.
    EXPECT_EQ(chartdump("--origin @I99@").status, 2);
    EXPECT_EQ(chartdump("--type 4 --origin 1").status, 2);
    EXPECT_EQ(chartdump("--set no_such_setting=1").status, 2);
}

// Identifiers that are names are taken as written, by the first chart and by a rebuild step.
TEST(TreeChartdump, OriginNamedByAnIdentifierWithoutNumber) {
    // The leading space separates the file from the last option.
    const std::string file = " '" + quorvel::test::data_dir() + "/named_identifiers.ged' 2>/dev/null";
    const std::string tool = quorvel::test::binary_dir() + "/tools/chartdump ";
    const DumpRun tree = quorvel::test::run_command(tool + "--tree-only --origin @Homer_Simpson@ --type 2" + file);
    ASSERT_EQ(tree.status, 0);
    EXPECT_NE(tree.out.find("\"origin\": 3,\n"), std::string::npos);
    EXPECT_NE(tree.out.find("\"name\": \"Simpson Abraham\""), std::string::npos);

    const DumpRun chain =
        quorvel::test::run_command(tool + "--origin @Abraham_Simpson@ --type 1 --rejoue @Maggie_Simpson@" + file);
    ASSERT_EQ(chain.status, 0);
    EXPECT_NE(chain.out.find("\"origin\": 1,\n"), std::string::npos);
    EXPECT_NE(chain.out.find("\"rejoue\": \"@Maggie_Simpson@\""), std::string::npos);
    // The output holds the first chart (origin 1) and then the one for the --rejoue identifier
    // (origin 11).
    EXPECT_NE(chain.out.find("\"origin\": 11,"), std::string::npos) << chain.out.substr(0, 2000);

    // The identifier must match as written, @ signs included; a partial name or a form without the
    // @ signs is refused.
    for (const char* missing : {"@Abraham@", "@I1@", "Abraham_Simpson"})
        EXPECT_EQ(quorvel::test::run_command(tool + "--origin " + missing + file).status, 2) << missing;
    EXPECT_EQ(quorvel::test::run_command(tool + "--tree-only --origin 4" + file).status, 0);
}

}  // namespace
