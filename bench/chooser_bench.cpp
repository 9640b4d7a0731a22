// Opening the person chooser on a large table.
//
//   build/bench/chooser_bench
//
// BM_OpenChooser: the dialog is built, classifies and lists every person of a table of the
// given size (names of a synthetic population, counts already made as the tree computation
// leaves them, nine persons in ten listed), sorts the four lists in the interface language's
// collation and shows itself with the first person selected, as the tree computation opens it.
// Runs Qt offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListView>
#include <cstring>
#include <string>
#include <vector>

#include "app/dialogs/nom_prenom.h"
#include "model/person.h"
#include "platform/language.h"
#include "random.h"

namespace {

using quorvel::model::PersonRecord;

// Surnames and given names from syllables, spread over the four lists, some accented or in
// lower case (particles), so the collation has real work.
void fill_table(std::vector<PersonRecord>& table) {
    static const char16_t* const kStarts[] = {u"Ber", u"Du", u"Le", u"Mar", u"Gau", u"Hé", u"Ro", u"Pe",
                                              u"Sa", u"Va", u"Tho", u"Ca", u"de la ", u"van ", u"Ö", u"Fa"};
    static const char16_t* const kMiddles[] = {u"ti", u"ran", u"bo", u"ge", u"li", u"mo", u"ssa", u"vé", u"ca",
                                               u"ro", u"sé", u"la", u"mi", u"dou", u"gna", u"pi", u"che", u"lo",
                                               u"ber", u"nu"};
    static const char16_t* const kEnds[] = {u"n", u"rd", u"t", u"ux", u"lle", u"s", u"z", u"ne"};
    static const char16_t* const kGiven[] = {u"Jean", u"Marie", u"Pierre", u"Anne", u"Louis", u"Élise",
                                             u"Paul", u"Jeanne", u"Henri", u"Zoé", u"Marc", u"Lucie"};
    quorvel::bench::Random random(7);
    const auto append = [](char16_t* out, std::size_t& n, const char16_t* text) {
        while (*text) out[n++] = *text++;
    };
    const int count = static_cast<int>(table.size()) - 1;
    for (int i = 1; i <= count; ++i) {
        PersonRecord& p = table[static_cast<std::size_t>(i)];
        std::size_t n = 0;
        append(p.surname, n, kStarts[random.below(16)]);
        append(p.surname, n, kMiddles[random.below(20)]);
        append(p.surname, n, kMiddles[random.below(20)]);
        append(p.surname, n, kEnds[random.below(8)]);
        n = 0;
        append(p.given_names, n, kGiven[random.below(12)]);
        p.given_names[n++] = u' ';
        append(p.given_names, n, kGiven[random.below(12)]);
        if (random.percent(30)) {
            p.given_names[n++] = u' ';
            append(p.given_names, n, kGiven[random.below(12)]);
        }
        const bool counted = random.percent(90);
        p.asc_number = quorvel::model::Int128(counted ? random.below(40) : 0);
        p.desc_number = quorvel::model::Int128(counted ? random.below(200) : 0);
        p.union_count = counted ? 1 : 0;
        p.father = i > 2 ? random.below(i - 1) + 1 : 0;
    }
}

void BM_OpenChooser(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<PersonRecord> table(static_cast<std::size_t>(count) + 1);
    std::memset(static_cast<void*>(table.data()), 0, table.size() * sizeof(PersonRecord));
    fill_table(table);
    for (auto _ : state) {
        quorvel::app::nom_prenom dialog(quorvel::platform::LANG_FRENCH);
        dialog.persons = table.data();
        dialog.person_count = count;
        benchmark::DoNotOptimize(dialog.OnInitDialog());
        dialog.show();
        QApplication::processEvents();
        state.PauseTiming();  // closing and freeing the lists is not opening
        dialog.hide();
        state.ResumeTiming();
    }
    state.counters["persons"] = count;
}
BENCHMARK(BM_OpenChooser)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
