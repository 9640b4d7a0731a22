// A paint that runs out of memory half-way: it ends with the message that the chart cannot be
// drawn, puts back the pen and the columns as they were, and on the screen drops the
// chart so that the repaints do not fail again.
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "paint_fixture.h"

namespace platform = quorvel::platform;
namespace render = quorvel::render;

namespace {

// A recording context whose memory runs out at the n-th text it writes.
class RunningOutDc : public platform::RecordingDc {
  public:
    explicit RunningOutDc(int texts) : texts_left_(texts) {}
    bool text_out(std::int32_t x, std::int32_t y, std::u16string_view text) override {
        if (--texts_left_ == 0) throw std::bad_alloc();
        return RecordingDc::text_out(x, y, text);
    }

  private:
    int texts_left_;
};

std::u16string digits(int n) {
    const std::string text = std::to_string(n);
    return std::u16string(text.begin(), text.end());
}

std::vector<std::int32_t> columns(const quorvel::model::ChartState& st) {
    std::vector<std::int32_t> out;
    for (int k = 1; k <= st.desc_count; ++k) out.push_back(st.desc_boxes[k].column);
    for (int k = 1; k <= st.asc_count; ++k) out.push_back(st.asc_boxes[k].column);
    return out;
}

TEST(DrawMemory, APaintThatRunsOutOfMemoryEndsWithTheDrawingMessage) {
    for (const render::PaintTarget target : {render::PaintTarget::screen, render::PaintTarget::picture}) {
        for (const int mirrored : {0, 1}) {
            SCOPED_TRACE(testing::Message() << (target == render::PaintTarget::screen ? "screen" : "picture")
                                            << (mirrored ? ", time mirrored" : ""));
            quorvel::test::PaintFixture f;
            ASSERT_TRUE(f.open("paint/family.ged", 3, 3));
            f.state.inversion_temps = mirrored;
            const std::vector<std::int32_t> before = columns(f.state);
            const int boxes = f.state.desc_count + f.state.asc_count;
            RunningOutDc dc(5);
            const platform::DcObject pen = dc.selected_pen();
            f.paint(dc, 800, 600, target);

            ASSERT_EQ(f.messages.pending().size(), 1u);
            EXPECT_EQ(f.messages.pending()[0].text, u"M\u00E9moire insuffisante pour dessiner l'arbre de " +
                                                        digits(f.state.copy_count) +
                                                        u" personnes");
            EXPECT_EQ(f.messages.pending()[0].type, platform::MB_STOP);
            EXPECT_EQ(dc.selected_pen(), pen);
            if (target == render::PaintTarget::screen) {
                EXPECT_EQ(f.state.desc_count + f.state.asc_count, 0) << "the chart is dropped";
            } else {
                EXPECT_EQ(f.state.desc_count + f.state.asc_count, boxes);
                EXPECT_EQ(columns(f.state), before) << "the columns are back as laid out";
            }
        }
    }
}

}  // namespace
