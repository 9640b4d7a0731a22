// Speed of the chart painter through the Qt drawing backend.
//
//   build/bench/paint_bench
//   build/bench/paint_bench --benchmark_filter=Visible
//
// BM_PaintVisible: the 100,001-box and 500,001-box descendant charts (the generator's dynasties
// of 200,000 and 1,000,000 persons), painted as the screen paints it into a 1920 x 1080 image, at
// the zoom where about 200 boxes meet the window (counter `visible_boxes`), scrolled to the
// middle of the chart. Each iteration is one whole paint (background, boxes, links, tools).
// BM_PaintVisibleFixedFont and BM_PaintVisibleMirrored: the same with police_fixe 1 and with
// inversion_temps 1. BM_FixedFontFirstPaint: the paint that fits the fixed font size again after a
// zoom step or after the option was turned on. BM_NameUnderMouse: after that paint, one look-up of
// the name under the mouse per iteration. BM_WindowResized: at that zoom, one new window size per
// iteration, the window on the boxes or off the chart (it is brought to the nearest box).
// BM_CollapsedPedigreePaint: the ancestor chart of a collapsed pedigree whose every path is
// copied (cousin mode 2), from 44,000 to 786,000 boxes: the tree computation, the layout and the
// window's first paint at zoom 1 (every box), each timed once.
// BM_WholeChart: the 20,001-box descendant chart of a 40,000-person dynasty painted whole into an
// 8192 x 8192 image, as the picture export paints (client = update = the picture).
// BM_ExportStages: the same chart from the file to a PNG file, stage by stage as chartdump --png
// runs them (counters in ms): read (GEDCOM reader), compute (tree computation), layout (box
// sort, child lists, layout and numbering), picture (allocating and clearing the 256 MB image:
// the first touch of fresh memory, dear on a virtual machine), paint, encode (PNG writer).
// Files go to $QUORVEL_BENCH_DIR (default /tmp) and are removed at the end.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "collapsed_pedigree.h"
#include "gedcom_generator.h"
#include "model/chart_state.h"
#include "model/gedcom_reader.h"
#include "model/layout.h"
#include "model/mouse.h"
#include "model/recompute.h"
#include "model/settings.h"
#include "model/sort.h"
#include "model/tree_compute.h"
#include "model/zoom.h"
#include "platform/chooser.h"
#include "platform/host.h"
#include "platform/qt/qt_dc.h"
#include "platform/view_port.h"
#include "render/draw.h"
#include "render/font_fit_texts.h"

namespace {

using namespace quorvel;
using Clock = std::chrono::steady_clock;

class QuietHost : public platform::Host {
  public:
    int message_box(std::u16string_view, std::u16string_view, int) override { return 1; }
    void set_status_text(std::u16string_view) override {}
    void begin_wait_cursor() override {}
    void end_wait_cursor() override {}
};

std::string bench_dir() {
    const char* d = std::getenv("QUORVEL_BENCH_DIR");
    return d && *d ? d : "/tmp";
}

// The dynasty file of `persons` persons, written once per run.
const std::string& dynasty_file(int persons) {
    static std::map<int, std::string> paths;
    std::string& path = paths[persons];
    if (path.empty()) {
        path = bench_dir() + "/quorvel_paint_bench_" + std::to_string(persons) + ".ged";
        bench::GeneratorOptions o{persons, false, 20261214};
        o.dynasty = true;
        if (!bench::write_synthetic_gedcom(path, o)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            std::exit(1);
        }
    }
    return path;
}

void remove_files() {
    for (int persons : {40000, 200000, 1000000})
        std::remove((bench_dir() + "/quorvel_paint_bench_" + std::to_string(persons) + ".ged").c_str());
    std::remove((bench_dir() + "/quorvel_paint_bench.png").c_str());
}

// A laid-out descendant chart of person 1 with every generation shown.
struct Chart {
    QuietHost host;
    model::ChartState state{host};
    platform::ScriptedChooser chooser;
    render::ChartImages images;

    explicit Chart(int persons) {
        model::set_setting(state, "m_gened", "126");
        chooser.answers = {{true, 1, 1}};
        state.chooser = &chooser;
        if (model::open_gedcom(state, dynasty_file(persons)) != 0 || state.desc_count == 0) {
            std::fprintf(stderr, "no chart\n");
            std::exit(1);
        }
        state.chooser = nullptr;
    }
};

// One screen paint of a width x height window at the state's zoom and scroll, as the view does.
void screen_paint(model::ChartState& s, render::ChartImages& images, QImage& image, render::PaintMessages& messages) {
    const int w = image.width();
    const int h = image.height();
    const platform::Rect visible{static_cast<std::int32_t>(s.scroll_x + 1), static_cast<std::int32_t>(s.scroll_y + 1),
                                 static_cast<std::int32_t>(s.scroll_x + w - 1),
                                 static_cast<std::int32_t>(s.scroll_y + h - 1)};
    platform::Rect inset{1, 1, w - 1, h - 1};
    QPainter painter(&image);
    painter.translate(-static_cast<double>(s.scroll_x), -static_cast<double>(s.scroll_y));
    platform::QtDc dc(painter);
    const auto zoom = static_cast<std::int32_t>(s.zoom);
    render::draw(s, images, dc, {zoom * (w - 2), zoom * (h - 2)}, inset, visible, messages,
                 render::PaintTarget::screen);
}

void screen_paint(Chart& c, QImage& image, render::PaintMessages& messages) {
    screen_paint(c.state, c.images, image, messages);
}

int boxes_in(const model::ChartState& s, const QImage& image) {
    int n = 0;
    for (int i = 1; i <= s.desc_count; ++i) {
        const model::TreeBox& b = s.desc_boxes[i];
        if (b.right > s.scroll_x && b.left < s.scroll_x + image.width() && b.bottom > s.scroll_y &&
            b.top < s.scroll_y + image.height())
            ++n;
    }
    return n;
}

double ms_since(Clock::time_point& t) {
    const Clock::time_point now = Clock::now();
    const double ms = std::chrono::duration<double, std::milli>(now - t).count();
    t = now;
    return ms;
}

// The chart of `persons` persons, made once and shared by the benchmarks that paint a window.
Chart& held_chart(int persons) {
    static std::map<int, std::unique_ptr<Chart>> charts;
    std::unique_ptr<Chart>& held = charts[persons];
    if (!held) held = std::make_unique<Chart>(persons);
    return *held;
}

// Sets the zoom (a power of two, as the zoom commands make it) at which about 200 boxes meet a
// window of the image's size scrolled to the middle of the chart; returns how many do.
int zoom_to_visible(Chart& chart, QImage& image, render::PaintMessages& messages) {
    model::ChartState& s = chart.state;
    int visible = 0;
    for (std::int64_t zoom = 1; zoom <= (1 << 20); zoom *= 2) {
        s.zoom = zoom;
        double H = 0, W = 0;
        model::fit_aspect(s, static_cast<int>(zoom * 1918), static_cast<int>(zoom * 1078), H, W);
        s.scroll_x = std::max(0, static_cast<int>(W / 2) - 960);
        s.scroll_y = std::max<std::int64_t>(0, static_cast<std::int64_t>(H / 2) - 540);
        screen_paint(chart, image, messages);
        visible = boxes_in(s, image);
        if (visible <= 260) break;
    }
    return visible;
}

// Screen paints of the window over the chart with a setting changed for the benchmark (and set
// back to 0 after it). `first_paint_ms`: the first paint after the zoom changed (from twice the
// zoom), which does whatever a paint derives once per zoom.
void paint_window(benchmark::State& bench, const char* setting, const char* value) {
    Chart& chart = held_chart(static_cast<int>(bench.range(0)));
    model::ChartState& s = chart.state;
    if (setting) model::set_setting(s, setting, value);
    QImage image(1920, 1080, QImage::Format_RGB32);
    render::PaintMessages messages;
    const int visible = zoom_to_visible(chart, image, messages);
    const std::int64_t zoom = s.zoom;
    s.zoom = zoom * 2;
    screen_paint(chart, image, messages);
    s.zoom = zoom;
    Clock::time_point t = Clock::now();
    screen_paint(chart, image, messages);
    const double first = ms_since(t);
    for (auto _ : bench) screen_paint(chart, image, messages);
    bench.counters["boxes"] = s.desc_count;
    bench.counters["visible_boxes"] = visible;
    bench.counters["zoom"] = static_cast<double>(s.zoom);
    bench.counters["first_paint_ms"] = first;
    s.zoom = 1;
    if (setting) model::set_setting(s, setting, "0");  // both default to 0
}

void BM_PaintVisible(benchmark::State& bench) { paint_window(bench, nullptr, nullptr); }
BENCHMARK(BM_PaintVisible)->ArgName("persons")->Arg(200000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// With one font size for every box (police_fixe 1): the fitted sizes depend on every text of the
// chart, not on the window's.
void BM_PaintVisibleFixedFont(benchmark::State& bench) { paint_window(bench, "police_fixe", "1"); }
BENCHMARK(BM_PaintVisibleFixedFont)->ArgName("persons")->Arg(200000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The paint that fits the fixed font size again, each iteration timed alone: `option_on` 0, a
// zoom step to a zoom no paint fitted fonts at before (alternately the zoom of BM_PaintVisible
// and twice it; what the last paints kept of their fits is dropped outside the timing, their
// lines stay); `option_on` 1, the first paint after police_fixe was turned on for the chart
// (nothing kept: the lines are built too).
void BM_FixedFontFirstPaint(benchmark::State& bench) {
    Chart& chart = held_chart(static_cast<int>(bench.range(0)));
    const bool option_on = bench.range(1) != 0;
    model::ChartState& s = chart.state;
    QImage image(1920, 1080, QImage::Format_RGB32);
    render::PaintMessages messages;
    const int visible = zoom_to_visible(chart, image, messages);
    const std::int64_t zoom = s.zoom;
    model::set_setting(s, "police_fixe", "1");
    int n = 0;
    for (auto _ : bench) {
        bench.PauseTiming();
        render::ChartImages& kept = chart.images;
        kept.fixed_fonts.reset();
        if (option_on) kept.fixed_texts.reset();
        if (kept.fixed_texts)
            for (render::PassLines& lines : kept.fixed_texts->fonts) lines.orders.clear();
        s.zoom = option_on || n % 2 == 0 ? zoom : zoom * 2;
        ++n;
        bench.ResumeTiming();
        screen_paint(chart, image, messages);
    }
    bench.counters["boxes"] = s.desc_count;
    bench.counters["visible_boxes"] = visible;
    bench.counters["zoom"] = static_cast<double>(zoom);
    bench.counters["line_height"] = s.line_height;
    s.zoom = 1;
    model::set_setting(s, "police_fixe", "0");
}
BENCHMARK(BM_FixedFontFirstPaint)
    ->ArgNames({"persons", "option_on"})
    ->ArgsProduct({{200000, 1000000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// With the time axis reversed (inversion_temps 1).
void BM_PaintVisibleMirrored(benchmark::State& bench) { paint_window(bench, "inversion_temps", "1"); }
BENCHMARK(BM_PaintVisibleMirrored)->ArgName("persons")->Arg(200000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The name under the mouse as a mouse move asks for it, after a screen paint of the window at the
// zoom of BM_PaintVisible: one look-up per iteration, at points spread over the window in turn
// (`hit_share`: the share of them that meet a box).
void BM_NameUnderMouse(benchmark::State& bench) {
    Chart& chart = held_chart(static_cast<int>(bench.range(0)));
    model::ChartState& s = chart.state;
    QImage image(1920, 1080, QImage::Format_RGB32);
    render::PaintMessages messages;
    const int visible = zoom_to_visible(chart, image, messages);
    const model::MousePoint scroll{s.scroll_x, s.scroll_y};
    std::vector<model::MousePoint> points;
    for (int y = 5; y < 1080; y += 37)
        for (int x = 7; x < 1920; x += 41) points.push_back({x, y});
    int hits = 0;
    for (const model::MousePoint& p : points)
        if (!model::name_under_mouse(s, p, scroll).empty()) ++hits;
    std::size_t n = 0;
    for (auto _ : bench) {
        benchmark::DoNotOptimize(model::name_under_mouse(s, points[n], scroll));
        if (++n == points.size()) n = 0;
    }
    bench.counters["boxes"] = s.desc_count;
    bench.counters["visible_boxes"] = visible;
    bench.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(points.size());
    s.zoom = 1;
}
BENCHMARK(BM_NameUnderMouse)->ArgName("persons")->Arg(200000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// A window whose size the benchmark sets; it takes the scroll range and position as given.
class SizedWindow : public platform::ViewPort {
  public:
    platform::ClientSize client_size() const override { return client; }
    void set_scroll_sizes(std::int64_t, std::int64_t, int, int) override {}
    void scroll_to_position(std::int64_t, std::int64_t) override {}
    void invalidate() override {}
    platform::ClientSize client{1920, 1080};
};

// A new window size at the zoom of BM_PaintVisible, one per iteration, the size going from
// 1920 x 1080 to 1600 x 1000 and back: the zoom limit, the window kept on the chart (the search
// for a box in the window, and for the nearest box when there is none) and the scroll range.
// Off the chart (range 1), each iteration starts from the far corner of the drawing, where no box
// is, and ends on the nearest box. `index_ms`: the first new size after the layout, which makes
// the index of the drawn boxes.
void BM_WindowResized(benchmark::State& bench) {
    Chart& chart = held_chart(static_cast<int>(bench.range(0)));
    const bool off_chart = bench.range(1) != 0;
    model::ChartState& s = chart.state;
    QImage image(1920, 1080, QImage::Format_RGB32);
    render::PaintMessages messages;
    const int visible = zoom_to_visible(chart, image, messages);
    SizedWindow window;
    s.view = &window;
    s.scroll_client = window.client;
    s.drawn_box_index.reset();
    const int x = s.scroll_x;
    const std::int64_t y = s.scroll_y, zoom = s.zoom;
    const auto corner = [&] {
        s.scroll_x = INT32_MAX / 2;
        s.scroll_y = INT32_MAX / 2;
    };
    if (off_chart) corner();
    Clock::time_point t = Clock::now();
    window.client = {1600, 1000};
    model::client_resized(s);
    const double first = ms_since(t);
    for (auto _ : bench) {
        if (off_chart) corner();
        window.client = window.client.width == 1920 ? platform::ClientSize{1600, 1000} : platform::ClientSize{1920, 1080};
        model::client_resized(s);
    }
    bench.counters["boxes"] = s.desc_count;
    bench.counters["visible_boxes"] = visible;
    bench.counters["index_ms"] = first;
    bench.counters["zoom_kept"] = s.zoom == zoom;
    s.view = nullptr;
    s.scroll_x = x;
    s.scroll_y = y;
    s.zoom = 1;
}
BENCHMARK(BM_WindowResized)
    ->ArgNames({"persons", "off_chart"})
    ->Args({200000, 0})
    ->Args({1000000, 0})
    ->Args({200000, 1})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMicrosecond);

void export_paint(Chart& c, QImage& image, render::PaintMessages& messages) {
    platform::QtDc dc(image);
    platform::Rect r{0, 0, image.width(), image.height()};
    render::draw(c.state, c.images, dc, {image.width(), image.height()}, r, r, messages);
}

void BM_WholeChart(benchmark::State& bench) {
    static Chart chart(40000);
    QImage image(8192, 8192, QImage::Format_RGB32);
    image.fill(Qt::black);  // the first touch of fresh memory is the picture's, not the paint's
    render::PaintMessages messages;
    for (auto _ : bench) export_paint(chart, image, messages);
    bench.counters["boxes"] = chart.state.desc_count;
}
BENCHMARK(BM_WholeChart)->Unit(benchmark::kMillisecond);

// The stages of opening a file and exporting its chart, each timed on its own.
void BM_ExportStages(benchmark::State& bench) {
    const std::string& path = dynasty_file(40000);
    const std::string png = bench_dir() + "/quorvel_paint_bench.png";
    double read = 0, compute = 0, layout = 0, picture = 0, paint = 0, encode = 0;
    for (auto _ : bench) {
        QuietHost host;
        model::ChartState s(host);
        model::set_setting(s, "m_gened", "126");
        platform::ScriptedChooser chooser;
        chooser.answers = {{true, 1, 1}};
        s.chooser = &chooser;
        Clock::time_point t = Clock::now();
        model::lireged(s, path);
        read += ms_since(t);
        model::compute_tree(s);
        compute += ms_since(t);
        // As opening does: the counts name the boxes filled, then sort, child lists, layout.
        s.desc_count = std::max(s.desc_count - 1, 0);
        s.asc_count = std::max(s.asc_count - 1, 0);
        model::triged(s.desc_boxes, s.desc_count, s.asc_boxes, s.asc_count, s.tree_type, s.host);
        model::build_child_lists(s);
        model::layout_tree(s);
        layout += ms_since(t);
        QImage image(8192, 8192, QImage::Format_RGB32);
        image.fill(Qt::black);
        picture += ms_since(t);
        render::ChartImages images;
        render::PaintMessages messages;
        {
            platform::QtDc dc(image);
            platform::Rect r{0, 0, 8192, 8192};
            render::draw(s, images, dc, {8192, 8192}, r, r, messages);
        }
        paint += ms_since(t);
        image.save(QString::fromStdString(png), "PNG");
        encode += ms_since(t);
    }
    const double n = static_cast<double>(bench.iterations());
    bench.counters["read_ms"] = read / n;
    bench.counters["compute_ms"] = compute / n;
    bench.counters["layout_ms"] = layout / n;
    bench.counters["picture_ms"] = picture / n;
    bench.counters["paint_ms"] = paint / n;
    bench.counters["encode_ms"] = encode / n;
}
BENCHMARK(BM_ExportStages)->Unit(benchmark::kMillisecond)->Iterations(3);

// The ancestor chart of a collapsed pedigree in cousin mode 2 (every path copied), laid out and
// painted whole in the window at zoom 1, against its tree computation.
void BM_CollapsedPedigreePaint(benchmark::State& bench) {
    const int generations = static_cast<int>(bench.range(0));
    const int m_gene = static_cast<int>(bench.range(1));
    double tree = 0, layout = 0, paint = 0;
    int boxes = 0;
    QImage image(1920, 1080, QImage::Format_RGB32);
    for (auto _ : bench) {
        QuietHost host;
        model::ChartState s(host);
        s.origin = bench::collapsed_pedigree(s, generations);
        s.tree_type = 2;
        s.setcousin = 2;
        s.m_generations.m_gene = static_cast<std::uint32_t>(m_gene);
        Clock::time_point t = Clock::now();
        model::compute_tree(s);
        tree += ms_since(t);
        s.desc_count = std::max(s.desc_count - 1, 0);
        s.asc_count = std::max(s.asc_count - 1, 0);
        model::triged(s.desc_boxes, s.desc_count, s.asc_boxes, s.asc_count, s.tree_type, s.host);
        model::build_child_lists(s);
        model::layout_tree(s);
        layout += ms_since(t);
        render::ChartImages images;
        render::PaintMessages messages;
        screen_paint(s, images, image, messages);
        paint += ms_since(t);
        boxes = s.asc_count;
    }
    const double n = static_cast<double>(bench.iterations());
    bench.counters["boxes"] = boxes;
    bench.counters["tree_ms"] = tree / n;
    bench.counters["layout_ms"] = layout / n;
    bench.counters["paint_ms"] = paint / n;
    bench.counters["paint_per_tree"] = tree > 0 ? paint / tree : 0;
}
BENCHMARK(BM_CollapsedPedigreePaint)
    ->ArgNames({"generations", "m_gene"})
    ->Args({30, 20})
    ->Args({30, 22})
    ->Args({30, 24})
    ->Args({30, 26})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    remove_files();
    return 0;
}
