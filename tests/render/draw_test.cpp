// The chart painter's frame: what one paint touches, makes and releases, and what it leaves in
// the view.
#include <gtest/gtest.h>

#include "paint_fixture.h"

namespace quorvel::test {
namespace {

TEST(Draw, BothListsEmptyTouchesNothing) {
    PaintFixture f;
    platform::RecordingDc dc;
    const platform::Rect r = f.paint(dc);
    EXPECT_TRUE(dc.calls().empty());
    EXPECT_EQ(r, (platform::Rect{0, 0, 800, 600}));
}

TEST(Draw, ReleasesEveryToolItMakes) {
    PaintFixture f;
    ASSERT_TRUE(f.open("recompute_family.ged", 3, 3));
    platform::RecordingDc dc;
    const platform::DcObject pen = dc.selected_pen();
    f.paint(dc);
    EXPECT_FALSE(dc.calls().empty());
    EXPECT_TRUE(dc.live_objects().empty()) << dc.dump();
    EXPECT_EQ(dc.selected_pen(), pen);
    EXPECT_TRUE(f.messages.empty());
}

}  // namespace
}  // namespace quorvel::test
