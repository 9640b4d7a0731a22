// Speed of the chart's output paths on a 20,001-box descendant chart (the generator's dynasty of
// 40,000 persons, every generation shown):
//
//   build/bench/output_bench
//
// BM_ExportPng: the picture export at its largest colour size (8192 wide, the window's ratio
// of 4:3, scaled down to 4,169,728 pixels): painting into the off-screen bitmap (paint_ms) and
// writing the 24-bit PNG through FreeImage (write_ms).
// BM_PrintPdf4x4: the chart printed on 4 x 4 A4 pages into a PDF file at the printer's high
// resolution (counter `pages`, `mbytes` of PDF).
// Files go to $QUORVEL_BENCH_DIR (default /tmp) and are removed at the end.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPrinter>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/export_picture.h"
#include "app/print_chart.h"
#include "gedcom_generator.h"
#include "model/chart_state.h"
#include "model/recompute.h"
#include "model/settings.h"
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

    Chart() {
        const std::string path = bench_file(".ged");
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
    const render::ExportSize size = render::export_size(8192, 0, render::EXPORT_24, 1200, 900);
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
    for (const char* ext : {".ged", ".png", ".pdf"}) std::remove(bench_file(ext).c_str());
    return 0;
}
