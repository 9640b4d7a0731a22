// Memory running out while the window opens a file: a deep collapse whose ancestor chart copies
// every repeated ancestor, opened as the program opens a file under an address-space limit,
// ends with the limited-by-memory message, and the window goes on painting and rebuilding.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/quorvel_view.h"
#include "collapse_fixture.h"
#include "model/tree_compute.h"
#include "platform/openmp_threads.h"
#include "platform/profile.h"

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

TEST(MemoryLimit, TheWindowOpeningAChartThatFillsMemoryGoesOn) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "an address-space limit cannot hold the sanitizer's shadow memory";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: its own OpenMP threads
    EXPECT_EXIT(std::exit(open_collapse_in_the_window()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
