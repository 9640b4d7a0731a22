// Speed of the tree computation.
//
//   build/bench/tree_bench
//
// BM_CollapsedPedigree: a pedigree in which every generation is one couple, the children of the
// couple above (2^(g-1) paths to each ancestor of generation g), chart type 3 in each cousin mode,
// with the default 16 generations and with 126 (the copies of mode 2 then stop at the table cap).
// BM_OpenSynthetic: a synthetic GEDCOM file as opening it does: the table is reloaded from the
// snapshot, every named person's ancestors and descendants are counted for the chooser, which
// answers with a person of the middle of the file and chart type 3.
// BM_ChooserCounts: the table of open_bench's dynasty file made ready for the chooser (working
// fields reset, every named person's ancestors and descendants counted), reloaded from the
// snapshot outside the timing.
// Files go to $QUORVEL_BENCH_DIR (default /tmp) and are removed at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "collapsed_pedigree.h"
#include "gedcom_generator.h"
#include "model/chart_state.h"
#include "model/gedcom_reader.h"
#include "model/tree_compute.h"
#include "platform/chooser.h"
#include "platform/host.h"

namespace {

using quorvel::model::ChartState;

class QuietHost : public quorvel::platform::Host {
public:
    int message_box(std::u16string_view, std::u16string_view, int) override { return 1; }
    void set_status_text(std::u16string_view) override {}
    void begin_wait_cursor() override {}
    void end_wait_cursor() override {}
};

void BM_CollapsedPedigree(benchmark::State& bench) {
    const int generations = static_cast<int>(bench.range(0));
    const int mode = static_cast<int>(bench.range(1));
    const int limit = static_cast<int>(bench.range(2));
    QuietHost host;
    ChartState s(host);
    for (auto _ : bench) {
        const int root = quorvel::bench::collapsed_pedigree(s, generations);
        s.origin = root;
        s.tree_type = 3;
        s.setcousin = mode;
        s.m_generations.m_gene = static_cast<std::uint32_t>(limit);
        benchmark::DoNotOptimize(quorvel::model::compute_tree(s));
    }
    bench.counters["asc_boxes"] = s.asc_count - 1;
    bench.counters["records"] = s.person_count;
}
BENCHMARK(BM_CollapsedPedigree)
    ->ArgNames({"generations", "mode", "m_gene"})
    ->ArgsProduct({{30}, {0, 1, 2, 3}, {16}})
    ->Args({126, 1, 126})
    ->Args({126, 2, 126})
    ->Unit(benchmark::kMillisecond);

// Writes the synthetic file, reads it into s and removes it; false (the benchmark skipped with
// the reason) when it cannot be written or read.
bool read_synthetic(benchmark::State& bench, ChartState& s, const quorvel::bench::GeneratorOptions& options,
                    const std::string& name) {
    const char* dir = std::getenv("QUORVEL_BENCH_DIR");
    const std::string path = std::string(dir ? dir : "/tmp") + "/quorvel_tree_bench_" + name + ".ged";
    if (!quorvel::bench::write_synthetic_gedcom(path, options)) {
        bench.SkipWithError("cannot write the synthetic file");
        return false;
    }
    const int read = quorvel::model::lireged(s, path);
    std::remove(path.c_str());
    if (read <= 0) {
        bench.SkipWithError("cannot read the synthetic file");
        return false;
    }
    return true;
}

void BM_OpenSynthetic(benchmark::State& bench) {
    const int persons = static_cast<int>(bench.range(0));
    quorvel::bench::GeneratorOptions options;
    options.persons = persons;
    QuietHost host;
    ChartState s(host);
    if (!read_synthetic(bench, s, options, std::to_string(persons))) return;
    const int count = s.person_count;
    quorvel::platform::ScriptedChooser chooser;
    s.chooser = &chooser;
    for (auto _ : bench) {
        bench.PauseTiming();
        quorvel::model::read_snapshot_records(s.cache_file, s.persons, count);
        s.person_count = count;
        chooser.answers.assign(1, {true, count / 2, 3});
        chooser.next = 0;
        s.origin = 0;
        bench.ResumeTiming();
        benchmark::DoNotOptimize(quorvel::model::compute_tree(s));
    }
    bench.counters["desc_boxes"] = s.desc_count - 1;
    bench.counters["asc_boxes"] = s.asc_count - 1;
    bench.counters["persons/s"] = benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_OpenSynthetic)->ArgName("persons")->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ChooserCounts(benchmark::State& bench) {
    const int persons = static_cast<int>(bench.range(0));
    quorvel::bench::GeneratorOptions options{persons, false, 20261214};
    options.dynasty = true;
    QuietHost host;
    ChartState s(host);
    if (!read_synthetic(bench, s, options, "dynasty_" + std::to_string(persons))) return;
    const int count = s.person_count;
    for (auto _ : bench) {
        bench.PauseTiming();
        quorvel::model::read_snapshot_records(s.cache_file, s.persons, count);
        bench.ResumeTiming();
        quorvel::model::prepare_chooser_table(s.persons, count);
    }
    bench.counters["persons/s"] = benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ChooserCounts)->ArgName("persons")->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(7);

}  // namespace

BENCHMARK_MAIN();
