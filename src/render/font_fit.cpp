// Font fitting for the box texts, the years and the numbers. A font is narrowed (its average
// character width lowered) until the text measured on the device fits the box.
#include "render/font_fit.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "model/tree_box.h"
#include "render/box_text.h"

namespace quorvel::render {

namespace {

using platform::DcObject;
using platform::LogFont;

/// A font of `logfont`'s style at the given height and width, with the precisions, quality and
/// pitch the fitting asks for.
LogFont fitted_font(const LogFont& logfont, int height, int width, std::uint8_t out_precision,
                    std::uint8_t clip_precision) {
    LogFont lf;
    lf.height = height;
    lf.width = width;
    lf.escapement = 0;
    lf.orientation = 0;
    lf.weight = logfont.weight;
    lf.italic = logfont.italic;
    lf.underline = logfont.underline;
    lf.strike_out = logfont.strike_out;
    lf.char_set = logfont.char_set;
    lf.out_precision = out_precision;
    lf.clip_precision = clip_precision;
    lf.quality = 2;  // proof
    lf.pitch_and_family = 0;
    std::copy(std::begin(logfont.face_name), std::end(logfont.face_name), lf.face_name);
    lf.face_name[31] = 0;
    return lf;
}

constexpr std::uint8_t kOutTrueType = 4;
constexpr std::uint8_t kOutRaster = 6;
constexpr std::uint8_t kClipTrueTypeAlways = 32;
constexpr std::uint8_t kClipCharacter = 1;

/// Width of the text in the selected font; false when the device cannot measure it.
bool measure(platform::Dc& dc, const char16_t* text, std::size_t length, std::int64_t& cx) {
    platform::Size size;
    if (!dc.text_extent(std::u16string_view(text, length), size)) return false;
    cx = size.cx;
    return true;
}

}  // namespace

std::int32_t box_text_width(const model::ChartState& state, double W) {
    const int f = state.drapeau != 0 ? 1 : 0;
    return trunc_device((state.larg - 15 * f) * W / (state.tree_extent + state.larg + 20)) - 2;
}

int selecfont(PaintContext& ctx, DcObject& font, double W, int length, const char16_t* text, int height,
              platform::Dc& dc, const LogFont& logfont, LogFont* made) {
    font = 0;
    if (text == nullptr || length <= 0 || text[0] == 0) return 0;
    const std::int64_t maxw = box_text_width(ctx.state, W);
    if (maxw <= 0) return 0;
    std::int64_t w = std::min<std::int64_t>(maxw / length, (2 * std::int64_t{height}) / 4);
    if (w < 1) return 0;

    font = dc.create_font(fitted_font(logfont, height, static_cast<int>(w), kOutTrueType, kClipTrueTypeAlways));
    if (font == 0) {
        ctx.report(u"selecfont : CreateFont : 25");
        return 0;
    }
    bool first = true;
    for (;;) {
        const DcObject previous = dc.select_object(font);
        if (previous == 0) {
            ctx.report(first ? u"selecfont : DeleteObject : 31" : u"selecfont : DeleteObject : 59");
            dc.delete_object(font);
            font = 0;
            return 0;
        }
        std::int64_t cx = 0;
        const bool measured = measure(dc, text, static_cast<std::size_t>(length), cx);
        if (dc.select_object(previous) == 0) {
            ctx.report(first ? u"selecfont : DeleteObject : 37" : u"selecfont : DeleteObject : 65");
            dc.delete_object(font);
            font = 0;
            return 0;
        }
        // A text the device cannot measure cannot be fitted either.
        if (!measured) {
            dc.delete_object(font);
            font = 0;
            return 0;
        }
        if (cx <= maxw) {
            if (made) *made = fitted_font(logfont, height, static_cast<int>(w), kOutTrueType, kClipTrueTypeAlways);
            return height;
        }
        if (!dc.delete_object(font)) {
            ctx.report(u"selecfont : DeleteObject : 42");
            font = 0;
            return 0;
        }
        font = 0;
        // Scale the width by maxw / cx, and always narrow by at least one, so the loop ends.
        std::int64_t narrower = w * maxw / cx;
        if (narrower == w) narrower = w - 1;
        w = narrower;
        if (w < 1) return 0;
        font = dc.create_font(fitted_font(logfont, height, static_cast<int>(w), kOutTrueType, kClipTrueTypeAlways));
        if (font == 0) {
            ctx.report(u"selecfont : CreateFont : 53");
            return 0;
        }
        first = false;
    }
}

int selectfont(PaintContext& ctx, DcObject& font_year, double H, double W, platform::Dc& dc) {
    model::ChartState& st = ctx.state;
    // A box of 10 layout units holds the name line and one event line (birth or death) at 6
    // units per line height; without event lines the name takes the whole box.
    const bool event_lines = st.lieu == 1 || st.daten == 1 || st.lieu_dece == 1 || st.dated == 1;
    const int K = event_lines ? 6 : 10;
    const std::int32_t lh = trunc_device(H * K / (st.pos_max - st.pos_min + 10));
    st.year_font_ok = 0;

    const int f = st.drapeau != 0 ? 1 : 0;
    const int longest_name = (st.max_first_name_len - 1) * (st.setprenom == 2 ? 1 : 0) + st.max_surname_len + 2 +
                             (st.max_given_names_len - 1) * (st.setprenom == 3 ? 1 : 0);
    const double per_character =
        ((st.larg - 15 * f) * 0.98 * W / (st.tree_extent + st.larg) - 2) / std::max(1, longest_name);
    if (trunc_device(per_character) < 1 || st.setnom == 0 || lh < 3) return 0;

    const std::int64_t limit = trunc_device(W * 9 / (st.tree_extent + st.larg + 18));
    std::int64_t w = limit;
    if (w < 1) return 0;

    auto make = [&](std::int64_t width) {
        return dc.create_font(fitted_font(st.lf_date, (lh - 1) / 2, static_cast<int>(width), kOutRaster, kClipCharacter));
    };
    font_year = make(w);
    if (font_year == 0) ctx.report(u"selectfont : CreateFont : 38");
    const DcObject previous = dc.select_object(font_year);
    if (previous == 0) {
        ctx.report(u"selectfont : SelectObject : 42", kPaintCaption, platform::MB_STOP);
        // Nothing else would ever release it: year_font_ok stays 0.
        if (font_year != 0) dc.delete_object(font_year);
        font_year = 0;
        return 0;
    }
    static constexpr char16_t kWidestYear[] = u"2999";
    std::int64_t cx = 0;
    bool measured = measure(dc, kWidestYear, 4, cx);
    while (measured && cx > limit) {
        w = std::min(w - 1, limit * w / cx);
        dc.select_object(previous);
        if (!dc.delete_object(font_year)) ctx.report(u"selectfont : DeleteObject : 51");
        font_year = 0;
        if (w < 1) return 0;
        font_year = make(w);
        if (font_year == 0) ctx.report(u"selectfont : CreateFont : 59");
        dc.select_object(font_year);
        measured = measure(dc, kWidestYear, 4, cx);
    }
    dc.select_object(previous);
    if (!measured || font_year == 0) {
        // No year font known to fit: the boxes keep their texts, the years are left out.
        if (font_year != 0) dc.delete_object(font_year);
        font_year = 0;
        return lh;
    }
    st.year_font_ok = 1;
    return lh;
}

}  // namespace quorvel::render
