#pragma once
// Character set tables of the GEDCOM decoders (data only; the code is in model/charset.cpp).
#include <array>
#include <cstdint>

namespace quorvel::model::tables {

/// One character of ANSEL's upper half.
struct AnselChar {
    std::uint8_t byte;
    char16_t code;
};

/// ANSEL (the MARC-8 extended Latin set, ANSI/NISO Z39.47) with GEDCOM's additions: the special
/// letters and signs 0xA1..0xCF and the combining marks 0xE0..0xFE (written before their letter).
/// The bytes it leaves undefined are read as Windows-1252 reads them.
extern const std::array<AnselChar, 70> kAnsel;

/// The small Windows-1252 letters 0xE0..0xFE that upper-case to the byte minus 0x20.
extern const std::array<std::uint8_t, 23> kUpperableAccented;

}  // namespace quorvel::model::tables
