// The English resource set: menu, accelerators and tool bars, texts exactly as shown.
#include "app/tables/language_tables.h"

namespace quorvel::app::tables {
namespace {

// Each row's first number places it: 0 for a top-level popup, 1 for its items, 2 for the items of
// a nested popup. Then comes the command id, or kPopup or kSeparator, and then the text, with any
// shortcut after a tab. Command ids are the English column of command_ids.cpp's kIds, except rows
// whose id is shared by all languages. The four "- " rows carry RecentFiles::kCommandIds in order,
// and their text begins with "-" like a free entry.
constexpr MenuRow kMenu[] = {
    {0, kPopup, "&File"},
    {1, 32940, "&Open..\tCtrl+O"},
    {1, 32941, "Choice of a new origin\tF3"},
    {1, 32997, "Preceding representation\tF2"},
    {1, 32990, "Filter"},
    {1, 32945, "&Gedcom Format"},
    {1, 32946, "&Export picture"},
    {1, 33006, "&Print..\tCtrl+P"},
    {1, 33007, "P&rint preview"},
    {1, 33008, "Pr&int Setup"},
    {1, 32947, "&Page Setup"},
    {1, kSeparator, ""},
    {1, 32793, "- "},
    {1, 32790, "- "},
    {1, 32791, "- "},
    {1, 32792, "- "},
    {1, kSeparator, ""},
    {1, 57665, "&Quit"},

    {0, kPopup, "&Presentation"},
    {1, 32986, "Text propriety"},
    {1, kPopup, "&First Name"},
    {2, 32988, "Iniitial"},
    {2, 33012, "First Name"},
    {2, 32987, "First Names"},
    {1, 32971, "&Birth"},
    {1, 32952, "&Death"},
    {1, kPopup, "Flag"},
    {2, 32981, "&Country"},
    {2, 33014, "P&rovince"},
    {2, 33049, "&Department"},
    {1, 32983, "&Empty Box"},
    {1, kPopup, "C&ousins"},
    {2, 32977, "&With cousins"},
    {2, 33066, "With optimized cousins"},
    {2, 32978, "Without &cousins"},
    {2, 32979, "&Copy"},
    {1, 32974, "&Generations"},
    {1, 32954, "&Interval"},
    {1, kPopup, "Sorting"},
    {2, 33028, "&Name"},
    {2, 33027, "Birth"},
    {2, 33026, "Death"},
    {1, 33025, "Biological parent"},
    {1, kPopup, "Type"},
    {2, 33020, "Descendance"},
    {2, 33021, "Ancestry"},
    {2, 33022, "Ancestry + Descendance"},
    {2, 33024, "Brothers and sisters"},
    {2, 33019, "Uncles and Aunts"},

    // The English set has no marriage colour item.
    {0, kPopup, "&Format"},
    {1, kPopup, "&Font"},
    {2, 32958, "&Name"},
    {2, 32966, "&Place"},
    {2, 32965, "&Date"},
    {2, 32961, "&Spouse"},
    {2, 32985, "&Titre"},
    {1, kPopup, "&Color"},
    {2, 32962, "&Line"},
    {2, 32963, "&Rectangle"},
    {2, 32964, "&Background"},
    {1, kPopup, "Texture"},
    {2, 32975, "&Rectangle"},
    {2, 32976, "&Background"},
    {1, 33018, "&Date"},
    {1, 32968, "&Line thickness"},
    {1, 32967, "&Fixed font"},
    {1, 32969, "&Implexe"},
    {1, 32991, "Times inversion"},
    {1, 32989, "Title"},
    {1, 33017, "Text"},
    {1, kPopup, "&Shape"},
    {2, 32955, "&Pipe"},
    {2, 32956, "&Brace"},
    {2, 32957, "&Size Frame"},
    {1, 33016, "Capital"},

    {0, kPopup, "&Display"},
    {1, 32950, "&Zoom in"},
    {1, 32951, "Zoom &out"},
    {1, 32970, "Defaut"},
    {1, 33067, "Copy"},
    {1, 32984, "&File Bar"},
    {1, 59392, "&Presentation Bar"},
    {1, 32973, "&Format Bar"},
    {1, 32992, "D&isplay Bar"},
    {1, 59393, "&Status Bar"},

    {0, kPopup, "&?"},
    {1, 32972, "&Help \tF1"},
    {1, 33010, "Default options"},
    {1, 32994, "&Control the availability of new version"},
    {1, 32995, "&About Quorvel"},
};

// Some keys send the French ids, which the English menu does not show.
constexpr Accelerator kAccelerators[] = {
    {"F1", 32810}, {"F2", 32844}, {"F3", 32941}, {"PgUp", 32773},
    {"PgDown", 32774}, {"Ctrl+O", 57601}, {"Ctrl+P", 57607},
};

// The presentation bar's buttons in order, each holding a command id, with 0 splitting them into
// groups. Here they are text properties, names first, birth, death, birth place, spouses and
// country flag; then empty box, interval and brace; then the five chart types. 32980, 32953 and
// 32982 have no row in the menu above.
constexpr int kPresentationButtons[] = {32986, 32980, 32971, 32952, 32953, 32982, 32981, 0, 32983,
                                        32954, 32956, 0,     33020, 33021, 33022, 33024, 33019};
// File bar: open, export, print preview, print, print setup and page setup, all with English ids.
// The Italian set reuses this list as its presentation bar.
constexpr int kFileButtons[] = {32940, 0, 32946, 0, 33007, 33006, 33008, 32947};
// Display bar: zoom in, zoom out and zoom fit, then help after a gap, all with the English ids of
// the Display and "?" menu rows.
constexpr int kDisplayButtons[] = {32950, 32951, 32970, 0, 32972};
// Format bar: line thickness, fixed font and implex, the English ids of the Format menu rows.
constexpr int kFormatButtons[] = {32968, 32967, 32969};

// Texts for the three presentation buttons whose ids appear in no English menu row, so no menu
// text can name them.
constexpr ButtonText kButtonTexts[] = {
    {32980, "First names before the name"},
    {32953, "Birth place"},
    {32982, "Spouses"},
};

}  // namespace

// The bars come in the order presentation, file, display, format, each with its caption and
// buttons; every language's table keeps this order.
const LanguageTables kEnglish = {
    Language::english,
    kMenu,
    kAccelerators,
    {{{"Presentation", kPresentationButtons},
      {"File", kFileButtons},
      {"Display", kDisplayButtons},
      {"Format", kFormatButtons}}},
    kButtonTexts,
};

}  // namespace quorvel::app::tables
