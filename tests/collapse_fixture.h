#pragma once
// A deep pedigree collapse as a GEDCOM file, for the tests that run out of memory: two families
// per generation, whose children marry across (the son of one the daughter of the other), so
// that the last son has four ancestors per generation, each reached over 2^(g-1) paths. An
// ancestor chart of it that copies repeated ancestors ("setcousin" 2) grows without bound.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace quorvel::test {

/// Writes the collapse of `generations` generations (at least 2, the last son's included) to
/// `path`. Returns the identifier number of the last son (the file's numbering is direct, so it
/// is also his person index), or 0 when the file cannot be written.
inline int write_sibling_collapse(const std::string& path, int generations) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return 0;
    std::fputs("0 HEAD\n1 CHAR UTF-8\n", f);
    int next = 0;
    auto person = [&](const char* given, char line, char sex, int year, int family) {
        ++next;
        std::fprintf(f, "0 @I%d@ INDI\n1 NAME %s /%c/\n1 SEX %c\n1 BIRT\n2 DATE %d\n", next, given, line, sex, year);
        if (family != 0) std::fprintf(f, "1 FAMC @F%d@\n", family);
        return next;
    };
    // The couples of the current generation: line A's son with line B's daughter, and the other way.
    int a_husband = person("Aubert", 'A', 'M', 1000, 0), a_wife = person("Anne", 'A', 'F', 1000, 0);
    int b_husband = person("Bernard", 'B', 'M', 1000, 0), b_wife = person("Berthe", 'B', 'F', 1000, 0);
    int last_son = 0;
    for (int g = 1; g < generations; ++g) {
        const int year = 1000 + 25 * g;
        const int fa = 2 * g - 1, fb = 2 * g;
        const int a_son = person("Paul", 'A', 'M', year, fa), a_daughter = person("Marie", 'A', 'F', year, fa);
        const int b_son = person("Louis", 'B', 'M', year, fb), b_daughter = person("Jeanne", 'B', 'F', year, fb);
        std::fprintf(f, "0 @F%d@ FAM\n1 HUSB @I%d@\n1 WIFE @I%d@\n1 CHIL @I%d@\n1 CHIL @I%d@\n", fa, a_husband, a_wife,
                     a_son, a_daughter);
        std::fprintf(f, "0 @F%d@ FAM\n1 HUSB @I%d@\n1 WIFE @I%d@\n1 CHIL @I%d@\n1 CHIL @I%d@\n", fb, b_husband, b_wife,
                     b_son, b_daughter);
        a_husband = a_son, a_wife = b_daughter;
        b_husband = b_son, b_wife = a_daughter;
        last_son = a_son;
    }
    std::fputs("0 TRLR\n", f);
    return std::fclose(f) == 0 ? last_son : 0;
}

/// The collapse written to a file of its own in the temporary folder (`stem` and the process id),
/// removed when it goes. `root` is 0 when the file could not be written.
struct CollapseFile {
    std::filesystem::path path;
    int root;

    CollapseFile(const std::string& stem, int generations)
        : path(std::filesystem::temp_directory_path() / (stem + "_" + std::to_string(::getpid()) + ".ged")),
          root(write_sibling_collapse(path.string(), generations)) {}
    ~CollapseFile() { std::remove(path.c_str()); }
    CollapseFile(const CollapseFile&) = delete;
    CollapseFile& operator=(const CollapseFile&) = delete;
};

/// The address space this process has mapped now, in bytes (0 when it cannot be read): the base
/// a test adds its room to when it limits the address space.
inline std::size_t mapped_bytes() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) return 0;
    unsigned long pages = 0;
    if (std::fscanf(statm, "%lu", &pages) != 1) pages = 0;
    std::fclose(statm);
    return pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

}  // namespace quorvel::test
