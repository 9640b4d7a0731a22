// The Spanish resource set: menu with the French ids, texts exactly as shown, and the French
// keys. It has no presentation bar (that bar stays empty); the other bars are the Italian ones,
// and the bar captions are the French ones.
#include "app/tables/language_tables.h"

namespace quorvel::app::tables {
namespace {

// The rows follow the French menu, row for row, with the same ids, so every item sends the
// canonical id of its command. Only the texts differ. The four "- " rows are the recent-file
// items, with the ids that RecentFiles::kCommandIds lists.
constexpr MenuRow kMenu[] = {
    {0, kPopup, "&Archivo"},
    {1, 57601, "A&bierta...\tCtrl+O"},
    {1, 32917, "&Elección de nueva persona "},
    {1, 32918, "&Representación anterior\tF2"},
    {1, 32888, "&Filtro"},
    {1, 32883, "&Gedcom Formato"},
    {1, 32815, "E&xportación de imágenes"},
    {1, 57607, "&Imprimir...\tCtrl+P"},
    {1, 57609, "&Vista previa de impresión"},
    {1, 57606, "C&onfigurar impresión"},
    {1, 32857, "&Diseño"},
    {1, kSeparator, ""},
    {1, 32793, "- "},
    {1, 32790, "- "},
    {1, 32791, "- "},
    {1, 32792, "- "},
    {1, kSeparator, ""},
    {1, 57665, "De&jar"},

    {0, kPopup, "&Presentación"},
    {1, 32895, "Texto de la propiedad"},
    {1, kPopup, "&Nombre"},
    {2, 32892, "Inicial"},
    {2, 32776, "Nombre"},
    {2, 32891, "Apellidos"},
    {1, 32777, "N&acimiento"},
    {1, 32778, "&Muertes"},
    {1, kPopup, "Bande&ra"},
    {2, 32852, "&País"},
    {2, 32900, "P&rovincia"},
    {2, 32901, "&Departamento"},
    {1, 32858, "&Celda vacía"},
    {1, kPopup, "C&ousinages"},
    {2, 32845, "&Con primos"},
    {2, 33066, "Parentesco con optimizado"},
    {2, 32846, "&Sin parentesco"},
    {2, 32847, "&Duplicado"},
    {1, 32820, "&Generaciones"},
    {1, 32780, "&Intervalo de"},
    {1, kPopup, "Tri"},
    {2, 32903, "&Nombre"},
    {2, 32906, "N&acimiento"},
    {2, 32905, "&Muertes"},
    {1, 32996, "Los padres biológicos"},
    {1, kPopup, "Tipo"},
    {2, 32928, "Descenso"},
    {2, 32929, "Ascendencia"},
    {2, 32930, "Descenso Descenso +"},
    {2, 32933, "Hermano y hermana"},
    {2, 32932, "El tío y la tía"},

    {0, kPopup, "&Formato"},
    {1, kPopup, "F&uente"},
    {2, 32783, "&Nombre"},
    {2, 32784, "&Localización"},
    {2, 32785, "&Fecha"},
    {2, 32856, "&Cónyuge"},
    {2, 32896, "&Título"},
    {1, kPopup, "Color"},
    {2, 32794, "&Rasgo"},
    {2, 32795, "R&ectángulo"},
    {2, 32814, "&Antecedentes"},
    {2, 32925, "Matrimonio"},
    {1, kPopup, "Texture"},
    {2, 32842, "&Rectángulo"},
    {2, 32843, "&Antecedentes"},
    {1, 32912, "&Fecha"},
    {1, 32796, "Rasgo"},
    {1, 32850, "&Establece la policía"},
    {1, 32851, "&Implexe"},
    {1, 32886, "Inversión de tiempo"},
    {1, 32889, "Título"},
    {1, 32898, "Texto"},
    {1, kPopup, "&Salud"},
    {2, 32782, "&Tubería"},
    {2, 32816, "&Premio"},
    {2, 32840, "Tamaño del marco"},
    {1, 32914, "Mayúsculas"},

    {0, kPopup, "&Affichage"},
    {1, 32773, "&Zoom +"},
    {1, 32774, "Zoom -"},
    {1, 32807, "Por defecto"},
    {1, 33067, "Copiar"},
    {1, 32880, "Archivo Bar"},
    {1, 59392, "&Presentación de barras"},
    {1, 32881, "Barra de formato"},
    {1, 32882, "Mostrar barra de"},
    {1, 59393, "Barra de estado"},

    {0, kPopup, "&?"},
    {1, 32810, "Ayuda  \tF1"},
    {1, 32911, "Restablecer opciones"},
    {1, 32926, "&Consulte la disponibilidad de actualización"},
    {1, 32839, "&Acerca de Quorvel..."},
};

// The keys the menu shows work: the French table, whose ids the menu uses.
constexpr Accelerator kAccelerators[] = {
    {"F1", 32810}, {"F2", 32844}, {"F3", 32917}, {"PgUp", 32773},
    {"PgDown", 32774}, {"Ctrl+O", 57601}, {"Ctrl+P", 57607},
};

// This is the Italian file bar id for id. Its buttons therefore send Italian ids while the menu
// sends French ones. 33056 reaches print through kAliases, and 33054 and 33057 name no command,
// taking their icons from kUnhandled.
constexpr int kFileButtons[] = {33050, 0, 33055, 0, 33054, 33056, 33057, 33058};
// Italian zoom in, zoom out and zoom fit, then 33062, which no command handles and which is
// pictured as help.
constexpr int kDisplayButtons[] = {33059, 33060, 33061, 0, 33062};
// The Italian format-bar ids for line thickness, fixed font and implex, the same three commands as
// on every other format bar.
constexpr int kFormatButtons[] = {33063, 33065, 33064};

// Spanish texts for the three buttons that name no command. They appear in no menu row, so these
// are their only texts.
constexpr ButtonText kButtonTexts[] = {
    {33054, "Vista previa de impresión"},
    {33057, "Configurar impresión"},
    {33062, "Ayuda"},
};

}  // namespace

// The empty span gives the presentation bar no buttons at all. The three other bars use the
// Italian lists above, while the captions stay in French.
const LanguageTables kSpanish = {
    Language::spanish,
    kMenu,
    kAccelerators,
    {{{"Présentation", {}},
      {"Fichier", kFileButtons},
      {"Affichage", kDisplayButtons},
      {"Format", kFormatButtons}}},
    kButtonTexts,
};

}  // namespace quorvel::app::tables
