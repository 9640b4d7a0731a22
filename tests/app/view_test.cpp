#include "app/quorvel_view.h"
#include "platform/system_reason.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "model/tree_compute.h"
#include "platform/profile.h"
#include "test_paths.h"

using namespace quorvel::app;
namespace platform = quorvel::platform;
namespace model = quorvel::model;

namespace {

const std::string kSample = std::string(QUORVEL_SOURCE_DIR) + "/resources/sample/quorvel-sample.ged";

// A shown view over an in-memory profile that records its messages and status texts.
struct ViewFixture {
    platform::MemoryProfile profile;
    CQuorvelView view{profile};
    std::vector<std::u16string> messages;
    std::vector<QString> status;

    ViewFixture() {
        view.message_hook = [this](std::u16string_view text, std::u16string_view, int) {
            messages.emplace_back(text);
            return platform::ID_OK;
        };
        view.status_sink = [this](const QString& text) { status.push_back(text); };
        view.resize(800, 600);
        view.show();
    }
};

}  // namespace

TEST(ChartView, OpensARealFileAndHoldsItsChart) {
    ViewFixture f;
    const std::string path = quorvel::test::gedcom_dir() + "/kennedy.ged";
    ASSERT_EQ(f.view.open_file(path), 0);
    const model::ChartState& s = f.view.state();
    EXPECT_TRUE(f.messages.empty());
    EXPECT_EQ(s.gedcom_path, path);
    EXPECT_EQ(s.tree_type, model::TREE_DESCENDANTS);
    EXPECT_GT(s.desc_count, 10);
    // The progress texts were shown as they came; the idle text follows the work.
    ASSERT_GE(f.status.size(), 2u);
    EXPECT_EQ(f.status[f.status.size() - 2], QStringLiteral("Calcul de l'arbre"));
    EXPECT_EQ(f.status.back(), QStringLiteral("Pour l'aide, appuyer sur F1"));

    // A rebuild for the same origin gives the same chart.
    const int boxes = s.desc_count;
    EXPECT_EQ(f.view.state().rejoue(s.origin), 0);
    EXPECT_EQ(s.desc_count, boxes);

    // The view paints a picture of its whole client area in device pixels.
    f.view.viewport()->repaint();
    const platform::ClientSize client = f.view.client_size();
    EXPECT_EQ(f.view.picture().width(), client.width);
    EXPECT_EQ(f.view.picture().height(), client.height);
    // The boxes are on it: pixels of more than one colour.
    const QImage& picture = f.view.picture();
    const QRgb first = picture.pixel(0, 0);
    bool varied = false;
    for (int y = 0; y < picture.height() && !varied; y += 3)
        for (int x = 0; x < picture.width() && !varied; x += 3) varied = picture.pixel(x, y) != first;
    EXPECT_TRUE(varied);
}

TEST(ChartView, TheChoosersAnswerIsTheOriginAndTheChartType) {
    ViewFixture f;
    ASSERT_EQ(f.view.open_file(kSample), 0);
    const model::ChartState& s = f.view.state();
    EXPECT_EQ(s.origin, 1);  // the first ancestor of the sample family
    EXPECT_EQ(s.tree_type, model::TREE_DESCENDANTS);
    // Five generations below and including him, with spouses.
    EXPECT_GT(s.desc_count, 20);
}

TEST(ChartView, AFileThatCannotBeReadIsReportedAndLeavesNoChart) {
    ViewFixture f;
    EXPECT_LT(f.view.open_file("/nonexistent/missing.ged"), 0);
    ASSERT_EQ(f.messages.size(), 1u);
    EXPECT_EQ(f.messages[0], u"lireged : openCL : 137\n/nonexistent/missing.ged\n" +
                                 QString::fromStdString(quorvel::platform::system_reason(ENOENT)).toStdU16String());
    EXPECT_EQ(f.view.state().desc_count, 0);
    EXPECT_EQ(f.view.state().asc_count, 0);
}

TEST(ChartView, ScrollRangeCountsDevicePixelsAndClampsWhatTheBarsCannotHold) {
    ViewFixture f;
    const platform::ClientSize client = f.view.client_size();
    f.view.set_scroll_sizes(5000, 4000, 128, 128);
    EXPECT_EQ(f.view.horizontalScrollBar()->maximum(), 5000 - f.view.client_size().width);
    EXPECT_EQ(f.view.verticalScrollBar()->maximum(), 4000 - f.view.client_size().height);
    EXPECT_EQ(f.view.horizontalScrollBar()->pageStep(), 128);
    f.view.scroll_to_position(1'000'000'000'000LL, 100);
    EXPECT_EQ(f.view.state().scroll_x, f.view.horizontalScrollBar()->maximum());
    EXPECT_EQ(f.view.state().scroll_y, 100);

    // A zoomed chart may be larger than a scroll bar can count.
    f.view.set_scroll_sizes(std::int64_t(1) << 40, 10, 128, 128);
    EXPECT_EQ(f.view.horizontalScrollBar()->maximum(), INT_MAX);
    EXPECT_EQ(f.view.verticalScrollBar()->maximum(), 0);

    // Smaller than the window: nothing to scroll.
    f.view.set_scroll_sizes(20, 20, 128, 128);
    EXPECT_EQ(f.view.horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(f.view.state().scroll_x, 0);
    (void)client;
}

TEST(ChartView, TeardownFreesTheTablesAndMayRunTwice) {
    ViewFixture f;
    ASSERT_EQ(f.view.open_file(kSample), 0);
    f.view.OnDestroy();
    EXPECT_EQ(f.view.state().persons, nullptr);
    EXPECT_EQ(f.view.state().desc_boxes, nullptr);
    EXPECT_EQ(f.view.state().desc_count, 0);
    EXPECT_EQ(f.view.state().cache_file, nullptr);
    f.view.OnDestroy();
    f.view.viewport()->repaint();  // a late paint finds no chart and draws none
}

TEST(ChartView, ClientSizeIsInDevicePixels) {
    ViewFixture f;
    const qreal ratio = f.view.viewport()->devicePixelRatioF();
    const platform::ClientSize client = f.view.client_size();
    EXPECT_EQ(client.width, qRound(f.view.viewport()->width() * ratio));
    EXPECT_EQ(client.height, qRound(f.view.viewport()->height() * ratio));
}

// Run by CTest a second time with QT_SCALE_FACTOR=2 (see tests/CMakeLists.txt); skipped on a
// screen of ordinary density.
TEST(ChartView, HighDensityScreensGetAPictureOfTheirDevicePixels) {
    ViewFixture f;
    const qreal ratio = f.view.viewport()->devicePixelRatioF();
    if (ratio < 1.5) GTEST_SKIP() << "device pixel ratio " << ratio;
    ASSERT_EQ(f.view.open_file(kSample), 0);
    f.view.viewport()->repaint();
    EXPECT_EQ(f.view.picture().width(), qRound(f.view.viewport()->width() * ratio));
    EXPECT_EQ(f.view.picture().height(), qRound(f.view.viewport()->height() * ratio));
    EXPECT_EQ(f.view.picture().devicePixelRatio(), ratio);
}
