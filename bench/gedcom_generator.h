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
};

/// What the generator wrote.
struct GeneratedFile {
    std::uint64_t bytes = 0;
    std::uint64_t lines = 0;
    int families = 0;
};

/// Writes the file at path (replacing it). Returns false when the file cannot be written.
bool write_synthetic_gedcom(const std::string& path, const GeneratorOptions& options, GeneratedFile* info = nullptr);

}  // namespace quorvel::bench
