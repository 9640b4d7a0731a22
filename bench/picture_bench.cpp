// Picture fills: a large PNG decoded through the decoder process, with and without an alpha
// channel, next to FreeImage loading the same file in this process. The picture with alpha is
// opaque everywhere but its last pixel, the worst case for anything that looks for transparency.
// Prints at the end each decode's time over the same picture's without alpha, and over the load.
#include <FreeImage.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "render/picture_decoder.h"

namespace {

namespace fs = std::filesystem;
using quorvel::render::PictureOutcome;

constexpr int kSide = 2100;

fs::path bench_dir() {
    const char* d = std::getenv("QUORVEL_BENCH_DIR");
    return fs::path(d && *d ? d : "/tmp") / ("quorvel_picture_bench_" + std::to_string(::getpid()));
}

// A chart-like picture: a light background with dark lines and boxes, so that it compresses as a
// drawing does.
std::string make_png(bool alpha) {
    const fs::path path = bench_dir() / (alpha ? "rgba.png" : "rgb.png");
    if (fs::exists(path)) return path.string();
    fs::create_directories(path.parent_path());
    FIBITMAP* b = FreeImage_Allocate(kSide, kSide, alpha ? 32 : 24);
    const unsigned bytes = alpha ? 4 : 3;
    for (int y = 0; y < kSide; ++y) {
        BYTE* line = FreeImage_GetScanLine(b, y);
        for (int x = 0; x < kSide; ++x) {
            const bool ink = x % 150 < 2 || y % 90 < 2 || (x / 150 + y / 90) % 7 == 0;
            BYTE* p = line + x * bytes;
            p[FI_RGBA_RED] = ink ? 40 : 250;
            p[FI_RGBA_GREEN] = ink ? 60 : 248;
            p[FI_RGBA_BLUE] = ink ? static_cast<BYTE>(x % 200) : 240;
            if (alpha) p[FI_RGBA_ALPHA] = 255;
        }
    }
    if (alpha) FreeImage_GetScanLine(b, kSide - 1)[(kSide - 1) * 4 + FI_RGBA_ALPHA] = 0;  // the top right
    if (!FreeImage_Save(FIF_PNG, b, path.c_str(), 0)) std::fprintf(stderr, "cannot write %s\n", path.c_str());
    FreeImage_Unload(b);
    return path.string();
}

std::string name_of(bool alpha) { return alpha ? "rgba" : "rgb"; }

// Another decoder program to time (another build of it, say), else the one the program uses.
std::string decoder() {
    const char* d = std::getenv("QUORVEL_PICTURE_DECODER");
    return d ? d : "";
}

void BM_Decode(benchmark::State& state) {
    const bool alpha = state.range(0) != 0;
    const int depth = static_cast<int>(state.range(1));
    const std::string file = make_png(alpha);
    quorvel::render::PictureLimits patient;  // the figure, not the refusal, is wanted here
    patient.cpu_seconds = 600;
    patient.wall_milliseconds = 600000;
    for (auto _ : state) {
        const auto got = quorvel::render::decode_picture_isolated(file, depth, patient, decoder());
        if (got.outcome != PictureOutcome::read) state.SkipWithError("not read");
    }
    state.SetLabel(name_of(alpha));
}

void BM_FreeImageLoad(benchmark::State& state) {
    const bool alpha = state.range(0) != 0;
    const std::string file = make_png(alpha);
    for (auto _ : state) {
        FIBITMAP* b = FreeImage_Load(FIF_PNG, file.c_str(), 0);
        if (!b) state.SkipWithError("not loaded");
        FreeImage_Unload(b);
    }
    state.SetLabel(name_of(alpha));
}

BENCHMARK(BM_Decode)
    ->ArgNames({"alpha", "depth"})
    ->ArgsProduct({{0, 1}, {24, 32}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_FreeImageLoad)->ArgName("alpha")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Keeps every run's time so that main can print the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    FreeImage_Initialise(FALSE);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto time = [&](const std::string& name) {
        const auto it = reporter.times.find(name + "/real_time");
        return it == reporter.times.end() ? 0.0 : it->second;
    };
    std::printf("\n%dx%d PNG, decode time with alpha over without, and over FreeImage's load of the same file:\n",
                kSide, kSide);
    for (int depth : {24, 32}) {
        const std::string d = "/depth:" + std::to_string(depth);
        const double rgba = time("BM_Decode/alpha:1" + d), rgb = time("BM_Decode/alpha:0" + d);
        const double load_rgba = time("BM_FreeImageLoad/alpha:1"), load_rgb = time("BM_FreeImageLoad/alpha:0");
        if (rgba <= 0 || rgb <= 0) continue;
        std::printf("  depth %2d: rgba %8.1f ms, rgb %8.1f ms, rgba/rgb %6.2f", depth, rgba, rgb, rgba / rgb);
        if (load_rgba > 0 && load_rgb > 0)
            std::printf(", rgba/load %6.2f, rgb/load %6.2f", rgba / load_rgba, rgb / load_rgb);
        std::printf("\n");
    }
    std::error_code ec;
    fs::remove_all(bench_dir(), ec);
    benchmark::Shutdown();
    FreeImage_DeInitialise();
    return 0;
}
