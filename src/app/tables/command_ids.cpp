// Every command with its French, English and Italian ids (Spanish uses the French ones), in menu
// order, and the icon of its tool-bar buttons. The French id is the command's canonical id.
#include "app/tables/language_tables.h"

namespace quorvel::app::tables {
namespace {

constexpr CommandIds kIds[] = {
    // File menu.
    {57601, 32940, 33050, "open"},
    {32917, 32941, 33051, ""},
    {32918, 32997, 33052, ""},
    {32888, 32990, 33053, ""},
    {32883, 32945, 32883, ""},
    {32815, 32946, 33055, "export"},
    {57607, 33006, 57607, "print"},
    {57609, 33007, 57609, "print_preview"},
    {57606, 33008, 57606, "print_setup"},
    {32857, 32947, 33058, "page_setup"},
    {32793, 32793, 32793, ""},
    {32790, 32790, 32790, ""},
    {32791, 32791, 32791, ""},
    {32792, 32792, 32792, ""},
    {57665, 57665, 57665, ""},
    // Presentation menu.
    {32895, 32986, 33072, "text_properties"},
    {32892, 32988, 32892, ""},
    {32776, 33012, 33073, ""},
    {32891, 32987, 32891, ""},
    {32777, 32971, 33070, "birth_year"},
    {32778, 32952, 33074, "death_year"},
    {32852, 32981, 32852, "flag"},
    {32900, 33014, 32900, ""},
    {32901, 33049, 33075, ""},
    {32858, 32983, 33076, "empty_box"},
    {32845, 32977, 32845, ""},
    {33066, 33066, 33066, ""},
    {32846, 32978, 32846, ""},
    {32847, 32979, 32847, ""},
    {32820, 32974, 33077, ""},
    {32780, 32954, 33078, "interval"},
    {32903, 33028, 32903, ""},
    {32906, 33027, 32906, ""},
    {32905, 33026, 32905, ""},
    {32996, 33025, 33079, ""},
    {32928, 33020, 32928, "tree_descendants"},
    {32929, 33021, 32929, "tree_ancestors"},
    {32930, 33022, 32930, "tree_both"},
    {32933, 33024, 32933, "tree_siblings"},
    {32932, 33019, 32932, "tree_uncles"},
    // Format menu.
    {32783, 32958, 32783, ""},
    {32784, 32966, 32784, ""},
    {32785, 32965, 32785, ""},
    {32856, 32961, 32856, ""},
    {32896, 32985, 32896, ""},
    {32794, 32962, 32794, ""},
    {32795, 32963, 32795, ""},
    {32814, 32964, 32814, ""},
    {32925, 0, 32925, ""},
    {32842, 32975, 32842, ""},
    {32843, 32976, 32843, ""},
    {32912, 33018, 33096, ""},
    {32796, 32968, 33063, "lines"},
    {32850, 32967, 33065, "fixed_font"},
    {32851, 32969, 33064, "implex"},
    {32886, 32991, 33095, ""},
    {32889, 32989, 33094, ""},
    {32898, 33017, 33093, ""},
    {32782, 32955, 33081, ""},
    {32816, 32956, 33092, "brace"},
    {32840, 32957, 33080, ""},
    {32914, 33016, 33091, ""},
    // Display menu.
    {32773, 32950, 33059, "zoom_in"},
    {32774, 32951, 33060, "zoom_out"},
    {32807, 32970, 33061, "zoom_fit"},
    {33067, 33067, 33067, ""},
    {32880, 32984, 33090, ""},
    {59392, 59392, 59392, ""},
    {32881, 32973, 33088, ""},
    {32882, 32992, 33087, ""},
    {59393, 59393, 59393, ""},
    // "?" menu.
    {32810, 32972, 33085, "help"},
    {32911, 33010, 33084, ""},
    {32926, 32994, 33083, ""},
    {32839, 32995, 33082, ""},
    // Tool-bar buttons and keys without a menu item.
    {32779, 32953, 0, "birth_place"},
    {32855, 32982, 0, "spouses"},
    {32849, 32980, 0, "names_first"},
    {57664, 0, 0, "about"},
    {32844, 0, 0, ""},
};

// Italian buttons that name no command (nothing handles them), pictured as their places suggest.
constexpr ButtonIcon kUnhandled[] = {
    {33054, "print_preview"},
    {33057, "print_setup"},
    {33062, "help"},
};

// Further ids of a command: {id, canonical id}.
constexpr std::array<int, 2> kAliases[] = {
    {57608, 57607},  // print without the dialog
    {33056, 57607},  // the Italian file bar's print button
};

}  // namespace

const std::span<const CommandIds> kCommandIds = kIds;
const std::span<const std::array<int, 2>> kIdAliases = kAliases;
const std::span<const ButtonIcon> kUnhandledButtons = kUnhandled;

}  // namespace quorvel::app::tables
