#pragma once
// The chart's state: everything the chart view holds that the model and the painters read and
// write (settings, person table and drawing copy, box lists, numbering tables, the snapshot
// stream). Toolkit-free; the Qt view owns one, together with the fill bitmaps of the rendering
// layer.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/fill_style.h"
#include "model/int128.h"
#include "model/layout_descendants.h"
#include "model/person.h"
#include "model/person_identifiers.h"
#include "model/tree_box.h"
#include "platform/chooser.h"
#include "platform/dc.h"
#include "platform/host.h"
#include "platform/log_font.h"
#include "platform/profile.h"
#include "platform/view_port.h"

namespace quorvel::model {

/// Settings of the generations dialog.
/// A box rectangle as the last screen paint stored it, for the mouse.
struct MouseRect {
    std::int64_t left = 0, top = 0, right = 0, bottom = 0;
    int box = 0;  ///< descendant box k as k, ancestor box k as -k
};

/// The drawn boxes of a layout by column (defined with keep_window_on_chart).
struct DrawnBoxIndex;

/// The layout a structure derived from the box lists was made from: the structure holds for as
/// long as the state's stamp is the same (layout_stamp, is_current).
struct LayoutStamp {
    std::uint64_t serial = 0;  ///< ChartState::layout_serial
    const TreeBox* desc_boxes = nullptr;
    const TreeBox* asc_boxes = nullptr;
    int desc_count = 0;
    int asc_count = 0;
    bool operator==(const LayoutStamp&) const = default;
};

struct GenerationLimits {
    std::uint32_t m_gene = 0;   ///< ancestor generations, 1..126 once loaded
    std::uint32_t m_gened = 0;  ///< descendant generations, 1..126 once loaded
};

/// The spacing dialog's working copy of `interval` while it runs.
struct IntervalDialog {
    std::int32_t m_value = 0;
};

/// Settings of the implex link dialog.
struct ImplexStyle {
    std::int32_t m_type = -1;  ///< ImplexLineStyle, 0..4 once loaded
    ColorRef couleur = 0;      ///< colour of the implex links
};

/// The export size dialog's values; not stored in the profile (the export command copies
/// `m_largeur` and `m_hauteur` of the state in and out).
struct ExportSize {
    std::int32_t m_height = 0;
    std::int32_t m_width = 0;
    std::int32_t m_depth = 0;  ///< ExportDepth
};

/// Settings of the print pages dialog.
struct PrintPages {
    std::uint32_t m_largeur = 0;  ///< pages across, 1..16 once loaded
    std::uint32_t m_hauteur = 0;  ///< pages down, 1..16 once loaded
};

/// Settings of the empty-boxes dialog.
struct EmptyBoxes {
    std::uint32_t m_ngd = 0;  ///< generations of empty descendant boxes, 0..4 once loaded
    std::uint32_t m_ndg = 1;  ///< empty descendant boxes per generation, 1..35
    std::uint32_t m_nag = 0;  ///< generations of empty ancestor boxes, 0..8
};

/// What the application gives for the update check at start. Either may be empty (no check).
struct UpdateCheck {
    /// True when the maker's server reports a newer version.
    std::function<bool()> newer_version_available;
    /// Runs the update dialog for a newer version with its automatic-check option set from the
    /// argument; returns the option's value when the dialog closes.
    std::function<int(int automise)> ask;
};

class ChartState {
public:
    /// Builds the state with every setting at its default (an empty in-memory profile).
    explicit ChartState(platform::Host& host);
    /// Builds the state, loading every setting from `profile` (which must outlive the state) in
    /// the fixed order, with the allocations, the powers of two and the update check at start
    /// at their places in it.
    ChartState(platform::Host& host, platform::Profile& profile, const UpdateCheck& update_check = {});
    ~ChartState();
    ChartState(const ChartState&) = delete;
    ChartState& operator=(const ChartState&) = delete;

    /// The window is going away: frees the person table, its copy and both box lists, and
    /// closes the snapshot stream, whose temporary file disappears with it. Safe to call twice.
    void on_destroy();

    /// Rebuilds the chart for `origin` person after an option change (0 = ask): reloads the
    /// person table from the snapshot stream, or reads `gedcom_path` again when there is none
    /// (nothing happens before the first file), then computes, sorts and lays out the chart and
    /// repaints the view. Returns 0, also when there is nothing to rebuild, or -1 on a failure
    /// (after its message; memory running out is one, see open_gedcom). Defined with
    /// open_gedcom (model/recompute.h).
    int rejoue(int origin);

    /// Message boxes, status texts and the wait cursor.
    platform::Host& host;
    /// The window showing the chart (scroll range, repaint); null when there is none.
    platform::ViewPort* view = nullptr;
    /// Path of the current GEDCOM file, whole, set by every successful open; empty before the
    /// first. A re-read takes the file from here (the File menu only shows it).
    std::string gedcom_path;

private:
    std::unique_ptr<platform::MemoryProfile> own_profile_;  // for the one-argument constructor

public:
    /// Where the settings are read and written (the "Settings" section).
    platform::Profile& profile;

    // ---- Person table.
    PersonRecord* persons = nullptr;       ///< records 0..person_capacity at least
    PersonRecord* persons_copy = nullptr;  ///< drawing copy made by the tree computation
    int person_capacity = 0;               ///< highest usable index of persons
    int person_count = 0;                  ///< index of the last person
    /// Index of the last record of persons_copy. The tree computation may lower person_count
    /// below it, yet the boxes still name every copied person.
    int copy_count = 0;
    std::FILE* cache_file = nullptr;       ///< snapshot stream, null until the first read
    int code_page = 1;                     ///< CodePage of the current file
    int gedcom_language = 0;               ///< GedcomLanguage of the current file
    /// Identifiers of the persons when the file's identifiers do not number them (person k is
    /// the k-th individual); empty when each person's number comes from its identifier.
    PersonIdentifiers identifiers;

    // ---- Chart.
    int origin = 0;           ///< origin person; 0 = ask with the person chooser
    platform::PersonChooser* chooser = nullptr;  ///< asked by the tree computation; null answers "cancelled"
    int previous_origin = 0;  ///< origin before the last change by the mouse
    int asc_root = 0;         ///< person numbered 1 in the ancestor part
    int tree_type = 0;        ///< TreeType of the current chart
    TreeBox* desc_boxes = nullptr;  ///< descendant boxes, 1-based; desc_capacity + 1 boxes
    TreeBox* asc_boxes = nullptr;   ///< ancestor boxes, 1-based; asc_capacity + 1 boxes
    int desc_count = 0;       ///< boxes used in the descendant list
    int asc_count = 0;        ///< boxes used in the ancestor list
    int desc_capacity = 0;    ///< highest usable index of desc_boxes
    int asc_capacity = 0;     ///< highest usable index of asc_boxes
    Int128 pow2[128];         ///< 2^0 .. 2^127 (2^127 reads as negative)
    double* contour_max = nullptr;  ///< per-generation contours, owned by the layout while it runs
    double* contour_min = nullptr;
    DescendantScratch descendant_scratch;  ///< the layout's working memory, kept between layouts
    int desc_extent = 0;      ///< generation counts, then extents, of the layout
    int tree_extent = 0;
    double pos_max = 0;       ///< extent of the box positions over the chart
    double pos_min = 0;
    double asc_pos_max = 0;   ///< working extent of the ancestor part in the layout
    double asc_pos_min = 0;
    int filter_root[4] = {};  ///< boxes chosen in the descendant filter, 0 = slot empty
    int filter_mode = 0;      ///< FilterMode
    /// Changes whenever the boxes may have moved (tree computation, layout): what the painter
    /// derives from a layout is kept for one value of it.
    std::uint64_t layout_serial = 0;
    /// The boxes whose rectangle the last screen paint stored (descendant box k as k, ancestor
    /// box k as -k). A paint stores only the boxes of the window it paints and first clears
    /// these, so that a box outside the window never keeps a rectangle of another zoom.
    std::vector<int> stored_rects;
    /// Those of stored_rects whose rectangle holds a point (two pixels wide and high or more),
    /// in the same order, each with a copy of its rectangle: the mouse reads this short list
    /// rather than boxes spread over the whole box list.
    std::vector<MouseRect> mouse_rects;
    /// The layout_serial of the last layout, which forgot every box's rectangle.
    std::uint64_t rects_forgotten_serial = 0;
    /// The layout_serial at which a screen paint stored rectangles after that layout: while it
    /// is the current one, only the boxes of mouse_rects can hold a point, so the mouse looks at
    /// those only. 0: never.
    std::uint64_t rects_listed_serial = 0;
    /// The drawn boxes of the current layout by column, made when keep_window_on_chart first
    /// looks for them after a layout; null before.
    std::shared_ptr<const DrawnBoxIndex> drawn_box_index;

    // ---- Display state.
    std::int64_t zoom = 1;    ///< 1 = the whole chart fits the window; doubled per zoom step
    int scroll_x = 0;
    std::int64_t scroll_y = 0;
    /// The view's client size that scroll_x and scroll_y were last kept on the chart for
    /// (keep_window_on_chart): the chart is drawn to the window's size, so a position belongs to
    /// one size. {0, 0}: none yet.
    platform::ClientSize scroll_client{};
    int drag_x = 0;           ///< anchor of a Shift-drag
    int drag_y = 0;
    platform::DcObject old_font = 0;  ///< the font selected before a box font
    platform::DcObject font_year = 0;  ///< fonts made for the current drawing, 0 = none
    platform::DcObject font_name = 0;
    platform::DcObject font_event = 0;
    platform::DcObject font_spouse = 0;
    platform::DcObject font_union = 0;
    platform::DcObject font_number = 0;
    int line_height = 0;      ///< text line height of the current drawing; 0 = no text
    int year_font_ok = 0;     ///< 1 when a font for the years was found
    int max_surname_len = 0;  ///< longest texts over the shown persons, characters
    int max_first_name_len = 0;
    int max_given_names_len = 0;
    int flag_id = 0;          ///< id of the flag held in the flag bitmap
    platform::Bitmap* flag_old_bitmap = nullptr;  ///< what the flag bitmap replaced in its memory context
    int show_file_bar = 1;    ///< tool bars shown
    int show_format_bar = 1;
    int show_display_bar = 1;

    // ---- Member dialogs' values.
    GenerationLimits m_generations;
    IntervalDialog m_interval;
    ImplexStyle m_implexe;
    ExportSize m_lh;
    PrintPages m_miseenpage;
    EmptyBoxes m_casevide;

    // ---- Settings (each mirrors the profile value of the same name, see the settings table).
    int biologique = 0;       ///< 1: the first FAMC line counts and children join only that family; 0: the last, PEDI negates
    int setnom = 1;           ///< surname shown
    int epoux = 0;            ///< spouses shown
    int setprenom = 2;        ///< FirstNameMode
    int setnaissance = 0;     ///< birth year beside the box
    int setmariage = 0;       ///< marriage date shown
    int setdece = 0;          ///< death year beside the box
    int lieu = 0;             ///< birth place shown
    int interval = 1;         ///< spacing between boxes, 0..16384
    int setaccolade = 1;      ///< brace links
    int tuyau = 0;            ///< pipe links (win over braces)
    double larg = 50;         ///< box width, layout units, 10..250
    int largeur_pen = 1;      ///< pen width
    int setcousin = 1;        ///< CousinMode
    platform::LogFont lf_nom;    ///< name line
    platform::LogFont lf_epoux;  ///< spouse, marriage and number lines
    platform::LogFont lf_lieu;   ///< birth and death lines
    platform::LogFont lf_titre;  ///< title and date corners
    platform::LogFont lf_date;   ///< years beside the boxes
    ColorRef rgbColors_nom = 0;  ///< text colours of the five fonts
    ColorRef rgbColors_epoux = 0;
    ColorRef rgbColors_lieu = 0;
    ColorRef rgbColors_titre = 0;
    ColorRef rgbColors_date = 0;
    ColorRef color_pen = 0;      ///< line colour
    FillStyle texture_rectangle;  ///< fill of the person boxes
    FillStyle texture_fond;       ///< fill of the drawing background
    ColorRef texture_mariage_couleur = 0xFFFF80;  ///< fill colour of the marriage labels
    int m_hauteur = 768;      ///< export picture height
    int m_largeur = 1024;     ///< export picture width
    int inverse_nom = 0;      ///< given names before the surname
    int police_fixe = 0;      ///< 1: one fitted font size for all boxes of a paint
    std::u16string titre;     ///< title text
    int drapeau = 0;          ///< FlagLevel
    int t0 = 1;               ///< place format: PlacePartRole of place parts 1 to 5
    int t1 = 2;
    int t2 = 3;
    int t3 = 4;
    int t4 = 5;
    int inversion_temps = 0;  ///< time axis mirrored
    int p_titre = 0;          ///< TitleCorner of the title
    int d_titre = 0;          ///< TitleCorner of today's date
    int color_sex = 1;        ///< box pens by sex
    int lieu_mariage = 1;     ///< marriage place shown
    int lieu_dece = 1;        ///< death place shown
    int setsosa = 0;          ///< Sosa numbers shown
    int daten = 0;            ///< birth date shown
    int daten_epoux = 0;      ///< spouse's birth date shown
    int dated_epoux = 0;      ///< spouse's death date shown
    int lieun_epoux = 0;      ///< spouse's birth place shown
    int lieud_epoux = 0;      ///< spouse's death place shown
    int dated = 0;            ///< death date shown
    char16_t format_signe_naissance = 0xB0;  ///< sign before the birth line
    char16_t format_signe_dece = u'+';       ///< sign before the death line
    char16_t format_signe_mariage = u'=';    ///< sign before the marriage line
    int tri = 0;              ///< SortOrder
    int typeformat = 4;       ///< DateFormat
    int langue = 4;           ///< DateLanguage
    int maj = 1;              ///< surnames in capitals
    int automise = 0;         ///< check for a new version at start
    int aboville = 0;         ///< Aboville numbers shown
    int setma_gene = 0;       ///< generation numbers shown
    int diff_couple = 1;      ///< children's side bar coloured by their parents' union
    int rectangle_rond = 0;   ///< rounded boxes
    int m_haut_elip = 10;     ///< corner ellipse height, percent of the box height
    int m_larg_elip = 10;     ///< corner ellipse width, percent of the box width

private:
    void construct(const UpdateCheck& update_check);
    void allocate_tables();
    void run_update_check(const UpdateCheck& update_check);
};

/// The stamp of the state's current layout.
LayoutStamp layout_stamp(const ChartState& state);
/// True when what was made from `made` holds for the state's layout now. A state never laid out
/// (layout_serial 0) has nothing that holds: nothing tells when its boxes change.
bool is_current(const LayoutStamp& made, const ChartState& state);

}  // namespace quorvel::model
