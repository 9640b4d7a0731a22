#pragma once
// A deterministic generator of large synthetic GEDCOM files for the reader benchmarks: INDI
// records with names, sexes, dated and placed births and deaths, occupations, notes continued
// by CONC lines and change dates; FAM records with partners, children, marriage dates and places
// (remarriages included, some with the marriage before the partners); NOTE and SOUR records.
// The same options always give the same bytes.
#include <cstdint>
#include <string>

namespace quorvel::bench {

struct GeneratorOptions {
    int persons = 1000;      ///< number of INDI records, 1 or more
    bool sparse = false;     ///< identifiers spread out (reading-order numbering) instead of 1..n
    std::uint64_t seed = 1;  ///< the same seed gives the same file
    /// Instead of random couples over the whole file: one founding couple (persons 1 and 2) and
    /// their descendants, each married to a partner from outside who has no parents, with 1 to
    /// 4 children per couple, generation after generation, until the persons run out. About
    /// half the persons are descendants of person 1: a large descendant chart.
    bool dynasty = false;
    /// The same text in UTF-16 little-endian after a byte-order mark, its CHAR line saying
    /// UNICODE instead of UTF-8: the twin of the UTF-8 file, to time the reader's conversion.
    bool utf16 = false;
    /// The same text with its accented letters written without their accents (ASCII alone), its
    /// CHAR line saying ANSI instead of UTF-8: an 8-bit file whose bytes are all ASCII.
    bool ansi = false;
};

/// What the generator wrote.
struct GeneratedFile {
    std::uint64_t bytes = 0;  ///< of the file, in its encoding
    std::uint64_t lines = 0;
    int families = 0;
};

/// Writes the file at path (replacing it). Returns false when the file cannot be written.
bool write_synthetic_gedcom(const std::string& path, const GeneratorOptions& options, GeneratedFile* info = nullptr);

}  // namespace quorvel::bench
