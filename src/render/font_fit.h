#pragma once
// Font fitting: fonts whose character width is narrowed until a text fits the box width. The year
// font and the paint's line height (selectfont), one font for one text (selecfont), the
// fixed-size pass that fits every box font once per paint, and the number font.
#include <cstdint>

#include "platform/dc.h"
#include "platform/log_font.h"
#include "render/paint_context.h"

namespace quorvel::render {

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

/// The number font (any of setsosa, aboville, setma_gene not 0): fits font_number on the widest
/// number text and sets each of the three that is not 0 to 2 when it fits, else to 1.
void fit_number_font(PaintContext& ctx);

}  // namespace quorvel::render
