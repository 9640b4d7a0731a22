/*
 * Tests RecordingDc, a drawing context that logs each call as a text line with its integer
 * arguments and result, hands out numbered object handles, tracks which objects are alive, fails a
 * chosen call on request and derives text metrics from the selected font record. Memory contexts
 * made from it write to the same log under a "mem1:" prefix and see its objects and device caps.
 * Most tests compare dump() or calls() text exactly, so any change to the log format shows up
 * here.
 */
#include "platform/recording_dc.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

using namespace quorvel::platform;

namespace {

// Builds a font record with normal weight, copying at most 31 characters of the face name and
// stopping at its terminator.
LogFont font_of(int height, int width, const char16_t* face = u"Times New Roman") {
    LogFont f;
    f.height = height;
    f.width = width;
    f.weight = FW_NORMAL;
    for (int i = 0; face[i] != 0 && i < 31; ++i) f.face_name[i] = face[i];
    return f;
}

}  // namespace

// The first object made gets handle 16, and 1 is the object selected before it. rgb(255, 128, 0)
// logs as 0x0080FF, with red in the low byte.
TEST(RecordingDc, RecordsTheCallSequenceWithIntegerArguments) {
    RecordingDc dc;
    const DcObject pen = dc.create_pen(PS_DOT, 1, rgb(255, 128, 0));
    const DcObject old = dc.select_object(pen);
    dc.move_to(-5, 7);
    // Coordinates near the int limits are logged and kept as the current position unchanged.
    dc.line_to(2000000000, -2000000000);
    dc.rectangle(1, 2, 30, 40);
    dc.bezier({0, 1}, {2, 3}, {4, 5}, {6, 7});
    dc.set_text_align(TA_RIGHT | TA_BOTTOM);
    dc.text_out(10, 20, u"Dupont é");
    dc.select_object(old);
    dc.delete_object(pen);
    EXPECT_EQ(dc.dump(),
              "create_pen 2 1 0x0080FF -> 16\n"
              "select_object 16 -> 1\n"
              "move_to -5 7\n"
              "line_to 2000000000 -2000000000\n"
              "rectangle 1 2 30 40\n"
              "bezier 0 1 2 3 4 5 6 7\n"
              "set_text_align 10\n"
              "text_out 10 20 \"Dupont é\"\n"
              "select_object 1 -> 16\n"
              "delete_object 16\n");
    EXPECT_EQ(dc.current_position(), (Point{2000000000, -2000000000}));
    EXPECT_EQ(dc.text_align(), TA_RIGHT | TA_BOTTOM);
}

// The brush, font and pen get handles 16, 17 and 18 in that order, which is why the one object
// left alive logs "-> 18".
TEST(RecordingDc, AccountsForEveryObjectMadeAndDeleted) {
    RecordingDc dc;
    const DcObject brush = dc.create_solid_brush(0x123456);
    const DcObject font = dc.create_font(font_of(-12, 5));
    const DcObject pen = dc.create_pen(PS_SOLID, 3, 0);
    EXPECT_EQ(dc.live_objects().size(), 3u);

    // A font deleted while selected stays in use until replaced, as the label painter relies on.
    const DcObject stock_font = dc.select_object(font);
    EXPECT_TRUE(dc.delete_object(font));
    Size size;
    ASSERT_TRUE(dc.text_extent(u"abc", size));
    // The font has width 5 and height -12, so three characters measure 3 x 5 = 15 wide and 12
    // high.
    EXPECT_EQ(size, (Size{15, 12}));
    // Replacing the deleted font returns its handle; from then on it is gone, so a second delete
    // fails and selecting it returns 0.
    EXPECT_EQ(dc.select_object(stock_font), font);

    EXPECT_FALSE(dc.delete_object(font)) << "second deletion";
    EXPECT_EQ(dc.select_object(font), 0u) << "selecting a deleted object";
    EXPECT_TRUE(dc.delete_object(stock_font)) << "stock objects delete as a no-op";
    EXPECT_EQ(dc.select_object(stock_font), stock_font) << "a deleted stock object stays usable";
    EXPECT_TRUE(dc.delete_object(brush));
    ASSERT_EQ(dc.live_objects().size(), 1u);
    EXPECT_EQ(dc.live_objects()[0], "create_pen 0 3 0x000000 -> 18");
    EXPECT_TRUE(dc.delete_object(pen));
    EXPECT_TRUE(dc.live_objects().empty());
}

// fail_call counts calls of one kind from the moment it is made: the second later create_pen
// fails, and so does the first later text_out. A failed call returns 0 or false and is logged with
// "failed".
TEST(RecordingDc, FailsTheChosenCallOfAKind) {
    RecordingDc dc;
    dc.create_pen(PS_SOLID, 1, 0);
    dc.fail_call("create_pen", 2);  // counted from now: the third pen overall
    dc.fail_call("text_out", 1);
    EXPECT_NE(dc.create_pen(PS_SOLID, 1, 0), 0u);
    EXPECT_EQ(dc.create_pen(PS_DASH, 1, 0xFF), 0u);
    EXPECT_NE(dc.create_pen(PS_SOLID, 1, 0), 0u);
    EXPECT_FALSE(dc.text_out(0, 0, u"x"));
    EXPECT_TRUE(dc.text_out(0, 0, u"x"));
    // Index 2 is the third create_pen, after the one made before fail_call and the one that
    // succeeded; index 3 holds the fourth pen, so the failed text_out is at 4.
    EXPECT_EQ(dc.calls()[2], "create_pen 1 1 0x0000FF -> 0 failed");
    EXPECT_EQ(dc.calls()[4], "text_out 0 0 \"x\" failed");
    EXPECT_EQ(dc.live_objects().size(), 3u) << "the failed pen was never made";
}

// Each case selects a new font and checks its metrics and the extent of a four-character string,
// which must be four average widths wide and one height high. A nonzero width replaces the derived
// average width, so -20 with width 7 keeps the metrics of 20 and only changes the width to 7.
TEST(RecordingDc, FakeMetricsFollowTheFontRecord) {
    struct Case {
        int height, width;
        TextMetrics expected;
    };
    const Case cases[] = {
        {20, 0, {20, 16, 4, 10}},  // cell height
        {-20, 7, {20, 16, 4, 7}},  // em height, narrowed
        {0, 0, {16, 13, 3, 8}},    // default size
        {1, 0, {1, 1, 0, 1}},      // never a zero width
    };
    for (const Case& c : cases) {
        RecordingDc dc;
        dc.select_object(dc.create_font(font_of(c.height, c.width)));
        TextMetrics m;
        ASSERT_TRUE(dc.text_metrics(m));
        EXPECT_EQ(m.height, c.expected.height) << c.height;
        EXPECT_EQ(m.ascent, c.expected.ascent) << c.height;
        EXPECT_EQ(m.descent, c.expected.descent) << c.height;
        EXPECT_EQ(m.average_width, c.expected.average_width) << c.height;
        Size size;
        ASSERT_TRUE(dc.text_extent(u"2999", size));
        EXPECT_EQ(size, (Size{4 * c.expected.average_width, c.expected.height}));
    }
}

// Four characters of width 2000000000 would be 8000000000, beyond int32, so the width is clamped
// to INT32_MAX, while the height -2000000000 gives 2000000000.
TEST(RecordingDc, HugeFontsMeasureWithoutOverflow) {
    RecordingDc dc;
    dc.select_object(dc.create_font(font_of(-2000000000, 2000000000)));
    Size size;
    ASSERT_TRUE(dc.text_extent(u"2999", size));
    EXPECT_EQ(size, (Size{INT32_MAX, 2000000000}));
}

// Device caps set on the parent are seen by the memory context, and a pen made on the parent can
// be selected into it.
TEST(RecordingDc, MemoryContextsShareTheLogAndObjects) {
    RecordingDc dc;
    dc.set_device_caps(LOGPIXELSX, 192);
    const DcObject pen = dc.create_pen(PS_SOLID, 1, 0);
    auto mem = dc.create_compatible_dc();
    ASSERT_NE(mem, nullptr);
    EXPECT_EQ(mem->device_caps(LOGPIXELSX), 192);
    EXPECT_NE(mem->select_object(pen), 0u);

    // The refused 24-bit bitmap leaves the flag selected, so restoring the original later returns
    // the flag.
    Bitmap flag(16, 11, 32);
    Bitmap odd(4, 4, 24);
    Bitmap* original = mem->select_bitmap(&flag);
    ASSERT_NE(original, nullptr) << "a new memory context holds a 1 x 1 bitmap";
    EXPECT_EQ(mem->select_bitmap(&odd), nullptr) << "only 1 and 32 bits can be painted";
    // stretch_blt copies from the bitmap selected in the memory context and logs the source by its
    // context name, mem1.
    EXPECT_TRUE(dc.stretch_blt(5, 6, 30, 22, *mem, 0, 0, 16, 11));
    EXPECT_EQ(mem->select_bitmap(original), &flag);
    EXPECT_EQ(dc.select_bitmap(&flag), nullptr) << "not a memory context";
    // Destroying the memory context adds no line to the log, as the dump below shows.
    mem.reset();
    EXPECT_EQ(dc.dump(),
              "create_pen 0 1 0x000000 -> 16\n"
              "create_compatible_dc -> mem1\n"
              "mem1: device_caps 88 -> 192\n"
              "mem1: select_object 16 -> 1\n"
              "mem1: select_bitmap 16x11x32 -> 1x1x1\n"
              "mem1: select_bitmap 4x4x24 -> null failed\n"
              "stretch_blt 5 6 30 22 mem1 0 0 16 11\n"
              "mem1: select_bitmap 1x1x1 -> 16x11x32\n"
              "select_bitmap 16x11x32 -> null failed\n");
}

// When a selected bitmap is destroyed, the context falls back to its original 1 x 1 bitmap, so the
// next select returns that one rather than the freed flag.
TEST(RecordingDc, ABitmapThatGoesAwayWhileSelectedLeavesItsContext) {
    RecordingDc dc;
    auto mem = dc.create_compatible_dc();
    auto flag = std::make_unique<Bitmap>(16, 11, 32);
    mem->select_bitmap(flag.get());
    flag.reset();
    Bitmap other(2, 2, 32);
    EXPECT_EQ(mem->select_bitmap(&other)->width(), 1);
    EXPECT_EQ(dc.calls().back(), "mem1: select_bitmap 2x2x32 -> 1x1x1");
}

// stretch_dib accepts a 24-bit DIB with a negative height and refuses an 8-bit one or a null
// header. The logged line ends with the header's width, height and bit count.
TEST(RecordingDc, RefusesAnUnusableDib) {
    RecordingDc dc;
    const std::uint8_t bits[16] = {};
    DibHeader header;
    header.width = 2;
    header.height = -2;
    header.bit_count = 24;
    EXPECT_TRUE(dc.stretch_dib(0, 0, 4, 4, 0, 0, 2, 2, &header, bits));
    header.bit_count = 8;
    EXPECT_FALSE(dc.stretch_dib(0, 0, 4, 4, 0, 0, 2, 2, &header, bits));
    EXPECT_FALSE(dc.stretch_dib(0, 0, 4, 4, 0, 0, 2, 2, nullptr, bits));
    EXPECT_EQ(dc.calls()[0], "stretch_dib 0 0 4 4 0 0 2 2 2 -2 24");
}
