#pragma once
// Font fitting: fonts whose character width is narrowed until a text fits the box width. The year
// font and the paint's line height (selectfont), one font for one text (selecfont), the
// fixed-size pass that fits every box font once per paint, and the number font.
#include <cstdint>
#include <string>

#include "platform/dc.h"
#include "platform/log_font.h"
#include "render/paint_context.h"

namespace quorvel::render {

/// The width in device units that a box text may take, for drawing width W: the box width (less
/// the flag's 15 layout units when flags are shown) on a scale slightly narrower than the
/// chart's, minus 2 pixels. 0 or less never fits.
std::int32_t box_text_width(const model::ChartState& state, double W);

/// Makes `font` from `logfont` at `height` with the widest character width at which the first
/// `length` units of `text` fit the box text width for drawing width W. Returns `height` when it
/// fits (the font stays made, not selected), 0 when it cannot fit (no font left made).
int selecfont(PaintContext& ctx, platform::DcObject& font, double W, int length, const char16_t* text, int height,
              platform::Dc& dc, const platform::LogFont& logfont);

/// Makes the year font `font_year` (sets state.year_font_ok) and returns the paint's line height
/// (0: no text in the boxes).
int selectfont(PaintContext& ctx, platform::DcObject& font_year, double H, double W, platform::Dc& dc);

/// The fixed-size pass (police_fixe 1, line_height > 0, setnom not 0): fits font_name,
/// font_event, font_spouse and font_union once for every box of the chart, lowering
/// state.line_height where a font cannot fit. The fonts stay made until release_fixed_fonts.
void fit_fixed_fonts(PaintContext& ctx);

/// Releases the fonts the fixed-size pass left made (end of the paint). Does nothing when the
/// pass did not run (police_fixe 0).
void release_fixed_fonts(PaintContext& ctx);

/// The widest number text of the chart, on which the number font is fitted: "SOSA : n Gene : g"
/// (or the parts asked for) for the last ancestor box's Sosa number n in full decimal and its
/// generation g, or "Aboville : t" for the last descendant box's Aboville text when that is
/// longer or the only number asked for. Cut to the box painter's line buffer.
std::u16string number_font_text(const model::ChartState& state);

/// The number font (any of setsosa, aboville, setma_gene not 0): fits font_number on the widest
/// number text and sets each of the three that is not 0 to 2 when it fits, else to 1.
void fit_number_font(PaintContext& ctx);

}  // namespace quorvel::render
