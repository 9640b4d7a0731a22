// generate_gedcom PERSONS [sparse|dynasty] [utf16|ansi] OUT.ged: writes the benchmarks' synthetic
// GEDCOM file, for profiling or looking at it. The same arguments always give the same bytes.
// `dynasty` makes one large family of descendants of person 1 (see GeneratorOptions::dynasty);
// `utf16` writes the same text in UTF-16 (GeneratorOptions::utf16), `ansi` in ASCII under CHAR
// ANSI (GeneratorOptions::ansi).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gedcom_generator.h"

int main(int argc, char** argv) {
    bool sparse = false, dynasty = false, utf16 = false, ansi = false, known = argc >= 3 && argc <= 5;
    for (int k = 2; known && k + 1 < argc; ++k) {
        if (std::strcmp(argv[k], "sparse") == 0 && !dynasty) sparse = true;
        else if (std::strcmp(argv[k], "dynasty") == 0 && !sparse) dynasty = true;
        else if (std::strcmp(argv[k], "utf16") == 0 && k + 2 == argc) utf16 = true;
        else if (std::strcmp(argv[k], "ansi") == 0 && k + 2 == argc) ansi = true;
        else known = false;
    }
    if (!known) {
        std::fprintf(stderr, "usage: generate_gedcom PERSONS [sparse|dynasty] [utf16|ansi] OUT.ged\n");
        return 2;
    }
    quorvel::bench::GeneratorOptions options{std::atoi(argv[1]), sparse, 20261214};
    options.dynasty = dynasty;
    options.utf16 = utf16;
    options.ansi = ansi;
    quorvel::bench::GeneratedFile info;
    if (!quorvel::bench::write_synthetic_gedcom(argv[argc - 1], options, &info)) {
        std::fprintf(stderr, "cannot write %s\n", argv[argc - 1]);
        return 1;
    }
    std::printf("%llu bytes, %llu lines, %d families\n", static_cast<unsigned long long>(info.bytes),
                static_cast<unsigned long long>(info.lines), info.families);
    return 0;
}
