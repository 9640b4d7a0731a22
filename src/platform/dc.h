#pragma once
// The device context the chart painters draw into, in the terms and with the pixel rules of the
// Windows drawing calls they were designed against. Backends: RecordingDc (tests) and QtDc
// (platform/qt: images, the screen, printers, the vector clipboard picture).
//
// Coordinates are 32-bit device units and may lie far outside the device (a zoomed chart); every
// backend clips before it touches pixels. Every call reports success or failure so the painters'
// failure messages can happen.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/bitmap.h"
#include "platform/log_font.h"

namespace quorvel::platform {

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    std::int32_t cx = 0;
    std::int32_t cy = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

/// A rectangle whose right and bottom edges lie outside it: [left, right) × [top, bottom).
struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

/// A pen, a brush or a font made by a Dc; 0 is no object (and the failure of a create or select).
/// Objects are shared by a Dc and the memory contexts made from it.
using DcObject = std::uint32_t;

enum PenStyle : int { PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4 };

/// Text alignment flags: one horizontal (left, right) ored with one vertical (top, bottom, baseline).
enum TextAlign : unsigned {
    TA_LEFT = 0,
    TA_RIGHT = 2,
    TA_TOP = 0,
    TA_BOTTOM = 8,
    TA_BASELINE = 24,
};

enum BackgroundMode : int { TRANSPARENT = 1, OPAQUE = 2 };

/// Device capability indices.
enum DeviceCap : int { HORZRES = 8, VERTRES = 10, BITSPIXEL = 12, LOGPIXELSX = 88, LOGPIXELSY = 90 };

/// Metrics of the selected font, in device units.
struct TextMetrics {
    std::int32_t height = 0;   ///< cell height: ascent + descent
    std::int32_t ascent = 0;   ///< cell top to baseline
    std::int32_t descent = 0;  ///< baseline to cell bottom
    std::int32_t average_width = 0;
};

class Dc {
  public:
    virtual ~Dc() = default;

    // ---- Objects. A Dc starts with a black one-pixel pen, a white brush and a default font
    // selected (stock objects: deleting them succeeds and does nothing).

    /// Width 0 or 1: a one-pixel cosmetic pen. Wider: a geometric pen with round ends and joins.
    /// Styled pens (dash, dot, ...) are always one pixel wide.
    virtual DcObject create_pen(PenStyle style, int width, ColorRef color) = 0;
    virtual DcObject create_solid_brush(ColorRef color) = 0;
    virtual DcObject create_font(const LogFont& font) = 0;
    /// Selects a pen, brush or font; returns the object of that kind selected before, 0 on failure.
    virtual DcObject select_object(DcObject object) = 0;
    /// Deletes an object. A selected object stays in use until something replaces it.
    virtual bool delete_object(DcObject object) = 0;

    // ---- State.
    virtual bool set_text_color(ColorRef color) = 0;
    /// The text colour now set (so a painter can put back the one it replaced).
    virtual ColorRef text_color() const = 0;
    virtual bool set_bk_color(ColorRef color) = 0;
    /// TRANSPARENT or OPAQUE; opaque fills the cell behind text and the gaps of styled pens.
    virtual bool set_bk_mode(int mode) = 0;
    /// An or of TextAlign flags.
    virtual bool set_text_align(unsigned align) = 0;

    // ---- Shapes.
    virtual bool move_to(std::int32_t x, std::int32_t y) = 0;
    /// A line from the current position to (x, y), without its last pixel; (x, y) becomes current.
    virtual bool line_to(std::int32_t x, std::int32_t y) = 0;
    /// Outline with the pen, inside filled with the brush. With a one-pixel pen the outline runs
    /// on columns left and right − 1 and rows top and bottom − 1.
    virtual bool rectangle(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) = 0;
    /// As rectangle, with corners rounded by an ellipse of the given width and height.
    virtual bool round_rect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                            std::int32_t ellipse_width, std::int32_t ellipse_height) = 0;
    /// Fills [left, right) × [top, bottom) with the brush; an empty rectangle paints nothing.
    virtual bool fill_rect(const Rect& rect, DcObject brush) = 0;
    /// A one-pixel border just inside the rectangle in the brush's colour; an empty or inverted
    /// rectangle paints nothing.
    virtual bool frame_rect(const Rect& rect, DcObject brush) = 0;
    /// A cubic Bézier curve from p0 to p3 with control points p1 and p2, in the pen. The current
    /// position is neither used nor moved.
    virtual bool bezier(Point p0, Point p1, Point p2, Point p3) = 0;

    // ---- Text (UTF-16, no kerning).
    /// Writes the text at (x, y) placed by the alignment, in the selected font and text colour.
    virtual bool text_out(std::int32_t x, std::int32_t y, std::u16string_view text) = 0;
    /// Width (the advance text_out uses) and cell height of the text in the selected font.
    virtual bool text_extent(std::u16string_view text, Size& size) = 0;
    virtual bool text_metrics(TextMetrics& metrics) = 0;
    /// The width text_extent gives each of `count` texts in the selected font, or kUnmeasured
    /// where it fails. A device may answer many texts faster than one call each.
    static constexpr std::int32_t kUnmeasured = INT32_MIN;
    virtual void text_widths(const std::u16string_view* texts, std::size_t count, std::int32_t* widths) {
        for (std::size_t i = 0; i < count; ++i) {
            Size size;
            widths[i] = text_extent(texts[i], size) ? size.cx : kUnmeasured;
        }
    }

    // ---- Pixels.
    /// Draws the source rectangle (sx, sy, sw, sh) of a packed DIB stretched onto the destination
    /// (x, y, w, h), source copy. For a bottom-up DIB, sy counts rows from the picture's bottom
    /// edge. A negative w or h mirrors the picture and the destination then spans [x + w, x) or
    /// [y + h, y). `header` is followed by its masks when BI_BITFIELDS; `bits` are its rows.
    virtual bool stretch_dib(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t sx,
                             std::int32_t sy, std::int32_t sw, std::int32_t sh, const DibHeader* header,
                             const void* bits) = 0;
    /// Copies (sx, sy, w, h) of the source context to (x, y), source copy.
    virtual bool bit_blt(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, Dc& source,
                         std::int32_t sx, std::int32_t sy) = 0;
    /// Copies (sx, sy, sw, sh) of the source context stretched onto (x, y, w, h), source copy.
    virtual bool stretch_blt(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, Dc& source,
                             std::int32_t sx, std::int32_t sy, std::int32_t sw, std::int32_t sh) = 0;

    /// A memory context compatible with this one (same capabilities, shared objects); null on
    /// failure. It paints into the bitmap selected into it, at first a 1 × 1 black one.
    virtual std::unique_ptr<Dc> create_compatible_dc() = 0;
    /// Selects a bitmap into a memory context; returns the bitmap selected before, null on failure
    /// (not a memory context, an empty bitmap, or a depth other than 1 and 32 bits).
    virtual Bitmap* select_bitmap(Bitmap* bitmap) = 0;

    // ---- Device capabilities.
    /// BITSPIXEL (32 on our displays), LOGPIXELSX/Y (dots per inch), HORZRES/VERTRES (the page or
    /// device size in pixels); 0 for an unknown index.
    virtual int device_caps(int index) = 0;

    /// Who measures text alike: two contexts that answer the same non-zero value give every
    /// text in every font the same extent, so that fonts fitted on one fit the other. 0 when
    /// that is not known: nothing measured on this context is reused for another paint.
    /// A non-zero key also promises that two fonts differing in nothing but their character
    /// width order texts alike: a text that one measures wider than another is never measured
    /// narrower than it by the other (refits then measure only the texts that can decide).
    virtual std::uint64_t text_measure_key() const { return 0; }
};

}  // namespace quorvel::platform
