// The window's own open path, offscreen: a GEDCOM file read into the view, the chooser's lists
// built (the chooser dialog, answered by the view's hook with a fixed person), the chart computed,
// sorted, laid out and numbered, then the first paint of a 1920 x 1080 window.
//
//   build/bench/open_bench                      100,000 and 1,000,000 persons, three runs each
//   build/bench/open_bench --runs 5 200000      other sizes and run counts
//   build/bench/open_bench --utf16 1000000      each run also on the file's UTF-16 twin, interleaved
//   build/bench/open_bench --ansi 1000000       each run also on its ASCII twin under CHAR ANSI
//
// Each run is a process of its own (this program started again with --run), so that every open
// is a first open (fresh memory) and the peak resident memory is that of one open. For each file
// a first process (--find) picks the two persons: the one whose descendant chart is nearest to
// 20,000 boxes, and one without descendants (a one-box chart). Columns, milliseconds:
//   open_ms     the whole path: open_file and the first paint
//   read_ms     the GEDCOM reader, up to its idle status text
//   chooser_ms  the chooser dialog's lists (built, sorted, shown once), inside the hook
//   chart_ms    the rest of the open: drawing copy, chooser counts, tree computation, sort,
//               child lists, layout, numbering
//   paint_ms    the first paint of the window
//   wc_ms       `wc -l` on the same warm file in the same process (median of five)
//   kb_per_person  peak resident memory of the process (VmHWM) in KiB, over persons
//   text        the file's encoding: utf8, or utf16 or ansi for the twin that --utf16 or --ansi adds
// Files are generate_gedcom's dynasty files (`generate_gedcom N dynasty`: dense identifiers, its
// seed, one to four children per couple) in $QUORVEL_BENCH_DIR
// (default /tmp), removed at the end unless --keep is given.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QScrollBar>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/dialogs/nom_prenom.h"
#include "app/quorvel_view.h"
#include "gedcom_generator.h"
#include "model/texte.h"
#include "platform/language.h"
#include "platform/openmp_threads.h"
#include "platform/profile.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using quorvel::model::PersonRecord;

double ms_between(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// Runs argv with its output going to `out_path` (or /dev/null); returns the exit status, -1 when
// it could not run.
int run_process(const std::vector<std::string>& args, const char* out_path) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out_path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

double median_wc_ms(const std::string& path) {
    std::vector<double> times;
    for (int k = 0; k < 5; ++k) {
        const auto start = Clock::now();
        if (run_process({"wc", "-l", path}, "/dev/null") != 0) return -1;
        times.push_back(ms_between(start, Clock::now()));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Peak resident memory of this process, KiB.
long peak_rss_kib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

// The view as the main window holds it, at 1920 x 1080, offscreen and shown.
struct Window {
    quorvel::platform::MemoryProfile profile;
    quorvel::app::CQuorvelView view{profile};
    Window() {
        view.message_hook = [](std::u16string_view text, std::u16string_view, int) {
            std::fprintf(stderr, "message: %s\n", QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())).toUtf8().constData());
            return quorvel::platform::ID_OK;
        };
        view.resize(1920, 1080);
        view.show();
        QApplication::processEvents();
    }
};

// The chooser as the view opens it, its lists built and shown once, then closed.
void build_chooser_lists(QWidget* parent, PersonRecord* persons, int count) {
    quorvel::app::nom_prenom dialog(quorvel::platform::LANGUE, parent);
    dialog.persons = persons;
    dialog.person_count = count;
    dialog.OnInitDialog();
    dialog.show();
    QApplication::processEvents();
    dialog.hide();
}

// --find FILE: prints a person whose descendant chart has about 20,000 boxes, a person without
// descendants (a one-box chart), the first one's boxes and the largest child count of the file.
// The chooser's descendant counts go by paths, so the chart sizes are found by rebuilding: a
// bisection over the persons ordered by their counts.
int find_persons(const std::string& path) {
    Window w;
    int lone = 0, most_children = 0;
    std::vector<std::pair<long long, int>> candidates;  // descendant count, person
    w.view.chooser_hook = [&](PersonRecord* persons, int count) {
        for (int i = 1; i <= count; ++i) {
            const PersonRecord& p = persons[i];
            most_children = std::max(most_children, p.child_count);
            if (p.surname[0] == 0 && p.first_name[0] == 0) continue;
            if (p.desc_number.low >= 19999) candidates.emplace_back(static_cast<long long>(p.desc_number.low), i);
            if (p.desc_number.low == 0 && p.child_count == 0) lone = i;
        }
        std::sort(candidates.begin(), candidates.end());
        return quorvel::platform::ChooserAnswer{true, lone, 1};
    };
    if (w.view.open_file(path) < 0) return 1;
    int best = lone, best_boxes = 1;
    const auto boxes_of = [&](std::size_t k) {
        const int person = candidates[k].second;
        if (w.view.state().rejoue(person) != 0) return -1;
        const int boxes = w.view.state().desc_count + w.view.state().asc_count;
        if (std::abs(boxes - 20000) < std::abs(best_boxes - 20000)) best = person, best_boxes = boxes;
        return boxes;
    };
    std::size_t lo = 0, hi = candidates.size();
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        const int boxes = boxes_of(mid);
        if (boxes < 0) return 1;
        if (boxes < 20000) lo = mid + 1;
        else hi = mid;
    }
    // The sizes do not grow strictly with the counts: the neighbours too.
    for (std::size_t k = lo > 8 ? lo - 8 : 0; k < std::min(candidates.size(), lo + 8); ++k)
        if (boxes_of(k) < 0) return 1;
    std::printf("%d %d %d %d\n", best, lone, best_boxes, most_children);
    return 0;
}

// --run FILE PERSON: one timed open; prints the counters.
int run_open(const std::string& path, int person) {
    const double wc_ms = median_wc_ms(path);
    Window w;
    Clock::time_point start, read_end, hook_start, hook_end;
    bool read_done = false;
    const QString idle = QString::fromUtf16(quorvel::model::texte(37));
    w.view.status_sink = [&](const QString& text) {
        if (!read_done && text == idle) read_end = Clock::now(), read_done = true;
    };
    w.view.chooser_hook = [&](PersonRecord* persons, int count) {
        hook_start = Clock::now();
        build_chooser_lists(&w.view, persons, count);
        hook_end = Clock::now();
        return quorvel::platform::ChooserAnswer{true, person, 1};
    };
    start = Clock::now();
    if (w.view.open_file(path) < 0) return 1;
    const auto opened = Clock::now();
    w.view.viewport()->repaint();
    const auto painted = Clock::now();
    if (!read_done || w.view.picture().isNull()) return 2;
    const int persons = w.view.state().copy_count;
    const int boxes = w.view.state().desc_count + w.view.state().asc_count;
    const double read_ms = ms_between(start, read_end);
    const double chooser_ms = ms_between(hook_start, hook_end);
    std::printf("%d %d %.1f %.1f %.1f %.1f %.1f %.1f %.2f\n", persons, boxes, ms_between(start, painted), read_ms,
                chooser_ms, ms_between(start, opened) - read_ms - chooser_ms, ms_between(opened, painted), wc_ms,
                static_cast<double>(peak_rss_kib()) / persons);
    return 0;
}

std::string read_output(const std::string& path) {
    std::ifstream in(path);
    std::string text;
    std::getline(in, text);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    quorvel::platform::start_openmp_threads();  // as the program's main does
    if (argc == 3 && std::strcmp(argv[1], "--find") == 0) {
        QApplication app(argc, argv);
        return find_persons(argv[2]);
    }
    if (argc == 4 && std::strcmp(argv[1], "--run") == 0) {
        QApplication app(argc, argv);
        return run_open(argv[2], std::atoi(argv[3]));
    }

    int runs = 3;
    bool keep = false;
    bool utf16 = false;
    bool ansi = false;
    std::vector<int> sizes;
    for (int k = 1; k < argc; ++k) {
        if (std::strcmp(argv[k], "--runs") == 0 && k + 1 < argc) runs = std::max(1, std::atoi(argv[++k]));
        else if (std::strcmp(argv[k], "--keep") == 0) keep = true;
        else if (std::strcmp(argv[k], "--utf16") == 0 && !ansi) utf16 = true;
        else if (std::strcmp(argv[k], "--ansi") == 0 && !utf16) ansi = true;
        else if (std::atoi(argv[k]) > 0) sizes.push_back(std::atoi(argv[k]));
        else {
            std::fprintf(stderr, "usage: open_bench [--runs N] [--keep] [--utf16|--ansi] [PERSONS...]\n");
            return 2;
        }
    }
    if (sizes.empty()) sizes = {100000, 1000000};
    const char* dir_env = std::getenv("QUORVEL_BENCH_DIR");
    const std::string dir = dir_env != nullptr && *dir_env != 0 ? dir_env : "/tmp";
    const std::string self = "/proc/" + std::to_string(::getpid()) + "/exe";
    const std::string out = dir + "/open_bench_" + std::to_string(::getpid()) + ".out";

    std::printf("%9s %7s %5s %9s %9s %10s %9s %9s %7s %13s %5s\n", "persons", "boxes", "run", "open_ms", "read_ms",
                "chooser_ms", "chart_ms", "paint_ms", "wc_ms", "kb_per_person", "text");
    for (const int size : sizes) {
        const std::string path = dir + "/open_bench_" + std::to_string(size) + ".ged";
        quorvel::bench::GeneratorOptions options{size, false, 20261214};
        options.dynasty = true;  // one large family: descendant charts of any size up to half the file
        if (!quorvel::bench::write_synthetic_gedcom(path, options)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        std::vector<std::string> files{path};
        const char* twin = utf16 ? "utf16" : "ansi";
        if (utf16 || ansi) {
            files.push_back(dir + "/open_bench_" + std::to_string(size) + "_" + twin + ".ged");
            options.utf16 = utf16;
            options.ansi = ansi;
            if (!quorvel::bench::write_synthetic_gedcom(files.back(), options)) {
                std::fprintf(stderr, "cannot write %s\n", files.back().c_str());
                return 1;
            }
        }
        if (run_process({self, "--find", path}, out.c_str()) != 0) {
            std::fprintf(stderr, "cannot open %s\n", path.c_str());
            return 1;
        }
        int near = 0, lone = 0, boxes = 0, most_children = 0;
        std::sscanf(read_output(out).c_str(), "%d %d %d %d", &near, &lone, &boxes, &most_children);
        if (most_children > 35) std::fprintf(stderr, "%s: a person has %d children\n", path.c_str(), most_children);
        for (const int person : {near, lone}) {
            std::vector<double> open_ms[2];
            for (int run = 1; run <= runs; ++run) {
                for (std::size_t f = 0; f < files.size(); ++f) {
                    if (run_process({self, "--run", files[f], std::to_string(person)}, out.c_str()) != 0) {
                        std::fprintf(stderr, "run failed: %s person %d\n", files[f].c_str(), person);
                        return 1;
                    }
                    int persons = 0, chart_boxes = 0;
                    double v[7] = {};
                    std::sscanf(read_output(out).c_str(), "%d %d %lf %lf %lf %lf %lf %lf %lf", &persons,
                                &chart_boxes, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]);
                    std::printf("%9d %7d %5d %9.1f %9.1f %10.1f %9.1f %9.1f %7.1f %13.2f %5s\n", persons, chart_boxes,
                                run, v[0], v[1], v[2], v[3], v[4], v[5], v[6], f == 0 ? "utf8" : twin);
                    std::fflush(stdout);
                    open_ms[f].push_back(v[0]);
                }
            }
            if (files.size() == 2) {
                for (auto& times : open_ms) std::sort(times.begin(), times.end());
                const double utf8_ms = open_ms[0][open_ms[0].size() / 2], twin_ms = open_ms[1][open_ms[1].size() / 2];
                std::printf("person %d, median open_ms: %s %.1f / utf8 %.1f = %.2f\n", person, twin, twin_ms, utf8_ms,
                            twin_ms / utf8_ms);
            }
        }
        if (!keep)
            for (const std::string& file : files) std::remove(file.c_str());
    }
    std::remove(out.c_str());
    return 0;
}
