// generate_gedcom PERSONS [sparse|dynasty] OUT.ged: writes the benchmarks' synthetic GEDCOM file,
// for profiling or looking at it. The same arguments always give the same bytes. `dynasty` makes
// one large family of descendants of person 1 (see GeneratorOptions::dynasty).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gedcom_generator.h"

int main(int argc, char** argv) {
    const bool sparse = argc == 4 && std::strcmp(argv[2], "sparse") == 0;
    const bool dynasty = argc == 4 && std::strcmp(argv[2], "dynasty") == 0;
    if (argc != 3 && !(argc == 4 && (sparse || dynasty))) {
        std::fprintf(stderr, "usage: generate_gedcom PERSONS [sparse|dynasty] OUT.ged\n");
        return 2;
    }
    quorvel::bench::GeneratorOptions options{std::atoi(argv[1]), sparse, 20261214};
    options.dynasty = dynasty;
    quorvel::bench::GeneratedFile info;
    if (!quorvel::bench::write_synthetic_gedcom(argv[argc - 1], options, &info)) {
        std::fprintf(stderr, "cannot write %s\n", argv[argc - 1]);
        return 1;
    }
    std::printf("%llu bytes, %llu lines, %d families\n", static_cast<unsigned long long>(info.bytes),
                static_cast<unsigned long long>(info.lines), info.families);
    return 0;
}
