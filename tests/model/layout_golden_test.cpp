// Golden charts: the dump driver's laid-out chart of each real GEDCOM file and chart type, for a
// fixed origin, compared with the checked-in output. QUORVEL_UPDATE_GOLDEN=1 rewrites the files
// (review the diff: generations, numbers, no overlapping boxes in a column).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "run_command.h"
#include "test_paths.h"

namespace {

struct Golden {
    std::string file;    // in the shared GEDCOM folder
    std::string origin;  // a person with parents, grandparents and children
    int type;
    std::string extra;   // further command-line options (recompute steps)
    std::string name;    // golden file name without folder
};

std::string run_chartdump(const std::string& arguments, int& status) {
    const std::string command = quorvel::test::binary_dir() + "/tools/chartdump " + arguments + " 2>&1";
    quorvel::test::CommandResult run = quorvel::test::run_command(command);
    status = run.status;
    return std::move(run.out);
}

// The top-level fields of the laid-out chart (from "origin" to the last "rejoue..." field), each
// with its continuation lines: a top-level field starts with a quote at the start of a line.
std::string chart_fields(const std::string& dump) {
    std::istringstream in(dump);
    std::string line, out;
    bool keep = false;
    while (std::getline(in, line)) {
        if (line.rfind("\"origin\"", 0) == 0) keep = true;
        if (keep && line != "}") out += line + "\n";
    }
    return out;
}

// Drawn boxes of one list that share a column stand at least a box depth (10) apart.
void expect_no_overlap(const std::string& fields, const std::string& what) {
    static const std::regex box(R"("empty": (\d+), "column": (-?\d+), "position": (-?[0-9.]+))");
    std::istringstream in(fields);
    std::string line;
    std::map<int, std::vector<double>> columns;
    auto check = [&] {
        for (auto& [column, positions] : columns) {
            std::sort(positions.begin(), positions.end());
            for (std::size_t k = 1; k < positions.size(); ++k) {
                EXPECT_GE(positions[k] - positions[k - 1], 10 - 1e-6) << what << " column " << column;
            }
        }
        columns.clear();
    };
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '"') check();  // a new list
        std::smatch m;
        if (std::regex_search(line, m, box) && m[1] != "2") columns[std::stoi(m[2])].push_back(std::stod(m[3]));
    }
    check();
}

std::vector<Golden> goldens() {
    std::vector<Golden> all;
    const char* files[][2] = {{"bach", "@I12@"}, {"kennedy", "@I125@"}, {"bourbon", "@I143@"}, {"TGC551LF", "@I5@"}};
    for (const auto& f : files) {
        for (int type : {1, 2, 3, 7, 15}) all.push_back({f[0], f[1], type, "", std::string(f[0]) + "_type" + std::to_string(type)});
    }
    // A recompute sequence: another origin, then the same with the sizes and numbers changed.
    all.push_back({"kennedy", "@I125@", 3,
                   "--rejoue @I66@ --set tri=1 --set aboville=1 --set setsosa=1 --set interval=6 --set daten=1 "
                   "--set dated=1 --rejoue @I66@",
                   "kennedy_rejoue"});
    return all;
}

}  // namespace

TEST(LayoutGolden, RealFilesEveryChartType) {
    const bool update = std::getenv("QUORVEL_UPDATE_GOLDEN") != nullptr;
    for (const Golden& g : goldens()) {
        const std::string args = "--origin " + g.origin + " --type " + std::to_string(g.type) + " '" +
                                 quorvel::test::gedcom_dir() + "/" + g.file + ".ged' " + g.extra;
        int status = -1;
        const std::string fields = chart_fields(run_chartdump(args, status));
        ASSERT_EQ(status, 0) << g.name;
        ASSERT_FALSE(fields.empty()) << g.name;
        expect_no_overlap(fields, g.name);
        const std::string path = quorvel::test::data_dir() + "/golden/" + g.name + ".json";
        if (update) {
            std::ofstream(path, std::ios::trunc) << fields;
            continue;
        }
        std::ifstream in(path);
        ASSERT_TRUE(in.good()) << "missing " << path << " (run with QUORVEL_UPDATE_GOLDEN=1)";
        const std::string expected((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(fields, expected) << g.name;
    }
}
