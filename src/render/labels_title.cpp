// Geometry and texts of the marriage labels and the title and date corners.
#include "render/labels_title.h"

#include <cstdio>

#include "render/box_text.h"
#include "render/font_fit.h"

namespace quorvel::render {

int label_union(const model::PersonRecord& father, int mother_person) {
    // Only the first kMaxUnions spouse slots are searched, even when union_count is larger; a
    // count of zero or below searches none.
    const int unions = father.union_count < model::kMaxUnions ? father.union_count : model::kMaxUnions;
    for (int k = 0; k < unions; ++k)
        if (father.spouse[k] == mother_person) return k;
    // No spouse matched: with exactly one union that union is used anyway; with zero or several,
    // -1 tells the caller to draw no label.
    return unions == 1 ? 0 : -1;
}

MarriageLabelGeometry marriage_label_geometry(const LinkScale& sc, const LabelChart& chart, int i,
                                              const BoxGeometry& box) {
    const model::TreeBox& child = chart.boxes[i];
    const model::TreeBox& father = chart.boxes[child.father];
    const model::TreeBox& mother = chart.boxes[child.mother];
    // s == 1 is the normal direction; any other s mirrors every horizontal offset below.
    const bool normal = sc.s == 1;
    const double cF = chart.column(father), larg = sc.larg;
    MarriageLabelGeometry g;
    // A box width wide, 5 units from the father's column toward the child.
    g.xa1 = normal ? sc.x(cF - 5) : sc.x(cF + 5);
    g.xa2 = normal ? sc.x(cF + larg - 5) : sc.x(cF + larg + 5);
    // The label sits half-way between the parents' positions, so their sum is halved below.
    double sum = father.position + mother.position;
    // The father's uncles and aunts hang below him and push the middle down.
    if ((chart.tree_type & 8) && father.father > 0 && father.father <= chart.count)
        sum += (chart.interval + 6 + 4 * (chart.d + chart.b)) * double(chart.boxes[father.father].child_count);
    const double lines = 4 * chart.d + 4 * chart.b + 2 * chart.num;
    // lines moves the label down by half the height of the birth, death and number lines; yt and
    // yb are 3.5 layout units apart. Example: positions 10 and 30, d = b = 1, num = 0 give lines =
    // 8, yt = y(20), yb = y(23.5).
    g.yt = sc.y((sum - 8 + lines) / 2);
    g.yb = sc.y((sum - 1 + lines) / 2);

    // With pipes the connector ends 11 units from the child box's edge instead of 8.
    const double k = chart.tuyau == 1 ? 11 : 8;
    const double c = box.c;
    // For the collapsed root (box 1, tree_type % 8 == 7) the connector ends k units in from the
    // box's left edge c (right edge when mirrored) instead of k units past its opposite edge.
    const bool collapsed = i == 1 && chart.tree_type % 8 == 7;
    std::int32_t x1;
    if (collapsed)
        x1 = normal ? sc.x(c + k) : sc.x(c + larg - k);
    else
        x1 = normal ? sc.x(c + larg + k) : sc.x(c - k);
    // The curve leaves the rectangle's left edge (xa1 - 3) when normal, or xa2 when mirrored, at
    // the rectangle's vertical middle.
    g.from = {normal ? g.xa1 - 3 : g.xa2, (g.yt + g.yb) / 2};
    g.to = {x1, box.yC};
    return g;
}

std::u16string date_text(const platform::LocalDate& date) {
    char buffer[48];
    // The short date gives two-digit fields; the century is always written as 20.
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/20%02d", date.day % 100, date.month % 100,
                  ((date.year % 100) + 100) % 100);
    // The buffer holds only ASCII, so each byte widens to one UTF-16 unit.
    return std::u16string(buffer, buffer + std::char_traits<char>::length(buffer));
}

std::optional<CornerPlace> corner_place(int corner, const platform::Rect& client) {
    using namespace platform;
    switch (corner) {
    case 1: return CornerPlace{{0, 0}, TA_LEFT | TA_TOP};
    case 2: return CornerPlace{{client.right, 0}, TA_RIGHT | TA_TOP};
    // Bottom corners align on the baseline, so the baseline rests on client.bottom and descenders
    // may fall below it.
    case 3: return CornerPlace{{0, client.bottom}, TA_LEFT | TA_BASELINE};
    case 4: return CornerPlace{{client.right, client.bottom}, TA_RIGHT | TA_BASELINE};
    default: return std::nullopt;
    }
}

}  // namespace quorvel::render

namespace quorvel::render {

void marriage_label(PaintContext& ctx, int i, const BoxGeometry& g) {
    model::ChartState& st = ctx.state;
    // Nothing to write unless the marriage place or the marriage date is enabled.
    if (!(st.lieu_mariage == 1 || st.setmariage == 1)) return;
    if (i < 1 || i > st.asc_count) return;
    const model::TreeBox& box = st.asc_boxes[i];
    // A link to a repeated ancestor (negative) gets no label.
    if (box.father <= 0 || box.mother <= 0 || box.father > st.asc_count || box.mother > st.asc_count) return;
    const int fp = st.asc_boxes[box.father].person;
    const int mp = st.asc_boxes[box.mother].person;
    // The father's person index must lie inside the loaded records, 1..copy_count.
    if (fp <= 0 || fp > st.copy_count || st.persons == nullptr) return;
    const model::PersonRecord& father = st.persons[fp];
    const int k = label_union(father, mp);
    if (k < 0) return;
    // A union with neither a year nor a place has nothing to show; a line height of 2 or less is
    // too small to write in.
    if ((father.marriage_date[k].year == 0 && father.marriage_place[k][0] == 0) || st.line_height <= 2) return;

    char16_t text[kBoxTextUnits];
    event_line(text, kBoxTextUnits, st.setmariage, st.lieu_mariage, st.format_signe_mariage, st.typeformat,
               st.langue, father.marriage_place[k], father.marriage_date[k], st.maj);
    // length counts UTF-16 units up to the terminator; both the font fitting and TextOut use it.
    const int length = static_cast<int>(text_units(text));
    platform::Dc& dc = ctx.dc;
    platform::DcObject font = st.font_union;
    // police_fixe == 1 uses the prepared union font as is; any other value fits a new font to the
    // width and height below.
    const bool fitted = st.police_fixe != 1;
    if (fitted) {
        // Example: line_height 20 with both birth and death lines (b = d = 1) gives (3 + 2) * 20 /
        // 10 = 10; with either off, 3 * 20 / 10 = 6. line_height 3 with either off gives 0, and no
        // label.
        const int height = ((3 + 2 * ctx.b * ctx.d) * st.line_height) / 10;
        if (height < 1) return;
        font = 0;
        // selecfont writes the fitted font into font; a zero return leaves nothing to draw with,
        // so the label is skipped.
        if (selecfont(ctx, font, ctx.W, length, text, height, dc, st.lf_epoux) == 0) return;
    }
    const platform::DcObject old_font = dc.select_object(font);
    if (old_font == 0) ctx.report(u"draw : SelectObject : 675");
    // The context keeps using the font until the previous one is put back.
    if (fitted && !dc.delete_object(font)) ctx.report(u"draw : DeleteObject : 238");
    dc.set_text_color(st.rgbColors_epoux);

    // The label uses the ancestor boxes and the same scale as the links, so its connector meets
    // the child's link point.
    LabelChart chart{st.asc_boxes, st.asc_count, st.tree_type, st.interval, ctx.b, ctx.d, ctx.num(), st.tuyau};
    chart.mirror = ctx.mirrors_reads();
    chart.column_flip = ctx.column_flip(true);
    const MarriageLabelGeometry at = marriage_label_geometry(link_scale(ctx), chart, i, g);
    // The rectangle is filled with the label brush; OPAQUE with texture_mariage_couleur fills the
    // background of a hatched brush, and TRANSPARENT is set again before the text so the glyphs
    // draw over the fill without a background of their own.
    const platform::DcObject old_brush = dc.select_object(ctx.label_brush);
    if (old_brush == 0) ctx.report(u"draw : SelectObject : 714", u"Quorvel");
    dc.set_bk_mode(platform::OPAQUE);
    if (!dc.set_bk_color(st.texture_mariage_couleur)) ctx.report(u"draw : SetBkColor : 717", u"Quorvel");
    if (!dc.rectangle(at.xa1 - 3, at.yt, at.xa2 - 1, at.yb)) ctx.report(u"draw : Rectangle : 719", u"Quorvel");
    dc.set_bk_mode(platform::TRANSPARENT);
    // The previous brush is put back before the text, the previous font after it.
    if (dc.select_object(old_brush) == 0) ctx.report(u"draw : SelectObject : 47", u"Quorvel");
    if (!dc.text_out(at.xa1, at.yt + 1, std::u16string_view(text, static_cast<std::size_t>(length))))
        ctx.report(u"draw : TextOut : 676");
    if (dc.select_object(old_font) == 0) ctx.report(u"draw : SelectObject : 678");
    // Control points (to.x, from.y) and (from.x, to.y) keep both ends horizontal, giving an
    // S-shaped curve from the label to the child's link point.
    dc.bezier(at.from, {at.to.x, at.from.y}, {at.from.x, at.to.y}, at.to);
}

void title_and_date(PaintContext& ctx) {
    model::ChartState& st = ctx.state;
    // Only corners 1..4 write anything; when both values are 0 or less, no font is created.
    if (!(st.p_titre > 0 || st.d_titre > 0)) return;
    platform::Dc& dc = ctx.dc;
    platform::LogFont lf = st.lf_titre;
    // The title font is forced horizontal, and its precision, quality and pitch fields are reset
    // whatever lf_titre holds.
    lf.escapement = 0;
    lf.orientation = 0;
    lf.out_precision = 6;  // raster
    lf.clip_precision = 1;  // character
    lf.quality = 2;  // proof
    lf.pitch_and_family = 0;
    // The font is kept in st.font_year and deleted at the end; a creation failure is only
    // reported, and the selection below decides whether to go on.
    st.font_year = dc.create_font(lf);
    if (st.font_year == 0) ctx.report(u"draw : CreateFont : 1140");
    const platform::DcObject old_font = dc.select_object(st.font_year);
    // Without the font selected, neither text is written.
    if (old_font == 0) {
        ctx.report(u"draw : SelectObject : 1144", kPaintCaption, platform::MB_STOP);
        return;
    }
    dc.set_text_color(st.rgbColors_titre);
    // A corner outside 1..4 writes nothing; the title and the date may be given the same corner.
    if (const auto place = corner_place(st.p_titre, ctx.client)) {
        dc.set_text_align(place->align);
        dc.text_out(place->at.x, place->at.y, st.titre);
    }
    if (const auto place = corner_place(st.d_titre, ctx.client)) {
        dc.set_text_align(place->align);
        dc.text_out(place->at.x, place->at.y, date_text(platform::local_today()));
    }
    // Top-left alignment is restored, then the previous font, so the title font is no longer
    // selected when it is deleted.
    dc.set_text_align(platform::TA_LEFT | platform::TA_TOP);
    dc.select_object(old_font);
    if (!dc.delete_object(st.font_year)) ctx.report(u"draw : DeleteObject : 1194");
}

}  // namespace quorvel::render
