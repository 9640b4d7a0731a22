// Cost of a chart rebuild (rejoue) on large charts, stage by stage: snapshot reload, tree
// computation, box sort, descendant child lists, layout and numbering, next to the time the
// GEDCOM reader takes on the same file.
//
//   build/bench/rejoue_bench                                   all sizes
//   build/bench/rejoue_bench --benchmark_filter=/100000/
//
// The file is one family: a root with the given number of descendants (one to five children per
// couple, each with a spouse from outside) and a full pedigree of ancestors above it, written
// by this program with the synthetic names, dates and places of the reader benchmark's
// generator style. Chart types: 1 (the descendants) and 3 (descendants and ancestors).
// Counters, milliseconds per rebuild: snapshot, tree, sort, lists, layout (without the
// numbering), numbering; rejoue (the whole call) and rejoue_cpu (the CPU time of every thread
// during it), lireged (reading the file once) and boxes;
// memcpy (one copy of as many bytes as the snapshot reload moves, for comparison) and the
// write and reload of the same snapshot in the memfd fallback (once per run).
// Files go to $QUORVEL_BENCH_DIR (default /tmp) and are removed at the end.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/chart_state.h"
#include "model/gedcom_reader.h"
#include "model/layout.h"
#include "model/numbering.h"
#include "model/recompute.h"
#include "model/sort.h"
#include "model/tree_compute.h"
#include "platform/chooser.h"
#include "platform/host.h"
#include "platform/tempfile.h"
#include "random.h"

namespace {

using quorvel::bench::Random;
using Clock = std::chrono::steady_clock;
using quorvel::model::ChartState;

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// CPU time of the whole process (every thread), milliseconds.
double process_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}


const char* const kGiven[] = {"Jean", "Pierre", "Louis", "Marie", "Jeanne", "Anne", "Étienne", "Hélène",
                              "Guillaume", "Marguerite", "Thomas", "Élisabeth", "Nicolas", "Louise"};
const char* const kSurnames[] = {"Martin", "Bernard", "Dubois", "Petit", "Durand", "Leroy", "Moreau", "Lefèvre"};

// Writes the family file; returns the root's identifier number, 0 on a write failure.
int write_family_file(const std::string& path, int descendants, int ancestor_generations) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    Random r(20261214);
    std::string out;
    out.reserve(1 << 22);
    int next_id = 0;
    int next_family = 0;
    auto flush = [&] {
        std::fwrite(out.data(), 1, out.size(), f);
        out.clear();
    };
    auto person = [&](int id, bool male, int year, int famc, int fams) {
        out += "0 @I" + std::to_string(id) + "@ INDI\n1 NAME " + kGiven[r.below(static_cast<int>(std::size(kGiven)))] + " /" +
               kSurnames[r.below(static_cast<int>(std::size(kSurnames)))] + "/\n1 SEX " + (male ? "M" : "F") + "\n1 BIRT\n2 DATE " +
               std::to_string(year) + "\n";
        if (famc) out += "1 FAMC @F" + std::to_string(famc) + "@\n";
        if (fams) out += "1 FAMS @F" + std::to_string(fams) + "@\n";
        if (out.size() > (1 << 21)) flush();
    };
    auto family = [&](int id, int husband, int wife, const std::vector<int>& children) {
        out += "0 @F" + std::to_string(id) + "@ FAM\n1 HUSB @I" + std::to_string(husband) + "@\n1 WIFE @I" +
               std::to_string(wife) + "@\n";
        for (int c : children) out += "1 CHIL @I" + std::to_string(c) + "@\n";
        out += "1 MARR\n2 DATE " + std::to_string(1700 + r.below(300)) + "\n";
        if (out.size() > (1 << 21)) flush();
    };
    out += "0 HEAD\n1 CHAR UTF-8\n1 GEDC\n2 VERS 5.5.1\n";

    const int root = ++next_id;
    // Ancestors: person k of the pedigree (Sosa-like, root 1) has parents 2k and 2k + 1.
    const int pedigree = (1 << (ancestor_generations + 1)) - 1;
    next_id = pedigree;  // the pedigree's identifiers are its numbers, the root's 1
    // Descendants, breadth first: each gets a spouse and one to five children while room is left.
    struct Couple {
        int parent, spouse, family;
        std::vector<int> children;
    };
    std::vector<Couple> couples;
    std::vector<int> frontier{root};
    int made = 0;
    while (made < descendants && !frontier.empty()) {
        std::vector<int> next;
        for (int p : frontier) {
            if (made >= descendants) break;
            Couple c{p, ++next_id, ++next_family, {}};
            for (int k = 1 + r.below(5); k > 0 && made < descendants; --k, ++made) {
                c.children.push_back(++next_id);
                next.push_back(next_id);
            }
            couples.push_back(std::move(c));
        }
        frontier = std::move(next);
    }
    std::vector<int> fams_of(static_cast<std::size_t>(next_id) + 1, 0), famc_of(fams_of.size(), 0);
    for (const Couple& c : couples) {
        fams_of[c.parent] = c.family;
        fams_of[c.spouse] = c.family;
        for (int ch : c.children) famc_of[ch] = c.family;
    }
    std::vector<int> pedigree_family(static_cast<std::size_t>(pedigree) + 1, 0);
    for (int k = 1; 2 * k + 1 <= pedigree; ++k) pedigree_family[k] = ++next_family;  // parents of k
    for (int id = 1; id <= next_id; ++id) {
        int famc = famc_of[id];
        const int fams = fams_of[id];
        bool male = r.below(2) == 0;
        int year = 1600 + r.below(400);
        if (id <= pedigree) {
            const int k = id;  // pedigree ids are 1..pedigree in Sosa order
            if (2 * k + 1 <= pedigree) famc = pedigree_family[k];
            if (k > 1) male = k % 2 == 0;
            person(id, male, year, famc, k > 1 ? pedigree_family[k / 2] : fams);
        } else {
            person(id, male, year, famc, fams);
        }
    }
    for (int k = 1; 2 * k + 1 <= pedigree; ++k) family(pedigree_family[k], 2 * k, 2 * k + 1, {k});
    for (const Couple& c : couples) family(c.family, c.parent, c.spouse, c.children);
    out += "0 TRLR\n";
    flush();
    return std::fclose(f) == 0 ? root : 0;
}

struct BenchFile {
    std::string path;
    int root = 0;
    double lireged_ms = 0;
};

std::map<int, BenchFile>& files() {
    static std::map<int, BenchFile> cache;
    return cache;
}

BenchFile& file_for(int descendants) {
    auto& cache = files();
    if (auto it = cache.find(descendants); it != cache.end()) return it->second;
    const char* dir = std::getenv("QUORVEL_BENCH_DIR");
    BenchFile f;
    f.path = std::string(dir ? dir : "/tmp") + "/quorvel_rejoue_" + std::to_string(descendants) + "_" +
             std::to_string(getpid()) + ".ged";
    // Ancestors: about a third of the descendants, as full generations.
    int generations = 1;
    while ((2 << (generations + 1)) - 1 <= descendants / 3) ++generations;
    f.root = write_family_file(f.path, descendants, generations);
    return cache.emplace(descendants, f).first->second;
}

void remove_files() {
    for (auto& [n, f] : files()) std::remove(f.path.c_str());
}

void BM_Rejoue(benchmark::State& state) {
    const int descendants = static_cast<int>(state.range(0));
    const int type = static_cast<int>(state.range(1));
    BenchFile& file = file_for(descendants);
    if (file.root == 0) {
        state.SkipWithError("cannot write the bench file");
        return;
    }
    quorvel::platform::RecordingHost host;
    auto st = std::make_unique<ChartState>(host);
    quorvel::platform::ScriptedChooser chooser;
    chooser.answers.push_back({true, file.root, type});
    st->chooser = &chooser;
    st->m_generations.m_gene = 126;
    st->m_generations.m_gened = 126;
    auto start = Clock::now();
    if (quorvel::model::open_gedcom(*st, file.path) != 0) {
        state.SkipWithError("open failed");
        return;
    }
    if (file.lireged_ms == 0) {
        // A second state reads the same (now warm) file, as the rebuild reads a warm snapshot.
        quorvel::platform::RecordingHost other_host;
        ChartState other(other_host);
        start = Clock::now();
        quorvel::model::lireged(other, file.path);
        file.lireged_ms = ms_since(start);
    }
    const int root = st->origin;

    // The memfd fallback, once: its first write and a reload from it.
    double memfd_write = 0, memfd_reload = 0;
    if (std::FILE* memfd = quorvel::platform::open_temporary_file(quorvel::platform::TemporaryStore::memfd)) {
        start = Clock::now();
        const int written = quorvel::model::write_snapshot(memfd, st->persons, st->person_count);
        memfd_write = ms_since(start);
        start = Clock::now();
        if (written == 0) quorvel::model::read_snapshot_records(memfd, st->persons, st->person_count);
        memfd_reload = ms_since(start);
        if (memfd) std::fclose(memfd);
    }

    // One rebuild outside the timing: the first after the open pays for memory the process has
    // not touched yet (the drawing copy's growth, the layout's working memory), which a user
    // pays once per file, not once per option change.
    st->rejoue(root);

    double rejoue_cpu = 0, memcpy_time = 0, snapshot = 0, tree = 0, sort = 0, lists = 0, layout = 0, numbering = 0, rejoue = 0;
    int boxes = 0;
    for (auto _ : state) {
        // The stages as the rebuild runs them.
        start = Clock::now();
        std::fseek(st->cache_file, 0, SEEK_SET);
        const int count = quorvel::model::read_snapshot_count(st->cache_file);
        quorvel::model::read_snapshot_records(st->cache_file, st->persons, count);
        st->person_count = count;
        snapshot += ms_since(start);

        // The same bytes in one plain copy; the tree computation makes its drawing copy anew.
        start = Clock::now();
        std::memcpy(static_cast<void*>(st->persons_copy), st->persons,
                    (static_cast<std::size_t>(count) + 1) * sizeof(quorvel::model::PersonRecord));
        memcpy_time += ms_since(start);

        st->origin = root;
        start = Clock::now();
        quorvel::model::compute_tree(*st);
        tree += ms_since(start);
        st->desc_count = std::max(st->desc_count - 1, 0);
        st->asc_count = std::max(st->asc_count - 1, 0);
        boxes = st->desc_count + st->asc_count;

        start = Clock::now();
        quorvel::model::triged(st->desc_boxes, st->desc_count, st->asc_boxes, st->asc_count, st->tree_type, host);
        sort += ms_since(start);

        start = Clock::now();
        quorvel::model::build_child_lists(*st);
        lists += ms_since(start);

        start = Clock::now();
        quorvel::model::layout_tree(*st);
        const double whole_layout = ms_since(start);

        // The numbering once more on empty texts, to take its share out of the layout's time.
        for (int k = 1; k <= st->desc_count; ++k) st->persons[st->desc_boxes[k].person].aboville_text[0] = 0;
        start = Clock::now();
        if (st->asc_count > 0) quorvel::model::number_sosa(st->asc_boxes, 1, st->persons_copy);
        if (st->desc_count > 0)
            quorvel::model::number_descendants(st->persons, st->person_capacity + 1, st->desc_boxes[1].person, st->desc_count);
        const double numbered = ms_since(start);
        numbering += numbered;
        layout += whole_layout - numbered;

        start = Clock::now();
        const double cpu_start = process_cpu_ms();
        st->rejoue(root);
        const double whole = ms_since(start);
        rejoue += whole;
        rejoue_cpu += process_cpu_ms() - cpu_start;
        state.SetIterationTime(whole / 1000);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["boxes"] = boxes;
    state.counters["snapshot_ms"] = snapshot / n;
    state.counters["memcpy_ms"] = memcpy_time / n;
    state.counters["memfd_write_ms"] = memfd_write;
    state.counters["memfd_reload_ms"] = memfd_reload;
    state.counters["tree_ms"] = tree / n;
    state.counters["sort_ms"] = sort / n;
    state.counters["lists_ms"] = lists / n;
    state.counters["layout_ms"] = layout / n;
    state.counters["numbering_ms"] = numbering / n;
    state.counters["rejoue_ms"] = rejoue / n;
    state.counters["rejoue_cpu_ms"] = rejoue_cpu / n;
    state.counters["lireged_ms"] = file.lireged_ms;
}

BENCHMARK(BM_Rejoue)
    ->ArgNames({"descendants", "type"})
    ->Args({100000, 1})
    ->Args({100000, 3})
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rejoue)
    ->ArgNames({"descendants", "type"})
    ->Args({1000000, 1})
    ->Args({1000000, 3})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    remove_files();
    return 0;
}
