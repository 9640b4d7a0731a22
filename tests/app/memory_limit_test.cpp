// Memory running out while the window opens a file: a deep collapse whose ancestor chart copies
// every repeated ancestor, opened as the program opens a file under an address-space limit,
// ends with the limited-by-memory message, and the window goes on painting and rebuilding.
// And a picture export under such a limit leaves the room it found, for the next one.
#include <gtest/gtest.h>
#include <omp.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QSize>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/export_picture.h"
#include "app/quorvel_view.h"
#include "collapse_fixture.h"
#include "model/tree_compute.h"
#include "platform/openmp_threads.h"
#include "platform/profile.h"
#include "sanitizer.h"
#include "temp_folder.h"
#include "test_paths.h"

using namespace quorvel::app;
namespace platform = quorvel::platform;
namespace model = quorvel::model;
namespace fs = std::filesystem;

namespace {

int fail(const char* why) {
    std::fprintf(stderr, "%s\n", why);
    return 1;
}

// Runs in the child: the window opens the collapse with room for one more gigabyte. Returns 0
// when it went as it should, else 1 with the reason on stderr.
int open_collapse_in_the_window() {
    platform::start_openmp_threads();  // as the program's main does
    const quorvel::test::CollapseFile collapse("quorvel_collapse_view", 126);
    const fs::path& path = collapse.path;
    const int root = collapse.root;
    if (root == 0) return fail("the collapse could not be written");

    platform::MemoryProfile profile("[Settings]\nm_gene=126\nsetcousin=2\n");
    CQuorvelView view{profile};
    std::vector<std::u16string> stops;
    view.message_hook = [&stops](std::u16string_view text, std::u16string_view, int type) {
        if (type == platform::MB_STOP) stops.emplace_back(text);
        return platform::ID_OK;
    };
    view.chooser_hook = [root](model::PersonRecord*, int) {
        return platform::ChooserAnswer{true, root, model::TREE_ANCESTORS};
    };
    view.resize(800, 600);
    view.show();
    QApplication::processEvents();

    const rlimit address_space{quorvel::test::mapped_bytes() + (std::size_t(1) << 30), RLIM_INFINITY};
    if (::setrlimit(RLIMIT_AS, &address_space) != 0) return fail("setrlimit");
    view.OnInitialUpdate(QString::fromStdString(path.string()));
    if (stops.size() != 1 || (stops[0].rfind(u"Arbre limit\u00E9 \u00E0 ", 0) != 0 &&
                              stops[0].rfind(u"M\u00E9moire insuffisante pour dessiner l'arbre de ", 0) != 0))
        return fail("not one limited-by-memory message");
    // Whatever chart was made, the window paints it (or its absence) and takes the next command.
    view.viewport()->repaint();
    QApplication::processEvents();
    model::ChartState& st = view.state();
    st.m_generations.m_gene = 8;
    if (st.rejoue(root) != 0 || st.asc_count < 8) return fail("the smaller chart failed");
    view.viewport()->repaint();
    if (stops.size() != 1) return fail("a message for the smaller chart");
    return 0;
}

// Runs `child` in a fresh process (its own OpenMP threads, its own limits) and expects it to end
// with status 0.
void expect_in_a_fresh_process(int (*child)()) {
    QUORVEL_SKIP_IF_NO_ADDRESS_SPACE_LIMIT();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(child()), ::testing::ExitedWithCode(0), "");
}

TEST(MemoryLimit, TheWindowOpeningAChartThatFillsMemoryGoesOn) {
    expect_in_a_fresh_process(open_collapse_in_the_window);
}

// The picture's size in "Image limitée à W x H ...": its first two numbers.
QSize limited_size(const std::u16string& text) {
    int numbers[2] = {0, 0};
    int found = 0;
    bool in_number = false;
    for (char16_t c : text) {
        if (c >= u'0' && c <= u'9') {
            if (!in_number && found == 2) break;
            if (!in_number) ++found;
            numbers[found - 1] = numbers[found - 1] * 10 + (c - u'0');
            in_number = true;
        } else {
            in_number = false;
        }
    }
    return {numbers[0], numbers[1]};
}

// Runs in the child: the same large export twice under an address-space limit at each depth:
// writers of our own (24-bit PNG, its bands on every core; one-bit BMP) and of the library's
// (256-colour BMP, grey PNG). Returns 0 when both exports of each were limited to the same size
// (within a pixel or two) and the process holds no more address space after them than before,
// else 1 with the reason on stderr.
int export_twice_under_a_limit() {
    platform::start_openmp_threads();  // as the program's main does
    platform::MemoryProfile profile("");
    CQuorvelView view{profile};
    std::vector<std::u16string> messages;
    view.message_hook = [&messages](std::u16string_view text, std::u16string_view, int) {
        messages.emplace_back(text);
        return platform::ID_OK;
    };
    view.resize(800, 600);
    view.show();
    QApplication::processEvents();
    // Read on one thread, so that the pool's threads come to the export never having allocated
    // (as after a small file): a thread's first allocation is what gives it an arena of its own.
    const int threads = omp_get_max_threads();
    omp_set_num_threads(1);
    // A chart of some hundred boxes: what its paint allocates is what may pin a freed store.
    const bool opened = view.open_file(quorvel::test::gedcom_dir() + "/bourbon.ged") == 0;
    omp_set_num_threads(threads);
    if (!opened) return fail("the file was not read");
    view.viewport()->repaint();  // the chart on screen, as the user sees it before exporting
    QApplication::processEvents();
    const quorvel::test::TempFolder folder("quorvel_export_twice");
    const fs::path& dir = folder.path();
    const auto export_picture = [&](int width, int depth, const char* file) {
        messages.clear();
        ExportPrompts prompts;
        prompts.ask_size = [=](model::ExportSize& size) {
            size = {0, width, depth};
            return true;
        };
        prompts.ask_file = [&](const QString&, int) { return QString::fromStdString((dir / file).string()); };
        on_export_picture(view, prompts);
    };
    // A small export first (one band, on one thread): what the first export of a session makes
    // once and keeps (the settings it writes, the wait cursor) is then there for both.
    export_picture(200, 3, "small.png");

    const std::size_t before = quorvel::test::mapped_bytes();
    const rlimit address_space{before + (std::size_t(512) << 20), RLIM_INFINITY};
    if (::setrlimit(RLIMIT_AS, &address_space) != 0) return fail("setrlimit");
    struct Case {
        int depth;
        const char* file;
        int width;  // asked: wider for the one bit a pixel, which takes less memory
    } cases[] = {{3, "chart.png", 8192}, {2, "chart.bmp", 8192}, {1, "grey.png", 8192}, {0, "mono.bmp", 16384}};
    for (const Case& c : cases) {
        QSize limited[2];
        for (QSize& size : limited) {
            export_picture(c.width, c.depth, c.file);
            if (messages.size() != 1 || messages[0].rfind(u"Image limit\u00E9e \u00E0 ", 0) != 0)
                return fail("not one limited-by-memory message");
            size = limited_size(messages[0]);
            if (!fs::exists(dir / c.file)) return fail("no picture written");
            fs::remove(dir / c.file);
        }
        // The faults left hundreds of megabytes behind (a third of the side lost), or a one-bit
        // picture's store (a row in a hundred, and a step of 32 in width). The first export at a
        // size keeps a little (caches made for that size): a pixel or two, which may take a
        // one-bit width over a step.
        const auto close = [](int a, int b, int step) {
            return std::abs(a - b) <= std::max(std::max(a, b) / 1000 + 1, step);
        };
        if (!close(limited[0].width(), limited[1].width(), c.depth == 0 ? 32 : 0) ||
            !close(limited[0].height(), limited[1].height(), 0)) {
            std::fprintf(stderr, "%s: %d x %d, then %d x %d\n", c.file, limited[0].width(), limited[0].height(),
                         limited[1].width(), limited[1].height());
            return 1;
        }
    }
    // A little may stay (a library loaded on first use); an arena is 64 MB.
    const std::size_t after = quorvel::test::mapped_bytes();
    if (after > before + (std::size_t(16) << 20)) {
        std::fprintf(stderr, "%zu MB more mapped after the exports\n", (after - before) >> 20);
        return 1;
    }
    return 0;
}

TEST(MemoryLimit, TheSameExportTwiceUnderALimitGetsTheSameSize) {
    expect_in_a_fresh_process(export_twice_under_a_limit);
}

}  // namespace
