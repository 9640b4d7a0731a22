// Reading speed of the GEDCOM reader on synthetic files, end to end (file read, count, both
// passes, links, snapshot), next to the time `wc -l` takes on the same warm file: the cost of
// just bringing the bytes through memory once.
//
//   build/bench/reader_bench                 all sizes
//   build/bench/reader_bench --benchmark_filter=/1000000/
//
// BM_LiregedAgain reads into the same view again, as a forced re-read does. BM_LongRecordFirst
// reads the dense file with a record of 2 MB before its individuals.
// Counters: bytes_per_second (file bytes), persons/s, wc_l_ms and x_wc_l (the read's time as a
// multiple of wc -l's), peak_MB and KB/person (peak resident memory of the read, plus the
// snapshot stream when it lives in an in-memory file outside the process's resident set).
// Files go to $QUORVEL_BENCH_DIR (default /tmp) and are removed at the end.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gedcom_generator.h"
#include "model/chart_state.h"
#include "model/gedcom_reader.h"
#include "platform/host.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct BenchFile {
    std::string path;
    quorvel::bench::GeneratedFile info;
    double wc_seconds = 0;
};

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// One run of `wc -l path` with its output discarded, in seconds (-1 when it cannot run).
double time_wc(const std::string& path) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>("wc"), const_cast<char*>("-l"), const_cast<char*>(path.c_str()), nullptr};
    const auto start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "wc", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return seconds_since(start);
}

// wc -l on the warm file: the median of five runs after one that warms the page cache.
double warm_wc_seconds(const std::string& path) {
    time_wc(path);
    std::vector<double> runs;
    for (int k = 0; k < 5; ++k) runs.push_back(time_wc(path));
    std::sort(runs.begin(), runs.end());
    return runs[2];
}

std::map<std::pair<int, bool>, BenchFile>& files() {
    static std::map<std::pair<int, bool>, BenchFile> cache;
    return cache;
}

// The file of that size and identifier layout, generated on first use; wc -l is timed on it
// warm (median of five runs after one that warms the page cache).
BenchFile& file_for(int persons, bool sparse) {
    auto& cache = files();
    const auto key = std::make_pair(persons, sparse);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    const char* dir = std::getenv("QUORVEL_BENCH_DIR");
    BenchFile f;
    f.path = std::string(dir ? dir : "/tmp") + "/quorvel_bench_" + std::to_string(persons) + (sparse ? "_sparse" : "_dense") +
             "_" + std::to_string(getpid()) + ".ged";
    if (!quorvel::bench::write_synthetic_gedcom(f.path, {persons, sparse, 20261214}, &f.info))
        std::fprintf(stderr, "cannot write %s\n", f.path.c_str());
    f.wc_seconds = warm_wc_seconds(f.path);
    return cache.emplace(key, std::move(f)).first->second;
}

// Resident-set figures of this process in KB (VmHWM: the peak since the last reset).
long status_kb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.compare(0, prefix.size(), prefix) == 0) return std::atol(line.c_str() + prefix.size());
    return 0;
}

void reset_peak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

void BM_Lireged(benchmark::State& state) {
    const int persons = static_cast<int>(state.range(0));
    const bool sparse = state.range(1) != 0;
    BenchFile& file = file_for(persons, sparse);
    double total = 0;
    double peak_kb = 0;
    int read = 0;
    for (auto _ : state) {
        reset_peak();
        quorvel::platform::RecordingHost host;
        auto chart = std::make_unique<quorvel::model::ChartState>(host);
        const auto start = Clock::now();
        read = quorvel::model::lireged(*chart, file.path);
        const double elapsed = seconds_since(start);
        state.SetIterationTime(elapsed);
        total += elapsed;
        // A snapshot stream with a descriptor (memfd) lives outside the resident set; one in the
        // process's own memory is counted there already.
        const bool outside = chart->cache_file != nullptr && fileno(chart->cache_file) >= 0;
        const double snapshot_kb =
            outside ? (static_cast<double>(read) + 1) * sizeof(quorvel::model::PersonRecord) / 1024.0 : 0.0;
        peak_kb = std::max({peak_kb, static_cast<double>(status_kb("VmHWM")),
                            static_cast<double>(status_kb("VmRSS")) + snapshot_kb});
        chart.reset();
    }
    if (read != persons) state.SkipWithError("the reader did not read every person");
    const double mean = total / static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(file.info.bytes) * state.iterations());
    state.counters["persons/s"] = benchmark::Counter(static_cast<double>(persons) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["file_MB"] = static_cast<double>(file.info.bytes) / 1e6;
    state.counters["wc_l_ms"] = file.wc_seconds * 1000;
    state.counters["x_wc_l"] = mean / file.wc_seconds;
    state.counters["peak_MB"] = peak_kb / 1024;
    state.counters["KB/person"] = peak_kb / persons;
}

// The same view reading the file again (the re-read after an option change): the table, its
// pages and the snapshot stream already exist, so this is the reader's own work without the
// first touch of fresh memory.
void BM_LiregedAgain(benchmark::State& state) {
    const int persons = static_cast<int>(state.range(0));
    const bool sparse = state.range(1) != 0;
    BenchFile& file = file_for(persons, sparse);
    quorvel::platform::RecordingHost host;
    quorvel::model::ChartState chart(host);
    int read = quorvel::model::lireged(chart, file.path);
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        read = quorvel::model::lireged(chart, file.path);
        const double elapsed = seconds_since(start);
        state.SetIterationTime(elapsed);
        total += elapsed;
    }
    if (read != persons) state.SkipWithError("the reader did not read every person");
    const double mean = total / static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(file.info.bytes) * state.iterations());
    state.counters["persons/s"] = benchmark::Counter(static_cast<double>(persons) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["wc_l_ms"] = file.wc_seconds * 1000;
    state.counters["x_wc_l"] = mean / file.wc_seconds;
}

// A file of a hundred individuals around one NOTE line of `megabytes` MB: the reader must walk a
// line that long once, whatever the pieces that cut it.
std::map<int, BenchFile>& long_line_files() {
    static std::map<int, BenchFile> cache;
    return cache;
}

BenchFile& long_line_file(int megabytes) {
    auto& cache = long_line_files();
    if (auto it = cache.find(megabytes); it != cache.end()) return it->second;
    const char* dir = std::getenv("QUORVEL_BENCH_DIR");
    BenchFile f;
    f.path = std::string(dir ? dir : "/tmp") + "/quorvel_bench_line_" + std::to_string(megabytes) + "_" +
             std::to_string(getpid()) + ".ged";
    {
        std::ofstream out(f.path, std::ios::binary);
        out << "0 HEAD\n1 CHAR UTF-8\n";
        for (int i = 1; i <= 100; ++i) {
            out << "0 @I" << i << "@ INDI\n1 NAME Jean" << i << " /Long/\n1 SEX " << (i % 2 ? "M" : "F") << "\n";
            if (i == 50) {
                out << "0 @N1@ NOTE ";
                const std::string block(std::size_t(1) << 20, 'x');
                for (int k = 0; k < megabytes; ++k) out << block;
                out << "\n";
            }
        }
        out << "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n0 TRLR\n";
        f.info.bytes = static_cast<std::uint64_t>(out.tellp());
        if (!out) std::fprintf(stderr, "cannot write %s\n", f.path.c_str());
    }
    f.wc_seconds = warm_wc_seconds(f.path);
    return cache.emplace(megabytes, std::move(f)).first->second;
}

// Reads the file into a new view each time; it must hold `persons` persons.
void time_first_reads(benchmark::State& state, const BenchFile& file, int persons) {
    double total = 0;
    int read = 0;
    for (auto _ : state) {
        quorvel::platform::RecordingHost host;
        auto chart = std::make_unique<quorvel::model::ChartState>(host);
        const auto start = Clock::now();
        read = quorvel::model::lireged(*chart, file.path);
        const double elapsed = seconds_since(start);
        state.SetIterationTime(elapsed);
        total += elapsed;
    }
    if (read != persons) state.SkipWithError("the reader did not read every person");
    state.SetBytesProcessed(static_cast<std::int64_t>(file.info.bytes) * state.iterations());
    state.counters["wc_l_ms"] = file.wc_seconds * 1000;
    state.counters["x_wc_l"] = total / static_cast<double>(state.iterations()) / file.wc_seconds;
}

void BM_LongLine(benchmark::State& state) { time_first_reads(state, long_line_file(static_cast<int>(state.range(0))), 100); }

// The dense file of that size with a NOTE record of 2 MB (CONC lines) before its first
// individual: a record longer than the pieces the reader cuts, which must cut only its own
// stretch, so the file reads as fast as the plain one (BM_Lireged/persons:N/sparse:0).
std::map<int, BenchFile>& long_record_files() {
    static std::map<int, BenchFile> cache;
    return cache;
}

BenchFile& long_record_file(int persons) {
    auto& cache = long_record_files();
    if (auto it = cache.find(persons); it != cache.end()) return it->second;
    const BenchFile& plain = file_for(persons, false);
    BenchFile f;
    f.path = plain.path.substr(0, plain.path.size() - 4) + "_long_record.ged";
    {
        std::ifstream in(plain.path, std::ios::binary);
        std::ofstream out(f.path, std::ios::binary);
        std::string line;
        bool inserted = false;
        while (std::getline(in, line)) {
            if (!inserted && line.compare(0, 3, "0 @") == 0) {
                out << "0 @N0@ NOTE A record longer than a piece\n";
                const std::string conc = "1 CONC " + std::string(120, 'x') + "\n";
                for (std::size_t written = 0; written < (std::size_t(2) << 20); written += conc.size()) out << conc;
                inserted = true;
            }
            out << line << '\n';
        }
        f.info = plain.info;
        f.info.bytes = static_cast<std::uint64_t>(out.tellp());
        if (!out) std::fprintf(stderr, "cannot write %s\n", f.path.c_str());
    }
    f.wc_seconds = warm_wc_seconds(f.path);
    return cache.emplace(persons, std::move(f)).first->second;
}

void BM_LongRecordFirst(benchmark::State& state) {
    const int persons = static_cast<int>(state.range(0));
    time_first_reads(state, long_record_file(persons), persons);
}

BENCHMARK(BM_LongRecordFirst)
    ->ArgName("persons")
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

BENCHMARK(BM_LongLine)->ArgName("MB")->Arg(100)->Arg(200)->Arg(400)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK(BM_Lireged)
    ->ArgNames({"persons", "sparse"})
    ->Args({100, 0})
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

BENCHMARK(BM_LiregedAgain)
    ->ArgNames({"persons", "sparse"})
    ->Args({100000, 0})
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [key, file] : files()) std::remove(file.path.c_str());
    for (const auto& [key, file] : long_line_files()) std::remove(file.path.c_str());
    for (const auto& [key, file] : long_record_files()) std::remove(file.path.c_str());
    return 0;
}
