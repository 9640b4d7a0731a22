// The update rules: which ids get a check mark or an enabled state from which condition. A rule
// serves only the ids it lists; the same command's other ids have no update handler.
#include "app/tables/language_tables.h"
#include "app/update_predicates.h"

namespace quorvel::app::tables {
namespace {

using model::ChartState;
using namespace predicates;

// Each row lists up to three command ids, with 0 filling the unused slots, then an optional
// enabling condition and an optional check-mark condition. The tree-type rows use both: the 7 row
// is enabled only while asc_count >= 2 and checked only while tree_type == 7. Rows that test one
// member with different values form a group where at most one row holds. For example, setcousin 0
// to 3 checks exactly one of four rows, while drapeau 0 or setprenom 0 matches no row, so nothing
// in those groups is checked.
constexpr UpdateRule kRules[] = {
    {{32776, 33012, 33073}, nullptr, equals<&ChartState::setprenom, 2>},
    {{32892, 32988, 0}, nullptr, equals<&ChartState::setprenom, 1>},
    {{32891, 32987, 0}, nullptr, equals<&ChartState::setprenom, 3>},
    {{32777, 32971, 33070}, nullptr, equals<&ChartState::setnaissance, 1>},
    {{32778, 32952, 33074}, nullptr, equals<&ChartState::setdece, 1>},
    {{32779, 32953, 0}, nullptr, equals<&ChartState::lieu, 1>},
    {{32855, 32982, 0}, nullptr, equals<&ChartState::epoux, 1>},
    {{32849, 32980, 0}, nullptr, equals<&ChartState::inverse_nom, 1>},
    {{32850, 32967, 33065}, nullptr, equals<&ChartState::police_fixe, 1>},
    {{32886, 32991, 33095}, nullptr, equals<&ChartState::inversion_temps, 1>},
    {{32782, 32955, 33081}, nullptr, equals<&ChartState::tuyau, 1>},
    {{32816, 32956, 33092}, nullptr, equals<&ChartState::setaccolade, 1>},
    {{32914, 33016, 33091}, nullptr, equals<&ChartState::maj, 1>},
    {{32996, 33025, 33079}, nullptr, equals<&ChartState::biologique, 1>},
    {{32852, 32981, 0}, nullptr, equals<&ChartState::drapeau, 1>},
    {{32900, 33014, 0}, nullptr, equals<&ChartState::drapeau, 2>},
    {{32901, 33049, 33075}, nullptr, equals<&ChartState::drapeau, 3>},
    {{32903, 33028, 0}, nullptr, equals<&ChartState::tri, 0>},
    {{32906, 33027, 0}, nullptr, equals<&ChartState::tri, 1>},
    {{32905, 33026, 0}, nullptr, equals<&ChartState::tri, 2>},
    {{32846, 32978, 0}, nullptr, equals<&ChartState::setcousin, 0>},
    {{33066, 0, 0}, nullptr, equals<&ChartState::setcousin, 1>},
    {{32847, 32979, 0}, nullptr, equals<&ChartState::setcousin, 2>},
    {{32845, 32977, 0}, nullptr, equals<&ChartState::setcousin, 3>},
    {{32928, 33020, 0}, root_has_children, equals<&ChartState::tree_type, 1>},
    {{32929, 33021, 0}, has_ancestors, equals<&ChartState::tree_type, 2>},
    {{32930, 33022, 0}, nullptr, equals<&ChartState::tree_type, 3>},
    {{32933, 33024, 0}, has_ancestors, equals<&ChartState::tree_type, 7>},
    {{32932, 33019, 0}, has_ancestors, equals<&ChartState::tree_type, 15>},
    {{32880, 32984, 33090}, nullptr, is_set<&ChartState::show_file_bar>},
    {{32881, 32973, 33088}, nullptr, is_set<&ChartState::show_format_bar>},
    {{32882, 32992, 33087}, nullptr, is_set<&ChartState::show_display_bar>},
    {{32917, 32941, 33051}, has_boxes, nullptr},
    {{32918, 0, 0}, has_previous_origin, nullptr},
    {{32888, 0, 0}, has_several_boxes, nullptr},
    {{32815, 0, 0}, has_several_boxes, nullptr},
    {{32774, 0, 0}, is_zoomed_in, nullptr},
};

}  // namespace

// The span views the constant array, which has static storage, so it stays valid for the whole run
// and keeps the rows in the order written.
const std::span<const UpdateRule> kUpdateRules = kRules;

}  // namespace quorvel::app::tables
