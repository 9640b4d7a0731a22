// The French resource set: menu, accelerators and tool bars, texts exactly as shown.
#include "app/tables/language_tables.h"

namespace quorvel::app::tables {
namespace {

// The rows follow the order of command_ids.cpp's kIds and use its first column, so no id here
// needs an alias. The four "- " rows carry RecentFiles::kCommandIds, and their text begins with
// "-" like a free entry.
constexpr MenuRow kMenu[] = {
    {0, kPopup, "&Fichier"},
    {1, 57601, "&Ouvrir...\tCtrl+O"},
    {1, 32917, "Choix nouvelle personne\tF3"},
    {1, 32918, "Représentation précédente\tF2"},
    {1, 32888, "Filtre"},
    {1, 32883, "Format Gedcom"},
    {1, 32815, "&Exporter image"},
    {1, 57607, "&Imprimer...\tCtrl+P"},
    {1, 57609, "Aperçu a&vant impression"},
    {1, 57606, "C&onfiguration de l'impression"},
    {1, 32857, "&Mise en page"},
    {1, kSeparator, ""},
    {1, 32793, "- "},
    {1, 32790, "- "},
    {1, 32791, "- "},
    {1, 32792, "- "},
    {1, kSeparator, ""},
    {1, 57665, "&Quitter"},

    {0, kPopup, "&Présentation"},
    {1, 32895, "Propriété texte"},
    {1, kPopup, "&Prénom"},
    {2, 32892, "Initiale"},
    {2, 32776, "Prénom"},
    {2, 32891, "Prénoms"},
    {1, 32777, "N&aissance"},
    {1, 32778, "&Décés"},
    {1, kPopup, "D&rapeau"},
    {2, 32852, "&Pays"},
    {2, 32900, "P&rovince"},
    {2, 32901, "&Département"},
    {1, 32858, "&Case vide"},
    {1, kPopup, "C&ousinages"},
    {2, 32845, "&Avec cousinage"},
    {2, 33066, "Avec cousinage optimisé"},
    {2, 32846, "&Sans cousinage"},
    {2, 32847, "&Dupliqué"},
    {1, 32820, "&Générations"},
    {1, 32780, "&Intervalle"},
    {1, kPopup, "Tri"},
    {2, 32903, "&Nom"},
    {2, 32906, "N&aissance"},
    {2, 32905, "&Décés"},
    {1, 32996, "Parent bilogique"},
    {1, kPopup, "Type"},
    {2, 32928, "Descendance"},
    {2, 32929, "Ascendance"},
    {2, 32930, "Ascendance + Descendance"},
    {2, 32933, "Frère et Soeur"},
    {2, 32932, "Oncle et Tante"},

    {0, kPopup, "&Format"},
    {1, kPopup, "P&olice"},
    {2, 32783, "&Nom"},
    {2, 32784, "&Lieu"},
    {2, 32785, "&Date"},
    {2, 32856, "&Epoux"},
    {2, 32896, "&Titre"},
    {1, kPopup, "C&ouleur"},
    {2, 32794, "&Trait"},
    {2, 32795, "&Rectangle"},
    {2, 32814, "&Fond"},
    {2, 32925, "Mariage"},
    {1, kPopup, "Texture"},
    {2, 32842, "&Rectangle"},
    {2, 32843, "&Fond"},
    {1, 32912, "&Date"},
    {1, 32796, "Trait"},
    {1, 32850, "&Police Fixe"},
    {1, 32851, "&Implexe"},
    {1, 32886, "Inversion temps"},
    {1, 32889, "Titre"},
    {1, 32898, "Texte"},
    {1, kPopup, "&Forme"},
    {2, 32782, "&Tuyau"},
    {2, 32816, "&Accolade"},
    {2, 32840, "Taille &cadre"},
    {1, 32914, "Majuscule"},

    {0, kPopup, "&Affichage"},
    {1, 32773, "&Zoom avant"},
    {1, 32774, "Zoom &arrière"},
    {1, 32807, "Défaut"},
    {1, 33067, "Copier"},
    {1, 32880, "Barre Fichier"},
    {1, 59392, "&Barre Présentation"},
    {1, 32881, "Barre Format"},
    {1, 32882, "Barre Affichage"},
    {1, 59393, "Barre d'é&tat"},

    {0, kPopup, "&?"},
    {1, 32810, "A&ide  \tF1"},
    {1, 32911, "R.A.Z options"},
    {1, 32926, "&Vérifiez la disponibilité de mise à jour"},
    {1, 32839, "&A propos de quorvel..."},
};

// Each key whose text appears in a menu row sends that row's id. F1 gives help, F3 a new origin,
// Ctrl+O open and Ctrl+P print. PgUp and PgDown send zoom in and zoom out. F2 sends 32844, whose
// kIds row has no English or Italian id and no menu item, while the menu row showing F2 carries
// 32918.
constexpr Accelerator kAccelerators[] = {
    {"F1", 32810}, {"F2", 32844}, {"F3", 32917}, {"PgUp", 32773},
    {"PgDown", 32774}, {"Ctrl+O", 57601}, {"Ctrl+P", 57607},
};

// The display bar sends the English zoom ids, and its last button is the application's About.
constexpr int kPresentationButtons[] = {32895, 32849, 32777, 32778, 32779, 32855, 32852, 0, 32858,
                                        32780, 32816, 0,     32928, 32929, 32930, 32933, 32932};
// French open, export, print preview, print, print setup and page setup, with 0 splitting them
// into groups, the same layout as the English file bar.
constexpr int kFileButtons[] = {57601, 0, 32815, 0, 57609, 57607, 57606, 32857};
// 32950, 32951 and 32970 are the English column of kIds for zoom in, zoom out and zoom fit. 57664
// has only a French id in kIds, with icon "about", and appears in no menu row.
constexpr int kDisplayButtons[] = {32950, 32951, 32970, 0, 57664};
// Line thickness, fixed font and implex, the French ids of the Format menu's three items.
constexpr int kFormatButtons[] = {32796, 32850, 32851};

// Texts for the four buttons whose ids appear in no French menu row: names first, birth place,
// spouses and About.
constexpr ButtonText kButtonTexts[] = {
    {32849, "Prénom avant le nom"},
    {32779, "Lieu de naissance"},
    {32855, "Epoux"},
    {57664, "A propos de Quorvel"},
};

}  // namespace

// The bar captions here are the ones the Spanish set also uses for its bars.
const LanguageTables kFrench = {
    Language::french,
    kMenu,
    kAccelerators,
    {{{"Présentation", kPresentationButtons},
      {"Fichier", kFileButtons},
      {"Affichage", kDisplayButtons},
      {"Format", kFormatButtons}}},
    kButtonTexts,
};

}  // namespace quorvel::app::tables
