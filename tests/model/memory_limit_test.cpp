// Memory running out in the middle of a chart: a deep collapse whose ancestor chart copies every
// repeated ancestor, opened under an address-space limit, ends with the limited-by-memory
// message and leaves a usable program; the dump driver under the same limit fails only by a word.
// Each case runs in a child process of its own, which limits its own address space.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "collapse_fixture.h"
#include "model/chart_state.h"
#include "model/recompute.h"
#include "model/tree_compute.h"
#include "platform/host.h"
#include "platform/openmp_threads.h"
#include "sanitizer.h"
#include "test_paths.h"

using namespace quorvel::model;
namespace platform = quorvel::platform;
namespace fs = std::filesystem;

namespace {

constexpr std::size_t kGigabyte = std::size_t(1) << 30;

int fail(const char* why) {
    std::fprintf(stderr, "%s\n", why);
    return 1;
}

// The chart cut by memory, or not drawn for want of it.
bool memory_message(const platform::RecordingHost::Message& m) {
    return (m.text.rfind(u"Arbre limit\u00E9 \u00E0 ", 0) == 0 ||
            m.text.rfind(u"M\u00E9moire insuffisante pour dessiner l'arbre de ", 0) == 0) &&
           m.type == platform::MB_STOP;
}

// Runs in the child: opens the 126-generation collapse as an ancestor chart that copies every
// repeated ancestor (without a limit it would take the table to millions of records and more
// than 10 GB), the process limited to `limit` bytes of address space, then rebuilds a small chart
// of the same file. Returns 0 when both went as they should, else 1 with the reason on stderr.
int open_collapse_under_limit(std::size_t limit) {
    platform::start_openmp_threads();  // as the program's main does
    const quorvel::test::CollapseFile collapse("quorvel_collapse", 126);
    const fs::path& path = collapse.path;
    const int root = collapse.root;
    if (root == 0) return fail("the collapse could not be written");

    platform::RecordingHost host;
    ChartState st{host};
    st.setcousin = 2;
    st.tree_type = TREE_ANCESTORS;
    // The small chart first, while memory is plenty, to know its size.
    st.m_generations.m_gene = 10;
    st.origin = root;
    if (open_gedcom(st, path.string()) != 0 || st.asc_count < 10) return fail("the small chart failed");
    const int small_chart = st.asc_count;

    const rlimit address_space{limit, RLIM_INFINITY};
    if (::setrlimit(RLIMIT_AS, &address_space) != 0) return fail("setrlimit");
    host.messages.clear();
    st.m_generations.m_gene = 126;
    st.origin = root;
    open_gedcom(st, path.string());

    int memory_messages = 0;
    for (const auto& m : host.messages) memory_messages += memory_message(m);
    if (memory_messages != 1) return fail("not one limited-by-memory message");
    // Whatever the chart that was made, it holds only persons of the drawing copy.
    for (int k = 1; k <= st.asc_count; ++k)
        if (st.asc_boxes[k].person < 0 || st.asc_boxes[k].person > st.copy_count) return fail("a box out of the copy");
    if (st.desc_count != 0) return fail("descendant boxes in an ancestor chart");

    // The program goes on: the same file gives a smaller chart, whole and without a word.
    host.messages.clear();
    st.m_generations.m_gene = 10;
    if (st.rejoue(root) != 0) return fail("the smaller chart failed");
    for (const auto& m : host.messages)
        if (m.type != 0) return fail("a message for the smaller chart");
    if (st.asc_count != small_chart) return fail("the smaller chart is not whole");
    return 0;
}

TEST(MemoryLimit, AChartThatFillsTheAddressSpaceEndsWithTheMemoryMessage) {
    QUORVEL_SKIP_IF_NO_ADDRESS_SPACE_LIMIT();
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: its own OpenMP threads
    struct Case {
        std::size_t limit;
        const char* threads;  // OMP_NUM_THREADS in the child; nullptr: the default
    } cases[] = {{1 * kGigabyte, nullptr}, {1 * kGigabyte, "1"}, {2 * kGigabyte, nullptr}};
    const char* given = std::getenv("OMP_NUM_THREADS");
    const std::string kept = given ? given : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.limit / kGigabyte << " GB, threads " << (c.threads ? c.threads : "default"));
        // The child is this program started again: it reads the thread count at its start.
        if (c.threads) ::setenv("OMP_NUM_THREADS", c.threads, 1);
        else ::unsetenv("OMP_NUM_THREADS");
        EXPECT_EXIT(std::exit(open_collapse_under_limit(c.limit)), ::testing::ExitedWithCode(0), "");
    }
    if (given) ::setenv("OMP_NUM_THREADS", kept.c_str(), 1);
    else ::unsetenv("OMP_NUM_THREADS");
}

}  // namespace

namespace {

struct DumpRun {
    int status = -1;  // exit status; -1 when the program did not exit by itself
    std::string out, err;
};

std::string file_text(const fs::path& path) {
    std::string text;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char block[65536];
        std::size_t got = 0;
        while ((got = std::fread(block, 1, sizeof block, f)) > 0) text.append(block, got);
        std::fclose(f);
    }
    return text;
}

// Runs chartdump with `args`, its address space limited to `limit` bytes and OMP_NUM_THREADS set
// to `threads` (nullptr: not set).
DumpRun chartdump_under_limit(const std::vector<std::string>& args, std::size_t limit, const char* threads) {
    const std::string program = quorvel::test::binary_dir() + "/tools/chartdump";
    std::vector<std::string> texts{program};
    texts.insert(texts.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& t : texts) argv.push_back(t.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e)
        if (std::string_view(*e).rfind("OMP_NUM_THREADS=", 0) != 0) environment.emplace_back(*e);
    if (threads) environment.push_back(std::string("OMP_NUM_THREADS=") + threads);
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string base = (fs::temp_directory_path() / ("quorvel_dump_" + std::to_string(::getpid()))).string();
    const fs::path out = base + ".out", err = base + ".err";

    DumpRun run;
    const pid_t child = ::fork();
    if (child == 0) {
        // Only calls that are safe between fork and exec.
        const rlimit address_space{limit, RLIM_INFINITY};
        const int out_fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err_fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out_fd < 0 || err_fd < 0 || ::dup2(out_fd, 1) < 0 || ::dup2(err_fd, 2) < 0 ||
            ::setrlimit(RLIMIT_AS, &address_space) != 0)
            ::_exit(120);
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(121);
    }
    int status = 0;
    if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    run.out = file_text(out);
    run.err = file_text(err);
    fs::remove(out);
    fs::remove(err);
    return run;
}

// The dump driver under the same limit: the chart's memory message is in its output, or, when
// its own output cannot be made, it says so on its standard error and fails; never a crash.
TEST(MemoryLimit, ChartdumpReportsTheMemoryMessageOrItsOwnFailure) {
    QUORVEL_SKIP_IF_NO_ADDRESS_SPACE_LIMIT();
    const fs::path path = fs::temp_directory_path() / ("quorvel_collapse_dump_" + std::to_string(::getpid()) + ".ged");
    const int root = quorvel::test::write_sibling_collapse(path.string(), 126);
    ASSERT_NE(root, 0);
    const std::vector<std::string> args{"--origin",    "@I" + std::to_string(root) + "@", "--type", "2",
                                        "--set",       "m_gene=126",                      "--set",  "setcousin=2",
                                        "--tree-only", path.string()};
    for (const char* threads : {static_cast<const char*>(nullptr), "1"}) {
        SCOPED_TRACE(threads ? "one thread" : "default threads");
        const DumpRun run = chartdump_under_limit(args, kGigabyte, threads);
        if (run.status == 0) {
            EXPECT_TRUE(run.out.find("\"Arbre limit\u00E9 \u00E0 ") != std::string::npos ||
                        run.out.find("\"M\u00E9moire insuffisante pour dessiner l'arbre de ") != std::string::npos);
            EXPECT_EQ(run.out.substr(run.out.size() - 2), "}\n");
        } else {
            EXPECT_EQ(run.status, 3) << run.err;
            EXPECT_EQ(run.err, "chartdump: out of memory\n");
            EXPECT_EQ(run.out, "") << "no half output";
        }
    }
    fs::remove(path);
}

}  // namespace
