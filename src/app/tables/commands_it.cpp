// The Italian resource set: menu, keys and tool bars, texts exactly as shown.
#include "app/tables/language_tables.h"

namespace quorvel::app::tables {
namespace {

// Ids come from the third column of kIds. Where that column repeats the French id, as for Gedcom
// format, print, the first-name submenu and the fonts and colours, the item sends the canonical id
// itself. The recent-file rows and quit use the ids shared by every language.
constexpr MenuRow kMenu[] = {
    {0, kPopup, "&File"},
    {1, 33050, "&Apri...\tCtrl+O"},
    {1, 33051, "Scelta nuova persona\tF3"},
    {1, 33052, "Rappresentazione precedente\tF2"},
    {1, 33053, "Filtro"},
    {1, 32883, "Formato Gedcom"},
    {1, 33055, "&Esportare immagine"},
    {1, 57607, "&Stampare...\tCtrl+P"},
    {1, 57609, "Scorto prima dell'impressione"},
    {1, 57606, "Configuration dell'impressione"},
    {1, 33058, "&Impaginazione"},
    {1, kSeparator, ""},
    {1, 32793, "- "},
    {1, 32790, "- "},
    {1, 32791, "- "},
    {1, 32792, "- "},
    {1, kSeparator, ""},
    {1, 57665, "Lasciare"},

    {0, kPopup, "&Presentazione"},
    {1, 33072, "Proprietà testo"},
    {1, kPopup, "&Nome"},
    {2, 32892, "Iniziale"},
    {2, 33073, "Nome"},
    {2, 32891, "Nomi"},
    {1, 33070, "N&ascita"},
    {1, 33074, "&Decesso"},
    {1, kPopup, "&Bandiera"},
    {2, 32852, "&Paese"},
    {2, 32900, "P&rovincia"},
    {2, 33075, "&Dipartimento"},
    {1, 33076, "&Scatola vuota"},
    {1, kPopup, "C&ousinages"},
    {2, 32845, "&Con cousinage"},
    {2, 33066, "Con cousinage optimiser"},
    {2, 32846, "&Senza cousinage"},
    {2, 32847, "&Duplicato"},
    {1, 33077, "&Generazioni"},
    {1, 33078, "&Intervallo"},
    {1, kPopup, "Selezione"},
    {2, 32903, "&Nome"},
    {2, 32906, "N&ascita"},
    {2, 32905, "&Decesso"},
    {1, 33079, "Genitore biologico"},
    {1, kPopup, "Tipo"},
    {2, 32928, "Discesa"},
    {2, 32929, "Ascendenza"},
    {2, 32930, "Ascendenza + discesa"},
    {2, 32933, "Fratello e sorella"},
    {2, 32932, "Zio e zia"},

    {0, kPopup, "&Formato"},
    {1, kPopup, "P&olizia"},
    {2, 32783, "&Nome"},
    {2, 32784, "&Luogo"},
    {2, 32785, "&Data"},
    {2, 32856, "&Coniuge"},
    {2, 32896, "&Titolo"},
    {1, kPopup, "C&olore"},
    {2, 32794, "&Caratteristica"},
    {2, 32795, "&Rettangolo"},
    {2, 32814, "&Fondo"},
    {2, 32925, "Matrimonio"},
    {1, kPopup, "Struttura"},
    {2, 32842, "&Rettangolo"},
    {2, 32843, "&Fondo"},
    {1, 33096, "&Data"},
    {1, 33063, "Caratteristica"},
    {1, 33065, "&Polizia fissa"},
    {1, 33064, "&Implexe"},
    {1, 33095, "Inversione tempo"},
    {1, 33094, "Titolo"},
    {1, 33093, "Testo"},
    {1, kPopup, "&Forma"},
    {2, 33081, "&Condotto"},
    {2, 33092, "&Graffa"},
    {2, 33080, "Dimensione &quadro"},
    {1, 33091, "Maiuscola"},

    {0, kPopup, "&Visualizzazione"},
    {1, 33059, "&Zoom prima"},
    {1, 33060, "Zoom posteriore"},
    {1, 33061, "Difetto"},
    {1, 33067, "Copiare"},
    {1, 33090, "Sbarra archivio"},
    {1, 59392, "&Sbarra presentazione"},
    {1, 33088, "Sbarra formato"},
    {1, 33087, "Sbarra visualizzazione"},
    {1, 59393, "Sbarra di s&tato"},

    {0, kPopup, "&?"},
    {1, 33085, "A&iuto  \tF1"},
    {1, 33084, "R.A.Z opzioni"},
    {1, 33083, "Verificate la disponibilità d'aggiornamento"},
    {1, 33082, "&A proposito di quorvel"},
};

// The keys the menu shows work: the French keys, sending the Italian ids (F2 has no menu item:
// it sends the French id, as in English).
constexpr Accelerator kAccelerators[] = {
    {"F1", 33085}, {"F2", 32844}, {"F3", 33051}, {"PgUp", 33059},
    {"PgDown", 33060}, {"Ctrl+O", 33050}, {"Ctrl+P", 57607},
};

// The presentation bar holds the English file bar's buttons. 33054, 33057 and 33062 are handled
// nowhere and stay disabled.
constexpr int kPresentationButtons[] = {32940, 0, 32946, 0, 33007, 33006, 33008, 32947};
// Open, export, print and page setup use Italian ids, with 33056 reaching print through kAliases.
// 33054 and 33057 name no command and show the print-preview and print-setup icons from
// kUnhandled.
constexpr int kFileButtons[] = {33050, 0, 33055, 0, 33054, 33056, 33057, 33058};
// Italian zoom in, zoom out and zoom fit, then after a gap 33062, which no command handles and
// which takes the help icon from kUnhandled.
constexpr int kDisplayButtons[] = {33059, 33060, 33061, 0, 33062};
// Line thickness, fixed font and implex with the Italian ids of the Format menu rows; the Spanish
// set uses this same list.
constexpr int kFormatButtons[] = {33063, 33065, 33064};

// Italian texts for the three buttons that name no command. No menu row carries these ids, so only
// these texts describe them.
constexpr ButtonText kButtonTexts[] = {
    {33054, "Anteprima di stampa"},
    {33057, "Impostazione della stampa"},
    {33062, "Aiuto"},
};

}  // namespace

// The presentation bar carries the English file-bar list, so its buttons send English ids to the
// same commands the Italian file bar reaches with Italian ids. The captions are Italian except for
// the display bar.
const LanguageTables kItalian = {
    Language::italian,
    kMenu,
    kAccelerators,
    {{{"Presentazione", kPresentationButtons},
      {"File", kFileButtons},
      {"Display", kDisplayButtons},
      {"Formato", kFormatButtons}}},
    kButtonTexts,
};

}  // namespace quorvel::app::tables
