// The person box painter: one box of the chart, from its fill to the years written beside it.
//
// Reads the view's settings, persons_copy (the box's texts) and persons (Aboville texts, written
// there by the numbering); writes old_font, flag_id, flag_old_bitmap and the flag bitmap. Box
// fonts are fitted here per text unless the fixed-size pass made them for the whole paint.
#include "render/affinom.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "model/person.h"
#include "render/box_text.h"
#include "render/font_fit.h"

namespace quorvel::render {

namespace {

using platform::DcObject;
using platform::Dc;

/// Colours of the union bars by union position; the last also marks a union not found.
constexpr platform::ColorRef kUnionColours[5] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFFFFFF};

constexpr char16_t kQuorvel[] = u"Quorvel";

/// The device seen with 64-bit coordinates: a deeply zoomed chart has boxes and line heights
/// near the limits of 32 bits, so the box geometry is worked out in 64 bits and saturated into
/// the device's range only when drawn (the device clips it anyway).
struct BoxDc {
    Dc& raw;
    static std::int32_t d(std::int64_t v) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
    }
    bool move_to(std::int64_t x, std::int64_t y) { return raw.move_to(d(x), d(y)); }
    bool line_to(std::int64_t x, std::int64_t y) { return raw.line_to(d(x), d(y)); }
    bool rectangle(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b) {
        return raw.rectangle(d(l), d(t), d(r), d(b));
    }
    bool round_rect(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b, std::int64_t w, std::int64_t h) {
        return raw.round_rect(d(l), d(t), d(r), d(b), d(w), d(h));
    }
    bool stretch_dib(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h, std::int64_t sw, std::int64_t sh,
                     const Image& image) {
        return raw.stretch_dib(d(x), d(y), d(w), d(h), 0, 0, d(sw), d(sh), image.dib, image.dib_bits());
    }
    bool stretch_blt(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h, Dc& source, const Image& image) {
        return raw.stretch_blt(d(x), d(y), d(w), d(h), source, 0, 0, image.width, image.height);
    }
    bool text_out(std::int64_t x, std::int64_t y, std::u16string_view text) { return raw.text_out(d(x), d(y), text); }
    DcObject select_object(DcObject o) { return raw.select_object(o); }
    DcObject create_solid_brush(platform::ColorRef c) { return raw.create_solid_brush(c); }
    bool delete_object(DcObject o) { return raw.delete_object(o); }
    bool set_text_color(platform::ColorRef c) { return raw.set_text_color(c); }
    bool set_bk_color(platform::ColorRef c) { return raw.set_bk_color(c); }
    bool set_bk_mode(int mode) { return raw.set_bk_mode(mode); }
    bool set_text_align(unsigned align) { return raw.set_text_align(align); }
    int device_caps(int index) { return raw.device_caps(index); }
};

/// Everything the steps of one box share.
struct Box {
    PaintContext& ctx;
    model::ChartState& st;
    BoxDc dc;
    std::int64_t left, top, right, bottom, fill_bottom;
    std::int64_t text_x;  ///< left + text offset
    double W;
    std::int64_t lh;  ///< line_height
    int B;            ///< 1 when both the birth and the death lines are on
    int den;          ///< 10 − 4B
    std::int64_t o;   ///< height of the number band, 0 without one
    std::int64_t S;   ///< (3n + 4) × line_height: the height of one union slot times den
    std::int64_t u;   ///< width of the union bars
    std::int64_t xf;  ///< x of the flag's separator
    int v;            ///< pen margin around the flag
    int bpp;   ///< colour depth of the flag bitmaps
    const model::PersonRecord& record;
    int person;
};

const model::PersonRecord& copy_record(const model::ChartState& st, int person) {
    return st.persons_copy[person > 0 && person <= st.copy_count ? person : 0];
}

const model::PersonRecord& table_record(const model::ChartState& st, int person) {
    return st.persons[person > 0 && person <= st.copy_count ? person : 0];
}

/// The flag of a record at the view's flag level: the first non-zero id of the cascade.
int flag_of(const model::ChartState& st, const model::PersonRecord& r) {
    switch (st.drapeau) {
        case 1: return r.flag_country;
        case 2: return r.flag_region != 0 ? r.flag_region : r.flag_country;
        case 3:
            return r.flag_department != 0 ? r.flag_department
                                          : r.flag_region != 0 ? r.flag_region : r.flag_country;
        default: return 0;
    }
}

std::u16string decimal(long long n) {
    std::u16string out;
    for (char c : std::to_string(n)) out += static_cast<char16_t>(c);
    return out;
}

/// Cut to the line buffer of the box texts, as every other box line.
std::u16string cut(std::u16string text) {
    if (text.size() >= kBoxTextUnits) text.resize(kBoxTextUnits - 1);
    return text;
}

// ---- Fill and outline.

void outline_lines(Box& b, std::int64_t y) {
    b.dc.move_to(b.left, y);
    b.dc.line_to(b.left, b.top);
    b.dc.line_to(b.right + 1, b.top);
    b.dc.line_to(b.right + 1, y);
    b.dc.line_to(b.left, y);
}

void plain_fill(Box& b, DcObject plain_brush, int kind) {
    const DcObject previous_brush = b.dc.select_object(plain_brush);
    if (previous_brush == 0) b.ctx.report(u"affinom : SelectObject : 37", kQuorvel);
    b.dc.set_bk_mode(platform::OPAQUE);
    b.dc.set_bk_color(b.st.texture_rectangle.couleur);
    const std::int64_t ellipse_w = ((b.right - b.left + 1) * b.st.m_larg_elip) / 100;
    const std::int64_t ellipse_h = ((b.bottom - b.top) * b.st.m_haut_elip) / 100;
    auto shape = [&](std::int64_t y) {
        if (b.st.rectangle_rond == 1)
            b.dc.round_rect(b.left, b.top, b.right + 1, y, ellipse_w, ellipse_h);
        else
            b.dc.rectangle(b.left, b.top, b.right + 1, y);
    };
    // Largest first: each later, smaller shape keeps its own outline over the larger one.
    if (kind == AFFINOM_ANCESTOR && (b.st.setsosa == 2 || b.st.setma_gene == 2)) shape(b.fill_bottom);
    if (kind == AFFINOM_DESCENDANT) {
        if (b.st.epoux == 1) shape(b.fill_bottom + b.o);
        if (b.o > 0) shape(b.bottom + b.o);
    }
    shape(b.bottom);
    b.dc.set_bk_mode(platform::TRANSPARENT);
    if (previous_brush != 0) b.dc.select_object(previous_brush);
}

void stretched_fill(Box& b) {
    const Image& image = b.ctx.box_image;
    if (image.dib == nullptr) return;
    if (!b.dc.stretch_dib(b.left, b.fill_bottom, b.right - b.left + 1, b.top - b.fill_bottom + 1, image.width,
                          image.height, image))
        b.ctx.report(u"affinom : StretchDIBits : 56");
}

void tiled_fill(Box& b) {
    const Image& image = b.ctx.box_image;
    if (image.dib == nullptr) return;
    const std::int64_t tw = std::int64_t{image.width} * b.dc.device_caps(platform::LOGPIXELSX) / 96;
    const std::int64_t th = std::int64_t{image.height} * b.dc.device_caps(platform::LOGPIXELSY) / 96;
    if (tw < 1 || th < 1) return;  // a tile of no size would never advance
    const platform::Rect& u = b.ctx.update;
    // Up to the outline at right + 1, as the stretched fills: no unpainted column inside the box.
    const std::int64_t fill_right = b.right + 1;
    for (std::int64_t x = b.left; x < fill_right; x += tw) {
        const std::int64_t w = std::min(tw, fill_right - x);
        if (x + w <= u.left || x >= u.right) continue;  // tiles off the painted area change no pixel
        const std::int64_t sw = std::max<std::int64_t>(1, image.width * w / tw);
        for (std::int64_t y = b.top; y < b.fill_bottom; y += th) {
            const std::int64_t h = std::min(th, b.fill_bottom - y);
            if (y + h <= u.top || y >= u.bottom) continue;
            const std::int64_t sh = std::max<std::int64_t>(1, image.height * h / th);
            if (!b.dc.stretch_dib(x, y, w, h, sw, sh, image))
                b.ctx.report(u"affinom : StretchDIBits : 90");
        }
    }
}

void fill_and_outline(Box& b, DcObject plain_brush, int kind) {
    const int fill_kind = b.st.texture_rectangle.type_couleur;
    switch (fill_kind) {
        case model::FILL_PLAIN: plain_fill(b, plain_brush, kind); return;
        case model::FILL_GRADIENT:
        case model::FILL_PICTURE: stretched_fill(b); break;
        case model::FILL_TEXTURE:
        case model::FILL_PATTERN: tiled_fill(b); break;
        default: return;  // no fill and no outline
    }
    outline_lines(b, b.bottom);
    if (b.fill_bottom != b.bottom) outline_lines(b, b.fill_bottom);
}

/// A union bar: a rectangle in the union's colour, outlined with the current pen.
void union_bar(Box& b, int colour, std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t btm) {
    const DcObject brush = b.dc.create_solid_brush(kUnionColours[std::clamp(colour, 0, 4)]);
    if (brush == 0) {
        b.ctx.report(u"afinom : CreateSolidBrush : 238");
        return;
    }
    const DcObject previous = b.dc.select_object(brush);
    if (previous == 0) b.ctx.report(u"affinom : SelectObject : 242");
    b.dc.rectangle(l, t, r, btm);
    if (previous != 0) b.dc.select_object(previous);
    if (!b.dc.delete_object(brush)) b.ctx.report(u"affinom : DeleteObject : 1109");
}

/// Whether `prefix` (a NUL-terminated Aboville text) begins `text`, over the prefix's length.
bool aboville_prefix(const char16_t* prefix, const char16_t* text) {
    for (int i = 0; i < model::kAbovilleUnits && prefix[i] != 0; ++i)
        if (text[i] != prefix[i]) return false;
    return true;
}

/// The union of `r` with `spouse`; a spouse not in the list gets the last colour, white, the
/// same whatever the number of unions.
int spouse_position(const model::PersonRecord& r, int spouse) {
    const int n = std::min<int>(r.union_count, model::kMaxUnions);
    for (int k = 0; k < n; ++k)
        if (r.spouse[k] == spouse) return k;
    return 4;
}

/// The bar on the right of a child's box in the colour of its parents' union, among the unions
/// of the parent it descends from in the chart.
void parents_union_bar(Box& b) {
    const model::ChartState& st = b.st;
    const int father = std::abs(b.record.father);
    const int mother = std::abs(b.record.mother);
    if (father == 0 || mother == 0) return;
    // The Aboville texts tell which parent the child descends from: read them where the
    // numbering writes them, the person table (the drawing copy is taken before it runs).
    const model::PersonRecord& child = table_record(st, b.person);
    const model::PersonRecord& f = table_record(st, father);
    const model::PersonRecord& m = table_record(st, mother);
    int j;
    if (f.union_count > 1 && aboville_prefix(f.aboville_text, child.aboville_text))
        j = spouse_position(f, mother);
    else if (m.union_count > 1 && aboville_prefix(m.aboville_text, child.aboville_text))
        j = spouse_position(m, father);
    else
        return;
    union_bar(b, j, b.right + 1, b.top, b.right + b.u, b.bottom);
}

// ---- Flags.

/// Brings the flag bitmap of the flag context to `id`, making it when the id changed. False
/// when there is no picture to draw.
bool bring_flag(Box& b, Dc& flag_dc, int id, const char16_t* put_back_message, const char16_t* select_message) {
    model::ChartState& st = b.st;
    Image& flag = b.ctx.images.flag_image;
    if (id != st.flag_id) {
        if (st.flag_id != 0) {
            if (st.flag_old_bitmap == nullptr || flag_dc.select_bitmap(st.flag_old_bitmap) == nullptr)
                b.ctx.report(put_back_message, kQuorvel);
            st.flag_old_bitmap = nullptr;
            Image::destroy(flag);
        }
        Image::create(flag, b.ctx.messages, 0, b.bpp, 0, 0, model::FILL_RESOURCE, 0, 0, 0, 0, nullptr, id, 0);
        st.flag_id = id;
        st.flag_old_bitmap = flag.handle != nullptr ? flag_dc.select_bitmap(flag.handle) : nullptr;
        if (st.flag_old_bitmap == nullptr) b.ctx.report(select_message, kQuorvel);
    }
    // Without its own picture the context holds nothing worth drawing.
    return flag.handle != nullptr && st.flag_old_bitmap != nullptr;
}

void person_flag(Box& b, Dc* flag_dc) {
    if (flag_dc == nullptr) return;
    const int id = flag_of(b.st, b.record);
    const std::int64_t w = b.right - 2 * b.v - b.xf + 1;
    const std::int64_t h = b.bottom - 2 * b.v - b.top;
    if (id == 0 || w <= 0 || h <= 0) return;
    const bool drawable = bring_flag(b, *flag_dc, id, u"affinom : SlectObject : 115", u"affinom : SlectObject : 121");
    b.dc.move_to(b.xf, b.bottom - b.v);
    b.dc.line_to(b.xf, b.top + b.v - 1);
    const Image& flag = b.ctx.images.flag_image;
    if (drawable) b.dc.stretch_blt(b.xf + b.v, b.top + b.v, w, h, *flag_dc, flag);
}

// ---- Text lines.

/// Messages of one text line: selecting its font, writing it, selecting the previous font
/// back, releasing a font fitted for it. Null: not reported.
struct LineMessages {
    const char16_t* select;
    const char16_t* text_out;
    const char16_t* restore;
    const char16_t* release;
};

/// Fits `font` on the text at `height` from `logfont`, unless the fixed-size pass made it for
/// the whole paint. False when no font fits.
bool line_font(Box& b, DcObject& font, const char16_t* text, std::int64_t height, const platform::LogFont& logfont) {
    if (b.st.police_fixe == 1) return true;
    if (height < 1 || height > INT32_MAX) return false;
    return selecfont(b.ctx, font, b.W, static_cast<int>(text_units(text)), text, height, b.dc.raw, logfont) != 0;
}

/// Writes a text line in `font` at (x, y). `skip_text_when_unselected`: a font that cannot be
/// selected leaves the line out.
void write_line(Box& b, DcObject& font, const char16_t* text, std::int64_t y, const platform::ColorRef* colour,
                const LineMessages& m, bool skip_text_when_unselected) {
    b.st.old_font = b.dc.select_object(font);
    const bool selected = b.st.old_font != 0;
    if (!selected && m.select != nullptr) b.ctx.report(m.select);
    if (colour != nullptr) b.dc.set_text_color(*colour);
    if (selected || !skip_text_when_unselected) {
        if (!b.dc.text_out(b.text_x, y, std::u16string_view(text, text_units(text))) && m.text_out != nullptr)
            b.ctx.report(m.text_out);
    }
    if (selected && b.dc.select_object(b.st.old_font) == 0 && m.restore != nullptr) b.ctx.report(m.restore);
    if (b.st.police_fixe != 1) {
        if (!b.dc.delete_object(font) && m.release != nullptr) b.ctx.report(m.release);
        font = 0;
    }
}

/// An event line (birth, death, marriage) fitted and written, or left out when no font fits.
void event_text(Box& b, DcObject& font, const platform::LogFont& logfont, std::int64_t height, const char16_t* text,
                std::int64_t y, const platform::ColorRef* colour, const LineMessages& m) {
    if (!line_font(b, font, text, height, logfont)) return;
    write_line(b, font, text, y, colour, m, true);
}

void number_line(Box& b, int kind, int box_index, const model::Int128& sosa) {
    model::ChartState& st = b.st;
    const bool ancestor = kind == AFFINOM_ANCESTOR && (st.setsosa == 2 || st.setma_gene == 2);
    const bool descendant = kind == AFFINOM_DESCENDANT && b.o > 0;
    if (!ancestor && !descendant) return;
    const DcObject previous = b.dc.select_object(st.font_number);
    if (previous == 0) {
        b.ctx.report(ancestor ? u"affinom : SelectObject : 184" : u"affinom : SelectObject : 201");
        return;
    }
    b.dc.set_text_color(st.rgbColors_epoux);
    auto write = [&](std::int64_t x, const std::u16string& text, const char16_t* message) {
        const std::u16string line = cut(text);
        if (!b.dc.text_out(x, b.bottom, line)) b.ctx.report(message);
    };
    auto write_right = [&](const std::u16string& text) {
        b.dc.set_text_align(platform::TA_RIGHT);
        write(b.right - 1, text, u"affinom : TextOut : 188");
        b.dc.set_text_align(platform::TA_LEFT | platform::TA_TOP);
    };
    if (ancestor) {
        if (st.setsosa == 2) write(b.text_x, u"Sosa : " + sosa.to_wstring(), u"affinom : TextOut : 188");
        if (st.setma_gene == 2) {
            model::Int128 copy = sosa;
            write_right(u"Gene : " + decimal(static_cast<std::int16_t>(model::sosa_generation(copy))));
        }
    } else if (box_index == 1) {
        if (st.setsosa == 2) write(b.text_x, u"Sosa : 1", u"affinom : TextOut : 188");
        if (st.setma_gene == 2) write_right(u"Gene : 1");
    } else {
        char16_t aboville[model::kAbovilleUnits + 1] = {};
        const model::PersonRecord& r = table_record(st, b.person);
        for (int i = 0; i < model::kAbovilleUnits && r.aboville_text[i] != 0; ++i) aboville[i] = r.aboville_text[i];
        write(b.text_x, u"Aboville : " + std::u16string(aboville), u"affinom : TextOut : 205");
    }
    b.dc.select_object(previous);
}

void unions(Box& b, DcObject outline_pen, Dc* flag_dc, int union_count) {
    model::ChartState& st = b.st;
    const int n_unions = std::min(union_count, model::kMaxUnions);
    const int m = (st.setmariage != 0 || st.lieu_mariage != 0) ? 1 : 0;
    const int sb = (st.daten_epoux != 0 || st.lieun_epoux != 0) ? 1 : 0;
    const int sd = (st.dated_epoux != 0 || st.lieud_epoux != 0) ? 1 : 0;
    const int n = m + sb + sd;
    const std::int64_t spouse_height = (b.lh * (4 * b.B + 6)) / 15;
    const std::int64_t union_height = (b.lh * (2 * b.B + 3)) / 10;
    static constexpr LineMessages kSpouse{u"affinom : SelectObject : 189", u"affinom : TextOut : 192",
                                          u"affinom : SelectObject : 194", u"affinom : DeleteObject : 196"};
    static constexpr LineMessages kEvent{u"affinom : SelectObject : 202", u"affinom : TextOut : 204",
                                         u"affinom : SelectObject : 206", u"affinom : DeleteObject : 208"};
    char16_t text[kBoxTextUnits];
    for (int k = 0; k < n_unions; ++k) {
        const int spouse = b.record.spouse[k];
        const model::PersonRecord& partner = copy_record(st, spouse);
        const std::int64_t y_k = b.bottom + b.o + (b.S * k) / b.den;
        const std::int64_t y_next = b.bottom + b.o + (b.S * (k + 1)) / b.den;
        if (st.diff_couple == 1 && union_count > 1 && b.record.child_count > 0)
            union_bar(b, k, b.left - b.u, y_k, b.left - 1, y_next - 1);

        name_line(text, kBoxTextUnits, st.inverse_nom, st.setprenom, partner, st.maj);
        if (line_font(b, st.font_spouse, text, spouse_height, st.lf_epoux)) {
            // The partner's name is written even in a font that could not be selected.
            write_line(b, st.font_spouse, text, y_k, &st.rgbColors_epoux, kSpouse, false);
            const std::int64_t y_m = b.bottom + b.o + ((3 * n + 4) * k + 4) * b.lh / b.den;
            if (m != 0) {
                event_line(text, kBoxTextUnits, st.setmariage, st.lieu_mariage, st.format_signe_mariage,
                           st.typeformat, st.langue, b.record.marriage_place[k], b.record.marriage_date[k], st.maj);
                event_text(b, st.font_union, st.lf_epoux, union_height, text, y_m, nullptr, kEvent);
            }
            if (sb != 0) {
                event_line(text, kBoxTextUnits, st.daten_epoux, st.lieun_epoux, st.format_signe_naissance,
                           st.typeformat, st.langue, partner.birth_place, partner.birth_date, st.maj);
                event_text(b, st.font_union, st.lf_epoux, union_height, text, y_m + (m * b.lh) / 2, nullptr, kEvent);
            }
            if (sd != 0) {
                event_line(text, kBoxTextUnits, st.dated_epoux, st.lieud_epoux, st.format_signe_dece, st.typeformat,
                           st.langue, partner.death_place, partner.death_date, st.maj);
                event_text(b, st.font_union, st.lf_epoux, union_height, text, y_m + ((m + sb) * b.lh) / 2, nullptr,
                           kEvent);
            }
        }

        // The partner's flag, in the union's slot.
        const int id = flag_of(st, partner);
        const std::int64_t w = b.right - 2 * b.v - b.xf + 1;
        const std::int64_t h = (b.S * (k + 1)) / b.den - (b.S * k) / b.den - 1 + (k + 1 < n_unions ? 1 : 0);
        if (flag_dc == nullptr || id == 0 || w <= 0 || h <= 0) continue;
        const bool drawable =
            bring_flag(b, *flag_dc, id, u"affinom : SelectObject : 223", u"affinom : SelectObject : 229");
        const DcObject previous_pen = b.dc.select_object(outline_pen);
        if (previous_pen == 0) b.ctx.report(u"affinom : SelectObject : 32");
        b.dc.move_to(b.xf, b.bottom + b.o + b.v - 1);
        b.dc.line_to(b.xf, b.fill_bottom + b.o - b.v);
        if (previous_pen != 0) b.dc.select_object(previous_pen);
        const Image& flag = b.ctx.images.flag_image;
        if (drawable && !b.dc.stretch_blt(b.xf + b.v, y_k, w, h, *flag_dc, flag))
            b.ctx.report(u"affinom : StretchBlt : 241", kQuorvel);
    }
}

void years(Box& b, int kind, std::int32_t link_offset) {
    model::ChartState& st = b.st;
    const int J = kind == AFFINOM_OTHER ? 1 - st.inversion_temps : st.inversion_temps;
    const std::int64_t x = J == 1 ? b.right + 1 : b.left - 1;
    const std::int64_t y = b.top + link_offset;
    b.dc.set_text_color(st.rgbColors_date);
    auto write = [&](int year, unsigned align, const char16_t* select_message, const char16_t* text_message) {
        b.dc.set_text_align(align);
        const DcObject previous = b.dc.select_object(st.font_year);
        if (previous == 0) b.ctx.report(select_message);
        if (!b.dc.text_out(x, y, decimal(year)) && text_message != nullptr) b.ctx.report(text_message);
        if (previous != 0) b.dc.select_object(previous);
        b.dc.set_text_align(platform::TA_LEFT | platform::TA_TOP);
    };
    // The birth year stands above the link point, the death year below it.
    if (st.setnaissance == 1 && b.record.birth_date.year != 0 && st.year_font_ok == 1)
        write(b.record.birth_date.year, J == 1 ? platform::TA_BOTTOM : platform::TA_BOTTOM | platform::TA_RIGHT,
              u"affinom : SelectObject : 261", u"affinom : TextOut : 263");
    if (st.setdece == 1 && b.record.death_date.year != 0 && st.year_font_ok == 1)
        write(b.record.death_date.year, J == 1 ? platform::TA_LEFT | platform::TA_TOP : platform::TA_RIGHT,
              u"affinom : SelectObject : 276", nullptr);
}

/// The name, birth, death, number and union lines.
void text_lines(Box& b, DcObject outline_pen, Dc* flag_dc, const model::Int128& sosa, int union_count, int kind,
                int box_index) {
    model::ChartState& st = b.st;
    if (b.lh <= 2 || st.setnom == 0) return;
    char16_t text[kBoxTextUnits];
    name_line(text, kBoxTextUnits, st.inverse_nom, st.setprenom, b.record, st.maj);
    // A name that fits no font leaves the whole box without text: its other lines are smaller
    // parts of the same box.
    if (!line_font(b, st.font_name, text, b.lh, st.lf_nom)) return;
    write_line(b, st.font_name, text, b.top, &st.rgbColors_nom,
               LineMessages{nullptr, u"affinom : TextOut : 137", u"affinom : SelectObject : 139",
                            u"affinom : DeleteObject : 141"},
               false);
    if (b.lh <= 3) return;

    const std::int64_t event_height = (2 * b.lh) / 3;
    if (st.lieu == 1 || st.daten == 1) {
        event_line(text, kBoxTextUnits, st.daten, st.lieu, st.format_signe_naissance, st.typeformat, st.langue,
                   b.record.birth_place, b.record.birth_date, st.maj);
        event_text(b, st.font_event, st.lf_lieu, event_height, text, b.top + b.lh, &st.rgbColors_lieu,
                   LineMessages{u"affinom : SelectObject : 147", u"affinom : TextOut : 150", nullptr,
                                u"affinom : DeleteObject : 154"});
    }
    if (st.lieu_dece == 1 || st.dated == 1) {
        event_line(text, kBoxTextUnits, st.dated, st.lieu_dece, st.format_signe_dece, st.typeformat, st.langue,
                   b.record.death_place, b.record.death_date, st.maj);
        // Without birth lines the box has room for one event line only: the death line takes
        // the birth line's place instead of falling below the box.
        const bool birth_shown = st.lieu == 1 || st.daten == 1;
        const std::int64_t y = birth_shown ? b.top + (5 * b.lh) / 3 : b.top + b.lh;
        event_text(b, st.font_event, st.lf_lieu, event_height, text, y, &st.rgbColors_lieu,
                   LineMessages{u"affinom : SelectObject : 167", u"affinom : 190 : 163", nullptr,
                                u"affinom : DeleteObject : 168"});
    }
    number_line(b, kind, box_index, sosa);
    if (st.epoux == 1 && union_count > 0) unions(b, outline_pen, flag_dc, union_count);
}

}  // namespace

void affinom(PaintContext& ctx, std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t person_height,
             std::int32_t text_offset, platform::Dc& dc, platform::DcObject outline_pen, platform::DcObject plain_brush,
             std::int32_t fill_height, int bits_per_pixel, double drawing_width, int column,
             const platform::Rect& origin, int person, platform::Dc* flag_dc, model::Int128 sosa, int union_count,
             int kind, int box_index, std::int32_t link_offset) {
    model::ChartState& st = ctx.state;
    const int lh = st.line_height;
    const int B = ((st.daten == 1 || st.lieu == 1) && (st.dated == 1 || st.lieu_dece == 1)) ? 1 : 0;
    const int den = 10 - 4 * B;
    const bool band = kind == AFFINOM_DESCENDANT &&
                      (st.aboville == 2 || (box_index == 1 && (st.setsosa == 2 || st.setma_gene == 2)));
    const int n = ((st.setmariage != 0 || st.lieu_mariage != 0) ? 1 : 0) +
                  ((st.daten_epoux != 0 || st.lieun_epoux != 0) ? 1 : 0) +
                  ((st.dated_epoux != 0 || st.lieud_epoux != 0) ? 1 : 0);
    const std::int64_t larg20 = static_cast<std::int64_t>(st.larg * 20.0);
    const std::int64_t x0 = left;
    const std::int64_t y0 = top;
    Box b{ctx,
          st,
          BoxDc{dc},
          x0,
          y0,
          x0 + width,
          y0 + person_height,
          y0 + fill_height,
          x0 + text_offset,
          drawing_width,
          lh,
          B,
          den,
          band ? (4 * std::int64_t{lh}) / den : 0,
          (3 * n + 4) * std::int64_t{lh},
          std::max<std::int64_t>(2, larg20 > 0 ? (std::int64_t{width} * 50) / larg20 : 2),
          trunc_device(origin.left + (column + st.larg - 6) * drawing_width / (st.tree_extent + st.larg + 18)),
          std::max(1, st.largeur_pen / 2),
          bits_per_pixel,
          copy_record(st, person),
          person};

    const DcObject previous_pen = dc.select_object(outline_pen);
    if (previous_pen == 0) {
        ctx.report(u"affinom : SelectObject : 32");
        return;
    }
    fill_and_outline(b, plain_brush, kind);
    if (kind == AFFINOM_DESCENDANT && box_index != 1 && st.diff_couple == 1 && st.epoux == 1 && lh > 3)
        parents_union_bar(b);
    person_flag(b, flag_dc);
    dc.select_object(previous_pen);

    text_lines(b, outline_pen, flag_dc, sosa, union_count, kind, box_index);
    if (lh > 3) years(b, kind, link_offset);
}

}  // namespace quorvel::render
