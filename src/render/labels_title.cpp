// Geometry and texts of the marriage labels and the title and date corners.
#include "render/labels_title.h"

#include <cstdio>

namespace quorvel::render {

int label_union(const model::PersonRecord& father, int mother_person) {
    const int unions = father.union_count < model::kMaxUnions ? father.union_count : model::kMaxUnions;
    for (int k = 0; k < unions; ++k)
        if (father.spouse[k] == mother_person) return k;
    return unions == 1 ? 0 : -1;
}

MarriageLabelGeometry marriage_label_geometry(const LinkScale& sc, const LabelChart& chart, int i,
                                              const BoxGeometry& box) {
    const model::TreeBox& child = chart.boxes[i];
    const model::TreeBox& father = chart.boxes[child.father];
    const model::TreeBox& mother = chart.boxes[child.mother];
    const bool normal = sc.s == 1;
    const double cF = father.column, larg = sc.larg;
    MarriageLabelGeometry g;
    // A box width wide, 5 units from the father's column toward the child.
    g.xa1 = normal ? sc.x(cF - 5) : sc.x(cF + 5);
    g.xa2 = normal ? sc.x(cF + larg - 5) : sc.x(cF + larg + 5);
    double sum = father.position + mother.position;
    // The father's uncles and aunts hang below him and push the middle down.
    if ((chart.tree_type & 8) && father.father > 0 && father.father <= chart.count)
        sum += (chart.interval + 6 + 4 * (chart.d + chart.b)) * double(chart.boxes[father.father].child_count);
    const double lines = 4 * chart.d + 4 * chart.b + 2 * chart.num;
    g.yt = sc.y((sum - 8 + lines) / 2);
    g.yb = sc.y((sum - 1 + lines) / 2);

    const double k = chart.tuyau == 1 ? 11 : 8;
    const double c = box.c;
    const bool collapsed = i == 1 && chart.tree_type % 8 == 7;
    std::int32_t x1;
    if (collapsed)
        x1 = normal ? sc.x(c + k) : sc.x(c + larg - k);
    else
        x1 = normal ? sc.x(c + larg + k) : sc.x(c - k);
    g.from = {normal ? g.xa1 - 3 : g.xa2, (g.yt + g.yb) / 2};
    g.to = {x1, box.yC};
    return g;
}

std::u16string date_text(const platform::LocalDate& date) {
    char buffer[48];
    // The short date gives two-digit fields; the century is always written as 20.
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/20%02d", date.day % 100, date.month % 100,
                  ((date.year % 100) + 100) % 100);
    return std::u16string(buffer, buffer + std::char_traits<char>::length(buffer));
}

std::optional<CornerPlace> corner_place(int corner, const platform::Rect& client) {
    using namespace platform;
    switch (corner) {
    case 1: return CornerPlace{{0, 0}, TA_LEFT | TA_TOP};
    case 2: return CornerPlace{{client.right, 0}, TA_RIGHT | TA_TOP};
    case 3: return CornerPlace{{0, client.bottom}, TA_LEFT | TA_BASELINE};
    case 4: return CornerPlace{{client.right, client.bottom}, TA_RIGHT | TA_BASELINE};
    default: return std::nullopt;
    }
}

}  // namespace quorvel::render

namespace quorvel::render {

void marriage_label(PaintContext&, int, const BoxGeometry&) {
    // not drawn yet
}

void title_and_date(PaintContext& ctx) {
    model::ChartState& st = ctx.state;
    if (!(st.p_titre > 0 || st.d_titre > 0)) return;
    platform::Dc& dc = ctx.dc;
    platform::LogFont lf = st.lf_titre;
    lf.escapement = 0;
    lf.orientation = 0;
    lf.out_precision = 6;  // raster
    lf.clip_precision = 1;  // character
    lf.quality = 2;  // proof
    lf.pitch_and_family = 0;
    st.font_year = dc.create_font(lf);
    if (st.font_year == 0) ctx.report(u"draw : CreateFont : 1140");
    const platform::DcObject old_font = dc.select_object(st.font_year);
    if (old_font == 0) {
        ctx.report(u"draw : SelectObject : 1144", kPaintCaption, platform::MB_STOP);
        return;
    }
    dc.set_text_color(st.rgbColors_titre);
    if (const auto place = corner_place(st.p_titre, ctx.client)) {
        dc.set_text_align(place->align);
        dc.text_out(place->at.x, place->at.y, st.titre);
    }
    if (const auto place = corner_place(st.d_titre, ctx.client)) {
        dc.set_text_align(place->align);
        dc.text_out(place->at.x, place->at.y, date_text(platform::local_today()));
    }
    dc.set_text_align(platform::TA_LEFT | platform::TA_TOP);
    dc.select_object(old_font);
    if (!dc.delete_object(st.font_year)) ctx.report(u"draw : DeleteObject : 1194");
}

}  // namespace quorvel::render
