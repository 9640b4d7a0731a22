/*
 * Drives QtDc, a drawing context with GDI-style calls over a QImage or a QPainter, and checks the
 * pixels it leaves. Most tests paint into a small white image through paint() and compare
 * picture()'s rows of letters, so each case reads as the expected picture; others probe single
 * pixels or the ink box from ink_of. Pens, brushes and fonts are made by the context and selected
 * before drawing, and most tests end the context's scope before reading the image. Later tests
 * cover memory contexts over Bitmap, huge and far-off coordinates under a painter transform, and
 * SVG and PDF output.
 */
#include "platform/qt/qt_dc.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QSvgGenerator>
#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace quorvel::platform;

namespace {

// ColorRef holds red in the low byte and blue in the third, as kRed and kBlue show, which is the
// reverse of Qt's 0xRRGGBB.
constexpr ColorRef kBlack = 0x000000;
constexpr ColorRef kRed = 0x0000FF;
constexpr ColorRef kGreen = 0x00FF00;
constexpr ColorRef kBlue = 0xFF0000;
constexpr ColorRef kWhite = 0xFFFFFF;

// Format_RGB32 carries no alpha, so each pixel reads back as an exact colour that picture() can
// name.
QImage blank(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

ColorRef at(const QImage& image, int x, int y) {
    const QRgb p = image.pixel(x, y);
    return rgb(qRed(p), qGreen(p), qBlue(p));
}

// The image as rows of letters: '.' white, '#' black, 'r' red, 'g' green, 'b' blue, '?' other.
std::string picture(const QImage& image) {
    std::string out;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            switch (at(image, x, y)) {
                case kWhite:
                    out += '.';
                    break;
                case kBlack:
                    out += '#';
                    break;
                case kRed:
                    out += 'r';
                    break;
                case kGreen:
                    out += 'g';
                    break;
                case kBlue:
                    out += 'b';
                    break;
                default:
                    out += '?';
                    break;
            }
        }
        // Each row ends in '\n', so a w-wide image takes w + 1 characters a row; the pen test
        // slices row 3 of a 12-wide picture at 3 * 13.
        out += '\n';
    }
    return out;
}

// The inner scope destroys the QtDc before picture() reads the image.
std::string paint(int w, int h, const std::function<void(QtDc&)>& draw) {
    QImage image = blank(w, h);
    {
        QtDc dc(image);
        draw(dc);
    }
    return picture(image);
}

// sizeof face counts the terminating NUL, so the copied name ends in one, and face_name must hold
// at least those 16 units.
LogFont font_of(int height, int width = 0) {
    LogFont f;
    f.height = height;
    f.width = width;
    const char16_t face[] = u"Times New Roman";
    std::memcpy(f.face_name, face, sizeof face);
    return f;
}

// First and last rows and columns holding any non-white pixel; all -1 for a white image.
struct Ink {
    int left = -1, top = -1, right = -1, bottom = -1;
};
Ink ink_of(const QImage& image) {
    Ink ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (at(image, x, y) == kWhite) continue;
            if (ink.left < 0 || x < ink.left) ink.left = x;
            // Rows are scanned top down, so the first hit fixes top and each later hit moves
            // bottom. left needs a minimum because a later row may start further left.
            if (ink.top < 0) ink.top = y;
            ink.right = std::max(ink.right, x);
            ink.bottom = y;
        }
    }
    return ink;
}

// A packed DIB: header, then rows stored in the order given (4-byte padded).
struct Dib {
    DibHeader header;
    std::vector<std::uint8_t> bits;
};
// Pixels go in as blue, green, red bytes, and any padding that dib_row_bytes adds past 3 * width
// per row stays 0 from assign. Rows are stored exactly as passed, so which one is the picture's
// top depends only on the sign a caller leaves in header.height.
Dib dib24(int width, int height, const std::vector<std::vector<ColorRef>>& stored_rows) {
    Dib d;
    d.header.width = width;
    d.header.height = height;
    d.header.bit_count = 24;
    const std::size_t stride = dib_row_bytes(width, 24);
    d.bits.assign(stride * stored_rows.size(), 0);
    for (std::size_t r = 0; r < stored_rows.size(); ++r) {
        for (std::size_t c = 0; c < stored_rows[r].size(); ++c) {
            std::uint8_t* p = &d.bits[r * stride + c * 3];
            p[0] = static_cast<std::uint8_t>(blue_of(stored_rows[r][c]));
            p[1] = static_cast<std::uint8_t>(green_of(stored_rows[r][c]));
            p[2] = static_cast<std::uint8_t>(red_of(stored_rows[r][c]));
        }
    }
    return d;
}

}  // namespace

TEST(QtDc, ShapesTouchExactlyTheirPixels) {
    struct Case {
        const char* name;
        std::function<void(QtDc&)> draw;
        const char* expected;
    };
    // with_tools selects a one-pixel black pen and a red brush, so outline and fill can be told
    // apart in each picture.
    auto with_tools = [](QtDc& dc, PenStyle style = PS_SOLID) {
        dc.select_object(dc.create_pen(style, 1, kBlack));
        dc.select_object(dc.create_solid_brush(kRed));
    };
    const Case cases[] = {
        {"rectangle leaves its right and bottom edges out",
         [&](QtDc& dc) {
             with_tools(dc);
             // The outline lies on columns 1 to 5 and rows 1 to 4, with red only inside it.
             dc.rectangle(1, 1, 6, 5);
         },
         "........\n"
         ".#####..\n"
         ".#rrr#..\n"
         ".#rrr#..\n"
         ".#####..\n"
         "........\n"},
        {"inverted rectangle is normalised",
         [&](QtDc& dc) {
             with_tools(dc);
             dc.rectangle(6, 5, 1, 1);
         },
         "........\n"
         ".#####..\n"
         ".#rrr#..\n"
         ".#rrr#..\n"
         ".#####..\n"
         "........\n"},
        {"fill rect is half-open",
         [](QtDc& dc) {
             // fill_rect takes {left, top, right, bottom}, so {2, 1, 5, 3} covers columns 2 to 4
             // and rows 1 to 2.
             dc.fill_rect({2, 1, 5, 3}, dc.create_solid_brush(kBlue));
         },
         "........\n"
         "..bbb...\n"
         "..bbb...\n"
         "........\n"
         "........\n"
         "........\n"},
        {"frame rect stays inside",
         [](QtDc& dc) {
             // {1, 1, 7, 5} gives a one-pixel border on columns 1 to 6 and rows 1 to 4, inside the
             // same half-open bounds as fill_rect.
             dc.frame_rect({1, 1, 7, 5}, dc.create_solid_brush(kGreen));
         },
         "........\n"
         ".gggggg.\n"
         ".g....g.\n"
         ".g....g.\n"
         ".gggggg.\n"
         "........\n"},
        {"frame rect of an empty or inverted rectangle paints nothing",
         [](QtDc& dc) {
             const DcObject b = dc.create_solid_brush(kGreen);
             // {3, 1, 3, 5} has zero width and {5, 4, 2, 1} is inverted. Unlike rectangle(), these
             // calls are not normalised, so neither frame nor fill paints.
             dc.frame_rect({3, 1, 3, 5}, b);
             dc.frame_rect({5, 4, 2, 1}, b);
             dc.fill_rect({5, 4, 2, 1}, b);
         },
         "........\n"
         "........\n"
         "........\n"
         "........\n"
         "........\n"
         "........\n"},
        {"lines leave their last pixel out",
         [&](QtDc& dc) {
             with_tools(dc);
             dc.move_to(1, 1);
             // The move from (1, 1) to (6, 1) paints columns 1 to 5. Column 6 of row 1 comes from
             // the next segment's start, and that segment stops before row 5.
             dc.line_to(6, 1);
             dc.line_to(6, 5);
         },
         "........\n"
         ".######.\n"
         "......#.\n"
         "......#.\n"
         "......#.\n"
         "........\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(paint(8, 6, c.draw), c.expected) << c.name;
}

TEST(QtDc, PenWidthsZeroAndOneAreCosmeticWiderPensAreThick) {
    auto line = [](int width) {
        QImage image = blank(12, 7);
        {
            QtDc dc(image);
            dc.select_object(dc.create_pen(PS_SOLID, width, kBlack));
            dc.move_to(2, 3);
            dc.line_to(9, 3);
        }
        return image;
    };
    EXPECT_EQ(picture(line(0)), picture(line(1)));
    // The line from x 2 to 9 covers columns 2 to 8, with the end point left out.
    EXPECT_EQ(picture(line(1)).substr(3 * 13, 13), "..#######...\n");
    const QImage wide = line(3);
    // A 3-pixel pen spreads one pixel on each side of y 3.
    for (int y = 2; y <= 4; ++y) EXPECT_EQ(at(wide, 5, y), kBlack) << y;
    EXPECT_EQ(at(wide, 5, 1), kWhite);
    EXPECT_EQ(at(wide, 5, 5), kWhite);
    EXPECT_EQ(at(wide, 9, 3), kBlack) << "round end covers the end point";
}

TEST(QtDc, RoundRectRoundsItsCornersOnly) {
    QImage image = blank(12, 10);
    {
        QtDc dc(image);
        dc.select_object(dc.create_pen(PS_SOLID, 1, kBlack));
        dc.select_object(dc.create_solid_brush(kRed));
        EXPECT_TRUE(dc.round_rect(0, 0, 12, 10, 6, 6));
    }
    // The corner pixel is white because the 6 x 6 rounding cuts it off, while the mid-edge pixels
    // are black. The outline's right side falls on column 11 because the right edge at 12 is
    // excluded.
    EXPECT_EQ(at(image, 0, 0), kWhite);
    EXPECT_EQ(at(image, 6, 0), kBlack);
    EXPECT_EQ(at(image, 0, 5), kBlack);
    EXPECT_EQ(at(image, 6, 5), kRed);
    EXPECT_EQ(at(image, 11, 5), kBlack) << "outline on the last column inside";
}

TEST(QtDc, StyledPensAreOnePixelPatterns) {
    struct Case {
        PenStyle style;
        const char* expected;
    };
    const Case cases[] = {
        {PS_DOT, "###...###...###...###...###...###...\n"},
        {PS_DASH, "##################......############\n"},
        {PS_DASHDOT, "#########......###......#########...\n"},
        {PS_DASHDOTDOT, "#########...###...###...#########...\n"},
    };
    // Lengths are in pixels and the asked width of 5 is ignored. PS_DOT is 3 on and 3 off, PS_DASH
    // is 18 on and 6 off, PS_DASHDOT is 9, 6, 3, 6, and PS_DASHDOTDOT is 9, 3, 3, 3, 3, 3. The
    // line runs to x 40 and is clipped at 36.
    for (const Case& c : cases) {
        const std::string got = paint(36, 1, [&](QtDc& dc) {
            // TRANSPARENT leaves the gaps white, so only the dashes show.
            dc.set_bk_mode(TRANSPARENT);
            dc.select_object(dc.create_pen(c.style, 5, kBlack));  // styled pens stay one pixel
            dc.move_to(0, 0);
            dc.line_to(40, 0);
        });
        EXPECT_EQ(got, c.expected) << c.style;
    }
    // An opaque background fills the gaps.
    EXPECT_EQ(paint(12, 1,
                    [](QtDc& dc) {
                        dc.set_bk_mode(OPAQUE);
                        dc.set_bk_color(kRed);
                        dc.select_object(dc.create_pen(PS_DOT, 1, kBlack));
                        dc.move_to(0, 0);
                        dc.line_to(12, 0);
                    }),
              "###rrr###rrr\n");
}

TEST(QtDc, StretchesBottomUpDibsUprightOrMirrored) {
    // Stored rows of a bottom-up DIB: the first is the picture's bottom row.
    const Dib d = dib24(2, 2, {{kRed, kGreen}, {kBlue, kWhite}});
    // The same stored rows with height -2 make the first stored row the top.
    const Dib top_down = [&] {
        Dib t = dib24(2, 2, {{kRed, kGreen}, {kBlue, kWhite}});
        t.header.height = -2;
        return t;
    }();
    struct Case {
        const char* name;
        const Dib* dib;
        int x, y, w, h, sx, sy, sw, sh;
        const char* expected;
    };
    // In the whole case each source pixel becomes a 2 x 2 block. In the clipped case the picture
    // lands on -2 to 1, so only its bottom-right quadrant, the green pixel, reaches columns and
    // rows 0 to 1.
    const Case cases[] = {
        {"whole, upright", &d, 0, 0, 4, 4, 0, 0, 2, 2, "bb..\nbb..\nrrgg\nrrgg\n"},
        {"negative height mirrors into [y + h, y)", &d, 0, 4, 4, -4, 0, 0, 2, 2, "rrgg\nrrgg\nbb..\nbb..\n"},
        {"negative width mirrors into [x + w, x)", &d, 4, 0, -4, 4, 0, 0, 2, 2, "..bb\n..bb\nggrr\nggrr\n"},
        {"source y 0 is the bottom row", &d, 0, 0, 4, 4, 0, 0, 2, 1, "rrgg\nrrgg\nrrgg\nrrgg\n"},
        {"source y 1 is the row above", &d, 0, 0, 4, 4, 1, 1, 1, 1, "....\n....\n....\n....\n"},
        {"top-down DIB measures from the top", &top_down, 0, 0, 4, 4, 0, 0, 2, 1, "rrgg\nrrgg\nrrgg\nrrgg\n"},
        {"clipped at the device edge", &d, -2, -2, 4, 4, 0, 0, 2, 2, "gg..\ngg..\n....\n....\n"},
    };
    for (const Case& c : cases) {
        const std::string got = paint(4, 4, [&](QtDc& dc) {
            EXPECT_TRUE(dc.stretch_dib(c.x, c.y, c.w, c.h, c.sx, c.sy, c.sw, c.sh, &c.dib->header,
                                       c.dib->bits.data()));
        });
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

TEST(QtDc, ThirtyTwoBitPixelsKeepTheirFourthByteAsPadding) {
    Dib d;
    d.header.width = 1;
    d.header.height = 1;
    d.header.bit_count = 32;
    // If the fourth byte of 0 were read as alpha, the red pixel would be transparent and the
    // picture white. The 1 x 1 source stretches to 2 pixels.
    d.bits = {0x00, 0x00, 0xFF, 0x00};  // red, fourth byte 0
    EXPECT_EQ(
        paint(2, 1, [&](QtDc& dc) { dc.stretch_dib(0, 0, 2, 1, 0, 0, 1, 1, &d.header, d.bits.data()); }),
        "rr\n");
}

TEST(QtDc, TimesNewRomanResolvesToLiberationSerifAtTheAskedHeight) {
    EXPECT_EQ(QtDc::resolved_family(font_of(20)).toStdString(), "Liberation Serif");
    struct Case {
        int height;
        int cell_at_least, cell_at_most;
    };
    // A positive height asks for the cell height and gets it exactly, even near INT32_MAX. A
    // negative one asks for the character height and gives a cell a few pixels taller: 21 to 25
    // for -20.
    const Case cases[] = {{20, 20, 20}, {37, 37, 37}, {-20, 21, 25}, {2000000000, 2000000000, 2000000000}};
    for (const Case& c : cases) {
        QImage image = blank(10, 10);
        QtDc dc(image);
        dc.select_object(dc.create_font(font_of(c.height)));
        TextMetrics m;
        ASSERT_TRUE(dc.text_metrics(m));
        EXPECT_GE(m.height, c.cell_at_least) << c.height;
        EXPECT_LE(m.height, c.cell_at_most) << c.height;
        // Ascent and descent split the cell with no gap, and descent stays positive even for the
        // huge size.
        EXPECT_EQ(m.ascent + m.descent, m.height) << c.height;
        EXPECT_GT(m.descent, 0) << c.height;
    }
}

TEST(QtDc, TextStandsOnTheBaselineTheAlignmentNames) {
    auto write = [](unsigned align, int y) {
        QImage image = blank(80, 80);
        QtDc dc(image);
        dc.select_object(dc.create_font(font_of(30)));
        dc.set_bk_mode(TRANSPARENT);
        dc.set_text_align(align);
        dc.text_out(10, y, u"HH");
        TextMetrics m;
        dc.text_metrics(m);
        return std::pair(image, m);
    };
    const auto [on_baseline, m] = write(TA_LEFT | TA_BASELINE, 50);
    const Ink ink = ink_of(on_baseline);
    ASSERT_GE(ink.top, 0);
    // With TA_BASELINE at y 50, H has no descender, so its ink ends on row 49.
    EXPECT_EQ(ink.bottom, 49) << "H stands on the baseline";
    EXPECT_GE(ink.top, 50 - m.ascent) << "H stays below the cell top";
    // TA_TOP at baseline - ascent and TA_BOTTOM at baseline + descent must give this image pixel
    // for pixel, so the three alignments agree on where the baseline lies.
    EXPECT_EQ(write(TA_LEFT | TA_TOP, 50 - m.ascent).first, on_baseline) << "top = baseline - ascent";
    EXPECT_EQ(write(TA_LEFT | TA_BOTTOM, 50 + m.descent).first, on_baseline) << "bottom = baseline + descent";
}

TEST(QtDc, NarrowingTheAverageWidthNarrowsTheText) {
    QImage probe = blank(10, 10);
    QtDc dc(probe);
    int previous = INT32_MAX;
    int widest = 0;
    // The average width runs from 12 down to 1 at character height 24. text_metrics must report
    // each width as asked, and the extent of the same text may not grow as the width shrinks.
    for (int width = 12; width >= 1; --width) {
        const DcObject font = dc.create_font(font_of(-24, width));
        const DcObject old = dc.select_object(font);
        Size size;
        ASSERT_TRUE(dc.text_extent(u"Marguerite Dupont", size));
        TextMetrics m;
        dc.text_metrics(m);
        EXPECT_EQ(m.average_width, width);
        EXPECT_LE(size.cx, previous) << "width " << width;
        if (width == 12) widest = size.cx;
        previous = size.cx;
        // The old font is put back before delete_object, so the deleted font is never the selected
        // one.
        dc.select_object(old);
        dc.delete_object(font);
    }
    EXPECT_LT(previous * 6, widest) << "one twelfth of the width is far narrower";

    // text_out uses the measured advance: right-aligned at x + cx it lands where left-aligned at x
    // does, and its ink stays within the advance.
    for (int width : {0, 4, 9}) {
        auto write = [&](unsigned align, int x, Size* extent) {
            QImage image = blank(300, 40);
            QtDc out(image);
            out.select_object(out.create_font(font_of(-24, width)));
            out.set_text_align(align);
            out.set_bk_mode(TRANSPARENT);
            if (extent != nullptr) out.text_extent(u"Marguerite", *extent);
            out.text_out(x, 5, u"Marguerite");
            return image;
        };
        Size extent;
        const QImage left = write(TA_LEFT, 20, &extent);
        EXPECT_EQ(write(TA_RIGHT, 20 + extent.cx, nullptr), left) << width;
        const Ink ink = ink_of(left);
        EXPECT_GE(ink.left, 20) << width;
        EXPECT_LE(ink.right, 20 + extent.cx) << width;
        // Ink reaching past nine tenths of cx keeps the extent from being padded wider than the
        // glyphs.
        EXPECT_GT(ink.right, 20 + extent.cx * 9 / 10) << width;
    }
}

TEST(QtDc, OpaqueTextFillsItsCell) {
    QImage image = blank(200, 40);
    Size extent;
    TextMetrics m;
    {
        QtDc dc(image);
        dc.select_object(dc.create_font(font_of(20)));
        dc.set_bk_mode(OPAQUE);
        dc.set_bk_color(kBlue);
        dc.set_text_color(kWhite);
        dc.text_extent(u"Ab", extent);
        dc.text_metrics(m);
        dc.text_out(5, 3, u"Ab");
    }
    // The cell starts at the reference point (5, 3) and spans extent.cx by m.height. The probes
    // check its top-left and bottom-right pixels and one pixel past its right and bottom edges.
    EXPECT_EQ(at(image, 5, 3), kBlue);
    EXPECT_EQ(at(image, 5 + extent.cx - 1, 3 + m.height - 1), kBlue);
    EXPECT_EQ(at(image, 5 + extent.cx, 3), kWhite);
    EXPECT_EQ(at(image, 5, 3 + m.height), kWhite);
}

TEST(QtDc, MemoryContextsPaintIntoOurBitmaps) {
    QImage screen = blank(8, 4);
    QtDc dc(screen);
    // create_compatible_dc hands back an owned context. Its initial bitmap is what select_bitmap
    // first returns, and that is non-null here.
    auto mem = dc.create_compatible_dc();
    ASSERT_NE(mem, nullptr);
    EXPECT_EQ(mem->device_caps(BITSPIXEL), 32);

    Bitmap flag(2, 2, 32);
    Bitmap* original = mem->select_bitmap(&flag);
    ASSERT_NE(original, nullptr);
    // Column 0 is red and column 1 blue. stretch_blt doubles them into columns 0 to 3 of rows 0 to
    // 1, and bit_blt copies them unscaled to columns 6 and 7 of rows 2 to 3, as the final picture
    // shows.
    mem->fill_rect({0, 0, 1, 2}, mem->create_solid_brush(kRed));
    mem->fill_rect({1, 0, 2, 2}, mem->create_solid_brush(kBlue));
    EXPECT_EQ(flag.pixel(0, 1), kRed);
    EXPECT_EQ(flag.pixel(1, 0), kBlue);
    EXPECT_TRUE(dc.stretch_blt(0, 0, 4, 2, *mem, 0, 0, 2, 2));
    EXPECT_TRUE(dc.bit_blt(6, 2, 2, 2, *mem, 0, 0));

    Bitmap mono(16, 2, 1);
    EXPECT_EQ(mem->select_bitmap(&mono), &flag);
    mem->fill_rect({0, 0, 16, 2}, mem->create_solid_brush(kWhite));
    mem->select_object(mem->create_pen(PS_SOLID, 1, 0x404040));  // dark: black
    mem->move_to(2, 1);
    mem->line_to(10, 1);
    // The one-bit bitmap stores white as 1 and black as 0, most significant bit first, in 2 bytes
    // a row for 16 pixels. The line blackens columns 2 to 9 of row 1. Byte 0 keeps columns 0 and 1
    // white, giving 11000000 = 0xC0. Byte 1 has columns 8 and 9 black and 10 to 15 white, giving
    // 00111111 = 0x3F. Row 0 stays 0xFF 0xFF.
    EXPECT_EQ(mono.bits()[0], 0xFF);
    EXPECT_EQ(mono.bits()[1], 0xFF);
    EXPECT_EQ(mono.bits()[mono.row_bytes()], 0xC0);
    EXPECT_EQ(mono.bits()[mono.row_bytes() + 1], 0x3F);
    EXPECT_EQ(mem->select_bitmap(original), &mono);
    EXPECT_EQ(dc.select_bitmap(&flag), nullptr) << "not a memory context";
    Bitmap deep(2, 2, 24);
    // A 24-bit bitmap is refused with nullptr, while the 32-bit and 1-bit ones above were taken.
    EXPECT_EQ(mem->select_bitmap(&deep), nullptr);
    // Releasing the memory context leaves the screen with what the two blits put there.
    mem.reset();
    EXPECT_EQ(picture(screen), "rrbb....\nrrbb....\n......rb\n......rb\n");
}

TEST(QtDc, ABitmapThatGoesAwayWhileSelectedLeavesItsContext) {
    QImage screen = blank(4, 4);
    QtDc dc(screen);
    auto mem = dc.create_compatible_dc();
    const DcObject red = mem->create_solid_brush(kRed);
    auto flag = std::make_unique<Bitmap>(4, 4, 32);
    mem->select_bitmap(flag.get());
    mem->fill_rect({0, 0, 4, 4}, red);
    // After the move the context draws into its own 1 x 1 bitmap, which the next select_bitmap
    // hands back as the previous one. The red fill stays with the moved pixels.
    Bitmap moved = std::move(*flag);  // the context lets go of the moved-from bitmap
    flag.reset();
    EXPECT_EQ(moved.pixel(3, 3), kRed);
    EXPECT_TRUE(mem->fill_rect({0, 0, 4, 4}, red)) << "paints into its own 1 x 1 bitmap again";
    EXPECT_EQ(mem->select_bitmap(&moved)->width(), 1);
    Bitmap mono(8, 1, 1);
    mem->select_bitmap(&mono);
    mem->fill_rect({0, 0, 8, 1}, mem->create_solid_brush(kWhite));
    // Here the moved-from bitmap is the selected mono one, and its white bits travel with the
    // move.
    moved = std::move(mono);  // pixels painted so far travel with the move
    EXPECT_EQ(moved.bits()[0], 0xFF);
    EXPECT_TRUE(mem->fill_rect({0, 0, 8, 1}, red));
}

TEST(QtDc, HugeCoordinatesNeitherCrashNorHang) {
    // B sits close to INT32_MAX, so spans such as B - (-B) do not fit in 32 bits; each call must
    // still return true and finish.
    constexpr std::int32_t B = 2000000000;
    const Dib d = dib24(1, 1, {{kGreen}});
    QImage image = blank(40, 30);
    {
        QtDc dc(image);
        dc.select_object(dc.create_pen(PS_DASHDOTDOT, 1, kBlack));
        dc.select_object(dc.create_solid_brush(kRed));
        dc.select_object(dc.create_font(font_of(-B)));
        dc.move_to(-B, -B);
        EXPECT_TRUE(dc.line_to(B, B));
        dc.select_object(dc.create_pen(PS_SOLID, 7, kBlack));
        EXPECT_TRUE(dc.line_to(-B, B));
        EXPECT_TRUE(dc.rectangle(-B, -B, B, B));
        EXPECT_TRUE(dc.round_rect(-B, -B, B, B, B, B));
        EXPECT_TRUE(dc.frame_rect({-B, -B, B, B}, dc.create_solid_brush(kBlue)));
        EXPECT_TRUE(dc.bezier({-B, B}, {B, -B}, {-B, -B}, {B, B}));
        EXPECT_TRUE(dc.text_out(-B, B, u"Dupont"));
        EXPECT_TRUE(dc.text_out(5, 5, u"Dupont"));
        Size size;
        EXPECT_TRUE(dc.text_extent(u"Dupont", size));
        EXPECT_TRUE(dc.stretch_dib(-B, -B, B, B, 0, 0, 1, 1, &d.header, d.bits.data()));
        EXPECT_TRUE(dc.stretch_dib(B, B, -B, -B, 0, 0, 1, 1, &d.header, d.bits.data()));
        EXPECT_TRUE(dc.stretch_dib(-B, B, B, -B, -B, B, B, -B, &d.header, d.bits.data()));
        EXPECT_TRUE(dc.bit_blt(-B, -B, B, B, dc, B, B));
        // This last fill covers the whole 40 x 30 image, so both checks below follow from it
        // alone.
        EXPECT_TRUE(dc.fill_rect({-B, -B, B, B}, dc.create_solid_brush(kGreen)));
    }
    EXPECT_EQ(ink_of(image).left, 0);
    EXPECT_EQ(at(image, 39, 29), kGreen) << "the last fill covers the whole image";
}

TEST(QtDc, FollowsThePaintersTransformAsAScrolledViewDoes) {
    QImage image = blank(6, 4);
    {
        QPainter painter(&image);
        // Logical (100, 50) lands on pixel (0, 0). The fill {101, 51, 103, 53} covers columns 1 to
        // 2 and rows 1 to 2, and the line at y 52 then blackens row 2. The frame's right and
        // bottom sides at x 105 and y 53 show as column 5 and row 3. HORZRES reports the image's 6
        // pixels whatever the transform.
        painter.translate(-100, -50);  // scrolled to (100, 50)
        QtDc dc(painter);
        dc.fill_rect({101, 51, 103, 53}, dc.create_solid_brush(kBlue));
        dc.frame_rect({0, 0, 106, 54}, dc.create_solid_brush(kRed));
        dc.move_to(-2000000000, 52);
        dc.line_to(2000000000, 52);
        EXPECT_EQ(dc.device_caps(HORZRES), 6);
    }
    EXPECT_EQ(picture(image), ".....r\n.bb..r\n######\nrrrrrr\n");
}

TEST(QtDc, PaintsOnVectorDevices) {
    const Dib d = dib24(2, 2, {{kRed, kGreen}, {kBlue, kWhite}});
    auto draw = [&](QPainter& painter) {
        QtDc dc(painter);
        // The device caps must be positive on SVG and PDF painters as well as on images.
        EXPECT_GT(dc.device_caps(LOGPIXELSX), 0);
        EXPECT_GT(dc.device_caps(HORZRES), 0);
        dc.select_object(dc.create_font(font_of(-14)));
        dc.rectangle(10, 10, 100, 50);
        dc.text_out(12, 12, u"Sosa : 1");
        EXPECT_TRUE(dc.stretch_dib(10, 60, 40, -30, 0, 0, 2, 2, &d.header, d.bits.data()));
        dc.bezier({0, 0}, {50, 0}, {0, 50}, {50, 50});
    };

    QBuffer svg_bytes;
    QSvgGenerator svg;
    svg.setOutputDevice(&svg_bytes);
    svg.setSize(QSize(200, 150));
    svg.setResolution(96);
    {
        QPainter painter(&svg);
        draw(painter);
    }
    // The "<image" element shows the stretched DIB reaches the SVG as an embedded picture.
    EXPECT_TRUE(svg_bytes.data().contains("<svg"));
    EXPECT_TRUE(svg_bytes.data().contains("<image"));

    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("chart.pdf"));
    {
        QPainter painter(&printer);
        draw(painter);
    }
    QFile pdf(dir.filePath("chart.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // The PDF is written when its painter's scope ends, and its first four bytes are checked
    // against the file signature.
    EXPECT_TRUE(pdf.read(4) == "%PDF");
}

// A deeply zoomed chart is drawn in coordinates up to 2^30 and shown through the painter's
// scroll offset: far from the origin every shape and text gives the pixels it gives near it.
TEST(QtDc, FarFromTheOriginTheScrolledPaintIsExact) {
    const Dib d = dib24(2, 2, {{kRed, kGreen}, {kBlue, kWhite}});
    const auto scene = [&d](QtDc& dc, std::int32_t ox, std::int32_t oy) {
        dc.select_object(dc.create_pen(PS_SOLID, 3, kBlue));
        dc.select_object(dc.create_solid_brush(kGreen));
        dc.round_rect(ox + 5, oy + 5, ox + 70, oy + 40, 12, 12);
        dc.bezier({ox + 80, oy + 5}, {ox + 140, oy + 60}, {ox + 90, oy + 90}, {ox + 150, oy + 20});
        dc.select_object(dc.create_pen(PS_DASHDOT, 1, kBlack));
        dc.move_to(ox + 2, oy + 95);
        dc.line_to(ox + 155, oy + 60);
        dc.select_object(dc.create_pen(PS_SOLID, 1, kRed));
        dc.rectangle(ox + 100, oy + 70, ox + 150, oy + 95);
        dc.frame_rect({ox + 20, oy + 50, ox + 60, oy + 70}, dc.create_solid_brush(kBlue));
        dc.fill_rect({ox + 30, oy + 55, ox + 40, oy + 65}, dc.create_solid_brush(kRed));
        dc.stretch_dib(ox + 60, oy + 50, 16, 16, 0, 0, 2, 2, &d.header, d.bits.data());
        dc.select_object(dc.create_font(font_of(-14)));
        dc.set_bk_mode(TRANSPARENT);
        dc.set_text_color(kBlack);
        dc.text_out(ox + 8, oy + 12, u"Dupont Marie");
        dc.select_object(dc.create_font(font_of(-40)));
        dc.set_text_align(TA_BOTTOM | TA_RIGHT);
        dc.text_out(ox + 158, oy + 98, u"Ågé");
    };
    const auto paint_at = [&scene](std::int64_t ox, std::int64_t oy) {
        QImage image = blank(160, 100);
        QPainter painter(&image);
        painter.translate(static_cast<double>(-ox), static_cast<double>(-oy));
        QtDc dc(painter);
        scene(dc, static_cast<std::int32_t>(ox), static_cast<std::int32_t>(oy));
        // Ending the painter before the copy finishes every drawing into the image that is
        // returned.
        painter.end();
        return image;
    };
    const QImage near = paint_at(0, 0);
    // The near scene must reach below row 50, so a far image cannot match it merely by both being
    // empty or cut short.
    ASSERT_GT(ink_of(near).bottom, 50);
    // far is 2^30 - 200, so the scene's largest coordinate, far + 158, stays below 2^30 and the
    // cast to int32 keeps every offset. The last pair gives x and y different offsets.
    const std::int64_t far = (std::int64_t{1} << 30) - 200;
    for (const auto& [ox, oy] : {std::pair<std::int64_t, std::int64_t>{0, far}, {far, 7}, {far, far},
                                 {1 << 25, (1 << 25) + 3}}) {
        EXPECT_TRUE(paint_at(ox, oy) == near) << ox << ", " << oy;
    }
}
