// The settings behind the box, line, spacing, generation, empty-box and implex dialogs.
#include "model/box_dialogs.h"

#include <cmath>

#include "model/chart_state.h"
#include "model/settings.h"

namespace quorvel::model {

namespace {

// Pairs a BoxContents member with the ChartState member it mirrors and the profile name used by
// write_setting, so one loop can both copy and apply every switch.
struct BoxSwitch {
    int BoxContents::*box;
    int ChartState::*setting;
    const char* name;
};

// The order in which changed settings are written. The Sosa numbers take the box's value, the
// others switch.
constexpr BoxSwitch kBoxSwitches[] = {
    {&BoxContents::aboville, &ChartState::aboville, "aboville"},
    {&BoxContents::setma_gene, &ChartState::setma_gene, "setma_gene"},
    {&BoxContents::setsosa, &ChartState::setsosa, "setsosa"},
    {&BoxContents::setmariage, &ChartState::setmariage, "setmariage"},
    {&BoxContents::dated, &ChartState::dated, "dated"},
    {&BoxContents::daten, &ChartState::daten, "daten"},
    {&BoxContents::daten_epoux, &ChartState::daten_epoux, "daten_epoux"},
    {&BoxContents::dated_epoux, &ChartState::dated_epoux, "dated_epoux"},
    {&BoxContents::lieun_epoux, &ChartState::lieun_epoux, "lieun_epoux"},
    {&BoxContents::lieud_epoux, &ChartState::lieud_epoux, "lieud_epoux"},
    {&BoxContents::lieu_dece, &ChartState::lieu_dece, "lieu_dece"},
    {&BoxContents::lieu_mariage, &ChartState::lieu_mariage, "lieu_mariage"},
    {&BoxContents::epoux, &ChartState::epoux, "epoux"},
    {&BoxContents::lieu, &ChartState::lieu, "lieu"},
    {&BoxContents::inverse_nom, &ChartState::inverse_nom, "inverse_nom"},
    {&BoxContents::setnom, &ChartState::setnom, "setnom"},
    {&BoxContents::diff_couple, &ChartState::diff_couple, "diff_couple"},
};

// The setprenom value given when the dialog turns the given name on from off.
constexpr int kFirstGivenName = 2;  // FirstNameMode

CommandEffect rebuild_from_ancestor_root(const ChartState& state) {
    // Ancestor box 1 holds the person the chart is rebuilt from; with no ancestor part the effect
    // stays default.
    if (state.asc_count == 0 || state.asc_boxes == nullptr) return {};
    return {Followup::rebuild, state.asc_boxes[1].person};
}

}  // namespace

BoxContents box_contents_of(const ChartState& state) {
    BoxContents box;
    for (const BoxSwitch& s : kBoxSwitches) box.*s.box = state.*s.setting;
    // Any non-zero setprenom (1, 2 or 3) shows as a plain 1 in the dialog.
    box.prenom = state.setprenom != 0 ? 1 : 0;
    return box;
}

CommandEffect apply_box_contents(ChartState& state, const BoxContents& chosen) {
    for (const BoxSwitch& s : kBoxSwitches) {
        int& value = state.*s.setting;
        // Only the settings the dialog changed are touched and written, in table order.
        if (chosen.*s.box == value) continue;
        // A switch flips rather than copying the dialog's value: a state of 0 with a chosen 2
        // becomes 1. setsosa takes the chosen value, so 1 with a chosen 3 becomes 3.
        value = s.setting == &ChartState::setsosa ? chosen.*s.box : (value != 0 ? 0 : 1);
        write_setting(state, s.name);
    }
    if (chosen.prenom == 1 && state.setprenom == 0) {
        state.setprenom = kFirstGivenName;
        write_setting(state, "setprenom");
    } else if (chosen.prenom == 0 && state.setprenom >= 1 && state.setprenom <= 3) {
        state.setprenom = 0;
        write_setting(state, "setprenom");
    }
    return {Followup::layout, 0};
}

LineStyle line_style_of(const ChartState& state) {
    return {state.largeur_pen, state.color_pen, state.color_sex, state.rectangle_rond, state.m_haut_elip,
            state.m_larg_elip};
}

CommandEffect apply_line_style(ChartState& state, const LineStyle& style) {
    state.largeur_pen = style.largeur_pen;
    state.color_pen = style.color_pen;
    state.color_sex = style.color_sex;
    state.rectangle_rond = style.rectangle_rond;
    state.m_haut_elip = style.m_haut_elip;
    state.m_larg_elip = style.m_larg_elip;
    // All six settings are written even when unchanged. Only a repaint follows, with no new
    // layout.
    for (const char* name : {"largeur_pen", "color_pen", "color_sex", "rectangle_rond", "m_haut_elip", "m_larg_elip"})
        write_setting(state, name);
    return {Followup::repaint, 0};
}

CommandEffect apply_interval(ChartState& state) {
    // The dialog's spin value becomes the live interval.
    state.interval = state.m_interval.m_value;
    write_setting(state, "interval");
    return {Followup::layout, 0};
}

std::uint32_t frame_ratio_of(const ChartState& state) {
    // A width outside the 32-bit range cannot come from the profile; treat it as none.
    const double whole = std::trunc(state.larg);
    // The range test also rejects NaN, since every comparison with NaN is false.
    if (!(whole >= -2147483648.0 && whole <= 2147483647.0)) return 0;
    // For example, larg 125.7 truncates to 125 and yields a ratio of 12.
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(whole)) / 10;
}

CommandEffect apply_frame_ratio(ChartState& state, std::uint32_t ratio) {
    // A ratio of 12 stores 120.0, so a width of 125 read back through frame_ratio_of returns as
    // 120.
    state.larg = static_cast<double>(ratio) * 10;
    write_setting(state, "larg");
    return {Followup::layout, 0};
}

CommandEffect after_generations(ChartState& state) {
    write_setting(state, "m_gene");
    write_setting(state, "m_gened");
    return rebuild_from_ancestor_root(state);
}

CommandEffect after_implex(ChartState& state) {
    write_setting(state, "m_implexe.m_type");
    write_setting(state, "m_implexe.couleur");
    return {Followup::repaint, 0};
}

CommandEffect after_empty_boxes(ChartState& state) {
    write_setting(state, "m_casevide.m_ngd");
    write_setting(state, "m_casevide.m_ndg");
    write_setting(state, "m_casevide.m_nag");
    return rebuild_from_ancestor_root(state);
}

Int128 empty_boxes_asked(std::uint32_t n1, std::uint32_t n2, std::uint32_t n3) {
    // Each power is capped at 2^125, so their sum is at most 2^126 and cannot overflow.
    const Int128 cap = Int128(0x2000000000000000LL, 0);  // 2^125, so that the sum stays positive
    auto power = [&cap](std::uint32_t base, std::uint32_t exponent) {
        Int128 result = 1;
        // Bases 0 and 1 skip the loop: 1^n gives 1, 0^0 gives 1, and 0^n with n > 0 gives 0
        // through the check after the loop.
        for (std::uint32_t i = 0; i < exponent && base > 1; ++i) {
            // result * base would pass the cap: stop there (the sum cannot overflow then).
            if (Int128::compare(result, cap / Int128(static_cast<long long>(base))) > 0) return cap;
            result = result * Int128(static_cast<long long>(base));
        }
        if (base == 0 && exponent > 0) return Int128(0);
        return result;
    };
    // For example, n1 = 3, n2 = 4, n3 = 5 gives 81 + 32 = 113.
    return power(n1, n2) + power(2, n3);
}

}  // namespace quorvel::model
