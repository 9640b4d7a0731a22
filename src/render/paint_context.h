#pragma once
// What every chart painter is handed during one paint: the chart state, the device context, the
// drawing scale (W, H, X, Y, bh, s, bpp), the drawing tools made by `draw`, the two bitmaps and
// the collector of failure messages. `draw` builds one per paint; it lives on its stack and
// nothing in it survives the paint.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include "model/chart_state.h"
#include "model/tree_box.h"
#include "platform/dc.h"
#include "render/image.h"
#include "render/paint_messages.h"

namespace quorvel::render {

struct BoxIndex;

/// Truncation toward zero into the device's 32-bit coordinates; saturates far outside them (a
/// deeply zoomed chart) and gives 0 for NaN, so no value is undefined.
inline std::int32_t trunc_device(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

struct PaintContext {
    PaintContext(model::ChartState& state_, platform::Dc& dc_, ChartImages& images_, PaintMessages& messages_)
        : state(state_), dc(dc_), images(images_), box_image(images_.box_image), messages(messages_) {}
    PaintContext(const PaintContext&) = delete;
    PaintContext& operator=(const PaintContext&) = delete;

    model::ChartState& state;  ///< the view: settings, person tables, box lists, fonts
    platform::Dc& dc;          ///< where the paint goes (also measures text)
    ChartImages& images;       ///< box_image (background, then box fill) and flag_image
    Image& box_image;          ///< images.box_image: the box fill bitmap (fill kinds 1 to 4)
    PaintMessages& messages;   ///< failures of drawing calls, shown after the paint

    // ---- Drawing scale (fixed before any box is painted).
    double W = 0;  ///< drawing width, device units, after fit_aspect
    double H = 0;  ///< drawing height, device units, after fit_aspect
    platform::Rect client;  ///< drawing origin (left, top); right/bottom bound the tiling and title
    platform::Rect update;  ///< the area being painted; boxes outside it are not painted
    /// The screen paint stores each box's rectangle for the mouse; the printer, the export and
    /// the clipboard leave the screen's rectangles alone.
    bool store_rects = false;
    int bh = 0;    ///< box height (person part), device units
    int s = 1;     ///< 1 normal, 0 when the time axis is mirrored (inversion_temps)
    /// With s 0: true when the boxes keep their columns as laid out and every column read is
    /// mirrored on the way (column_of), as draw paints; false when the caller has mirrored the
    /// boxes themselves (mirror_columns). Mirroring on read costs the boxes a paint looks at,
    /// not the whole chart.
    bool mirror_on_read = false;
    int bpp = 32;  ///< bits per pixel of the device
    int b = 0;     ///< birth line shown: daten OR lieu (0/1)
    int d = 0;     ///< death line shown: dated OR lieu_dece (0/1)
    int sb = 0;    ///< spouse birth line shown: lieun_epoux OR daten_epoux (0/1)
    int sd = 0;    ///< spouse death line shown: dated_epoux OR lieud_epoux (0/1)

    // ---- Drawing tools made by draw and released by it before it returns (0 = not made).
    platform::DcObject pens[3] = {};      ///< outline by sex code 0, 1, 2; pens[0] draws the links
    platform::DcObject implex_pen = 0;    ///< second-parent and crossing links
    platform::DcObject line_brush = 0;    ///< solid color_pen: frames of the pipe fittings
    platform::DcObject label_brush = 0;   ///< solid texture_mariage_couleur: marriage labels
    platform::DcObject box_brush = 0;     ///< plain box fill (texture_rectangle kind 0)
    platform::Dc* flag_dc = nullptr;      ///< memory context holding flag_image; null when drapeau is 0

    /// The index of the boxes of the layout (render/box_index.h), made from the columns as laid
    /// out; null when the placement is to look at every box.
    const BoxIndex* index = nullptr;

    /// X(u): device x of layout coordinate u across the generation columns, a 9-unit margin on
    /// each side: trunc((u + 9) / (tree_extent + larg + 18) × W + client.left).
    std::int32_t X(double u) const {
        return trunc_device((u + 9) / (state.tree_extent + state.larg + 18) * W + client.left);
    }
    /// Y(q): device y of layout position q along a column, a 5-unit margin at each end:
    /// trunc((q − pos_min + 5) / (pos_max − pos_min + 10) × H + client.top).
    std::int32_t Y(double q) const {
        return trunc_device((q - state.pos_min + 5) / (state.pos_max - state.pos_min + 10) * H + client.top);
    }
    /// The column of a box of the descendant list (ancestors false) or of the ancestor list as
    /// this paint places it: mirrored for a reversed time axis as mirror_columns does it.
    std::int32_t column_of(bool ancestors, const model::TreeBox& box) const {
        if (s != 0 || !mirror_on_read) return box.column;
        return column_flip(ancestors) - box.column;
    }
    /// What a mirrored column is taken from: 2·desc_extent − tree_extent (descendants) or
    /// tree_extent (ancestors).
    std::int32_t column_flip(bool ancestors) const {
        return ancestors ? state.tree_extent : 2 * state.desc_extent - state.tree_extent;
    }
    /// Whether columns read from the boxes are to be mirrored (column_of).
    bool mirrors_reads() const { return s == 0 && mirror_on_read; }
    /// 10 + 4·b·d: the layout height of a box with its event lines.
    int box_units() const { return 10 + 4 * b * d; }
    /// 10 − 4·b·d: the divisor of the band heights (union lines, number band).
    int band_den() const { return 10 - 4 * b * d; }
    /// The number band switch during the paint: setsosa OR setma_gene (0, 1 or 2).
    int num() const { return state.setsosa | state.setma_gene; }

    /// Collects a failure message (default caption "quorvel", exclamation icon).
    void report(std::u16string_view text, std::u16string_view caption = kPaintCaption,
                int type = platform::MB_EXCLAMATION) {
        ++reports;
        messages.report(text, caption, type);
    }
    int reports = 0;  ///< failures reported so far in this paint

};

/// Where one box stands on the device, as the box placement works it out; handed to the link
/// and label painters.
struct BoxGeometry {
    int c = 0;    ///< column coordinate in layout units: desc_extent − column (descendants), column (ancestors)
    std::int32_t L = 0;   ///< left edge X(c)
    std::int32_t R = 0;   ///< right edge X(c + larg)
    std::int32_t T = 0;   ///< top Y(position − 5)
    std::int32_t B = 0;   ///< bottom of the person part, T + bh
    std::int32_t B2 = 0;  ///< bottom of the fill (union lines, number band)
    std::int32_t xt = 0;  ///< text origin X(c + 1)
    std::int32_t yC = 0;  ///< link point Y(position)
    bool collapsed = false;  ///< box 1 of a type 7 or 15 chart: L = R = xt = X(c + larg)
};

}  // namespace quorvel::render
