#pragma once
// The device context on Qt: a QPainter onto an image, a widget, a printer page or an SVG picture.
// It keeps the pixel rules the painters were designed against (see platform/dc.h): rectangles and
// lines without their right, bottom and last pixels for one-pixel pens, frames inside, fills over
// half-open extents, bottom-up DIB stretching and mirroring, text placed by cell and baseline, and
// fonts narrowed by their average character width. Fonts need a QGuiApplication.
#include <QImage>
#include <QPainter>
#include <map>
#include <memory>

#include "platform/dc.h"

namespace quorvel::platform {

class QtDc : public Dc {
  public:
    /// Paints on an image for the lifetime of this object. Size and resolution come from it.
    explicit QtDc(QImage& image);
    /// Paints through a painter that the caller has begun and keeps active while this lives (a
    /// widget's paint event, a printer page, an SVG generator). Its device gives the capabilities;
    /// its transform maps our device units (a scroll offset, for instance).
    explicit QtDc(QPainter& painter);
    ~QtDc() override;
    QtDc(const QtDc&) = delete;
    QtDc& operator=(const QtDc&) = delete;

    DcObject create_pen(PenStyle style, int width, ColorRef color) override;
    DcObject create_solid_brush(ColorRef color) override;
    DcObject create_font(const LogFont& font) override;
    DcObject select_object(DcObject object) override;
    bool delete_object(DcObject object) override;
    bool set_text_color(ColorRef color) override;
    ColorRef text_color() const override { return text_color_; }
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
    bool text_metrics(TextMetrics& metrics) override;
    void text_widths(const std::u16string_view* texts, std::size_t count, std::int32_t* widths) override;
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
    /// Pictures, pixmaps and widgets of one resolution measure alike (the fonts are sized in
    /// pixels and unhinted); printers, vector pictures and memory contexts give 0.
    std::uint64_t text_measure_key() const override;

    /// The family a LogFont face resolves to through the font configuration ("Times New Roman"
    /// when the face is empty); for diagnostics and tests.
    static QString resolved_family(const LogFont& font);

    struct Objects;    // pens, brushes and fonts shared with memory contexts
    struct Caps;       // device capabilities
    struct FontState;  // the selected font resolved for this device

  private:
    QtDc(std::shared_ptr<Objects> objects, const Caps& caps);  // a memory context

    /// The visible area in our device units, half-open, as 64-bit edges.
    struct Box {
        std::int64_t left, top, right, bottom;
    };
    Box visible() const;
    void fill_box(Box box, const QColor& color);  // clipped fill, nothing when empty
    void stroke_line(double x0, double y0, double x1, double y1);
    void stroke_path(const QPainterPath& given, bool fill);
    const FontState& font_state();
    /// Paints src onto dst through the sampling rule shared by DIB stretches and blits.
    template <class Fetch>
    bool resample(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h, std::int64_t sx,
                  std::int64_t sy, std::int64_t sw, std::int64_t sh, int src_width, int src_height,
                  Fetch fetch);
    const QImage* source_image();  // what blits read, null when this context has no pixels
    void attach_canvas(Bitmap* bitmap);
    void sync_mono();
    void touched();

    std::shared_ptr<Objects> objects_;
    std::unique_ptr<Caps> caps_;
    QImage* image_ = nullptr;  // the image painted on, when there is one
    QImage canvas_;            // a memory context's view of its bitmap
    std::unique_ptr<QPainter> own_painter_;
    QPainter* painter_ = nullptr;
    bool memory_ = false;
    std::unique_ptr<Bitmap> stock_bitmap_;
    Bitmap* bitmap_ = nullptr;
    bool mono_dirty_ = false;

    DcObject pen_;
    DcObject brush_;
    DcObject font_;
    std::unique_ptr<FontState> font_state_;  // for font_, made on first use
    unsigned align_ = TA_LEFT | TA_TOP;
    int bk_mode_ = OPAQUE;
    ColorRef text_color_ = 0;
    ColorRef bk_color_ = 0xFFFFFF;
    std::int64_t cur_x_ = 0;
    std::int64_t cur_y_ = 0;
};

}  // namespace quorvel::platform
