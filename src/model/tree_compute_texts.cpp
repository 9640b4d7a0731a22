// Texts of the tree computation's status line and messages, per interface language. Data only.
#include "model/tree_compute_work.h"
#include "platform/language.h"

namespace quorvel::model {

namespace {

// One status-line or message text in each interface language; a new TreeText key needs its row at
// the same position in kTexts, since lookup is by position.
struct TextRow {
    const char16_t* french;
    const char16_t* english;
    const char16_t* italian;
};

// Indexed by TreeText.
constexpr TextRow kTexts[] = {
    {u"chargement liste", u"List loading", u"Distinta di carico"},
    {u"Calcul de l'arbre", u"Tree computation", u"Calcolo della struttura"},
    {u"Arbre limité à %d cases par la mémoire\n", u"Chart limited to %d boxes by memory\n",
     u"Albero limitato a %d caselle dalla memoria\n"},
    {u"Prise en compte de %d personnes uniquement", u"%d persons maximum", u"Esame di %d persone solo"},
    {u"Fichier GEDCOM limité à %d enfants par personne : %d", u"GEDCOM File limited to %d chidren : %d",
     u"GEDCOM è stato limitato a %d bambini per persona : %d"},
    {u"Anomalie dans les ancêtres de %s %s né(e) en %d", u"Anomaly in ancestors de %s %s born in %d",
     u"Anomalia negli antenati di %s %s nato a %d"},
};

}  // namespace

// The key's integer value must be below the row count of kTexts. The returned view points into
// static storage, so it stays valid after the call.
std::u16string_view tree_text(TreeText key) {
    const TextRow& row = kTexts[static_cast<int>(key)];
    // The language is read on each call, so a change of interface language shows in the next text
    // fetched.
    switch (platform::LANGUE) {
        case platform::LANG_ENGLISH: return row.english;
        case platform::LANG_ITALIAN: return row.italian;
        // Any language other than English or Italian, French included, gets the French text.
        default: return row.french;
    }
}

}  // namespace quorvel::model
