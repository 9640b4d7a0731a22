// Lookup of the interface text table in the interface language.
#include "model/texte.h"

#include <algorithm>

#include "model/tables/texte_table.h"
#include "platform/language.h"

namespace quorvel::model {

const char16_t* texte(TextKey key) {
    const int language = platform::LANGUE;
    const tables::TextEntry* end = tables::kTextTable + tables::kTextTableSize;
    // A linear scan on each call; the first row with the key wins.
    const tables::TextEntry* entry =
        std::find_if(tables::kTextTable, end, [key](const tables::TextEntry& e) { return e.key == key; });
    const char16_t* text = nullptr;
    if (entry != end)
        text = language == platform::LANG_ENGLISH   ? entry->english
               : language == platform::LANG_ITALIAN ? entry->italian
                                                    : entry->french;
    // Text is still null both for a key not in the table and for a row whose column in this
    // language is null, so both cases give the same missing text.
    if (text) return text;
    return language == platform::LANG_ENGLISH   ? tables::kMissingTextEnglish
           : language == platform::LANG_ITALIAN ? tables::kMissingTextItalian
                                                : tables::kMissingTextFrench;
}

}  // namespace quorvel::model
