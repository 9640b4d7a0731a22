// The chart painter's frame: the drawing scale, the background, the drawing tools and their
// release, the font fitting, the box placement, and what one paint writes back into the view.
// Reads the laid-out chart and its settings; writes the stored box rectangles, tree_extent,
// flag_id, line_height, year_font_ok and the number switches (0 or 1 afterwards).
#include "render/draw.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

#include "model/layout.h"
#include "model/texte.h"
#include "model/tree_compute_work.h"
#include "render/box_index.h"
#include "render/box_placement.h"
#include "render/font_fit.h"
#include "render/labels_title.h"
#include "render/paint_context.h"

namespace quorvel::render {

namespace {

using platform::Dc;
using platform::DcObject;

constexpr char16_t kCapital[] = u"Quorvel";

// The requested bitmap size of each fill kind (gradient, texture, pattern, picture).
struct FillRequest {
    int width;
    int height;
};
bool fill_request(int kind, bool box_fill, FillRequest& r) {
    switch (kind) {
        case model::FILL_GRADIENT: r = {256, 256}; return true;
        case model::FILL_TEXTURE: r = box_fill ? FillRequest{0, 0} : FillRequest{16, 16}; return true;
        case model::FILL_PATTERN: r = {8, 8}; return true;
        case model::FILL_PICTURE: r = {0, 0}; return true;
        default: return false;
    }
}

void make_fill_image(PaintContext& ctx, model::FillStyle& fill, bool box_fill) {
    FillRequest r{};
    if (!fill_request(fill.type_couleur, box_fill, r)) return;
    Image::destroy(ctx.box_image);  // a paint that stopped early may have left one
    Image::create(ctx.box_image, ctx.messages, 1, ctx.bpp, r.width, r.height, fill.type_couleur, fill.brush.color,
                  fill.couleur, fill.type_degrade, fill.variante, fill.fichier, fill.texture, fill.motif);
}

const void* dib_pixels(const platform::DibHeader* dib) {
    return reinterpret_cast<const std::uint8_t*>(dib) + platform::dib_bits_offset(*dib);
}

std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Texture and pattern tiles on the grid anchored at the client origin, up to zoom × the client's
// right and bottom, drawn only where they meet the update rectangle.
void tile_background(PaintContext& ctx, std::int64_t zoom) {
    const platform::DibHeader* dib = ctx.box_image.dib;
    if (!dib) return;
    const std::int64_t tw = std::int64_t{ctx.box_image.width} * ctx.dc.device_caps(platform::LOGPIXELSX) / 96;
    const std::int64_t th = std::int64_t{ctx.box_image.height} * ctx.dc.device_caps(platform::LOGPIXELSY) / 96;
    if (tw < 1 || th < 1) return;
    const platform::Rect& c = ctx.client;
    const platform::Rect& u = ctx.update;
    const std::int64_t x_end = std::min<std::int64_t>(zoom * c.right, u.right);
    const std::int64_t y_end = std::min<std::int64_t>(zoom * c.bottom, u.bottom);
    const std::int64_t x_first = c.left + std::max<std::int64_t>(0, floor_div(std::int64_t{u.left} - c.left, tw)) * tw;
    const std::int64_t y_first = c.top + std::max<std::int64_t>(0, floor_div(std::int64_t{u.top} - c.top, th)) * th;
    const void* bits = dib_pixels(dib);
    const int sh = dib->height < 0 ? -dib->height : dib->height;
    for (std::int64_t x = x_first; x < x_end; x += tw) {
        for (std::int64_t y = y_first; y < y_end; y += th) {
            if (!ctx.dc.stretch_dib(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y),
                                    static_cast<std::int32_t>(tw), static_cast<std::int32_t>(th), 0, 0, dib->width, sh,
                                    dib, bits))
                ctx.report(u"draw : StretchDIBits : 100");
        }
    }
}

// Gradient and picture: one stretch over the zoomed client area, rows laid from its bottom edge.
void stretch_background(PaintContext& ctx, std::int64_t zoom) {
    const platform::DibHeader* dib = ctx.box_image.dib;
    if (!dib) return;
    const platform::Rect& c = ctx.client;
    const double z = static_cast<double>(zoom);
    const int sh = dib->height < 0 ? -dib->height : dib->height;
    if (!ctx.dc.stretch_dib(trunc_device(z * c.left), trunc_device(z * c.bottom),
                            trunc_device(z * (double(c.right) - c.left)), trunc_device(z * (double(c.top) - c.bottom)),
                            0, 0, dib->width, sh, dib, dib_pixels(dib)))
        ctx.report(u"draw : StretchDIBits : 87");
}

void paint_background(PaintContext& ctx, platform::Rect& client, const platform::Rect& update, std::int64_t zoom) {
    model::FillStyle& bg = ctx.state.texture_fond;
    const int kind = bg.type_couleur;
    make_fill_image(ctx, bg, false);
    switch (kind) {
        case model::FILL_PLAIN: {
            ctx.dc.set_bk_mode(platform::OPAQUE);
            if (!ctx.dc.set_bk_color(bg.brush.color)) ctx.report(u"draw : SetBkColor : 71", kCapital);
            const DcObject brush = ctx.dc.create_solid_brush(bg.brush.color);
            if (!brush) {
                ctx.report(u"draw : CreateBrushIndirect : 73", kCapital);
            } else {
                ctx.dc.fill_rect(ctx.update, brush);
                if (!ctx.dc.delete_object(brush)) ctx.report(u"draw : DeleteObject : 77");
            }
            client.right -= 1;
            client.bottom -= 1;
            ctx.client = client;
            // A caller that passes one rectangle as both sees the lowered edges in the update too.
            ctx.update = update;
            break;
        }
        case model::FILL_TEXTURE:
        case model::FILL_PATTERN: tile_background(ctx, zoom); break;
        case model::FILL_GRADIENT:
        case model::FILL_PICTURE: stretch_background(ctx, zoom); break;
        default: break;
    }
    if (kind != model::FILL_PLAIN) Image::destroy(ctx.box_image);
}

void make_box_fill(PaintContext& ctx) {
    model::FillStyle& fill = ctx.state.texture_rectangle;
    if (fill.type_couleur == model::FILL_PLAIN) {
        ctx.box_brush = ctx.dc.create_solid_brush(fill.brush.color);
        if (!ctx.box_brush) ctx.report(u"draw : CreateBrushIndirect : 115", kCapital);
    } else {
        make_fill_image(ctx, fill, true);
    }
}

DcObject make_pen(PaintContext& ctx, platform::PenStyle style, int width, platform::ColorRef color,
                  const char16_t* failure) {
    const DcObject pen = ctx.dc.create_pen(style, width, color);
    if (!pen) ctx.report(failure);
    return pen;
}

void make_pens(PaintContext& ctx) {
    const model::ChartState& st = ctx.state;
    const int w = st.largeur_pen;
    if (st.color_sex) {
        ctx.pens[1] = make_pen(ctx, platform::PS_SOLID, w, platform::rgb(0, 128, 255), u"draw : CreatePen : 140");
        ctx.pens[2] = make_pen(ctx, platform::PS_SOLID, w, platform::rgb(255, 128, 255), u"draw : CreatePen : 142");
    } else {
        ctx.pens[1] = make_pen(ctx, platform::PS_SOLID, w, st.color_pen, u"draw : CreatePen : 135");
        ctx.pens[2] = make_pen(ctx, platform::PS_SOLID, w, st.color_pen, u"draw : CreatePen : 137");
    }
    const platform::ColorRef implex = st.m_implexe.couleur;
    switch (st.m_implexe.m_type) {
        case 1: ctx.implex_pen = make_pen(ctx, platform::PS_DOT, 1, implex, u"draw : CreatePen : 147"); break;
        case 2: ctx.implex_pen = make_pen(ctx, platform::PS_DASH, 1, implex, u"draw : CreatePen : 151"); break;
        case 3: ctx.implex_pen = make_pen(ctx, platform::PS_DASHDOT, 1, implex, u"draw : CreatePen : 155"); break;
        case 4: ctx.implex_pen = make_pen(ctx, platform::PS_DASHDOTDOT, 1, implex, u"draw : CreatePen : 159"); break;
        default: ctx.implex_pen = make_pen(ctx, platform::PS_SOLID, w, implex, u"draw : CreatePen : 163"); break;
    }
}

void delete_made(PaintContext& ctx, DcObject& object, const char16_t* failure) {
    if (!object) return;  // never made: its creation was reported already
    if (!ctx.dc.delete_object(object)) ctx.report(failure);
    object = 0;
}

// The tools that every return releases: pens, brushes, the box fill and the year font.
void release_tools(PaintContext& ctx) {
    model::ChartState& st = ctx.state;
    delete_made(ctx, ctx.pens[0], u"draw : DeleteObject : 1109");
    delete_made(ctx, ctx.pens[1], u"draw : DeleteObject : 1111");
    delete_made(ctx, ctx.pens[2], u"draw : DeleteObject : 1113");
    delete_made(ctx, ctx.label_brush, u"draw : DeleteObject : 1235");
    delete_made(ctx, ctx.line_brush, u"draw : DeleteObject : 1115");
    delete_made(ctx, ctx.implex_pen, u"draw : DeleteObject : 1117");
    if (st.texture_rectangle.type_couleur == model::FILL_PLAIN)
        delete_made(ctx, ctx.box_brush, u"draw : DeleteObject : 1121");
    else
        Image::destroy(ctx.box_image);
    if (st.year_font_ok == 1) delete_made(ctx, st.font_year, u"draw : DeleteObject : 1131");
}

bool numbers_fitted(const model::ChartState& st) { return st.setsosa == 2 || st.setma_gene == 2 || st.aboville == 2; }

// What a paint that memory stopped half-way must put back: the flag context and the pen it
// replaced. Set as the paint goes.
struct Interrupted {
    DcObject old_pen = 0;
    std::unique_ptr<Dc> flag_dc;
};

// The flag bitmap and its memory context, once the boxes are placed.
void release_flag(PaintContext& ctx, ChartImages& images, Interrupted& undo) {
    model::ChartState& st = ctx.state;
    if (st.flag_id != 0) {
        if (st.flag_old_bitmap && ctx.flag_dc) ctx.flag_dc->select_bitmap(st.flag_old_bitmap);
        st.flag_old_bitmap = nullptr;
        Image::destroy(images.flag_image);
    }
    ctx.flag_dc = nullptr;
    undo.flag_dc.reset();
}

// The paint from the drawing scale on (draw has checked that there is a chart).
void paint_chart(PaintContext& ctx, ChartImages& images, platform::Size size, platform::Rect& client,
                 const platform::Rect& update, PaintTarget target, Interrupted& undo) {
    model::ChartState& st = ctx.state;
    Dc& dc = ctx.dc;
    model::fit_aspect(st, size.cx, size.cy, ctx.H, ctx.W);
    ctx.bpp = dc.device_caps(platform::BITSPIXEL);
    ctx.b = (st.daten || st.lieu) ? 1 : 0;
    ctx.d = (st.dated || st.lieu_dece) ? 1 : 0;
    ctx.sb = (st.lieun_epoux || st.daten_epoux) ? 1 : 0;
    ctx.sd = (st.dated_epoux || st.lieud_epoux) ? 1 : 0;

    paint_background(ctx, client, update, target == PaintTarget::screen ? st.zoom : 1);

    dc.set_bk_mode(platform::TRANSPARENT);
    st.line_height = selectfont(ctx, st.font_year, ctx.H, ctx.W, dc);

    ctx.line_brush = dc.create_solid_brush(st.color_pen);
    if (!ctx.line_brush) ctx.report(u"draw : CreateSolidBrush : 112");
    ctx.label_brush = dc.create_solid_brush(st.texture_mariage_couleur);
    if (!ctx.label_brush) ctx.report(u"draw : CreateSolidBrush : 112");
    make_box_fill(ctx);

    ctx.pens[0] = dc.create_pen(platform::PS_SOLID, st.largeur_pen, st.color_pen);
    if (!ctx.pens[0]) {
        ctx.report(u"draw : CreatePen : 129");
        release_tools(ctx);
        return;
    }
    make_pens(ctx);
    const DcObject old_pen = dc.select_object(ctx.pens[0]);
    if (!old_pen) ctx.report(u"draw : SelectObject : 168");
    undo.old_pen = old_pen;

    if (st.police_fixe == 1 && st.line_height > 0 && st.setnom != 0) fit_fixed_fonts(ctx);
    if (st.setsosa != 0 || st.aboville != 0 || st.setma_gene != 0) fit_number_font(ctx);

    std::unique_ptr<Dc>& flag_dc = undo.flag_dc;
    if (st.drapeau != 0) {
        flag_dc = dc.create_compatible_dc();
        if (!flag_dc) ctx.report(u"draw : CreateCompatibleDC : 386");
        ctx.flag_dc = flag_dc.get();
    }

    ctx.bh = trunc_device((ctx.box_units() * ctx.H + 3 * ctx.sb + 3 * ctx.sd) / (st.pos_max - st.pos_min + 10));

    ctx.index = &box_index(st, images.box_index);
    // A reversed time axis is mirrored as each column is read: the boxes keep their columns.
    ctx.s = st.inversion_temps != 0 ? 0 : 1;
    ctx.mirror_on_read = true;

    place_boxes(ctx);

    if (numbers_fitted(st)) {
        if (st.font_number) dc.delete_object(st.font_number);
        st.font_number = 0;
        if (st.setsosa) st.setsosa = 1;
        if (st.setma_gene) st.setma_gene = 1;
        if (st.aboville) st.aboville = 1;
    }

    release_flag(ctx, images, undo);

    release_fixed_fonts(ctx);
    if (old_pen && !dc.select_object(old_pen)) ctx.report(u"draw : SelectObject : 1107");
    undo.old_pen = 0;
    release_tools(ctx);

    if (st.p_titre > 0 || st.d_titre > 0) title_and_date(ctx);
}

}  // namespace

void draw(model::ChartState& view, ChartImages& images, platform::Dc& dc, platform::Size size, platform::Rect& client,
          const platform::Rect& update, PaintMessages& messages, PaintTarget target) {
    model::ChartState& st = view;
    if (st.desc_count == 0 && st.asc_count == 0) return;
    if (st.asc_count == 0) st.tree_extent = st.desc_extent;
    st.flag_id = 0;

    PaintContext ctx(st, dc, images, messages);
    ctx.client = client;
    ctx.update = update;
    ctx.store_rects = target == PaintTarget::screen;
    Interrupted undo;
    try {
        paint_chart(ctx, images, size, client, update, target, undo);
    } catch (const std::bad_alloc&) {
        // Memory ran out in the middle of the paint: the tools go back, and the paint ends with
        // the message that the chart cannot be drawn. On the screen the chart is then dropped,
        // or every repaint (the message box's own among them) would fail and ask again.
        release_flag(ctx, images, undo);
        release_fixed_fonts(ctx);
        if (undo.old_pen) dc.select_object(undo.old_pen);
        release_tools(ctx);
        try {
            messages.report(model::format_text(model::texte(model::kTextChartOutOfMemory), {st.copy_count}, 128),
                            kPaintCaption, platform::MB_STOP);
        } catch (const std::bad_alloc&) {
            // Not even the message could be kept: the empty chart says it.
        }
        if (target == PaintTarget::screen) {
            st.desc_count = 0;
            st.asc_count = 0;
        }
    }
}

}  // namespace quorvel::render
