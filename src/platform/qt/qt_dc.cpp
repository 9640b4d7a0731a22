/*
 * Implements the Dc drawing interface on top of a QPainter. A context paints on an image, on a
 * caller's painter, or, as a memory context, on a selected Bitmap. Pens, brushes and fonts are ids
 * into an object table that memory contexts made by create_compatible_dc share with their maker.
 * Drawing first clips geometry to the visible area in 64-bit integers, so huge or far-off
 * coordinates never reach Qt. Text metrics come from a lazily built FontState that selecting
 * another font resets. Blits resample pixels by nearest centre. Drawing on a 1-bit bitmap goes
 * through a colour canvas that sync_mono folds back before the bits are read.
 */
#include "platform/qt/qt_dc.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace quorvel::platform {

namespace {

// Ids 1 to 3 exist in every table from construction. Made objects start at 16, so they never
// collide with these, and delete_object never marks an id below 16 deleted.
constexpr DcObject kStockPen = 1;
constexpr DcObject kStockBrush = 2;
constexpr DcObject kStockFont = 3;
constexpr DcObject kFirstMade = 16;

// Fonts are rasterised at most this many pixels high; bigger ones are that size scaled up, so a
// zoomed chart never asks the rasteriser for a glyph millions of pixels high.
constexpr int kMaxPixelSize = 2048;
// Curves with a control point beyond this are flattened and clipped here rather than by Qt.
constexpr double kSafeCoordinate = 1 << 20;
// Pixels resampled per band when stretching onto raster devices.
constexpr std::int64_t kBandPixels = std::int64_t{1} << 20;

// Only the three channels are used; the result is always opaque.
QColor qcolor(ColorRef c) { return QColor(int(red_of(c)), int(green_of(c)), int(blue_of(c))); }
QRgb qrgb_of(ColorRef c) { return qRgb(int(red_of(c)), int(green_of(c)), int(blue_of(c))); }

// Cosmetic styled pens, in pixels: dash, dot, dash-dot, dash-dot-dot.
QList<qreal> dash_pattern(PenStyle style) {
    // Qt dash lengths are in pen widths, so with the 1-pixel cosmetic pens used here they are
    // pixels. The patterns repeat every 24, 6, 24 and 24 pixels; other styles get an empty
    // pattern.
    switch (style) {
        case PS_DASH:
            return {18, 6};
        case PS_DOT:
            return {3, 3};
        case PS_DASHDOT:
            return {9, 6, 3, 6};
        case PS_DASHDOTDOT:
            return {9, 3, 3, 3, 3, 3};
        default:
            return {};
    }
}

// Saturates instead of wrapping: 3000000000 becomes 2147483647.
std::int32_t clamp32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

// face_name is read up to its first zero unit; an empty face becomes "Times New Roman".
QString face_of(const LogFont& f) {
    QString face;
    for (char16_t c : f.face_name) {
        if (c == 0) break;
        face += QChar(c);
    }
    return face.isEmpty() ? QStringLiteral("Times New Roman") : face;
}

// Sets everything but the size, which font_state chooses. A weight of 0 or less means 400, and
// weights above 1000 are capped.
QFont base_font(const LogFont& f) {
    QFont font;
    font.setFamilies({face_of(f)});
    font.setStyleStrategy(QFont::PreferOutline);
    // Unhinted metrics scale linearly, so measuring and writing agree at every size and device.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    const int weight = f.weight <= 0 ? 400 : std::min(f.weight, 1000);
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setItalic(f.italic != 0);
    font.setUnderline(f.underline != 0);
    font.setStrikeOut(f.strike_out != 0);
    return font;
}

// Liang-Barsky: the part of p0..p1 inside the box, as parameters t0 <= t1; false when none.
bool clip_segment(double x0, double y0, double x1, double y1, double left, double top, double right,
                  double bottom, double& t0, double& t1) {
    // Example: (-10,5) to (10,5) in the box 0..20. Edge 0 gives r = 0.5, so t0 = 0.5; edge 1 gives
    // 1.5, so t1 stays 1. The kept part runs from (0,5) to (10,5).
    t0 = 0;
    t1 = 1;
    const double dx = x1 - x0, dy = y1 - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - left, right - x0, y0 - top, bottom - y0};
    for (int i = 0; i < 4; ++i) {
        // A segment parallel to an edge is rejected when it lies outside that edge and left alone
        // otherwise.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0) {
            t0 = std::max(t0, r);
        } else {
            t1 = std::min(t1, r);
        }
        if (t0 > t1) return false;
    }
    return true;
}

}  // namespace

// Shared through shared_ptr by a context and every memory context made from it, so an id made in
// one can be selected in the others. Ids come from next and are never reused.
struct QtDc::Objects {
    enum Kind { pen, brush, font };
    struct Object {
        Kind kind;
        PenStyle style = PS_SOLID;
        int width = 1;
        ColorRef color = 0;
        LogFont font;
        // Deletion only sets this flag, so a context that still has the object selected keeps
        // drawing with it.
        bool deleted = false;
    };
    std::map<DcObject, Object> table;
    DcObject next = kFirstMade;

    // The stock objects exist before anything can be created: a 1-pixel solid pen, a solid brush
    // and a font with a default LogFont.
    Objects() {
        table[kStockPen] = {pen, PS_SOLID, 1, 0, {}, false};
        table[kStockBrush] = {brush, PS_SOLID, 0, 0xFFFFFF, {}, false};
        table[kStockFont] = {font, PS_SOLID, 0, 0, {}, false};
    }
    Object* find(DcObject id) {
        auto it = table.find(id);
        return it == table.end() ? nullptr : &it->second;
    }
};

// Device figures reported by device_caps. A memory context copies them from the context that made
// it.
struct QtDc::Caps {
    int bpp = 32;
    int dpi_x = 96;
    int dpi_y = 96;
    int width = 0;
    int height = 0;
};

// Built lazily by font_state and dropped when another font is selected.
struct QtDc::FontState {
    QFont font;          // at the rasterised pixel size
    double scale_x = 1;  // horizontal scale applied when measuring and writing
    double scale_y = 1;
    TextMetrics metrics;
};

// ---------------------------------------------------------------- construction

QtDc::QtDc(QImage& image)
    : objects_(std::make_shared<Objects>()),
      caps_(std::make_unique<Caps>()),
      image_(&image),
      pen_(kStockPen),
      brush_(kStockBrush),
      font_(kStockFont) {
    // Owns a painter on the caller's image; image_ also lets the image serve as a blit source.
    own_painter_ = std::make_unique<QPainter>(&image);
    painter_ = own_painter_.get();
    caps_->width = image.width();
    caps_->height = image.height();
    // Dots per metre times 0.0254 gives dots per inch: 3780 gives 96.
    caps_->dpi_x = static_cast<int>(std::lround(image.dotsPerMeterX() * 0.0254));
    caps_->dpi_y = static_cast<int>(std::lround(image.dotsPerMeterY() * 0.0254));
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setRenderHint(QPainter::TextAntialiasing, true);
}

QtDc::QtDc(QPainter& painter)
    : objects_(std::make_shared<Objects>()),
      caps_(std::make_unique<Caps>()),
      painter_(&painter),
      pen_(kStockPen),
      brush_(kStockBrush),
      font_(kStockFont) {
    QPaintDevice* device = painter.device();
    if (device != nullptr) {
        caps_->width = device->width();
        caps_->height = device->height();
        caps_->dpi_x = device->logicalDpiX();
        caps_->dpi_y = device->logicalDpiY();
        // Only an image device can be a blit source. For other devices image_ stays null, and
        // stretch_blt from this context fails.
        if (device->devType() == QInternal::Image) image_ = static_cast<QImage*>(device);
    }
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setRenderHint(QPainter::TextAntialiasing, true);
}

// A memory context starts with a 1×1 one-bit stock bitmap selected, so it has a painter before
// select_bitmap is ever called.
QtDc::QtDc(std::shared_ptr<Objects> objects, const Caps& caps)
    : objects_(std::move(objects)),
      caps_(std::make_unique<Caps>(caps)),
      memory_(true),
      pen_(kStockPen),
      brush_(kStockBrush),
      font_(kStockFont) {
    stock_bitmap_ = std::make_unique<Bitmap>(1, 1, 1);
    attach_canvas(stock_bitmap_.get());
}

QtDc::~QtDc() {
    // Detaching folds pending one-bit drawing back and removes the hooks that capture this, before
    // the context goes.
    if (memory_) attach_canvas(nullptr);
}

// ---------------------------------------------------------------- memory contexts

void QtDc::attach_canvas(Bitmap* bitmap) {
    // The painter is ended before the image it paints on is replaced.
    if (own_painter_) own_painter_->end();
    own_painter_.reset();
    painter_ = nullptr;
    if (bitmap_ != nullptr) {
        // Pending drawing on a one-bit canvas is written into the old bitmap before leaving it.
        // Its hooks are removed because they capture this.
        if (bitmap_->bits_per_pixel() == 1) sync_mono();
        bitmap_->set_read_hook(nullptr);
        bitmap_->set_release_hook(nullptr);
    }
    bitmap_ = bitmap;
    canvas_ = QImage();
    if (bitmap == nullptr) return;
    if (bitmap != stock_bitmap_.get())
        bitmap->set_release_hook([this] { attach_canvas(stock_bitmap_.get()); });

    // A 32-bit bitmap is wrapped in place with its own row stride, so drawing lands directly in
    // its bits and needs no sync.
    if (bitmap->bits_per_pixel() == 32) {
        // Painted in place; Qt keeps the fourth byte at 0xFF and never reads it as alpha.
        canvas_ = QImage(bitmap->bits(), bitmap->width(), bitmap->height(), bitmap->row_bytes(),
                         QImage::Format_RGB32);
    } else {
        // One bit per pixel: painted through a colour copy that is folded back when read.
        canvas_ = QImage(bitmap->width(), bitmap->height(), QImage::Format_RGB32);
        // A set bit becomes white and a clear bit black in the colour copy.
        for (int y = 0; y < bitmap->height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(canvas_.scanLine(y));
            for (int x = 0; x < bitmap->width(); ++x) {
                line[x] = bitmap->pixel(x, y) != 0 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
            }
        }
        mono_dirty_ = false;
        // Before anyone reads the bitmap's bits, the read hook folds pending drawing back.
        bitmap->set_read_hook([this] { sync_mono(); });
    }
    own_painter_ = std::make_unique<QPainter>(&canvas_);
    painter_ = own_painter_.get();
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setRenderHint(QPainter::TextAntialiasing, true);
}

void QtDc::sync_mono() {
    // Does nothing when no drawing happened since the last fold. The painter is ended so all
    // drawing reaches canvas_ before it is read. begin() then starts with default settings, so the
    // hints are set again.
    if (!mono_dirty_ || bitmap_ == nullptr || bitmap_->bits_per_pixel() != 1) return;
    mono_dirty_ = false;
    if (own_painter_) own_painter_->end();
    std::uint8_t* bits = bitmap_->bits();
    const int row_bytes = bitmap_->row_bytes();
    for (int y = 0; y < bitmap_->height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(canvas_.constScanLine(y));
        std::uint8_t* out = bits + static_cast<std::size_t>(y) * row_bytes;
        // Each row is cleared, then bits are set high bit first: pixel x goes to byte x/8 under
        // mask 0x80 >> (x % 8). For x = 10 that is byte 1, mask 0x20.
        std::fill(out, out + row_bytes, 0);
        for (int x = 0; x < bitmap_->width(); ++x) {
            // Light colours become white (1), the rest black (0).
            if (qGray(line[x]) >= 128) out[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
    }
    if (own_painter_) {
        own_painter_->begin(&canvas_);
        own_painter_->setRenderHint(QPainter::Antialiasing, false);
        own_painter_->setRenderHint(QPainter::TextAntialiasing, true);
    }
}

// Called after each drawing operation. Only a one-bit canvas needs marking; 32-bit bitmaps are
// painted in place.
void QtDc::touched() {
    if (bitmap_ != nullptr && bitmap_->bits_per_pixel() == 1) mono_dirty_ = true;
}

// The new memory context shares this object table and copies its caps.
std::unique_ptr<Dc> QtDc::create_compatible_dc() { return std::unique_ptr<Dc>(new QtDc(objects_, *caps_)); }

Bitmap* QtDc::select_bitmap(Bitmap* bitmap) {
    // Only memory contexts take a bitmap, and only a valid 1-bit or 32-bit one. Returns the
    // previously selected bitmap, or nullptr when refused.
    if (!memory_ || bitmap == nullptr || !bitmap->valid()) return nullptr;
    if (bitmap->bits_per_pixel() != 1 && bitmap->bits_per_pixel() != 32) return nullptr;
    Bitmap* previous = bitmap_;
    attach_canvas(bitmap);
    return previous;
}

const QImage* QtDc::source_image() {
    if (memory_) return canvas_.isNull() ? nullptr : &canvas_;
    return image_;
}

// Any other index gives 0.
int QtDc::device_caps(int index) {
    switch (index) {
        case BITSPIXEL:
            return caps_->bpp;
        case LOGPIXELSX:
            return caps_->dpi_x;
        case LOGPIXELSY:
            return caps_->dpi_y;
        case HORZRES:
            return caps_->width;
        case VERTRES:
            return caps_->height;
        default:
            return 0;
    }
}

// A font's character width only scales the advance measured at its height's pixel size
// (font_state), so fonts that differ in nothing else order texts alike, as the key promises.
std::uint64_t QtDc::text_measure_key() const {
    // Returns 0 for memory contexts, for contexts without a device, and for devices other than
    // images, pixmaps and widgets. Otherwise the device type sits in bits 48 and up, the pixel
    // ratio times 256 in bits 32 to 47, and the x and y dpi in the two low 16-bit fields, each
    // clamped to 1..65535. A ratio of 1.5 is stored as 384.
    const QPaintDevice* device = painter_ != nullptr ? painter_->device() : nullptr;
    if (device == nullptr || memory_) return 0;
    const int type = device->devType();
    if (type != QInternal::Image && type != QInternal::Pixmap && type != QInternal::Widget) return 0;
    const auto dpi_x = static_cast<std::uint64_t>(std::clamp(device->logicalDpiX(), 1, 0xFFFF));
    const auto dpi_y = static_cast<std::uint64_t>(std::clamp(device->logicalDpiY(), 1, 0xFFFF));
    const auto ratio = static_cast<std::uint64_t>(std::clamp(std::lround(device->devicePixelRatioF() * 256), 1L, 0xFFFFL));
    return (static_cast<std::uint64_t>(type) << 48) | (ratio << 32) | (dpi_x << 16) | dpi_y;
}

// ---------------------------------------------------------------- objects and state

DcObject QtDc::create_pen(PenStyle style, int width, ColorRef color) {
    // Unknown styles and negative widths give 0. Styled pens are always 1 pixel wide, and a solid
    // pen of width 0 becomes 1.
    if (style < PS_SOLID || style > PS_DASHDOTDOT || width < 0) return 0;
    const DcObject id = objects_->next++;
    objects_->table[id] = {Objects::pen, style, style == PS_SOLID ? std::max(width, 1) : 1, color, {}, false};
    return id;
}

DcObject QtDc::create_solid_brush(ColorRef color) {
    const DcObject id = objects_->next++;
    objects_->table[id] = {Objects::brush, PS_SOLID, 0, color, {}, false};
    return id;
}

DcObject QtDc::create_font(const LogFont& font) {
    const DcObject id = objects_->next++;
    objects_->table[id] = {Objects::font, PS_SOLID, 0, 0, font, false};
    return id;
}

DcObject QtDc::select_object(DcObject object) {
    Objects::Object* o = objects_->find(object);
    // An unknown or deleted id gives 0 and changes nothing. Otherwise the previously selected id
    // of the same kind is returned.
    if (o == nullptr || o->deleted) return 0;
    switch (o->kind) {
        case Objects::pen:
            return std::exchange(pen_, object);
        case Objects::brush:
            return std::exchange(brush_, object);
        case Objects::font:
            // Reselecting the current font keeps the cached metrics; any other font drops them.
            if (object != font_) font_state_.reset();
            return std::exchange(font_, object);
    }
    return 0;
}

bool QtDc::delete_object(DcObject object) {
    Objects::Object* o = objects_->find(object);
    if (o == nullptr || o->deleted) return false;
    // Kept in the table: a context that still has it selected goes on using it.
    if (object >= kFirstMade) o->deleted = true;
    return true;
}

bool QtDc::set_text_color(ColorRef color) {
    text_color_ = color;
    return true;
}

bool QtDc::set_bk_color(ColorRef color) {
    bk_color_ = color;
    return true;
}

bool QtDc::set_bk_mode(int mode) {
    if (mode != TRANSPARENT && mode != OPAQUE) return false;
    bk_mode_ = mode;
    return true;
}

bool QtDc::set_text_align(unsigned align) {
    align_ = align;
    return true;
}

// The family Qt actually matched for the face, after any fallback.
QString QtDc::resolved_family(const LogFont& font) { return QFontInfo(base_font(font)).family(); }

// ---------------------------------------------------------------- geometry

QtDc::Box QtDc::visible() const {
    // The device rectangle, cut to the clip bounds in device space, then mapped back through the
    // inverse world transform and rounded outward to whole units. Without a painter or device the
    // box is empty. Example: an 800×600 device scaled by 2 gives 0,0,400,300.
    if (painter_ == nullptr || painter_->device() == nullptr) return {0, 0, 0, 0};
    const QPaintDevice* device = painter_->device();
    QRectF area(0, 0, device->width(), device->height());
    if (painter_->hasClipping()) {
        area &= painter_->worldTransform().mapRect(painter_->clipBoundingRect());
    }
    const QRectF mapped = painter_->worldTransform().inverted().mapRect(area);
    return {static_cast<std::int64_t>(std::floor(mapped.left())),
            static_cast<std::int64_t>(std::floor(mapped.top())),
            static_cast<std::int64_t>(std::ceil(mapped.right())),
            static_cast<std::int64_t>(std::ceil(mapped.bottom()))};
}

void QtDc::fill_box(Box box, const QColor& color) {
    // Clipping to the visible area in 64 bits before building the QRect keeps far-off boxes from
    // overflowing int. Right and bottom are exclusive.
    const Box v = visible();
    box.left = std::max(box.left, v.left);
    box.top = std::max(box.top, v.top);
    box.right = std::min(box.right, v.right);
    box.bottom = std::min(box.bottom, v.bottom);
    if (box.left >= box.right || box.top >= box.bottom) return;
    painter_->fillRect(
        QRect(int(box.left), int(box.top), int(box.right - box.left), int(box.bottom - box.top)), color);
    touched();
}

void QtDc::stroke_line(double x0, double y0, double x1, double y1) {
    // The segment is clipped to the visible area widened by the pen width plus 2, so caps at the
    // edge still draw and the coordinates handed to Qt stay near the device.
    const Objects::Object& pen = objects_->table.at(pen_);
    const Box v = visible();
    const double margin = pen.width + 2.0;
    double t0 = 0, t1 = 1;
    if (!clip_segment(x0, y0, x1, y1, v.left - margin, v.top - margin, v.right + margin, v.bottom + margin,
                      t0, t1)) {
        return;
    }
    const double dx = x1 - x0, dy = y1 - y0;
    const QLineF line(x0 + t0 * dx, y0 + t0 * dy, x0 + t1 * dx, y0 + t1 * dy);
    // Wide solid pens draw at their width in logical units, with round caps and joins.
    if (pen.style == PS_SOLID && pen.width > 1) {
        painter_->setPen(QPen(qcolor(pen.color), pen.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter_->drawLine(line);
    } else {
        // One pixel, without the last one (flat caps on the cosmetic stroker).
        if (pen.style != PS_SOLID && bk_mode_ == OPAQUE) {
            QPen gaps(qcolor(bk_color_), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
            gaps.setCosmetic(true);
            painter_->setPen(gaps);
            painter_->drawLine(line);
        }
        QPen qpen(qcolor(pen.color), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        qpen.setCosmetic(true);
        if (pen.style != PS_SOLID) {
            qpen.setDashPattern(dash_pattern(pen.style));
            // The dash pattern's total length is the period. Example: 50 pixels clipped off the
            // start with a period of 24 gives offset 2, so the visible part keeps the whole line's
            // dash phase.
            qreal period = 0;
            for (qreal d : qpen.dashPattern()) period += d;
            // Keep the dash phase of the whole line when its start was clipped away.
            qpen.setDashOffset(std::fmod(t0 * std::hypot(dx, dy), period));
        }
        painter_->setPen(qpen);
        painter_->drawLine(line);
    }
    touched();
}

void QtDc::stroke_path(const QPainterPath& given, bool fill) {
    // Qt flattens curves in the path's own coordinates, not exactly far from the origin (a deeply
    // zoomed chart): the path is moved to the visible area's corner and the painter by as much,
    // both by whole units, so the device sees the same points.
    const Box v = visible();
    // The box edges are whole numbers, so moving by this corner is exact and both translations
    // cancel.
    const QPointF corner(double(v.left), double(v.top));
    const QPainterPath path = given.translated(-corner);
    // save and restore keep the translation and pens from leaking into later drawing.
    painter_->save();
    painter_->translate(corner);
    const Objects::Object& pen = objects_->table.at(pen_);
    const Objects::Object& brush = objects_->table.at(brush_);
    QPen qpen;
    if (pen.style == PS_SOLID && pen.width > 1) {
        qpen = QPen(qcolor(pen.color), pen.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    } else {
        qpen = QPen(qcolor(pen.color), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        qpen.setCosmetic(true);
        if (pen.style != PS_SOLID) {
            if (bk_mode_ == OPAQUE) {
                QPen gaps = qpen;
                gaps.setColor(qcolor(bk_color_));
                painter_->strokePath(path, gaps);
            }
            qpen.setDashPattern(dash_pattern(pen.style));
        }
    }
    // The fill goes first, so the outline is drawn over it.
    if (fill) painter_->fillPath(path, qcolor(brush.color));
    painter_->strokePath(path, qpen);
    painter_->restore();
    touched();
}

// Only moves the current point; nothing is drawn.
bool QtDc::move_to(std::int32_t x, std::int32_t y) {
    cur_x_ = x;
    cur_y_ = y;
    return true;
}

bool QtDc::line_to(std::int32_t x, std::int32_t y) {
    if (painter_ == nullptr) return false;
    // The current point moves even when the whole segment was clipped away.
    stroke_line(double(cur_x_), double(cur_y_), double(x), double(y));
    cur_x_ = x;
    cur_y_ = y;
    return true;
}

bool QtDc::rectangle(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    if (painter_ == nullptr) return false;
    // Corners are put in order, and right and bottom are exclusive, so a width or height under 1
    // draws nothing yet succeeds.
    std::int64_t l = std::min(left, right), r = std::max(left, right);
    std::int64_t t = std::min(top, bottom), b = std::max(top, bottom);
    if (r - l < 1 || b - t < 1) return true;
    const Objects::Object& pen = objects_->table.at(pen_);
    const QColor fill = qcolor(objects_->table.at(brush_).color);
    // A thin solid outline is drawn as five boxes: the interior fill, then the four one-pixel
    // edges. (0,0,4,3) fills the interior 1..3 by 1..2, then the edge rows and columns.
    if (pen.style == PS_SOLID && pen.width <= 1) {
        const QColor edge = qcolor(pen.color);
        fill_box({l + 1, t + 1, r - 1, b - 1}, fill);
        fill_box({l, t, r, t + 1}, edge);
        fill_box({l, b - 1, r, b}, edge);
        fill_box({l, t, l + 1, b}, edge);
        fill_box({r - 1, t, r, b}, edge);
        return true;
    }
    // Wide or styled outline: clamp the far edges just outside the visible area, which keeps every
    // visible pixel and keeps the coordinates small.
    const Box v = visible();
    const std::int64_t m = pen.width + 2;
    l = std::max(l, v.left - m);
    t = std::max(t, v.top - m);
    r = std::min(r, v.right + m);
    b = std::min(b, v.bottom + m);
    if (l >= r || t >= b) return true;
    QPainterPath path;
    // The path spans l to r-1 and t to b-1, so the outline stays inside the exclusive bounds.
    path.addRect(QRectF(double(l), double(t), double(r - 1 - l), double(b - 1 - t)));
    stroke_path(path, true);
    return true;
}

bool QtDc::round_rect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                      std::int32_t ellipse_width, std::int32_t ellipse_height) {
    if (painter_ == nullptr) return false;
    std::int64_t l = std::min(left, right), r = std::max(left, right);
    std::int64_t t = std::min(top, bottom), b = std::max(top, bottom);
    if (r - l < 1 || b - t < 1) return true;
    // Radii are half the ellipse sizes, capped at half the rectangle's width and height.
    const double rx = std::min<double>(std::abs(double(ellipse_width)) / 2, double(r - l) / 2);
    const double ry = std::min<double>(std::abs(double(ellipse_height)) / 2, double(b - t) / 2);
    const Box v = visible();
    // The margin includes the larger radius, so a clamped edge lies beyond the visible area by
    // more than a corner.
    const std::int64_t m = objects_->table.at(pen_).width + 2 + static_cast<std::int64_t>(std::max(rx, ry));
    // A rectangle entirely outside the widened area draws nothing.
    if (l > v.right + m || r < v.left - m || t > v.bottom + m || b < v.top - m) return true;
    // A clamped edge lies beyond the visible area by more than a corner, so what shows is unchanged.
    const bool clamp_x = l < v.left - m || r > v.right + m;
    const bool clamp_y = t < v.top - m || b > v.bottom + m;
    l = std::max(l, v.left - m);
    t = std::max(t, v.top - m);
    r = std::min(r, v.right + m);
    b = std::min(b, v.bottom + m);
    if (std::max(rx, ry) > kSafeCoordinate && (clamp_x || clamp_y)) {
        // Corners too big to matter against a clamped edge: the visible part is a plain rectangle.
        return rectangle(clamp32(l), clamp32(t), clamp32(r), clamp32(b));
    }
    QPainterPath path;
    path.addRoundedRect(QRectF(double(l), double(t), double(r - 1 - l), double(b - 1 - t)), rx, ry);
    stroke_path(path, true);
    return true;
}

bool QtDc::fill_rect(const Rect& rect, DcObject brush) {
    const Objects::Object* o = objects_->find(brush);
    // Takes the brush id given, not the selected brush; it must name a brush.
    if (painter_ == nullptr || o == nullptr || o->kind != Objects::brush) return false;
    fill_box({rect.left, rect.top, rect.right, rect.bottom}, qcolor(o->color));
    return true;
}

bool QtDc::frame_rect(const Rect& rect, DcObject brush) {
    const Objects::Object* o = objects_->find(brush);
    if (painter_ == nullptr || o == nullptr || o->kind != Objects::brush) return false;
    const std::int64_t l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    // A one-pixel frame drawn as four boxes; an empty rectangle draws nothing but succeeds.
    if (r <= l || b <= t) return true;
    const QColor c = qcolor(o->color);
    fill_box({l, t, r, t + 1}, c);
    fill_box({l, b - 1, r, b}, c);
    fill_box({l, t, l + 1, b}, c);
    fill_box({r - 1, t, r, b}, c);
    return true;
}

bool QtDc::bezier(Point p0, Point p1, Point p2, Point p3) {
    if (painter_ == nullptr) return false;
    const Point pts[4] = {p0, p1, p2, p3};
    const Box v = visible();
    std::int64_t min_x = INT64_MAX, max_x = INT64_MIN, min_y = INT64_MAX, max_y = INT64_MIN;
    bool safe = true;
    // Finds the bounding box of the four points and checks whether each lies within
    // kSafeCoordinate of the visible corner.
    for (const Point& p : pts) {
        min_x = std::min<std::int64_t>(min_x, p.x);
        max_x = std::max<std::int64_t>(max_x, p.x);
        min_y = std::min<std::int64_t>(min_y, p.y);
        max_y = std::max<std::int64_t>(max_y, p.y);
        // Measured from the visible area, where stroke_path moves the path.
        safe = safe && std::abs(double(p.x - v.left)) < kSafeCoordinate &&
               std::abs(double(p.y - v.top)) < kSafeCoordinate;
    }
    const std::int64_t m = objects_->table.at(pen_).width + 2;
    // The curve stays inside the hull of its points.
    if (max_x < v.left - m || min_x > v.right + m || max_y < v.top - m || min_y > v.bottom + m) return true;
    // Only curves whose points all lie near the visible area go to Qt as real curves.
    if (safe) {
        QPainterPath path(QPointF(p0.x, p0.y));
        path.cubicTo(QPointF(p1.x, p1.y), QPointF(p2.x, p2.y), QPointF(p3.x, p3.y));
        stroke_path(path, false);
        return true;
    }
    // Other curves are flattened here into 256 chords, each clipped by stroke_line. The point at t
    // = 1 is exactly p3.
    constexpr int kSegments = 256;
    double px = p0.x, py = p0.y;
    for (int i = 1; i <= kSegments; ++i) {
        const double t = double(i) / kSegments, u = 1 - t;
        // The cubic Bernstein form of the curve at t.
        const double x = u * u * u * p0.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * p3.x;
        const double y = u * u * u * p0.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * p3.y;
        stroke_line(px, py, x, y);
        px = x;
        py = y;
    }
    return true;
}

// ---------------------------------------------------------------- text

const QtDc::FontState& QtDc::font_state() {
    if (font_state_) return *font_state_;
    auto state = std::make_unique<FontState>();
    const LogFont lf = objects_->table.at(font_).font;
    QPaintDevice* device = painter_ != nullptr ? painter_->device() : nullptr;

    QFont font = base_font(lf);
    // A probe at 100 pixels gives the cell height per em: ascent 89 plus descent 21 gives 1.1.
    font.setPixelSize(100);
    const QFontMetricsF probe = device != nullptr ? QFontMetricsF(font, device) : QFontMetricsF(font);
    const double cell_per_em = std::max(0.01, (probe.ascent() + probe.descent()) / 100.0);
    // Positive heights ask for the cell, negative ones for the em.
    const double em = lf.height > 0   ? double(lf.height) / cell_per_em
                      : lf.height < 0 ? -double(lf.height)
                                      : 16.0 / cell_per_em;
    // The em is rounded and clamped to 1..2048 pixels for rasterising, and k scales back to the
    // true size: an em of 5000 rasterises at 2048 with k ≈ 2.44.
    const int pixels = static_cast<int>(std::clamp(std::lround(em), 1L, long{kMaxPixelSize}));
    font.setPixelSize(pixels);
    const double k = em / pixels;
    const QFontMetricsF fm = device != nullptr ? QFontMetricsF(font, device) : QFontMetricsF(font);

    TextMetrics& m = state->metrics;
    m.ascent = clamp32(std::llround(fm.ascent() * k));
    // A positive height fixes the cell height exactly. The ascent is capped at it, so the descent
    // is never negative.
    if (lf.height > 0) {
        m.height = lf.height;
        m.ascent = std::min(m.ascent, m.height);
        m.descent = m.height - m.ascent;
    } else {
        m.descent = clamp32(std::llround(fm.descent() * k));
        m.height = clamp32(std::int64_t{m.ascent} + m.descent);
    }
    const double natural_width = std::max(0.01, fm.averageCharWidth() * k);
    // An explicit width becomes the average width. scale_x then stretches glyphs so the measured
    // average matches it: a natural width of 8 and a width of 12 give scale_x = 1.5 k.
    m.average_width = lf.width > 0 ? lf.width : std::max(1, clamp32(std::llround(natural_width)));
    state->font = font;
    state->scale_y = k;
    state->scale_x = lf.width > 0 ? k * lf.width / natural_width : k;
    font_state_ = std::move(state);
    return *font_state_;
}

namespace {

QFontMetricsF metrics_on(const QFont& font, QPaintDevice* device) {
    return device != nullptr ? QFontMetricsF(font, device) : QFontMetricsF(font);
}

// Advance at the rasterised size times scale_x, rounded to the nearest unit.
std::int64_t advance_of(const QFontMetricsF& fm, const QString& text, double scale_x) {
    return std::llround(fm.horizontalAdvance(text) * scale_x);
}

std::int64_t advance_of(const QFont& font, QPaintDevice* device, const QString& text, double scale_x) {
    return advance_of(metrics_on(font, device), text, scale_x);
}

}  // namespace

bool QtDc::text_extent(std::u16string_view text, Size& size) {
    if (painter_ == nullptr) return false;
    const FontState& fs = font_state();
    const QString s = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
    // The height is the font's cell height, whatever the text.
    size = {clamp32(advance_of(fs.font, painter_->device(), s, fs.scale_x)), fs.metrics.height};
    return true;
}

void QtDc::text_widths(const std::u16string_view* texts, std::size_t count, std::int32_t* widths) {
    if (painter_ == nullptr) {
        // Without a painter every width is kUnmeasured.
        std::fill_n(widths, count, kUnmeasured);
        return;
    }
    const FontState& fs = font_state();
    // One metrics object serves all the texts.
    const QFontMetricsF fm = metrics_on(fs.font, painter_->device());
    for (std::size_t i = 0; i < count; ++i) {
        const QString s = QString::fromUtf16(texts[i].data(), static_cast<qsizetype>(texts[i].size()));
        widths[i] = clamp32(advance_of(fm, s, fs.scale_x));
    }
}

bool QtDc::text_metrics(TextMetrics& metrics) {
    if (painter_ == nullptr) return false;
    metrics = font_state().metrics;
    return true;
}

bool QtDc::text_out(std::int32_t x, std::int32_t y, std::u16string_view text) {
    if (painter_ == nullptr) return false;
    const FontState& fs = font_state();
    const QString s = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
    const std::int64_t cx = advance_of(fs.font, painter_->device(), s, fs.scale_x);
    const TextMetrics& m = fs.metrics;

    std::int64_t left = x;
    // With both bits of mask 6 set, the text is centred on x; otherwise TA_RIGHT puts x at its
    // right end; otherwise x is its left edge.
    if ((align_ & 6u) == 6u) {
        left = x - cx / 2;
    } else if (align_ & TA_RIGHT) {
        left = x - cx;
    }
    // By default y is the top of the cell, so the baseline lies an ascent below it.
    std::int64_t baseline = std::int64_t{y} + m.ascent;
    if ((align_ & TA_BASELINE) == TA_BASELINE) {
        baseline = y;
    } else if (align_ & TA_BOTTOM) {
        baseline = std::int64_t{y} - m.descent;
    }
    const std::int64_t top = baseline - m.ascent;

    // Nothing to do when the cell (widened by a cell for overhangs) misses the visible area.
    const Box v = visible();
    // One cell height of slack on each side covers glyphs that overhang their advance.
    const std::int64_t slack = m.height;
    if (left + cx + slack < v.left || left - slack > v.right || top + m.height + slack < v.top ||
        top - slack > v.bottom) {
        return true;
    }
    // An opaque background fills the measured cell before the glyphs are drawn.
    if (bk_mode_ == OPAQUE) fill_box({left, top, left + cx, top + m.height}, qcolor(bk_color_));
    painter_->save();
    painter_->setFont(fs.font);
    painter_->setPen(qcolor(text_color_));
    // Moved to the baseline in logical units, then scaled, so glyphs rasterised at the clamped
    // pixel size appear at the requested em and width.
    painter_->translate(double(left), double(baseline));
    painter_->scale(fs.scale_x, fs.scale_y);
    painter_->drawText(QPointF(0, 0), s);
    painter_->restore();
    touched();
    return true;
}

// ---------------------------------------------------------------- pixels

template <class Fetch>
bool QtDc::resample(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h, std::int64_t sx,
                    std::int64_t sy, std::int64_t sw, std::int64_t sh, int src_width, int src_height,
                    Fetch fetch) {
    // A zero size on either side draws nothing. A negative size flips that axis, and flips on both
    // sides cancel.
    if (w == 0 || h == 0 || sw == 0 || sh == 0) return true;
    const bool mirror_x = (w < 0) != (sw < 0);
    const bool mirror_y = (h < 0) != (sh < 0);
    // Each rectangle is normalised to an origin and a positive extent: x = 10, w = -4 gives dx0 =
    // 6, dn = 4.
    const std::int64_t dx0 = w > 0 ? x : x + w, dn = std::abs(w);
    const std::int64_t dy0 = h > 0 ? y : y + h, dm = std::abs(h);
    const std::int64_t sx0 = sw > 0 ? sx : sx + sw, sn = std::abs(sw);
    const std::int64_t sy0 = sh > 0 ? sy : sy + sh, sm = std::abs(sh);

    // Only destination pixels inside both the visible area and the destination rectangle are
    // computed.
    Box v = visible();
    v.left = std::max(v.left, dx0);
    v.top = std::max(v.top, dy0);
    v.right = std::min(v.right, dx0 + dn);
    v.bottom = std::min(v.bottom, dy0 + dm);
    if (v.left >= v.right || v.top >= v.bottom) return true;
    const int vw = static_cast<int>(v.right - v.left);
    const int vh = static_cast<int>(v.bottom - v.top);

    // Each destination pixel takes the source pixel under its centre; sources outside the picture
    // leave the destination as it was.
    auto source_col = [&](std::int64_t dest) {
        std::int64_t u = dest - dx0;
        if (mirror_x) u = dn - 1 - u;
        // Centre sampling. With dn = 4 and sn = 2, u = 0..3 gives 0.25, 0.75, 1.25 and 1.75, so
        // the source columns are 0, 0, 1, 1.
        const std::int64_t c =
            sx0 + static_cast<std::int64_t>((2.0 * u + 1) * double(sn) / (2.0 * double(dn)));
        return c;
    };
    auto source_row = [&](std::int64_t dest) {
        std::int64_t u = dest - dy0;
        if (mirror_y) u = dm - 1 - u;
        return sy0 + static_cast<std::int64_t>((2.0 * u + 1) * double(sm) / (2.0 * double(dm)));
    };

    const bool raster =
        painter_->paintEngine() != nullptr && painter_->paintEngine()->type() == QPaintEngine::Raster;
    // On raster devices the pixels are resampled here, in bands of at most kBandPixels. A visible
    // width of 2000 gives 524 rows per band, and the source columns are computed once.
    if (raster) {
        std::vector<std::int64_t> cols(static_cast<std::size_t>(vw));
        for (int i = 0; i < vw; ++i) cols[static_cast<std::size_t>(i)] = source_col(v.left + i);
        const int band = static_cast<int>(std::max<std::int64_t>(1, kBandPixels / vw));
        for (int y0 = 0; y0 < vh; y0 += band) {
            const int rows = std::min(band, vh - y0);
            QImage img(vw, rows, QImage::Format_ARGB32);
            for (int j = 0; j < rows; ++j) {
                const std::int64_t r = source_row(v.top + y0 + j);
                auto* line = reinterpret_cast<QRgb*>(img.scanLine(j));
                for (int i = 0; i < vw; ++i) {
                    const std::int64_t c = cols[static_cast<std::size_t>(i)];
                    // Pixels whose source falls outside the picture get alpha 0, so drawImage
                    // leaves the destination there; the others are made opaque.
                    line[i] = (c < 0 || c >= src_width || r < 0 || r >= src_height)
                                  ? 0
                                  : (0xFF000000u | fetch(int(c), int(r)));
                }
            }
            painter_->drawImage(QPointF(double(v.left), double(v.top + y0)), img);
        }
        touched();
        return true;
    }

    // Vector devices (printer, PDF, SVG) get the source pixels and the geometry, not a resampled
    // copy at device resolution.
    double u0 = double(v.left - dx0), u1 = double(v.right - dx0);
    if (mirror_x) std::tie(u0, u1) = std::pair(double(dn) - u1, double(dn) - u0);
    double w0 = double(v.top - dy0), w1 = double(v.bottom - dy0);
    if (mirror_y) std::tie(w0, w1) = std::pair(double(dm) - w1, double(dm) - w0);
    const double fx0 = double(sx0) + u0 * double(sn) / double(dn),
                 fx1 = double(sx0) + u1 * double(sn) / double(dn);
    const double fy0 = double(sy0) + w0 * double(sm) / double(dm),
                 fy1 = double(sy0) + w1 * double(sm) / double(dm);
    // The whole source pixels covering that range, clamped to the picture, are copied once at
    // source resolution.
    const int ix0 = static_cast<int>(std::clamp(std::floor(fx0), 0.0, double(src_width)));
    const int ix1 = static_cast<int>(std::clamp(std::ceil(fx1), 0.0, double(src_width)));
    const int iy0 = static_cast<int>(std::clamp(std::floor(fy0), 0.0, double(src_height)));
    const int iy1 = static_cast<int>(std::clamp(std::ceil(fy1), 0.0, double(src_height)));
    if (ix0 >= ix1 || iy0 >= iy1) return true;
    QImage img(ix1 - ix0, iy1 - iy0, QImage::Format_RGB32);
    for (int j = 0; j < img.height(); ++j) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(j));
        for (int i = 0; i < img.width(); ++i) line[i] = 0xFF000000u | fetch(ix0 + i, iy0 + j);
    }
    // The source rectangle is measured inside the copy. After the copy is mirrored, its offset is
    // taken from the other end.
    QRectF src(fx0 - ix0, fy0 - iy0, fx1 - fx0, fy1 - fy0);
    if (mirror_x || mirror_y) {
        img = img.mirrored(mirror_x, mirror_y);
        if (mirror_x) src.moveLeft(double(ix1) - fx1);
        if (mirror_y) src.moveTop(double(iy1) - fy1);
    }
    painter_->drawImage(QRectF(double(v.left), double(v.top), vw, vh), img, src);
    return true;
}

bool QtDc::stretch_dib(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t sx,
                       std::int32_t sy, std::int32_t sw, std::int32_t sh, const DibHeader* header,
                       const void* bits) {
    // A header that DibReader finds invalid, or a missing painter, fails without drawing.
    const DibReader dib(header, bits);
    if (painter_ == nullptr || !dib.valid()) return false;
    // A bottom-up DIB measures the source rectangle from its bottom edge.
    std::int64_t top = sy;
    // Bottom-up example: height 100, sy 10, sh 20 gives top 70.
    if (dib.bottom_up()) top = std::int64_t{dib.height()} - sy - sh;
    return resample(x, y, w, h, sx, top, sw, sh, dib.width(), dib.height(),
                    [&](int c, int r) { return qrgb_of(dib.pixel(c, r)) & 0xFFFFFFu; });
}

bool QtDc::bit_blt(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, Dc& source,
                   std::int32_t sx, std::int32_t sy) {
    // A blit is a stretch at the same size on both sides.
    return stretch_blt(x, y, w, h, source, sx, sy, w, h);
}

bool QtDc::stretch_blt(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, Dc& source,
                       std::int32_t sx, std::int32_t sy, std::int32_t sw, std::int32_t sh) {
    // Only another QtDc can be a source.
    auto* src = dynamic_cast<QtDc*>(&source);
    if (painter_ == nullptr || src == nullptr) return false;
    // Brings the source's bitmap up to date with its canvas before reading.
    if (src->memory_) src->sync_mono();
    const QImage* image = src->source_image();
    if (image == nullptr || image->isNull()) return false;
    // Reading and painting the same pixels: read from a copy.
    const QImage pixels = src == this ? image->copy() : *image;
    return resample(x, y, w, h, sx, sy, sw, sh, pixels.width(), pixels.height(),
                    [&](int c, int r) { return pixels.pixel(c, r) & 0xFFFFFFu; });
}

}  // namespace quorvel::platform
