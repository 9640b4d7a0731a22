// The fixed-size pass and the number font. With a fixed font size (police_fixe) every box font is
// fitted once per paint on every text of the chart, so that all boxes share one size; the number
// font is fitted in every paint on the widest number text.
//
// Reads the box lists, persons_copy (the boxes' own texts) and persons (partners, numbering);
// writes font_name, font_event, font_spouse, font_union, font_number, line_height and the 2/1
// marks of setsosa, aboville and setma_gene.
#include <cstdint>
#include <memory>
#include <string>

#include "model/tree_box.h"
#include "render/box_text.h"
#include "render/font_fit.h"

namespace quorvel::render {

namespace {

using platform::DcObject;
using platform::LogFont;

/// Failure messages of refitting a font inside one loop: selecting the previous font back,
/// releasing the font, selecting the refitted font.
struct RefitMessages {
    const char16_t* select_previous;
    const char16_t* release;
    const char16_t* select_new;
};

/// One font of the pass: fitted first on one text and selected, then measured against every
/// line and refitted on each line that does not fit. While it is selected, `previous` is the
/// font it replaced.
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

    /// Measures `text` in the selected font; when it is wider than the box, refits the font on
    /// it at `height`. Returns kFits when the text fits as it is, else the refit's result (0: no
    /// font fits, the font is released and the previous font selected).
    static constexpr int kFits = -1;
    int check(const char16_t* text, int height, const RefitMessages& messages) {
        const std::size_t length = text_units(text);
        platform::Size size;
        // A line the device cannot measure says nothing about the font: keep it.
        if (length == 0 || !ctx_.dc.text_extent(std::u16string_view(text, length), size)) return kFits;
        if (size.cx <= maxw_) return kFits;
        if (ctx_.dc.select_object(previous_) == 0) ctx_.report(messages.select_previous);
        if (!ctx_.dc.delete_object(font_)) ctx_.report(messages.release);
        font_ = 0;
        const int fitted = height < 1 ? 0
                                      : selecfont(ctx_, font_, ctx_.W, static_cast<int>(length), text, height,
                                                  ctx_.dc, logfont_, &made_);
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
    }

  private:
    void select(const char16_t* message) {
        const DcObject replaced = ctx_.dc.select_object(font_);
        if (replaced == 0) {
            ctx_.report(message);
            return;
        }
        // Refits select over the previous font again; keep the first one.
        if (previous_ == 0) previous_ = replaced;
    }

    PaintContext& ctx_;
    DcObject& font_;
    const LogFont& logfont_;
    LogFont& made_;  ///< the description of the font made last
    std::int64_t maxw_;
    DcObject previous_ = 0;
};

/// The height of a box font: line_height × numerator / denominator, worked out in 64 bits (a
/// deeply zoomed paint has line heights near the 32-bit limit).
int font_height(int line_height, int numerator, int denominator) {
    return static_cast<int>(std::int64_t{line_height} * numerator / denominator);
}

bool shows_birth(const model::ChartState& st) { return st.lieu == 1 || st.daten == 1; }
bool shows_death(const model::ChartState& st) { return st.lieu_dece == 1 || st.dated == 1; }
bool shows_marriage(const model::ChartState& st) { return st.lieu_mariage == 1 || st.setmariage == 1; }
bool shows_spouse_birth(const model::ChartState& st) { return st.epoux == 1 && (st.daten_epoux != 0 || st.lieun_epoux != 0); }
bool shows_spouse_death(const model::ChartState& st) { return st.epoux == 1 && (st.dated_epoux != 0 || st.lieud_epoux != 0); }

/// The union font writes the marriage lines and, in the boxes, the partner's birth and death
/// lines: it is made when any of them is shown, and measured on all of them, so that none runs
/// out of its box.
bool makes_union_font(const model::ChartState& st) {
    return shows_marriage(st) || shows_spouse_birth(st) || shows_spouse_death(st);
}

/// 1 when both the birth and the death lines are shown (b·d).
int both_event_lines(const model::ChartState& st) { return shows_birth(st) && shows_death(st) ? 1 : 0; }

/// The event font is made when either event line is shown: with only the death lines shown the
/// box painter needs it all the same.
bool makes_event_font(const model::ChartState& st) { return shows_birth(st) || shows_death(st); }

const model::PersonRecord& copy_record(const model::ChartState& st, const model::TreeBox& box) {
    return st.persons_copy[box.person];
}

/// A partner's record in the person table; the blank record 0 for a slot naming no one.
const model::PersonRecord& partner_record(const model::ChartState& st, int person) {
    return st.persons[person > 0 && person <= st.copy_count ? person : 0];
}

struct LineBuffer {
    char16_t text[kBoxTextUnits];
};

LineBuffer name_text(const model::ChartState& st, const model::PersonRecord& p) {
    LineBuffer line;
    name_line(line.text, kBoxTextUnits, st.inverse_nom, st.setprenom, p, st.maj);
    return line;
}

LineBuffer birth_text(const model::ChartState& st, const model::PersonRecord& p) {
    LineBuffer line;
    event_line(line.text, kBoxTextUnits, st.daten, st.lieu, st.format_signe_naissance, st.typeformat, st.langue,
               p.birth_place, p.birth_date, st.maj);
    return line;
}

LineBuffer death_text(const model::ChartState& st, const model::PersonRecord& p) {
    LineBuffer line;
    event_line(line.text, kBoxTextUnits, st.dated, st.lieu_dece, st.format_signe_dece, st.typeformat, st.langue,
               p.death_place, p.death_date, st.maj);
    return line;
}

LineBuffer spouse_birth_text(const model::ChartState& st, const model::PersonRecord& p) {
    LineBuffer line;
    event_line(line.text, kBoxTextUnits, st.daten_epoux, st.lieun_epoux, st.format_signe_naissance, st.typeformat,
               st.langue, p.birth_place, p.birth_date, st.maj);
    return line;
}

LineBuffer spouse_death_text(const model::ChartState& st, const model::PersonRecord& p) {
    LineBuffer line;
    event_line(line.text, kBoxTextUnits, st.dated_epoux, st.lieud_epoux, st.format_signe_dece, st.typeformat,
               st.langue, p.death_place, p.death_date, st.maj);
    return line;
}

LineBuffer marriage_text(const model::ChartState& st, const model::PersonRecord& p, int k) {
    LineBuffer line;
    event_line(line.text, kBoxTextUnits, st.setmariage, st.lieu_mariage, st.format_signe_mariage, st.typeformat,
               st.langue, p.marriage_place[k], p.marriage_date[k], st.maj);
    return line;
}

/// The root box's record: descendant box 1, or ancestor box 1 in a chart without descendants.
const model::PersonRecord& root_record(const model::ChartState& st) {
    return st.desc_count > 0 ? copy_record(st, st.desc_boxes[1]) : copy_record(st, st.asc_boxes[1]);
}

void fit_name_font(PaintContext& ctx, LogFont& made) {
    model::ChartState& st = ctx.state;
    PassFont font(ctx, st.font_name, st.lf_nom, made);
    const int k = model::longest_name_box(st.desc_boxes, st.asc_boxes, st.desc_count, st.asc_count, st.setprenom,
                                          st.persons_copy);
    // k > 0 names a descendant box; 1 is the root, which is ancestor box 1 when no descendant
    // box exists.
    const bool descendant = k > 0 && k <= st.desc_count;
    const model::TreeBox& longest = descendant ? st.desc_boxes[k] : st.asc_boxes[k > 0 ? k : -k];
    const LineBuffer first = name_text(st, copy_record(st, longest));
    if (!font.fit_first(first.text, st.line_height,
                        descendant ? u"draw : SelectObject : 176" : u"draw : SelectObject : 185")) {
        st.line_height = 0;
        return;
    }
    static constexpr RefitMessages kDescendant{u"draw : SelectObject : 196", u"draw : DeleteObject : 198",
                                               u"draw : SelectObject : 204"};
    static constexpr RefitMessages kAncestor{u"draw : SelectObject : 213", u"draw : DeleteObject : 215",
                                             u"draw : SelectObject : 221"};
    for (int i = 1; i <= st.desc_count && st.line_height > 0; ++i) {
        const LineBuffer line = name_text(st, copy_record(st, st.desc_boxes[i]));
        if (font.check(line.text, st.line_height, kDescendant) == 0) st.line_height = 0;
    }
    for (int i = 2; i <= st.asc_count && st.line_height > 0; ++i) {
        const LineBuffer line = name_text(st, copy_record(st, st.asc_boxes[i]));
        if (font.check(line.text, st.line_height, kAncestor) == 0) st.line_height = 0;
    }
    if (st.line_height > 0) font.finish(u"draw : SelectObject : 228");
}

void fit_event_font(PaintContext& ctx, LogFont& made) {
    model::ChartState& st = ctx.state;
    PassFont font(ctx, st.font_event, st.lf_lieu, made);
    const int height = font_height(st.line_height, 2, 3);
    const model::PersonRecord& root = root_record(st);
    const LineBuffer first = shows_birth(st) ? birth_text(st, root) : death_text(st, root);
    if (!font.fit_first(first.text, height, u"draw : SelectObject : 234")) {
        st.line_height = 1;
        return;
    }
    // A refit down to 2 pixels or less counts as failed: the lines would be unreadable.
    auto check = [&](const LineBuffer& line, const RefitMessages& messages) {
        const int fitted = font.check(line.text, font_height(st.line_height, 2, 3), messages);
        if (fitted == PassFont::kFits || fitted > 2) return;
        if (fitted > 0) font.drop();
        st.line_height = 1;
    };
    if (shows_birth(st)) {
        static constexpr RefitMessages kDescendant{u"draw : SelectObject : 240", u"draw : DeleteObject : 242",
                                                   u"draw : SelectObject : 248"};
        static constexpr RefitMessages kAncestor{u"draw : SelectObject : 257", u"draw : DeleteObject : 259",
                                                 u"draw : SelectObject : 265"};
        for (int i = 1; i <= st.desc_count && st.line_height > 1; ++i)
            check(birth_text(st, copy_record(st, st.desc_boxes[i])), kDescendant);
        for (int i = 2; i <= st.asc_count && st.line_height > 1; ++i)
            check(birth_text(st, copy_record(st, st.asc_boxes[i])), kAncestor);
    }
    if (shows_death(st)) {
        static constexpr RefitMessages kDescendant{u"draw : SelectObject : 275", u"draw : DeleteObject : 277",
                                                   u"draw : SelectObject : 283"};
        static constexpr RefitMessages kAncestor{u"draw : SelectObject : 293", u"draw : DeleteObject : 295",
                                                 u"draw : SelectObject : 301"};
        for (int i = 1; i <= st.desc_count && st.line_height > 1; ++i)
            check(death_text(st, copy_record(st, st.desc_boxes[i])), kDescendant);
        for (int i = 2; i <= st.asc_count && st.line_height > 1; ++i)
            check(death_text(st, copy_record(st, st.asc_boxes[i])), kAncestor);
    }
    if (st.line_height > 1) font.finish(u"draw : SelectObject : 310");
}

/// The event font is kept for the boxes only while line_height stays above 1.
void release_event_font(PaintContext& ctx, const char16_t* message, std::u16string_view caption) {
    model::ChartState& st = ctx.state;
    if (!makes_event_font(st) || st.font_event == 0) return;
    if (!ctx.dc.delete_object(st.font_event)) ctx.report(message, caption);
    st.font_event = 0;
}

void fit_spouse_font(PaintContext& ctx, LogFont& made) {
    model::ChartState& st = ctx.state;
    PassFont font(ctx, st.font_spouse, st.lf_epoux, made);
    auto height = [&] { return font_height(st.line_height, 6 + 4 * both_event_lines(st), 15); };
    if (!font.fit_first(u" ", height(), u"draw : SelectObject : 316")) {
        st.line_height = 1;
        release_event_font(ctx, u"draw : DeleteObject : 348", kPaintCaption);
        return;
    }
    static constexpr RefitMessages kDescendant{u"draw : SelectObject : 323", u"draw : DeleteObject : 325",
                                               u"draw : SelectObject : 331"};
    for (int i = 1; i <= st.desc_count && st.line_height > 1; ++i) {
        const model::PersonRecord& p = copy_record(st, st.desc_boxes[i]);
        for (int k = 0; k < p.union_count && k < model::kMaxUnions && st.line_height > 1; ++k) {
            const LineBuffer line = name_text(st, partner_record(st, p.spouse[k]));
            if (font.check(line.text, height(), kDescendant) == 0) st.line_height = 1;
        }
    }
    if (st.line_height > 1)
        font.finish(u"draw : SelectObject : 338");
    else
        release_event_font(ctx, u"draw : DeleteObject : 342", u"quorvel 2");
}

void fit_union_font(PaintContext& ctx, LogFont& made) {
    model::ChartState& st = ctx.state;
    PassFont font(ctx, st.font_union, st.lf_epoux, made);
    auto height = [&] { return font_height(st.line_height, 3 + 2 * both_event_lines(st), 10); };
    if (!font.fit_first(u" ", height(), u"draw : SelectObject : 355")) {
        st.line_height = 2;
        return;
    }
    static constexpr RefitMessages kDescendant{u"draw : SelectObject : 364", u"draw : DeleteObject : 366",
                                               u"draw : SelectObject : 374"};
    static constexpr RefitMessages kAncestor{u"draw : SelectObject : 389", u"draw : DeleteObject : 391",
                                             u"draw : SelectObject : 399"};
    for (int i = 1; i <= st.desc_count && st.line_height > 2; ++i) {
        const model::PersonRecord& p = copy_record(st, st.desc_boxes[i]);
        for (int k = 0; k < p.union_count && k < model::kMaxUnions && st.line_height > 2; ++k) {
            const model::PersonRecord& partner = partner_record(st, p.spouse[k]);
            if (shows_marriage(st) && font.check(marriage_text(st, p, k).text, height(), kDescendant) == 0)
                st.line_height = 2;
            if (st.line_height > 2 && shows_spouse_birth(st) &&
                font.check(spouse_birth_text(st, partner).text, height(), kDescendant) == 0)
                st.line_height = 2;
            if (st.line_height > 2 && shows_spouse_death(st) &&
                font.check(spouse_death_text(st, partner).text, height(), kDescendant) == 0)
                st.line_height = 2;
        }
    }
    // The marriage labels of the ancestor part.
    for (int i = 1; i <= st.asc_count && st.line_height > 2 && shows_marriage(st); ++i) {
        const model::TreeBox& box = st.asc_boxes[i];
        if (box.father <= 0 || box.mother <= 0) continue;
        const model::PersonRecord& father = st.persons[st.asc_boxes[box.father].person];
        const int mother = st.asc_boxes[box.mother].person;
        for (int k = 0; k < model::kMaxUnions && st.line_height > 2; ++k) {
            if (father.spouse[k] != mother) continue;
            if (father.marriage_date[k].year == 0 && father.marriage_place[k][0] == 0) continue;
            if (font.check(marriage_text(st, father, k).text, height(), kAncestor) == 0) st.line_height = 2;
        }
    }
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

    const int reports = ctx.reports;
    auto fit = std::make_shared<FixedFontFit>();
    fit->inputs = inputs;
    fit_name_font(ctx, fit->fonts[0]);
    if (st.line_height > 1 && makes_event_font(st)) fit_event_font(ctx, fit->fonts[1]);
    if (st.line_height > 1 && st.epoux == 1) fit_spouse_font(ctx, fit->fonts[2]);
    if (st.line_height > 2 && makes_union_font(st)) fit_union_font(ctx, fit->fonts[3]);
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
