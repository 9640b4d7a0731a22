// A new origin asked while a chart is shown: the chooser works on a second table loaded from the
// snapshot, and the chart is rebuilt only once a person has been chosen.
#include "model/origin_choice.h"

#include <cstddef>
#include <cstdio>

#include "model/chart_state.h"
#include "model/person.h"
#include "model/texte.h"
#include "model/tree_compute.h"
#include "model/tree_compute_work.h"
#include "platform/chooser.h"
#include "platform/host.h"
#include "platform/large_memory.h"

namespace quorvel::model {

namespace {

// Gives the answer already chosen when the rebuild asks for it.
class ChosenAnswer : public platform::PersonChooser {
public:
    explicit ChosenAnswer(platform::ChooserAnswer answer) : answer_(answer) {}
    platform::ChooserAnswer choose(PersonRecord*, int) override { return answer_; }

private:
    platform::ChooserAnswer answer_;
};

// Puts another chooser in the state's place for as long as it lives.
class ChooserSwap {
public:
    ChooserSwap(ChartState& state, platform::PersonChooser& other) : state_(state), user_(state.chooser) {
        state_.chooser = &other;
    }
    ~ChooserSwap() { state_.chooser = user_; }
    ChooserSwap(const ChooserSwap&) = delete;
    ChooserSwap& operator=(const ChooserSwap&) = delete;

private:
    ChartState& state_;
    platform::PersonChooser* user_;
};

// The chooser's own table, freed on every way out.
class ChooserTable {
public:
    explicit ChooserTable(int count)
        : records_(static_cast<PersonRecord*>(
              platform::allocate_large((static_cast<std::size_t>(count) + 1) * sizeof(PersonRecord)))) {}
    ~ChooserTable() { platform::free_large(records_); }
    ChooserTable(const ChooserTable&) = delete;
    ChooserTable& operator=(const ChooserTable&) = delete;
    PersonRecord* get() const { return records_; }

private:
    PersonRecord* records_;
};

// Asks the chooser on a table loaded from the snapshot. False when that table cannot be had.
bool ask_on_own_table(ChartState& state, platform::ChooserAnswer& answer) {
    if (state.cache_file == nullptr || std::fseek(state.cache_file, 0, SEEK_SET) != 0) return false;
    const int count = read_snapshot_count(state.cache_file);
    if (count < 0 || count > state.person_capacity) return false;
    const ChooserTable table(count);
    if (table.get() == nullptr || read_snapshot_records(state.cache_file, table.get(), count) != 0) return false;
    prepare_chooser_table(table.get(), count);
    state.host.set_status_text(tree_text(TreeText::kListLoading));
    answer = state.chooser ? state.chooser->choose(table.get(), count) : platform::ChooserAnswer{};
    return true;
}

}  // namespace

int rejoue_asking(ChartState& state) {
    platform::ChooserAnswer answer;
    if (state.desc_count == 0 && state.asc_count == 0) return state.rejoue(0);
    if (!ask_on_own_table(state, answer)) return state.rejoue(0);
    if (!answer.ok) {
        state.host.set_status_text(texte(kTextIdle));
        return 0;
    }
    // The rebuild asks as compute_tree always does, and is given the same answer.
    ChosenAnswer chosen(answer);
    const ChooserSwap swap(state, chosen);
    return state.rejoue(0);
}

}  // namespace quorvel::model
