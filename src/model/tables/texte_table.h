#pragma once
// The interface text table (data only; the lookup is model/texte.cpp).
#include <cstddef>

namespace quorvel::model::tables {

/// The texts of one key; a null pointer where the language has no text for it.
struct TextEntry {
    int key;
    const char16_t* french;
    const char16_t* english;
    const char16_t* italian;
};

extern const TextEntry kTextTable[];
extern const std::size_t kTextTableSize;

/// What a key without a text gives, by language.
extern const char16_t* const kMissingTextFrench;
extern const char16_t* const kMissingTextEnglish;
extern const char16_t* const kMissingTextItalian;

}  // namespace quorvel::model::tables
