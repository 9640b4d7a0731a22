#pragma once
// What the box, line, spacing, generation, empty-box and implex dialogs change in the chart:
// the values a dialog starts from, the settings written after it and what has to follow (see
// view_commands.h). The dialogs themselves live in the shell; these need no display.
#include <cstdint>

#include "model/fill_style.h"
#include "model/int128.h"
#include "model/view_commands.h"

namespace quorvel::model {

class ChartState;

/// The eighteen check boxes of the box contents dialog, 1 = checked.
struct BoxContents {
    int setnom = 0;
    int prenom = 0;  ///< given names shown (`setprenom` not 0)
    int inverse_nom = 0;
    int epoux = 0;
    int lieu_dece = 0;
    int lieu_mariage = 0;
    int daten = 0;
    int dated = 0;
    int setmariage = 0;
    int lieu = 0;
    int aboville = 0;
    int setma_gene = 0;
    int diff_couple = 0;
    int daten_epoux = 0;
    int dated_epoux = 0;
    int lieun_epoux = 0;
    int lieud_epoux = 0;
    int setsosa = 0;
    bool operator==(const BoxContents&) const = default;
};

/// The check boxes as the settings stand (the values themselves; given names as 0/1).
BoxContents box_contents_of(const ChartState& state);
/// After OK: each setting whose box differs is switched (non-zero -> 0, 0 -> 1; `setsosa` takes
/// the box's value) and written, in a fixed order; given names on from none give the first given
/// name, off give none. Always lays out again, also when nothing changed.
CommandEffect apply_box_contents(ChartState& state, const BoxContents& chosen);

/// The lines and corners dialog's values.
struct LineStyle {
    int largeur_pen = 1;  ///< 0..255
    ColorRef color_pen = 0;
    int color_sex = 0;
    int rectangle_rond = 0;
    int m_haut_elip = 10;  ///< 0..50, percent of the box height
    int m_larg_elip = 10;  ///< 0..50, percent of the box width
    bool operator==(const LineStyle&) const = default;
};
LineStyle line_style_of(const ChartState& state);
/// After OK: the six settings copied and written; repaint.
CommandEffect apply_line_style(ChartState& state, const LineStyle& style);

/// After the spacing dialog (whatever closed it): `interval` := its working value, written;
/// lays out again.
CommandEffect apply_interval(ChartState& state);

/// The frame ratio the dialog starts from: `larg` truncated, divided by 10.
std::uint32_t frame_ratio_of(const ChartState& state);
/// After the frame dialog (whatever closed it): `larg` := ratio x 10, written as an integer; lays
/// out again.
CommandEffect apply_frame_ratio(ChartState& state, std::uint32_t ratio);

/// After the generations dialog (whatever closed it): "m_gene", "m_gened" written; rebuilds
/// from ancestor box 1 when the chart has an ancestor part.
CommandEffect after_generations(ChartState& state);
/// After the implex dialog (whatever closed it): line style and colour written; repaint.
CommandEffect after_implex(ChartState& state);
/// After the empty-boxes dialog was confirmed: its three values written; rebuilds from ancestor
/// box 1 when the chart has an ancestor part.
CommandEffect after_empty_boxes(ChartState& state);

/// The empty boxes asked for per person, n1^n2 + 2^n3, exactly (saturating at 2^126, far
/// beyond anything the dialog's ranges allow).
Int128 empty_boxes_asked(std::uint32_t n1, std::uint32_t n2, std::uint32_t n3);
/// Most empty boxes per person that the empty-boxes dialog accepts.
inline constexpr int kMostEmptyBoxes = 511;

}  // namespace quorvel::model
