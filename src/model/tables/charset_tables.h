#pragma once
// Character set tables of the GEDCOM decoders (data only; the code is in model/charset.cpp).
#include <array>
#include <cstdint>

namespace quorvel::model::tables {

/// One ANSEL combining mark and the Windows-1252 results of the letters it can precede:
/// results[i] is the precomposed form of letters[i].
struct AnselMark {
    std::uint8_t mark;
    const char* letters;
    const char* results;
};

extern const std::array<AnselMark, 5> kAnselMarks;

/// Windows-1252 byte of each code page 850 byte 0x80..0xAF.
extern const std::array<std::uint8_t, 48> kOem850ToAnsi;

/// The small Windows-1252 letters 0xE0..0xFE that upper-case to the byte minus 0x20.
extern const std::array<std::uint8_t, 23> kUpperableAccented;

}  // namespace quorvel::model::tables
