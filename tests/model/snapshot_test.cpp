// The snapshot stream as the reader and the rebuild use it: the reload moves the table in one
// block, and a snapshot that the memory cannot hold is a reported failure, never a crash.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "model/chart_state.h"
#include "model/gedcom_reader.h"
#include "model/recompute.h"
#include "platform/chooser.h"
#include "platform/host.h"
#include "platform/tempfile.h"
#include "sanitizer.h"
#include "test_paths.h"

using namespace quorvel::model;
namespace platform = quorvel::platform;
namespace fs = std::filesystem;

namespace {

// Regression: stdio served the reload of the unbuffered in-memory stream one byte per call.
TEST(Snapshot, RebuildReloadsTheTableInOneBlock) {
    platform::RecordingHost host;
    platform::ScriptedChooser chooser;
    ChartState st{host};
    st.chooser = &chooser;
    chooser.answers.push_back({true, 1, 1});
    st.origin = 0;
    ASSERT_EQ(open_gedcom(st, quorvel::test::data_dir() + "/recompute_family.ged"), 0);
    ASSERT_NE(st.cache_file, nullptr);
    const auto before = platform::temporary_file_reads(st.cache_file);
    ASSERT_EQ(st.rejoue(st.origin), 0);
    const auto after = platform::temporary_file_reads(st.cache_file);
    // The count, then every record at once.
    EXPECT_LE(after.calls - before.calls, 2u);
    EXPECT_EQ(after.bytes - before.bytes, 4 + (static_cast<std::size_t>(st.person_count) + 1) * sizeof(PersonRecord));
}

std::size_t mapped_bytes() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    unsigned long pages = 0;
    if (statm == nullptr) return 0;
    if (std::fscanf(statm, "%lu", &pages) != 1) pages = 0;
    std::fclose(statm);
    return pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// Runs in a child process (it limits its own address space): reads a file of 100,000 persons
// with long names, then reads it again with too little memory left for a new snapshot (the
// stream keeps the words that are not zero: about 40 MB here, beside the old snapshot, which is
// kept until the new one is whole). Returns the exit code: 0 when the failures were
// reported as they should be.
int read_with_memory_running_out() {
    constexpr int kPersons = 100000;
    const fs::path path = fs::temp_directory_path() / ("quorvel_snapshot_" + std::to_string(::getpid()) + ".ged");
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (f == nullptr) return 10;
        // Names that fill their fields: each text is stored twice as long as the file has it.
        for (int i = 1; i <= kPersons; ++i)
            std::fprintf(f, "0 @I%d@ INDI\n1 NAME Jeanbaptistemariejosephemmanuelx%06d Louis Henri Charles Philippe /%s%06d/\n",
                         i, i, "de la Tour d'Auvergne-Lauraguais de Montmorency-Laval du ", i);
        if (std::fclose(f) != 0) return 11;
    }
    struct Remove {
        fs::path p;
        ~Remove() { std::remove(p.c_str()); }
    } remove_file{path};
    platform::RecordingHost host;
    ChartState st{host};
    if (lireged(st, path.string()) != kPersons || st.cache_file == nullptr) return 12;
    // Bytes that do not pack, for the bare stream below: larger than what is left and what the
    // reader's failed snapshot gives back.
    std::vector<unsigned char> noise(std::size_t(96) << 20);
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<unsigned char>(i * 2654435761u >> 24 | 1);

    const rlimit limit{mapped_bytes() + (std::size_t(24) << 20), RLIM_INFINITY};
    if (limit.rlim_cur <= (std::size_t(24) << 20) || ::setrlimit(RLIMIT_AS, &limit) != 0) return 13;

    // The reader: every person read, then the snapshot refused.
    host.messages.clear();
    if (lireged(st, path.string()) != -1) return 16;
    if (st.person_count != kPersons || st.cache_file != nullptr) return 17;
    // Every person was read: the message gives their number.
    const std::string read = std::to_string(kPersons);
    if (host.messages.size() != 1 ||
        host.messages[0].text != u"Fichier GEDCOM limit\u00E9 \u00E0 " + std::u16string(read.begin(), read.end()) +
                                     u" personnes par la m\u00E9moire\n" ||
        host.messages[0].type != platform::MB_STOP)
        return 18;

    // The bare stream: a write it cannot store fails whole and says so.
    std::FILE* raw = platform::open_temporary_file(platform::TemporaryStore::memory);
    if (raw == nullptr) return 14;
    if (std::fwrite(noise.data(), 1, noise.size(), raw) != 0 || !std::ferror(raw)) return 15;
    std::fclose(raw);
    return 0;
}

TEST(Snapshot, MemoryRunningOutIsReportedAsTheMemoryLimit) {
    QUORVEL_SKIP_IF_NO_ADDRESS_SPACE_LIMIT();
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: no OpenMP threads forked
    EXPECT_EXIT(std::exit(read_with_memory_running_out()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
