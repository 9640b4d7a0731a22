// Speed of the chart's output paths on a 20,001-box descendant chart (the generator's dynasty of
// 40,000 persons, every generation shown):
//
//   build/bench/output_bench
//
// BM_ExportPng: the picture export at its largest colour size (8192 wide, the window's ratio
// of 4:3, scaled down to 4,169,728 pixels): painting into the off-screen bitmap (paint_ms) and
// writing the 24-bit PNG through FreeImage (write_ms).
// BM_ExportStages: the same chart read and exported at 8192 x 8192 (256 MB at 32 bits, a size
// that `chartdump --png --size` reaches; the export command scales colour pictures down), each
// stage timed: read_ms (the GEDCOM reader), compute_ms (the tree computation), layout_ms (sort,
// child lists, layout and numbering), picture_ms (allocating and clearing the bitmap), paint_ms,
// write_ms (the 24-bit PNG); export_ms is picture + paint + write. memset_ms is one memset of as
// many bytes into memory already touched, the reference for picture_ms (picture_per_memset);
// picture_first_ms is the first run's picture alone, in memory the process has not had yet.
// BM_PrintPdf4x4: the chart printed on 4 x 4 A4 pages into a PDF file at the printer's high
// resolution (counter `pages`, `mbytes` of PDF).
// Files go to $QUORVEL_BENCH_DIR (default /tmp) and are removed at the end, unless
// $QUORVEL_BENCH_KEEP is set (to compare the pictures of two builds).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPrinter>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "app/export_picture.h"
#include "app/print_chart.h"
#include "gedcom_generator.h"
#include "model/chart_state.h"
#include "model/gedcom_reader.h"
#include "model/layout.h"
#include "model/recompute.h"
#include "model/settings.h"
#include "model/sort.h"
#include "model/tree_compute.h"
#include "platform/chooser.h"
#include "platform/host.h"
#include "render/export_geometry.h"
#include "render/export_writers.h"

namespace {

using namespace quorvel;
using Clock = std::chrono::steady_clock;

std::string bench_file(const char* name) {
    const char* d = std::getenv("QUORVEL_BENCH_DIR");
    return std::string(d && *d ? d : "/tmp") + "/quorvel_output_bench" + name;
}

// The laid-out descendant chart of person 1.
struct Chart {
    platform::RecordingHost host;
    model::ChartState state{host};
    platform::ScriptedChooser chooser;
    const std::string path = bench_file(".ged");

    Chart() {
        bench::GeneratorOptions o{40000, false, 20261214};
        o.dynasty = true;
        if (!bench::write_synthetic_gedcom(path, o)) std::exit(1);
        model::set_setting(state, "m_gened", "126");
        chooser.answers = {{true, 1, 1}};
        state.chooser = &chooser;
        if (model::open_gedcom(state, path) != 0 || state.desc_count == 0) {
            std::fprintf(stderr, "no chart\n");
            std::exit(1);
        }
        state.chooser = nullptr;
    }
};

Chart& chart() {
    static Chart c;
    return c;
}

double ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

void BM_ExportPng(benchmark::State& bench) {
    Chart& c = chart();
    const render::ExportSize size = render::export_size(8192, 0, render::EXPORT_24, 1200, 900).size;
    const std::string png = bench_file(".png");
    double paint = 0, write = 0;
    for (auto _ : bench) {
        Clock::time_point t = Clock::now();
        const platform::Bitmap bitmap = app::paint_export_bitmap(c.state, size, render::EXPORT_24, 96, c.host);
        paint += ms(t);
        t = Clock::now();
        if (!render::save_png(bitmap, render::EXPORT_24, png, 0xFFFFFF, 0, c.host)) bench.SkipWithError("no file");
        write += ms(t);
    }
    const double n = static_cast<double>(bench.iterations());
    bench.counters["boxes"] = c.state.desc_count;
    bench.counters["width"] = size.width;
    bench.counters["height"] = size.height;
    bench.counters["paint_ms"] = paint / n;
    bench.counters["write_ms"] = write / n;
}
BENCHMARK(BM_ExportPng)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExportStages(benchmark::State& bench) {
    const std::string& path = chart().path;
    constexpr int kSide = 8192;
    const std::string png = bench_file(".png");
    double read = 0, compute = 0, layout = 0, picture = 0, paint = 0, write = 0, reference = 0, first = -1;
    int boxes = 0;
    // The memset's block is touched once before, so that it measures the bytes alone.
    const std::size_t bytes = std::size_t{kSide} * kSide * 4;
    const std::unique_ptr<char[]> block(new char[bytes]);
    std::memset(block.get(), 1, bytes);
    for (auto _ : bench) {
        platform::RecordingHost host;
        model::ChartState state(host);
        platform::ScriptedChooser chooser;
        model::set_setting(state, "m_gened", "126");
        chooser.answers = {{true, 1, 1}};
        state.chooser = &chooser;

        Clock::time_point t = Clock::now();
        if (model::lireged(state, path) <= 0) bench.SkipWithError("not read");
        read += ms(t);
        t = Clock::now();
        model::compute_tree(state);
        compute += ms(t);
        state.chooser = nullptr;
        t = Clock::now();
        state.desc_count = std::max(state.desc_count - 1, 0);
        state.asc_count = std::max(state.asc_count - 1, 0);
        model::triged(state.desc_boxes, state.desc_count, state.asc_boxes, state.asc_count, state.tree_type, host);
        model::build_child_lists(state);
        model::layout_tree(state);
        layout += ms(t);
        boxes = state.desc_count;

        t = Clock::now();
        platform::Bitmap bitmap(kSide, kSide, 32);
        const double cleared = ms(t);
        picture += cleared;
        if (first < 0) first = cleared;
        t = Clock::now();
        if (!app::paint_export_into(state, bitmap, 96, host)) bench.SkipWithError("no bitmap");
        paint += ms(t);
        t = Clock::now();
        if (!render::save_png(bitmap, render::EXPORT_24, png, 0xFFFFFF, 0, host)) bench.SkipWithError("no file");
        write += ms(t);

        t = Clock::now();
        std::memset(block.get(), 0, bytes);
        benchmark::DoNotOptimize(block.get());
        reference += ms(t);
    }
    const double n = static_cast<double>(bench.iterations());
    bench.counters["boxes"] = boxes;
    bench.counters["read_ms"] = read / n;
    bench.counters["compute_ms"] = compute / n;
    bench.counters["layout_ms"] = layout / n;
    bench.counters["picture_ms"] = picture / n;
    bench.counters["picture_first_ms"] = first;
    bench.counters["paint_ms"] = paint / n;
    bench.counters["write_ms"] = write / n;
    bench.counters["export_ms"] = (picture + paint + write) / n;
    bench.counters["memset_ms"] = reference / n;
    bench.counters["picture_per_memset"] = picture / reference;
    bench.counters["png_mbytes"] = static_cast<double>(std::filesystem::file_size(png)) / 1e6;
}
BENCHMARK(BM_ExportStages)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PrintPdf4x4(benchmark::State& bench) {
    Chart& c = chart();
    c.state.m_miseenpage = {4, 4};
    const std::string pdf = bench_file(".pdf");
    for (auto _ : bench) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        if (!app::print_chart(printer, c.state, c.host)) bench.SkipWithError("no printer");
    }
    bench.counters["pages"] = 16;
    bench.counters["mbytes"] = static_cast<double>(std::filesystem::file_size(pdf)) / 1e6;
}
BENCHMARK(BM_PrintPdf4x4)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!std::getenv("QUORVEL_BENCH_KEEP"))
        for (const char* ext : {".ged", ".png", ".pdf"}) std::remove(bench_file(ext).c_str());
    return 0;
}
