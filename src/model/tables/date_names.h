#pragma once
// Words and month names of printed dates, indexed by DateLanguage (0..7).
namespace quorvel::model::tables {

/// Qualifier words: before, between, after, about (qualifiers 1..4), then the "and" word.
struct DateWords {
    const char16_t* before;
    const char16_t* between;
    const char16_t* after;
    const char16_t* about;
    const char16_t* and_word;
};

extern const DateWords kDateWords[8];
extern const char16_t* const kShortMonthNames[8][12];
extern const char16_t* const kLongMonthNames[8][12];
/// French Republican months 1..13, the same in every language.
extern const char16_t* const kRepublicanShortNames[13];
extern const char16_t* const kRepublicanLongNames[13];

}  // namespace quorvel::model::tables
