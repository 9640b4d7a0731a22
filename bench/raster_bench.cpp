// Fill rasterisers on an 8192 x 8192 buffer at 32 bits, next to memset of the same buffer.
// Prints each rasteriser's bandwidth as a fraction of memset's at the end.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "render/raster_gradient.h"
#include "render/raster_pattern.h"
#include "render/raster_plain.h"

namespace {

constexpr int kSide = 8192;
// 8192 × 8192 pixels at 4 bytes each is 268,435,456 bytes (256 MiB) per fill.
constexpr std::size_t kBytes = std::size_t(kSide) * kSide * 4;

std::uint8_t* buffer() {
    // One buffer, made on the first call and shared by every benchmark. Each run overwrites it
    // whole, so what an earlier benchmark left there does not matter.
    static std::vector<std::uint8_t> b(kBytes, 1);  // touched once so page faults stay out of the runs
    return b.data();
}

// Every iteration counts as one full buffer, so bytes_per_second can be compared across the fills
// and with memset.
void finish(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kBytes));
}

void BM_memset(benchmark::State& state) {
    std::uint8_t* b = buffer();
    for (auto _ : state) {
        std::memset(b, 0x5A, kBytes);
        // Makes the compiler treat the buffer's writes as observable, so the fill is not dropped
        // as dead stores.
        benchmark::ClobberMemory();
    }
    finish(state);
}

void BM_plain(benchmark::State& state) {
    std::uint8_t* b = buffer();
    for (auto _ : state) {
        quorvel::render::cal_plein_32(0x00336699, kSide, kSide, b);
        benchmark::ClobberMemory();
    }
    finish(state);
}

void BM_gradient(benchmark::State& state) {
    std::uint8_t* b = buffer();
    const int shape = static_cast<int>(state.range(0)), variant = static_cast<int>(state.range(1));
    for (auto _ : state) {
        quorvel::render::cal_degrade_32(shape, variant, 0x00102030, 0x00F0E0D0, kSide, kSide, b);
        benchmark::ClobberMemory();
    }
    finish(state);
}

void BM_pattern(benchmark::State& state) {
    std::uint8_t* b = buffer();
    for (auto _ : state) {
        quorvel::render::cal_motif_32(static_cast<int>(state.range(0)), 0x00FFFFFF, 0x00000080, kSide, kSide, b);
        benchmark::ClobberMemory();
    }
    finish(state);
}

BENCHMARK(BM_memset)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_plain)->Unit(benchmark::kMillisecond)->UseRealTime();
// The product gives 12 runs: shapes 0 to 5, each with variants 0 and 3.
BENCHMARK(BM_gradient)
    ->ArgNames({"shape", "variant"})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 3}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_pattern)->ArgName("motif")->Arg(13)->Arg(34)->Unit(benchmark::kMillisecond)->UseRealTime();

// Keeps every run's bandwidth so main can print the ratios to memset.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            const auto it = run.counters.find("bytes_per_second");
            // Aggregate rows (mean, median) are skipped. Names carry the "/real_time" suffix that
            // UseRealTime adds, for example "BM_gradient/shape:2/variant:3/real_time".
            if (it != run.counters.end() && run.run_type == Run::RT_Iteration) rates[run.benchmark_name()] = it->second;
        }
    }
    std::map<std::string, double> rates;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto base = reporter.rates.find("BM_memset/real_time");
    // If memset was filtered out or reported no rate, there is nothing to divide by and no ratios
    // are printed.
    if (base == reporter.rates.end() || base->second <= 0) return 0;
    std::printf("\nbandwidth relative to memset (%.2f GB/s):\n", base->second / 1e9);
    // The map iterates in name order and memset itself shows 1.00. For example, 20e9 B/s against
    // memset's 25e9 prints "20.00 GB/s 0.80 x memset".
    for (const auto& [name, rate] : reporter.rates) std::printf("  %-40s %6.2f GB/s  %5.2f x memset\n", name.c_str(), rate / 1e9, rate / base->second);
    benchmark::Shutdown();
    return 0;
}
