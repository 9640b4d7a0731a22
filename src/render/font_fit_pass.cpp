// The fixed-size pass and the number font. With a fixed font size (police_fixe) every box font is
// fitted on every text of the chart, so that all boxes share one size; the number font is
// fitted in every paint on the widest number text.
//
// Reads the box lists, persons_copy (the boxes' own texts) and persons (partners, numbering);
// writes font_name, font_event, font_spouse, font_union, font_number, line_height and the 2/1
// marks of setsosa, aboville and setma_gene.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/tree_box.h"
#include "render/box_text.h"
#include "render/font_fit.h"
#include "render/font_fit_texts.h"

namespace quorvel::render {

namespace {

using platform::DcObject;
using platform::LogFont;

/// Failure messages of refitting a font inside one part of its lines: selecting the previous
/// font back, releasing the font, selecting the refitted font.
struct RefitMessages {
    const char16_t* select_previous;
    const char16_t* release;
    const char16_t* select_new;
};

/// One font of the pass: fitted first on one text and selected, then refitted on each line that
/// does not fit. While it is selected, `previous` is the font it replaced.
class PassFont {
  public:
    PassFont(PaintContext& ctx, DcObject& font, const LogFont& logfont, LogFont& made)
        : ctx_(ctx), font_(font), logfont_(logfont), made_(made), maxw_(box_text_width(ctx.state, ctx.W)) {
        font_ = 0;
    }

    /// Fits the font on `text` at `height` and selects it. False when no font fits.
    bool fit_first(const char16_t* text, int height, const char16_t* select_message) {
        const int length = static_cast<int>(text_units(text));
        if (height < 1 || selecfont(ctx_, font_, ctx_.W, length, text, height, ctx_.dc, logfont_, &made_) == 0)
            return false;
        select(select_message);
        return true;
    }

    /// Refits the font on `text` (NUL-terminated after its units), which the selected font makes
    /// wider than the box, at `height`. Returns selecfont's result (0: no font fits, the font is
    /// released and the previous font selected).
    int refit(std::u16string_view text, int height, const RefitMessages& messages) {
        if (ctx_.dc.select_object(previous_) == 0) ctx_.report(messages.select_previous);
        if (!ctx_.dc.delete_object(font_)) ctx_.report(messages.release);
        font_ = 0;
        selected_ = false;
        const int fitted = height < 1 ? 0
                                      : selecfont(ctx_, font_, ctx_.W, static_cast<int>(text.size()), text.data(),
                                                  height, ctx_.dc, logfont_, &made_);
        if (fitted > 0) select(messages.select_new);
        return fitted;
    }

    /// Selects the previous font back (the fitted font stays made for the box painter).
    void finish(const char16_t* message) {
        if (ctx_.dc.select_object(previous_) == 0) ctx_.report(message);
    }

    /// Gives the font up: previous font back, font released.
    void drop() {
        ctx_.dc.select_object(previous_);
        if (font_ != 0) ctx_.dc.delete_object(font_);
        font_ = 0;
        selected_ = false;
    }

    std::int64_t maxw() const { return maxw_; }
    /// The description of the font made last, and whether it is the one selected.
    const LogFont& made() const { return made_; }
    bool selected() const { return selected_; }

  private:
    void select(const char16_t* message) {
        const DcObject replaced = ctx_.dc.select_object(font_);
        if (replaced == 0) {
            ctx_.report(message);
            return;
        }
        selected_ = true;
        // Refits select over the previous font again; keep the first one.
        if (previous_ == 0) previous_ = replaced;
    }

    PaintContext& ctx_;
    DcObject& font_;
    const LogFont& logfont_;
    LogFont& made_;  ///< the description of the font made last
    std::int64_t maxw_;
    DcObject previous_ = 0;
    bool selected_ = false;
};

/// Finds the lines that do not fit the selected font on a device that measures alike every
/// time (Dc::text_measure_key), measuring each distinct text at most once per font. The first
/// font of a face and height measures every text and keeps their order by width; a font of the
/// same face and height but another width (a refit, or a later paint at the same line height)
/// then measures from the widest text down, in groups of equal widths, and stops at the first
/// group holding a text that fits: the device orders texts alike at every width, so every text
/// narrower than that one fits too, and every text of the groups above it was measured.
class WideTexts {
  public:
    /// Marks the texts of `lines` wider than the box at the font selected now.
    void mark(PaintContext& ctx, const PassFont& font, PassLines& lines) {
        const std::uint64_t key = ctx.dc.text_measure_key();
        wide_.assign(lines.texts.size(), 0);
        LogFont face = font.made();
        face.width = 0;
        WidthOrder* order = nullptr;
        for (auto it = lines.orders.begin(); font.selected() && it != lines.orders.end(); ++it) {
            if (it->measure_key != key || !(it->font == face)) continue;
            // The last used goes last: the oldest is dropped first.
            std::rotate(it, it + 1, lines.orders.end());
            order = &lines.orders.back();
            break;
        }
        if (order != nullptr) {
            std::size_t start = 0;
            for (const std::uint32_t end : order->group_ends) {
                if (measure(ctx, font, lines, order->texts.data() + start, end - start)) return;
                start = end;
            }
            return;
        }
        all_.resize(lines.texts.size());
        for (std::uint32_t k = 0; k < all_.size(); ++k) all_[k] = k;
        measure(ctx, font, lines, all_.data(), all_.size());
        if (!font.selected() || key == 0) return;
        if (std::any_of(widths_.begin(), widths_.end(), [](std::int32_t w) { return w == platform::Dc::kUnmeasured; }))
            return;
        WidthOrder kept;
        kept.measure_key = key;
        kept.font = face;
        kept.texts = all_;
        std::stable_sort(kept.texts.begin(), kept.texts.end(),
                         [&](std::uint32_t a, std::uint32_t b) { return widths_[a] > widths_[b]; });
        for (std::size_t i = 1; i <= kept.texts.size(); ++i)
            if (i == kept.texts.size() || widths_[kept.texts[i]] != widths_[kept.texts[i - 1]])
                kept.group_ends.push_back(static_cast<std::uint32_t>(i));
        // A few line heights: the zoom steps just made, back and forth.
        constexpr std::size_t kKeptOrders = 4;
        if (lines.orders.size() >= kKeptOrders) lines.orders.erase(lines.orders.begin());
        lines.orders.push_back(std::move(kept));
    }

    bool wide(std::uint32_t text) const { return wide_[text] != 0; }

  private:
    /// Measures `count` texts and marks the wide ones; true when one of them fits.
    bool measure(PaintContext& ctx, const PassFont& font, const PassLines& lines, const std::uint32_t* texts,
                 std::size_t count) {
        views_.resize(count);
        for (std::size_t i = 0; i < count; ++i) views_[i] = lines.texts[texts[i]];
        widths_.resize(count);
        ctx.dc.text_widths(views_.data(), count, widths_.data());
        bool fits = false;
        for (std::size_t i = 0; i < count; ++i) {
            // A text the device cannot measure says nothing about the font: it is kept.
            if (widths_[i] == platform::Dc::kUnmeasured) continue;
            if (widths_[i] > font.maxw())
                wide_[texts[i]] = 1;
            else
                fits = true;
        }
        return fits;
    }

    std::vector<std::uint8_t> wide_;
    std::vector<std::uint32_t> all_;
    std::vector<std::u16string_view> views_;
    std::vector<std::int32_t> widths_;
};

/// Walks one font's lines in order; each line wider than the box at the selected font refits
/// the font on it, and `go_on(result)` says whether the walk goes on after that refit. A device
/// that may measure otherwise each time has every line measured, in order.
template <class GoOn>
void walk_lines(PaintContext& ctx, PassFont& font, PassLines& lines, const RefitMessages* parts, int height,
                GoOn go_on) {
    auto refit = [&](std::size_t i) {
        const std::size_t part = std::upper_bound(lines.part_ends.begin(), lines.part_ends.end(), i) -
                                 lines.part_ends.begin();
        return go_on(font.refit(lines.texts[lines.lines[i]], height, parts[part]));
    };
    if (ctx.dc.text_measure_key() == 0) {
        for (std::size_t i = 0; i < lines.lines.size(); ++i) {
            platform::Size size;
            // A line the device cannot measure says nothing about the font: keep it.
            if (!ctx.dc.text_extent(lines.texts[lines.lines[i]], size) || size.cx <= font.maxw()) continue;
            if (!refit(i)) return;
        }
        return;
    }
    WideTexts wide;
    for (std::size_t i = 0;; ++i) {
        wide.mark(ctx, font, lines);
        while (i < lines.lines.size() && !wide.wide(lines.lines[i])) ++i;
        if (i == lines.lines.size() || !refit(i)) return;
    }
}

/// The height of a box font: line_height × numerator / denominator, worked out in 64 bits (a
/// deeply zoomed paint has line heights near the 32-bit limit).
int font_height(int line_height, int numerator, int denominator) {
    return static_cast<int>(std::int64_t{line_height} * numerator / denominator);
}

void fit_name_font(PaintContext& ctx, PassLines& lines, LogFont& made) {
    model::ChartState& st = ctx.state;
    PassFont font(ctx, st.font_name, st.lf_nom, made);
    if (!font.fit_first(lines.first.c_str(), st.line_height,
                        lines.first_descendant ? u"draw : SelectObject : 176" : u"draw : SelectObject : 185")) {
        st.line_height = 0;
        return;
    }
    static constexpr RefitMessages kParts[] = {
        {u"draw : SelectObject : 196", u"draw : DeleteObject : 198", u"draw : SelectObject : 204"},
        {u"draw : SelectObject : 213", u"draw : DeleteObject : 215", u"draw : SelectObject : 221"}};
    walk_lines(ctx, font, lines, kParts, st.line_height, [&](int fitted) {
        if (fitted == 0) st.line_height = 0;
        return fitted != 0;
    });
    if (st.line_height > 0) font.finish(u"draw : SelectObject : 228");
}

void fit_event_font(PaintContext& ctx, PassLines& lines, LogFont& made) {
    model::ChartState& st = ctx.state;
    PassFont font(ctx, st.font_event, st.lf_lieu, made);
    const int height = font_height(st.line_height, 2, 3);
    if (!font.fit_first(lines.first.c_str(), height, u"draw : SelectObject : 234")) {
        st.line_height = 1;
        return;
    }
    static constexpr RefitMessages kParts[] = {
        {u"draw : SelectObject : 240", u"draw : DeleteObject : 242", u"draw : SelectObject : 248"},
        {u"draw : SelectObject : 257", u"draw : DeleteObject : 259", u"draw : SelectObject : 265"},
        {u"draw : SelectObject : 275", u"draw : DeleteObject : 277", u"draw : SelectObject : 283"},
        {u"draw : SelectObject : 293", u"draw : DeleteObject : 295", u"draw : SelectObject : 301"}};
    // A refit down to 2 pixels or less counts as failed: the lines would be unreadable.
    walk_lines(ctx, font, lines, kParts, height, [&](int fitted) {
        if (fitted > 2) return true;
        if (fitted > 0) font.drop();
        st.line_height = 1;
        return false;
    });
    if (st.line_height > 1) font.finish(u"draw : SelectObject : 310");
}

/// The event font is kept for the boxes only while line_height stays above 1.
void release_event_font(PaintContext& ctx, const char16_t* message, std::u16string_view caption) {
    model::ChartState& st = ctx.state;
    if (!makes_event_font(st) || st.font_event == 0) return;
    if (!ctx.dc.delete_object(st.font_event)) ctx.report(message, caption);
    st.font_event = 0;
}

void fit_spouse_font(PaintContext& ctx, PassLines& lines, LogFont& made) {
    model::ChartState& st = ctx.state;
    PassFont font(ctx, st.font_spouse, st.lf_epoux, made);
    const int height = font_height(st.line_height, 6 + 4 * both_event_lines(st), 15);
    if (!font.fit_first(lines.first.c_str(), height, u"draw : SelectObject : 316")) {
        st.line_height = 1;
        release_event_font(ctx, u"draw : DeleteObject : 348", kPaintCaption);
        return;
    }
    static constexpr RefitMessages kParts[] = {
        {u"draw : SelectObject : 323", u"draw : DeleteObject : 325", u"draw : SelectObject : 331"}};
    walk_lines(ctx, font, lines, kParts, height, [&](int fitted) {
        if (fitted == 0) st.line_height = 1;
        return fitted != 0;
    });
    if (st.line_height > 1)
        font.finish(u"draw : SelectObject : 338");
    else
        release_event_font(ctx, u"draw : DeleteObject : 342", u"quorvel 2");
}

void fit_union_font(PaintContext& ctx, PassLines& lines, LogFont& made) {
    model::ChartState& st = ctx.state;
    PassFont font(ctx, st.font_union, st.lf_epoux, made);
    const int height = font_height(st.line_height, 3 + 2 * both_event_lines(st), 10);
    if (!font.fit_first(lines.first.c_str(), height, u"draw : SelectObject : 355")) {
        st.line_height = 2;
        return;
    }
    // The descendants' unions, then the marriage labels of the ancestor part.
    static constexpr RefitMessages kParts[] = {
        {u"draw : SelectObject : 364", u"draw : DeleteObject : 366", u"draw : SelectObject : 374"},
        {u"draw : SelectObject : 389", u"draw : DeleteObject : 391", u"draw : SelectObject : 399"}};
    walk_lines(ctx, font, lines, kParts, height, [&](int fitted) {
        if (fitted == 0) st.line_height = 2;
        return fitted != 0;
    });
    if (st.line_height > 2) font.finish(u"draw : SelectObject : 381");
}

}  // namespace

FixedFitInputs fixed_fit_inputs(const PaintContext& ctx) {
    const model::ChartState& st = ctx.state;
    FixedFitInputs in;
    in.layout_serial = st.layout_serial;
    in.desc_boxes = st.desc_boxes;
    in.asc_boxes = st.asc_boxes;
    in.desc_count = st.desc_count;
    in.asc_count = st.asc_count;
    in.persons = st.persons;
    in.persons_copy = st.persons_copy;
    in.copy_count = st.copy_count;
    in.measure_key = ctx.dc.text_measure_key();
    in.text_width = box_text_width(st, ctx.W);
    in.line_height = st.line_height;
    in.setnom = st.setnom;
    in.inverse_nom = st.inverse_nom;
    in.setprenom = st.setprenom;
    in.maj = st.maj;
    in.typeformat = st.typeformat;
    in.langue = st.langue;
    in.daten = st.daten;
    in.lieu = st.lieu;
    in.dated = st.dated;
    in.lieu_dece = st.lieu_dece;
    in.epoux = st.epoux;
    in.daten_epoux = st.daten_epoux;
    in.lieun_epoux = st.lieun_epoux;
    in.dated_epoux = st.dated_epoux;
    in.lieud_epoux = st.lieud_epoux;
    in.setmariage = st.setmariage;
    in.lieu_mariage = st.lieu_mariage;
    in.signs[0] = st.format_signe_naissance;
    in.signs[1] = st.format_signe_dece;
    in.signs[2] = st.format_signe_mariage;
    in.lf_nom = st.lf_nom;
    in.lf_lieu = st.lf_lieu;
    in.lf_epoux = st.lf_epoux;
    return in;
}

namespace {

DcObject* pass_fonts(model::ChartState& st, int k) {
    DcObject* fonts[4] = {&st.font_name, &st.font_event, &st.font_spouse, &st.font_union};
    return fonts[k];
}

// Makes the fonts a pass found again, without measuring a text. False (nothing left made) when
// the device refuses one: the pass then runs.
bool remake(PaintContext& ctx, const FixedFontFit& fit) {
    model::ChartState& st = ctx.state;
    for (int k = 0; k < 4; ++k) {
        if (!fit.made[k]) continue;
        *pass_fonts(st, k) = ctx.dc.create_font(fit.fonts[k]);
        if (*pass_fonts(st, k) != 0) continue;
        for (int j = 0; j < k; ++j) {
            if (*pass_fonts(st, j) != 0) ctx.dc.delete_object(*pass_fonts(st, j));
            *pass_fonts(st, j) = 0;
        }
        return false;
    }
    st.line_height = fit.line_height;
    return true;
}

}  // namespace

void fit_fixed_fonts(PaintContext& ctx) {
    model::ChartState& st = ctx.state;
    st.font_name = st.font_event = st.font_spouse = st.font_union = 0;
    if (st.police_fixe != 1 || st.line_height <= 0 || st.setnom == 0) return;
    if (st.desc_count <= 0 && st.asc_count <= 0) return;
    // The pass measures every text of the chart: what it finds holds for as long as its inputs
    // do (a chart never laid out, or a device that cannot tell how it measures, is measured
    // again each time).
    const FixedFitInputs inputs = fixed_fit_inputs(ctx);
    const bool keep = inputs.layout_serial != 0 && inputs.measure_key != 0;
    std::shared_ptr<const FixedFontFit>& held = ctx.images.fixed_fonts;
    if (keep && held && held->inputs == inputs && remake(ctx, *held)) return;
    held.reset();

    // The lines hold for as long as the layout and the settings that make their texts.
    std::shared_ptr<FixedFitTexts>& texts = ctx.images.fixed_texts;
    if (!texts || inputs.layout_serial == 0 || !(texts->inputs == text_inputs(inputs)))
        texts = build_fixed_fit_texts(st, inputs);
    PassLines* lines = texts->fonts;

    const int reports = ctx.reports;
    auto fit = std::make_shared<FixedFontFit>();
    fit->inputs = inputs;
    fit_name_font(ctx, lines[kNameFont], fit->fonts[0]);
    if (st.line_height > 1 && makes_event_font(st)) fit_event_font(ctx, lines[kEventFont], fit->fonts[1]);
    if (st.line_height > 1 && st.epoux == 1) fit_spouse_font(ctx, lines[kSpouseFont], fit->fonts[2]);
    if (st.line_height > 2 && makes_union_font(st)) fit_union_font(ctx, lines[kUnionFont], fit->fonts[3]);
    // A pass that reported a failure is not repeated silently.
    if (!keep || ctx.reports != reports) return;
    fit->line_height = st.line_height;
    for (int k = 0; k < 4; ++k) fit->made[k] = *pass_fonts(st, k) != 0;
    held = std::move(fit);
}

void release_fixed_fonts(PaintContext& ctx) {
    model::ChartState& st = ctx.state;
    auto release = [&](DcObject& font, bool made, const char16_t* message) {
        if (made && font != 0 && !ctx.dc.delete_object(font)) ctx.report(message);
        font = 0;
    };
    if (st.police_fixe != 1) return;
    release(st.font_name, st.line_height > 0, u"draw : DeleteObject : 1094");
    release(st.font_event, makes_event_font(st) && st.line_height > 1, u"draw : DeleteObject : 1097");
    release(st.font_spouse, st.epoux == 1 && st.line_height > 1, u"draw : DeleteObject : 1100");
    release(st.font_union, makes_union_font(st) && st.line_height > 2, u"draw : DeleteObject : 1103");
}

std::u16string number_font_text(const model::ChartState& st) {
    std::u16string text;
    model::Int128 sosa = st.asc_count > 0 ? st.asc_boxes[st.asc_count].sosa : model::Int128(1);
    const std::u16string sosa_text = sosa.to_wstring();
    model::Int128 copy = sosa;
    const int generation = static_cast<std::int16_t>(model::sosa_generation(copy));
    std::u16string generation_text;
    for (char c : std::to_string(generation)) generation_text += static_cast<char16_t>(c);
    if (st.setma_gene != 0)
        text = st.setsosa != 0 ? u"SOSA : " + sosa_text + u" Gene : " + generation_text : u"Gene : " + generation_text;
    else if (st.setsosa != 0)
        text = u"SOSA : " + sosa_text;

    if (st.aboville != 0) {
        char16_t aboville[model::kAbovilleUnits + 1] = {};
        if (st.desc_count > 0) {
            const model::PersonRecord& last = st.persons[st.desc_boxes[st.desc_count].person];
            for (int i = 0; i < model::kAbovilleUnits && last.aboville_text[i] != 0; ++i)
                aboville[i] = last.aboville_text[i];
        }
        const std::u16string aboville_line = u"Aboville : " + std::u16string(aboville);
        if (st.setsosa == 0 && st.setma_gene == 0)
            text = aboville_line;
        else if (text.size() < aboville_line.size())
            text = aboville_line;
    }
    // The painter writes its number lines from a buffer of this size.
    if (text.size() >= kBoxTextUnits) text.resize(kBoxTextUnits - 1);
    return text;
}

void fit_number_font(PaintContext& ctx) {
    model::ChartState& st = ctx.state;
    if (st.setsosa == 0 && st.aboville == 0 && st.setma_gene == 0) return;
    const std::u16string text = number_font_text(st);
    const int height = font_height(st.line_height, 6 + 4 * both_event_lines(st), 15);
    st.font_number = 0;
    const bool fits = height >= 1 && selecfont(ctx, st.font_number, ctx.W, static_cast<int>(text.size()),
                                               text.c_str(), height, ctx.dc, st.lf_epoux) != 0;
    const int mark = fits ? 2 : 1;
    if (st.setsosa != 0) st.setsosa = mark;
    if (st.aboville != 0) st.aboville = mark;
    if (st.setma_gene != 0) st.setma_gene = mark;
}

}  // namespace quorvel::render
