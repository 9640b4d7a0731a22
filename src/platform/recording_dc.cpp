/*
 * A device context that draws nothing: each call is first counted by kind through next_ok, which
 * decides whether it fails, then written as one text line through log. The log, counters, planned
 * failures, object table and device caps live in one Shared, and memory contexts made by
 * create_compatible_dc get the same Shared, so their lines and counts join their parent's. Stock
 * objects have ids 1 to 3 and are selected in every new context; made objects get consecutive ids
 * from 16, and only those can be deleted or appear in live_objects.
 */
#include "platform/recording_dc.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <typeinfo>
#include <utility>

#include "platform/text_codec.h"

namespace quorvel::platform {

namespace {

// Picks which selection slot an object fills in select_object, and which objects fill_rect,
// frame_rect and metrics_of accept.
enum class Kind { pen, brush, font };

// At least six upper-case hex digits, zero-padded: 0xFF gives "0x0000FF".
std::string hex_color(ColorRef c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%06X", static_cast<unsigned>(c));
    return buf;
}

// Each value is preceded by a space, so "set_bk_mode" + ints({1}) reads "set_bk_mode 1"; an empty
// list adds nothing.
std::string ints(std::initializer_list<std::int64_t> values) {
    std::string out;
    for (std::int64_t v : values) {
        out += ' ';
        out += std::to_string(v);
    }
    return out;
}

std::string quoted(std::u16string_view text) { return "\"" + utf16_to_utf8(text) + "\""; }

// Width, height and bits per pixel joined by "x": a memory context's stock bitmap prints as
// "1x1x1".
std::string bitmap_text(const Bitmap* b) {
    if (b == nullptr) return "null";
    return std::to_string(b->width()) + "x" + std::to_string(b->height()) + "x" +
           std::to_string(b->bits_per_pixel());
}

// The face name ends at its first zero code unit, or at the end of the array when it has none.
std::u16string face_of(const LogFont& f) {
    std::u16string face;
    for (char16_t c : f.face_name) {
        if (c == 0) break;
        face += c;
    }
    return face;
}

// Height -12 gives cell 12, descent 2, ascent 10, average width 6 when width is 0; height 0 gives
// 16, 3, 13 and 8. Negating in 64 bits keeps INT32_MIN from overflowing: its cell of 2^31 is
// clamped to INT32_MAX.
TextMetrics fake_metrics(const LogFont& f) {
    std::int64_t cell = f.height > 0 ? f.height : f.height < 0 ? -std::int64_t{f.height} : 16;
    cell = std::min<std::int64_t>(cell, INT32_MAX);
    TextMetrics m;
    m.height = static_cast<std::int32_t>(cell);
    m.descent = m.height / 5;
    m.ascent = m.height - m.descent;
    // The max keeps a cell of 1 from giving a width of 0.
    m.average_width = f.width > 0 ? f.width : std::max(1, m.height / 2);
    return m;
}

// Stock objects, selected in every new context.
constexpr DcObject kStockPen = 1;
constexpr DcObject kStockBrush = 2;
constexpr DcObject kStockFont = 3;
// Ids below this are stock: delete_object leaves them alive and live_objects skips them.
constexpr DcObject kFirstMade = 16;

}  // namespace

// One entry of the object table; it keeps its creation line so live_objects can report it.
struct RecordingDc::Object {
    Kind kind;
    std::string line;  // the creation call
    LogFont font;      // for fonts
    // Deleted objects stay in the table with this flag set, so a stale id is still found and then
    // rejected by select_object and a second delete_object.
    bool deleted = false;
};

// Shared by a context and all its memory contexts through shared_ptr.
struct RecordingDc::Shared {
    std::vector<std::string> calls;
    std::map<std::string, int, std::less<>> counts;
    // Per call kind, the absolute 1-based call numbers that are to fail.
    std::map<std::string, std::set<int>, std::less<>> failures;
    std::map<DcObject, Object> objects;
    // An index not in this map answers 0 from device_caps.
    std::map<int, int> caps{
        {BITSPIXEL, 32}, {LOGPIXELSX, 96}, {LOGPIXELSY, 96}, {HORZRES, 1024}, {VERTRES, 768}};
    DcObject next_id = kFirstMade;
    int memory_contexts = 0;
};

// Only the first context registers the stock objects; memory contexts reuse them through the same
// Shared.
RecordingDc::RecordingDc() : RecordingDc(std::make_shared<Shared>(), std::string()) {
    shared_->objects[kStockPen] = {Kind::pen, "stock pen", {}, false};
    shared_->objects[kStockBrush] = {Kind::brush, "stock brush", {}, false};
    shared_->objects[kStockFont] = {Kind::font, "stock font", {}, false};
}

RecordingDc::RecordingDc(std::shared_ptr<Shared> shared, std::string name)
    : shared_(std::move(shared)),
      name_(std::move(name)),
      pen_(kStockPen),
      brush_(kStockBrush),
      font_(kStockFont) {
    // Only memory contexts get a 1x1x1 stock bitmap; the first context keeps bitmap_ null, so
    // select_bitmap always fails on it.
    if (!name_.empty()) {
        stock_bitmap_ = std::make_unique<Bitmap>(1, 1, 1);
        bitmap_ = stock_bitmap_.get();
    }
}

// The selected bitmap's release hook captures this context, so it is cleared before the context
// goes.
RecordingDc::~RecordingDc() {
    if (bitmap_ != nullptr) bitmap_->set_release_hook(nullptr);
}

const std::vector<std::string>& RecordingDc::calls() const { return shared_->calls; }

std::string RecordingDc::dump() const {
    std::string out;
    for (const std::string& line : shared_->calls) out += line + "\n";
    return out;
}

void RecordingDc::clear_calls() { shared_->calls.clear(); }

// Turns n, counted from now, into an absolute call number: with 3 create_pen calls done,
// fail_call("create_pen", 2) makes the 5th fail. Repeated requests for the same call collapse in
// the set.
void RecordingDc::fail_call(std::string_view kind, int n) {
    auto count = shared_->counts.find(kind);
    const int done = count == shared_->counts.end() ? 0 : count->second;
    shared_->failures[std::string(kind)].insert(done + n);
}

void RecordingDc::set_device_caps(int index, int value) { shared_->caps[index] = value; }

std::vector<std::string> RecordingDc::live_objects() const {
    std::vector<std::string> out;
    for (const auto& [id, object] : shared_->objects) {
        if (id >= kFirstMade && !object.deleted) out.push_back(object.line);
    }
    return out;
}

TextMetrics RecordingDc::metrics_of(DcObject font) const {
    const Object* object = find(font);
    if (object == nullptr || object->kind != Kind::font) return {};
    return fake_metrics(object->font);
}

// The count rises on every call of the kind, before anything else is checked, so calls that later
// fail on bad arguments still use up a number.
bool RecordingDc::next_ok(std::string_view kind) {
    auto count = shared_->counts.find(kind);
    if (count == shared_->counts.end()) count = shared_->counts.emplace(std::string(kind), 0).first;
    const int n = ++count->second;
    auto failing = shared_->failures.find(kind);
    return failing == shared_->failures.end() || failing->second.count(n) == 0;
}

void RecordingDc::log(std::string line, bool ok) {
    // Lines of memory contexts carry their "memN: " prefix; the first context's have none.
    if (!name_.empty()) line = name_ + ": " + line;
    if (!ok) line += " failed";
    shared_->calls.push_back(std::move(line));
}

RecordingDc::Object* RecordingDc::find(DcObject id) const {
    auto it = shared_->objects.find(id);
    return it == shared_->objects.end() ? nullptr : &it->second;
}

DcObject RecordingDc::create_pen(PenStyle style, int width, ColorRef color) {
    std::string line = "create_pen" + ints({style, width}) + " " + hex_color(color);
    // next_ok comes first so the call is counted even when style or width is out of range; a
    // failure uses up no id.
    const bool ok = next_ok("create_pen") && style >= PS_SOLID && style <= PS_DASHDOTDOT && width >= 0;
    if (!ok) {
        log(line + " -> 0", false);
        return 0;
    }
    // Ids only grow and are never reused, even after delete_object.
    const DcObject id = shared_->next_id++;
    line += " -> " + std::to_string(id);
    shared_->objects[id] = {Kind::pen, line, {}, false};
    log(line, true);
    return id;
}

DcObject RecordingDc::create_solid_brush(ColorRef color) {
    std::string line = "create_solid_brush " + hex_color(color);
    if (!next_ok("create_solid_brush")) {
        log(line + " -> 0", false);
        return 0;
    }
    const DcObject id = shared_->next_id++;
    line += " -> " + std::to_string(id);
    shared_->objects[id] = {Kind::brush, line, {}, false};
    log(line, true);
    return id;
}

DcObject RecordingDc::create_font(const LogFont& font) {
    std::string line =
        "create_font" +
        ints({font.height, font.width, font.weight, font.italic, font.underline, font.strike_out}) + " " +
        quoted(face_of(font));
    if (!next_ok("create_font")) {
        log(line + " -> 0", false);
        return 0;
    }
    const DcObject id = shared_->next_id++;
    line += " -> " + std::to_string(id);
    shared_->objects[id] = {Kind::font, line, font, false};
    log(line, true);
    return id;
}

DcObject RecordingDc::select_object(DcObject object) {
    std::string line = "select_object " + std::to_string(object);
    const Object* o = find(object);
    // An unknown or deleted id, or a planned failure, returns 0 and leaves every slot unchanged.
    if (!next_ok("select_object") || o == nullptr || o->deleted) {
        log(line + " -> 0", false);
        return 0;
    }
    // Pens and brushes have their own slots; the font slot takes the remaining kind.
    DcObject* slot = o->kind == Kind::pen ? &pen_ : o->kind == Kind::brush ? &brush_ : &font_;
    // The previous id is returned, as callers need it to select back.
    const DcObject previous = std::exchange(*slot, object);
    log(line + " -> " + std::to_string(previous), true);
    return previous;
}

bool RecordingDc::delete_object(DcObject object) {
    Object* o = find(object);
    const bool ok = next_ok("delete_object") && o != nullptr && !o->deleted;
    // Stock objects report success but stay undeleted, so they can be deleted any number of times.
    if (ok && object >= kFirstMade) o->deleted = true;
    log("delete_object " + std::to_string(object), ok);
    return ok;
}

bool RecordingDc::set_text_color(ColorRef color) {
    const bool ok = next_ok("set_text_color");
    if (ok) text_color_ = color;
    log("set_text_color " + hex_color(color), ok);
    return ok;
}

bool RecordingDc::set_bk_color(ColorRef color) {
    const bool ok = next_ok("set_bk_color");
    if (ok) bk_color_ = color;
    log("set_bk_color " + hex_color(color), ok);
    return ok;
}

bool RecordingDc::set_bk_mode(int mode) {
    // Only TRANSPARENT and OPAQUE are accepted.
    const bool ok = next_ok("set_bk_mode") && (mode == TRANSPARENT || mode == OPAQUE);
    if (ok) bk_mode_ = mode;
    log("set_bk_mode" + ints({mode}), ok);
    return ok;
}

bool RecordingDc::set_text_align(unsigned align) {
    const bool ok = next_ok("set_text_align");
    if (ok) align_ = align;
    log("set_text_align" + ints({align}), ok);
    return ok;
}

bool RecordingDc::move_to(std::int32_t x, std::int32_t y) {
    const bool ok = next_ok("move_to");
    if (ok) position_ = {x, y};
    log("move_to" + ints({x, y}), ok);
    return ok;
}

bool RecordingDc::line_to(std::int32_t x, std::int32_t y) {
    const bool ok = next_ok("line_to");
    if (ok) position_ = {x, y};
    log("line_to" + ints({x, y}), ok);
    return ok;
}

bool RecordingDc::rectangle(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    const bool ok = next_ok("rectangle");
    log("rectangle" + ints({left, top, right, bottom}), ok);
    return ok;
}

bool RecordingDc::round_rect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                             std::int32_t ellipse_width, std::int32_t ellipse_height) {
    const bool ok = next_ok("round_rect");
    log("round_rect" + ints({left, top, right, bottom, ellipse_width, ellipse_height}), ok);
    return ok;
}

bool RecordingDc::fill_rect(const Rect& rect, DcObject brush) {
    const Object* o = find(brush);
    // The brush id must name an object of brush kind.
    const bool ok = next_ok("fill_rect") && o != nullptr && o->kind == Kind::brush;
    log("fill_rect" + ints({rect.left, rect.top, rect.right, rect.bottom, brush}), ok);
    return ok;
}

bool RecordingDc::frame_rect(const Rect& rect, DcObject brush) {
    const Object* o = find(brush);
    const bool ok = next_ok("frame_rect") && o != nullptr && o->kind == Kind::brush;
    log("frame_rect" + ints({rect.left, rect.top, rect.right, rect.bottom, brush}), ok);
    return ok;
}

bool RecordingDc::bezier(Point p0, Point p1, Point p2, Point p3) {
    const bool ok = next_ok("bezier");
    log("bezier" + ints({p0.x, p0.y, p1.x, p1.y, p2.x, p2.y, p3.x, p3.y}), ok);
    return ok;
}

bool RecordingDc::text_out(std::int32_t x, std::int32_t y, std::u16string_view text) {
    const bool ok = next_ok("text_out");
    log("text_out" + ints({x, y}) + " " + quoted(text), ok);
    return ok;
}

bool RecordingDc::text_extent(std::u16string_view text, Size& size) {
    const bool ok = next_ok("text_extent");
    std::string line = "text_extent " + quoted(text);
    if (ok) {
        const TextMetrics m = metrics_of(font_);
        // Width is the average width times the UTF-16 code units, clamped to INT32_MAX: u"abc"
        // with the stock font measures 24 by 16.
        const std::int64_t cx = std::int64_t{m.average_width} * static_cast<std::int64_t>(text.size());
        size = {static_cast<std::int32_t>(std::min<std::int64_t>(cx, INT32_MAX)), m.height};
        line += " ->" + ints({size.cx, size.cy});
    }
    log(line, ok);
    return ok;
}

std::uint64_t RecordingDc::text_measure_key() const {
    // Returns 1 only for an object that is exactly a RecordingDc with no planned failure in the
    // shared table, 0 otherwise.
    if (typeid(*this) != typeid(RecordingDc)) return 0;
    for (const auto& [kind, calls] : shared_->failures)
        if (!calls.empty()) return 0;
    return 1;
}

bool RecordingDc::text_metrics(TextMetrics& metrics) {
    const bool ok = next_ok("text_metrics");
    std::string line = "text_metrics";
    if (ok) {
        metrics = metrics_of(font_);
        line += " ->" + ints({metrics.height, metrics.ascent, metrics.descent, metrics.average_width});
    }
    log(line, ok);
    return ok;
}

bool RecordingDc::stretch_dib(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t sx,
                              std::int32_t sy, std::int32_t sw, std::int32_t sh, const DibHeader* header,
                              const void* bits) {
    const DibReader dib(header, bits);
    // Validity is left to DibReader; the header's width, height and bit count are logged only when
    // a header is given.
    const bool ok = next_ok("stretch_dib") && dib.valid();
    std::string line = "stretch_dib" + ints({x, y, w, h, sx, sy, sw, sh});
    if (header != nullptr) line += ints({header->width, header->height, header->bit_count});
    log(line, ok);
    return ok;
}

bool RecordingDc::bit_blt(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, Dc& source,
                          std::int32_t sx, std::int32_t sy) {
    // Only another RecordingDc is a valid source; the line names it "dc" for a first context, its
    // memN name otherwise, and "?" for any other Dc.
    auto* src = dynamic_cast<RecordingDc*>(&source);
    const bool ok = next_ok("bit_blt") && src != nullptr;
    const std::string from = src == nullptr ? "?" : src->name_.empty() ? "dc" : src->name_;
    log("bit_blt" + ints({x, y, w, h}) + " " + from + ints({sx, sy}), ok);
    return ok;
}

bool RecordingDc::stretch_blt(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, Dc& source,
                              std::int32_t sx, std::int32_t sy, std::int32_t sw, std::int32_t sh) {
    auto* src = dynamic_cast<RecordingDc*>(&source);
    const bool ok = next_ok("stretch_blt") && src != nullptr;
    const std::string from = src == nullptr ? "?" : src->name_.empty() ? "dc" : src->name_;
    log("stretch_blt" + ints({x, y, w, h}) + " " + from + ints({sx, sy, sw, sh}), ok);
    return ok;
}

std::unique_ptr<Dc> RecordingDc::create_compatible_dc() {
    if (!next_ok("create_compatible_dc")) {
        log("create_compatible_dc -> null", false);
        return nullptr;
    }
    // Numbers run across the whole Shared: mem1, mem2 and so on. The new context shares the log
    // and objects but starts with the stock selections and default state of its own.
    std::string name = "mem" + std::to_string(++shared_->memory_contexts);
    log("create_compatible_dc -> " + name, true);
    return std::unique_ptr<Dc>(new RecordingDc(shared_, std::move(name)));
}

Bitmap* RecordingDc::select_bitmap(Bitmap* bitmap) {
    // Only valid bitmaps of 1 or 32 bits per pixel can be selected.
    const bool depth_ok = bitmap != nullptr && bitmap->valid() &&
                          (bitmap->bits_per_pixel() == 1 || bitmap->bits_per_pixel() == 32);
    const bool ok = next_ok("select_bitmap") && bitmap_ != nullptr && depth_ok;
    std::string line = "select_bitmap " + bitmap_text(bitmap);
    if (!ok) {
        log(line + " -> null", false);
        return nullptr;
    }
    Bitmap* previous = std::exchange(bitmap_, bitmap);
    // The hook on the new bitmap puts the stock bitmap back when that bitmap is released, so
    // bitmap_ never points at a released bitmap; the stock bitmap needs no hook, as this context
    // owns it.
    previous->set_release_hook(nullptr);
    if (bitmap != stock_bitmap_.get()) bitmap->set_release_hook([this] { bitmap_ = stock_bitmap_.get(); });
    log(line + " -> " + bitmap_text(previous), true);
    return previous;
}

int RecordingDc::device_caps(int index) {
    const bool ok = next_ok("device_caps");
    auto it = shared_->caps.find(index);
    // A planned failure or an unknown index answers 0, and the log shows the value returned.
    const int value = ok && it != shared_->caps.end() ? it->second : 0;
    log("device_caps" + ints({index}) + " -> " + std::to_string(value), ok);
    return value;
}

}  // namespace quorvel::platform
