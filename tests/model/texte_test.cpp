/*
 * Checks texte, which returns the text for a numeric key in the language held in LANGUE. Languages
 * 0, 1 and 2 each have texts; 3 and 7 read the French ones, and a key without text gives that
 * language's missing-text string. Filter texts are label and pattern pairs separated by NULs and
 * ended by an empty entry.
 */
#include "model/texte.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/language.h"

using namespace quorvel::model;
using quorvel::platform::LANGUE;

namespace {

// Sets the global LANGUE and puts the old value back when the scope ends, so no test leaves it
// changed.
struct LanguageScope {
    int saved = LANGUE;
    explicit LanguageScope(int language) { LANGUE = language; }
    ~LanguageScope() { LANGUE = saved; }
};

std::u16string text_in(int language, int key) {
    LanguageScope scope(language);
    // The returned string is built from texte before the scope's destructor restores the language.
    return texte(key);
}

// The entries of a filter text: label, pattern, label, pattern, ... up to the empty one.
std::vector<std::u16string> filter_entries(const char16_t* text) {
    std::vector<std::u16string> entries;
    // Steps past each entry and its NUL; the loop stops at the empty entry, so the text must end
    // with two NULs.
    for (const char16_t* p = text; *p != u'\0'; p += entries.back().size() + 1) entries.emplace_back(p);
    return entries;
}

// Keys that have a text of their own in languages 0, 1 and 2.
const std::set<int> kKeysWithText = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 14, 22, 23, 24, 29, 30, 31, 32,
                                     33, 35, 36, 37, 39, 40, 41, 42, 43, 44, 45, 47, 76, 77, 78, 79, 80, 81, 82, 83, 84,
                                     85, 86, 87};

}  // namespace

TEST(Texte, TextsByLanguage) {
    struct Case {
        int language, key;
        std::u16string expected;
    } cases[] = {
        {0, 7, u"Lignes lues Nom : "},
        {3, 7, u"Lignes lues Nom : "},  // Spanish reads the French table
        {7, 7, u"Lignes lues Nom : "},
        {1, 7, u"Read lines Name : "},
        {2, 8, u"Linee Matrimonio leggere : "},
        {0, 29, u"Anomalie dans les ancêtres de %s %s né(e) en %d"},
        {2, 41, u"Donne"},
        {1, 79, u"District"},
        {0, 81, u"Généanet"},
        {1, 82, u"Unknown"},
        {0, 37, u"Pour l'aide, appuyer sur F1"},
        {1, 14, text_in(0, 14)},  // English shows the French text
        {1, 34, u"Error open file"},
        {0, 34, u"texte : absent"},
        {2, 34, u"testo: mancano"},
        {0, 13, u"texte : absent"},
        {1, 13, u"texte : missing"},
        {2, 13, u"testo: mancano"},
        {0, 0, u"texte : absent"},
        {0, 88, u"texte : absent"},
        {1, -1, u"texte : missing"},
    };
    for (const auto& c : cases) EXPECT_EQ(text_in(c.language, c.key), c.expected) << c.language << " " << c.key;
}

TEST(Texte, EveryKeyHasItsTextInEveryLanguageAndNoOther) {
    const std::u16string missing[3] = {u"texte : absent", u"texte : missing", u"testo: mancano"};
    for (int language = 0; language < 3; ++language) {
        for (int key = 1; key <= 88; ++key) {
            const std::u16string text = text_in(language, key);
            if (kKeysWithText.count(key)) {
                EXPECT_NE(text, missing[language]) << language << " " << key;
            } else if (key != 34) {
                EXPECT_EQ(text, missing[language]) << language << " " << key;
            }
        }
    }
    // Key 42 gives the same text as key 12 in each language.
    for (int language = 0; language < 3; ++language) EXPECT_EQ(text_in(language, 42), text_in(language, 12));
}

TEST(Texte, FilterTextsArePairsEndedByNuls) {
    LanguageScope scope(0);
    const auto open_picture = filter_entries(texte(10));
    // 14 entries make 7 label and pattern pairs.
    ASSERT_EQ(open_picture.size(), 14u);
    EXPECT_EQ(open_picture[0], u"Fichiers BMP *.bmp");
    EXPECT_EQ(open_picture[1], u"*.bmp");
    EXPECT_EQ(open_picture[8], u"fichiers JPEG *.jpg");
    EXPECT_EQ(open_picture[12], u"Tous les fichiers *.*");
    EXPECT_EQ(open_picture[13], u"*.*");
    EXPECT_EQ(filter_entries(texte(23)), (std::vector<std::u16string>{u"Fichier Gedcom *.ged", u"*.ged"}));
    EXPECT_EQ(filter_entries(texte(43)), (std::vector<std::u16string>{u"Fichier BMP *.bmp", u"*.bmp"}));
    for (int language = 0; language < 3; ++language) {
        LanguageScope inner(language);
        EXPECT_EQ(filter_entries(texte(10)).size(), 14u) << language;
        EXPECT_EQ(filter_entries(texte(44)).size(), 8u) << language;
        EXPECT_EQ(filter_entries(texte(45)).size(), 6u) << language;
        // Index 3 is the pattern of the second pair.
        EXPECT_EQ(filter_entries(texte(44))[3], u"*.jpg") << language;
    }
}
