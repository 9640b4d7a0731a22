#pragma once
// A device context that paints nothing: it records every call as a line of text with its integer
// arguments, keeps the object table, can be told to fail chosen calls, and measures text with fake
// metrics that depend on nothing installed. The fixture of the painter tests.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dc.h"

namespace quorvel::platform {

/// Fake font metrics of RecordingDc, from the LogFont:
///   cell height = height when > 0, −height when < 0 (no internal leading), 16 when 0;
///   descent = cell / 5, ascent = cell − descent;
///   average width = width when > 0, else max(1, cell / 2);
///   every UTF-16 code unit advances by the average width; the extent's height is the cell.
/// The stock font is the LogFont of height 0 and width 0 (16 high, 8 wide).
class RecordingDc : public Dc {
  public:
    /// A screen-like context: 32 bits per pixel, 96 dots per inch, 1024 × 768 pixels.
    RecordingDc();
    ~RecordingDc() override;

    // ---- For tests.
    /// Every call so far, in order, one line each; lines of memory contexts made from this one
    /// start with their name ("mem1: "). Calls that failed end with " failed".
    const std::vector<std::string>& calls() const;
    /// The calls joined by newlines, one trailing newline.
    std::string dump() const;
    void clear_calls();
    /// Makes the n-th call (1-based, counted from now over this context and its memory
    /// contexts) whose line starts with `kind` ("create_pen", "select_object", ...) fail.
    void fail_call(std::string_view kind, int n);
    /// Sets what device_caps answers for an index.
    void set_device_caps(int index, int value);
    /// The creation lines of pens, brushes and fonts made and not deleted.
    std::vector<std::string> live_objects() const;

    DcObject selected_pen() const { return pen_; }
    DcObject selected_brush() const { return brush_; }
    DcObject selected_font() const { return font_; }
    Bitmap* selected_bitmap() const { return bitmap_; }
    unsigned text_align() const { return align_; }
    int bk_mode() const { return bk_mode_; }
    ColorRef text_color() const override { return text_color_; }
    ColorRef bk_color() const { return bk_color_; }
    Point current_position() const { return position_; }
    /// Fake metrics of the font with this id (stock or made), zeros for an unknown id.
    TextMetrics metrics_of(DcObject font) const;

    // ---- Dc.
    DcObject create_pen(PenStyle style, int width, ColorRef color) override;
    DcObject create_solid_brush(ColorRef color) override;
    DcObject create_font(const LogFont& font) override;
    DcObject select_object(DcObject object) override;
    bool delete_object(DcObject object) override;
    bool set_text_color(ColorRef color) override;
    bool set_bk_color(ColorRef color) override;
    bool set_bk_mode(int mode) override;
    bool set_text_align(unsigned align) override;
    bool move_to(std::int32_t x, std::int32_t y) override;
    bool line_to(std::int32_t x, std::int32_t y) override;
    bool rectangle(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) override;
    bool round_rect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                    std::int32_t ellipse_width, std::int32_t ellipse_height) override;
    bool fill_rect(const Rect& rect, DcObject brush) override;
    bool frame_rect(const Rect& rect, DcObject brush) override;
    bool bezier(Point p0, Point p1, Point p2, Point p3) override;
    bool text_out(std::int32_t x, std::int32_t y, std::u16string_view text) override;
    bool text_extent(std::u16string_view text, Size& size) override;
    /// The fake metrics measure alike on every recording context, but not on one that is to
    /// fail a call, nor on a derived context, which may measure otherwise.
    std::uint64_t text_measure_key() const override;
    bool text_metrics(TextMetrics& metrics) override;
    bool stretch_dib(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t sx,
                     std::int32_t sy, std::int32_t sw, std::int32_t sh, const DibHeader* header,
                     const void* bits) override;
    bool bit_blt(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, Dc& source, std::int32_t sx,
                 std::int32_t sy) override;
    bool stretch_blt(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, Dc& source,
                     std::int32_t sx, std::int32_t sy, std::int32_t sw, std::int32_t sh) override;
    std::unique_ptr<Dc> create_compatible_dc() override;
    Bitmap* select_bitmap(Bitmap* bitmap) override;
    int device_caps(int index) override;

    struct Shared;  // the log, failures and objects of a context and its memory contexts

  private:
    RecordingDc(std::shared_ptr<Shared> shared, std::string name);
    /// Counts a call of this kind; false when it is the one to fail.
    bool next_ok(std::string_view kind);
    /// Logs a call line, with " failed" when !ok.
    void log(std::string line, bool ok);
    struct Object;
    Object* find(DcObject id) const;

    std::shared_ptr<Shared> shared_;
    std::string name_;  // empty for the first context, "memN" for memory contexts
    DcObject pen_;
    DcObject brush_;
    DcObject font_;
    unsigned align_ = TA_LEFT | TA_TOP;
    int bk_mode_ = OPAQUE;
    ColorRef text_color_ = 0;
    ColorRef bk_color_ = rgb(255, 255, 255);
    Point position_;
    std::unique_ptr<Bitmap> stock_bitmap_;
    Bitmap* bitmap_ = nullptr;
};

}  // namespace quorvel::platform
