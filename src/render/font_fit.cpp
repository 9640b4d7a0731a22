// Font fitting for the box texts, the years and the numbers.
#include "render/font_fit.h"

namespace quorvel::render {

int selecfont(PaintContext&, platform::DcObject&, double, int, const char16_t*, int, platform::Dc&,
              const platform::LogFont&) {
    return 0;  // not drawn yet
}

int selectfont(PaintContext& ctx, platform::DcObject&, double, double, platform::Dc&) {
    ctx.state.year_font_ok = 0;  // not drawn yet
    return 0;
}

void fit_fixed_fonts(PaintContext&) {
    // not drawn yet
}

void release_fixed_fonts(PaintContext&) {
    // not drawn yet
}

void fit_number_font(PaintContext& ctx) {
    // not drawn yet: the numbers are asked for but no font fits
    model::ChartState& st = ctx.state;
    if (st.setsosa) st.setsosa = 1;
    if (st.aboville) st.aboville = 1;
    if (st.setma_gene) st.setma_gene = 1;
}

}  // namespace quorvel::render
