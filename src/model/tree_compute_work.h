#pragma once
// The working context shared by the phases of the tree computation, and the table operations
// they all use: appending zeroed records with each phase's growth rule, rebuilding the child
// lists, and the interface texts of the computation's messages.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/chart_state.h"
#include "model/person.h"

namespace quorvel::model {

/// Chart settings that shape the computation, plus the state it works on. Built by compute_tree
/// from the chart's state; the phases are also run on their own by tests.
struct TreeWork {
    ChartState& state;  ///< persons, person_count, person_capacity, host
    int setcousin = 1;  ///< CousinMode 0..3 (other values: as 0)
    int m_gene = 16;    ///< ancestor generations, 1..126
    int m_gened = 16;   ///< descendant generations, 1..126
    int m_ngd = 0;      ///< generations of empty descendant boxes, 0 = none
    int m_ndg = 1;      ///< empty children per person, 1..35
    int m_nag = 0;      ///< generations of empty ancestor boxes, 0 = none
    bool memory_limited = false;  ///< growth was stopped by the memory budget or a failed allocation
    std::size_t table_budget = 0; ///< bytes the table may grow to; 0 = decided at its first growth

    PersonRecord& at(int i) { return state.persons[i]; }  ///< never held across an append
    int count() const { return state.person_count; }
};

/// Whole-table loops run in parallel from this many records on; below it a fork costs more than it saves.
inline constexpr int kParallelRecords = 8192;

/// How the table grows when one phase appends a record.
enum class Growth {
    kCopy,                 ///< copies and descendant placeholders: grow at one free slot, by 1024
    kAncestorPlaceholder,  ///< ancestor placeholders: grow when full, by 512
    kEmptyChild,           ///< empty children: grow at one free slot, by 1024; a free slot left still serves
    kReserved,             ///< room made beforehand (reserve_two_records): never grows
};

/// Upper bound of the working table, in records, while the computation appends to it.
inline constexpr int kMaxWorkingRecords = 4'194'304;

/// The bound actually applied (kMaxWorkingRecords unless a test lowered it).
int working_record_cap();
/// Lowers the bound for tests that need the table to fill up; pass kMaxWorkingRecords to restore.
void set_working_record_cap(int records);

/// Bytes the working table, now `table_bytes` large, may grow to while the computation appends,
/// whatever the record cap allows, so that a deep pedigree copied generation by generation
/// cannot take the whole machine: half the machine's physical memory (no bound when the system
/// does not tell), and at most `table_bytes` plus half of what the process's limits leave
/// (address space, data, cgroup), the other half being for the box lists, the layout and the
/// paint. Decided once per computation: the table's own growth uses up what is left.
std::size_t working_memory_budget(std::size_t table_bytes);
/// Sets the budget for tests; 0 restores the one derived from the machine and the limits.
void set_working_memory_budget(std::size_t bytes);

/// Appends one record, every byte zero, at person_count + 1 (past the drawing copy's last record
/// when pruning lowered the count below it) and returns its index; 0 when the table cannot take
/// it (the caller then cuts the link that needed it). May move `persons`.
int append_record(TreeWork& w, Growth growth);

/// Makes room for two more records (the empty parents): grows when at most two free slots are
/// left. Returns false when two records do not fit.
bool reserve_two_records(TreeWork& w);

/// Appends a placeholder ("$" surname, all else zero) with the given parents; 0 when full.
int append_placeholder(TreeWork& w, Growth growth, int father, int mother);

/// Appends a copy of person `model` (names, places, birth year, death date, gedcom_id, index,
/// flags, sex and unions); its other fields are zero. Returns 0 when full.
int append_copy(TreeWork& w, int model);

/// Rebuilds every child list from the parent links of records 1..person_count: each list is
/// cleared, then filled in ascending person order; past 35 children only the count grows.
void rebuild_child_lists(TreeWork& w);

/// Sets a record's working fields back to "not computed" (both numbers -1, child list empty) and
/// cuts its parent links that fall outside records 1..count, which would send every walk out of
/// bounds.
void reset_working_record(PersonRecord& r, int count);

/// Appends child c to the list of parent p (stored while fewer than 35, counted always).
void add_to_child_list(PersonRecord& p, int c);

/// Stored entries of a child list: child_count clamped to 0..35.
inline int stored_children(const PersonRecord& p) {
    return p.child_count < 0 ? 0 : (p.child_count > kMaxChildren ? kMaxChildren : p.child_count);
}

/// A counter or level held in an Int128 (only small non-negative values occur): its low half.
inline std::uint64_t counter(const Int128& v) { return v.low; }
inline Int128 make_number(long long n) { return Int128(n); }

/// A fixed-size text field as a view, bounded by the field even when no terminator is found.
template <std::size_t N>
std::u16string_view field_text(const char16_t (&field)[N]) {
    std::size_t n = 0;
    while (n < N && field[n] != 0) ++n;
    return std::u16string_view(field, n);
}

/// 2 to the power k, 0 <= k <= 126.
Int128 power_of_two(int k);

// Texts of the computation, in the interface language.
enum class TreeText {
    kListLoading,     ///< status before the chooser
    kComputing,       ///< status while computing
    kChartLimitedByMemory, ///< %d: boxes made (links that needed more records were cut)
    kBoxListFull,     ///< %d: capacity of the list
    kTooManyChildren, ///< %d limit, %d count
    kAncestryLoop,    ///< %s surname, %s given names, %d birth year
};
std::u16string_view tree_text(TreeText key);

/// printf-like expansion of %s and %d in order, cut to `max_units` - 1 code units.
struct TextArg {
    TextArg(long long n) : number(n), is_text(false) {}
    TextArg(int n) : number(n), is_text(false) {}
    TextArg(std::u16string_view s) : text(s), is_text(true) {}
    long long number = 0;
    std::u16string_view text;
    bool is_text;
};
std::u16string format_text(std::u16string_view format, std::initializer_list<TextArg> args, std::size_t max_units);

/// Shows the loop message for person p (caption "Settings", exclamation mark), from `format`
/// (%s surname, %s given names, %d birth year).
void report_loop(TreeWork& w, int p, std::u16string_view format = tree_text(TreeText::kAncestryLoop));

}  // namespace quorvel::model
