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
/// fits (the font stays made, not selected; `made`, when given, receives its description), 0
/// when it cannot fit (no font left made).
int selecfont(PaintContext& ctx, platform::DcObject& font, double W, int length, const char16_t* text, int height,
              platform::Dc& dc, const platform::LogFont& logfont, platform::LogFont* made = nullptr);

/// Makes the year font `font_year` (sets state.year_font_ok) and returns the paint's line height
/// (0: no text in the boxes).
int selectfont(PaintContext& ctx, platform::DcObject& font_year, double H, double W, platform::Dc& dc);

/// The fixed-size pass (police_fixe 1, line_height > 0, setnom not 0): fits font_name,
/// font_event, font_spouse and font_union once for every box of the chart, lowering
/// state.line_height where a font cannot fit. The fonts stay made until release_fixed_fonts.
/// What a pass found is kept in ctx.images (FixedFontFit) and made again without measuring by
/// the next paints that would find the same.
void fit_fixed_fonts(PaintContext& ctx);

/// Everything the fixed-size pass reads but the texts of the records: the layout and the person
/// tables (by their serial and addresses: a new chart or a new read comes with a new serial),
/// the device's measuring, the box text width (the drawing width, box width, chart extent and
/// flags), the line height it starts from, the settings that make the texts and the fonts.
struct FixedFitInputs {
    std::uint64_t layout_serial = 0;
    const model::TreeBox* desc_boxes = nullptr;
    const model::TreeBox* asc_boxes = nullptr;
    int desc_count = 0;
    int asc_count = 0;
    const model::PersonRecord* persons = nullptr;
    const model::PersonRecord* persons_copy = nullptr;
    int copy_count = 0;
    std::uint64_t measure_key = 0;  ///< Dc::text_measure_key
    std::int32_t text_width = 0;    ///< box_text_width
    int line_height = 0;
    int setnom = 0, inverse_nom = 0, setprenom = 0, maj = 0, typeformat = 0, langue = 0;
    int daten = 0, lieu = 0, dated = 0, lieu_dece = 0, epoux = 0;
    int daten_epoux = 0, lieun_epoux = 0, dated_epoux = 0, lieud_epoux = 0, setmariage = 0, lieu_mariage = 0;
    char16_t signs[3] = {};  ///< format_signe_naissance, format_signe_dece, format_signe_mariage
    platform::LogFont lf_nom, lf_lieu, lf_epoux;
    friend bool operator==(const FixedFitInputs&, const FixedFitInputs&) = default;
};

/// What one fixed-size pass found: the line height it left and the fonts it left made (name,
/// event, spouse, union), for the inputs it ran on.
struct FixedFontFit {
    FixedFitInputs inputs;
    int line_height = 0;
    bool made[4] = {};
    platform::LogFont fonts[4];
};

/// The inputs of the fixed-size pass for the paint of `ctx`.
FixedFitInputs fixed_fit_inputs(const PaintContext& ctx);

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
