// Table operations shared by the phases of the tree computation: zeroed appends with each
// phase's growth rule (bounded by the working-record cap), child-list rebuilds, message texts.
#include "model/tree_compute_work.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <omp.h>

#include "platform/host.h"
#include "platform/large_memory.h"

namespace quorvel::model {

namespace {

int g_record_cap = kMaxWorkingRecords;
std::size_t g_memory_budget = 0;  // 0: derived from physical memory

// Reallocates the table to `records` records (clipped to the cap and to the memory budget). The
// new tail is left as it comes: every append clears its record before use.
bool grow_table(TreeWork& w, long long records, int new_capacity) {
    const long long cap = g_record_cap;
    if (records > cap) {
        records = cap;
        new_capacity = static_cast<int>(cap - 1);
    }
    if (w.table_budget == 0)
        w.table_budget = working_memory_budget((static_cast<std::size_t>(w.state.person_capacity) + 1) * sizeof(PersonRecord));
    const std::size_t budget = w.table_budget / sizeof(PersonRecord);
    if (static_cast<unsigned long long>(records) > budget) {
        records = static_cast<long long>(budget);
        new_capacity = static_cast<int>(records - 1);
        if (new_capacity <= w.state.person_capacity) w.memory_limited = true;
    }
    if (new_capacity <= w.state.person_capacity) return false;
    void* moved = platform::reallocate_large(w.state.persons, static_cast<std::size_t>(records) * sizeof(PersonRecord));
    if (moved == nullptr) {
        w.memory_limited = true;
        return false;
    }
    w.state.persons = static_cast<PersonRecord*>(moved);
    w.state.person_capacity = new_capacity;
    return true;
}

// Highest index an append may use.
int usable_capacity(const TreeWork& w) {
    const int cap_index = g_record_cap - 1;
    return w.state.person_capacity < cap_index ? w.state.person_capacity : cap_index;
}

// The index after which records are appended. Pruning may drop the last person from the
// working count while the drawing copy still holds it, and the painters read the working record
// of a partner by the copy's indices: appends go past it instead of taking its place.
int append_base(const TreeWork& w) { return std::max(w.state.person_count, w.state.copy_count); }

int take_next(TreeWork& w) {
    const int n = append_base(w) + 1;
    std::memset(static_cast<void*>(w.state.persons + n), 0, sizeof(PersonRecord));
    w.state.person_count = n;
    return n;
}

void copy_text(char16_t* dst, const char16_t* src, int units) {
    std::memcpy(dst, src, sizeof(char16_t) * static_cast<std::size_t>(units));
    dst[units - 1] = 0;
}

}  // namespace

int working_record_cap() { return g_record_cap; }
void set_working_record_cap(int records) { g_record_cap = records < 2 ? 2 : records; }

std::size_t working_memory_budget(std::size_t table_bytes) {
    if (g_memory_budget != 0) return g_memory_budget;
    const std::size_t physical = platform::physical_memory_bytes();
    std::size_t budget = physical == 0 ? SIZE_MAX : physical / 2;
    const std::size_t left = platform::memory_left_bytes();
    if (left != SIZE_MAX) budget = std::min(budget, table_bytes + left / 2);
    return budget;
}

void set_working_memory_budget(std::size_t bytes) { g_memory_budget = bytes; }

int append_record(TreeWork& w, Growth growth) {
    const int count = append_base(w);
    switch (growth) {
        case Growth::kCopy:
            if (count >= w.state.person_capacity - 1 && !grow_table(w, count + 1024LL, count + 1023)) return 0;
            break;
        case Growth::kAncestorPlaceholder:
            if (count >= w.state.person_capacity && !grow_table(w, count + 512LL, count + 511)) return 0;
            break;
        case Growth::kEmptyChild:
            if (count >= w.state.person_capacity - 1) grow_table(w, count + 1024LL, count + 1023);
            break;
        case Growth::kReserved:
            break;
    }
    if (count + 1 > usable_capacity(w)) return 0;
    return take_next(w);
}

bool reserve_two_records(TreeWork& w) {
    const int count = append_base(w);
    if (count >= w.state.person_capacity - 2) grow_table(w, count + 1024LL, count + 1023);
    return count + 2 <= usable_capacity(w);
}

int append_placeholder(TreeWork& w, Growth growth, int father, int mother) {
    const int n = append_record(w, growth);
    if (n == 0) return 0;
    PersonRecord& r = w.at(n);
    r.surname[0] = u'$';
    r.father = father;
    r.mother = mother;
    return n;
}

int append_copy(TreeWork& w, int model) {
    const int n = append_record(w, Growth::kCopy);
    if (n == 0) return 0;
    PersonRecord& r = w.at(n);
    const PersonRecord& m = w.at(model);
    copy_text(r.surname, m.surname, kSurnameUnits);
    copy_text(r.first_name, m.first_name, kFirstNameUnits);
    copy_text(r.given_names, m.given_names, kGivenNamesUnits);
    copy_text(r.birth_place, m.birth_place, kPlaceUnits);
    copy_text(r.death_place, m.death_place, kPlaceUnits);
    r.birth_date.year = m.birth_date.year;
    r.death_date = m.death_date;
    r.gedcom_id = m.gedcom_id;
    r.index = m.index;
    r.flag_country = m.flag_country;
    r.flag_region = m.flag_region;
    r.flag_department = m.flag_department;
    r.sex = m.sex;
    r.union_count = m.union_count;
    const int unions = m.union_count < kMaxUnions ? m.union_count : kMaxUnions;
    for (int k = 0; k < unions; ++k) {
        r.spouse[k] = m.spouse[k];
        r.marriage_date[k] = m.marriage_date[k];
        copy_text(r.marriage_place[k], m.marriage_place[k], kPlaceUnits);
    }
    return n;
}

void reset_working_record(PersonRecord& r, int count) {
    r.asc_number = Int128(-1);
    r.desc_number = Int128(-1);
    r.child_count = 0;
    std::memset(r.child, 0, sizeof r.child);
    if (r.father < 0 || r.father > count) r.father = 0;
    if (r.mother < 0 || r.mother > count) r.mother = 0;
}

void add_to_child_list(PersonRecord& p, int c) {
    if (p.child_count >= 0 && p.child_count < kMaxChildren) p.child[p.child_count] = c;
    ++p.child_count;
}

void rebuild_child_lists(TreeWork& w) {
    const int count = w.count();
    PersonRecord* t = w.state.persons;
    if (count < kParallelRecords) {
        for (int i = 1; i <= count; ++i) {
            t[i].child_count = 0;
            std::memset(t[i].child, 0, sizeof t[i].child);
        }
        // Appends to other records in ascending person order, so every list is in that order.
        for (int i = 1; i <= count; ++i) {
            const int f = t[i].father;
            const int m = t[i].mother;
            if (f > 0 && f <= count) add_to_child_list(t[f], i);
            if (m > 0 && m <= count) add_to_child_list(t[m], i);
        }
        return;
    }
    // The same appends, each thread for its own range of parents: it clears their lists and
    // reads its share of the links into compact arrays, then scans all the links in ascending
    // person order, from the cache instead of the scattered records.
    std::vector<std::int32_t> father(static_cast<std::size_t>(count) + 1);
    std::vector<std::int32_t> mother(static_cast<std::size_t>(count) + 1);
#pragma omp parallel
    {
        const long long threads = omp_get_num_threads();
        const long long thread = omp_get_thread_num();
        const int lo = static_cast<int>(1 + count * thread / threads);
        const int hi = static_cast<int>(count * (thread + 1) / threads);
        for (int i = lo; i <= hi; ++i) {
            t[i].child_count = 0;
            std::memset(t[i].child, 0, sizeof t[i].child);
            father[i] = t[i].father;
            mother[i] = t[i].mother;
        }
#pragma omp barrier
        for (int i = 1; i <= count; ++i) {
            const int f = father[i];
            const int m = mother[i];
            if (f >= lo && f <= hi) add_to_child_list(t[f], i);
            if (m >= lo && m <= hi) add_to_child_list(t[m], i);
        }
    }
}

Int128 power_of_two(int k) {
    if (k < 0) return Int128(0);
    if (k >= 64) return Int128(static_cast<std::int64_t>(1) << (k - 64), 0);
    return Int128(0, static_cast<std::uint64_t>(1) << k);
}

std::u16string format_text(std::u16string_view format, std::initializer_list<TextArg> args, std::size_t max_units) {
    std::u16string out;
    auto arg = args.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char16_t c = format[i];
        if (c == u'%' && i + 1 < format.size() && (format[i + 1] == u's' || format[i + 1] == u'd')) {
            if (arg != args.end()) {
                if (format[i + 1] == u's') {
                    out.append(arg->is_text ? arg->text : std::u16string_view());
                } else {
                    const std::string digits = std::to_string(arg->is_text ? 0 : arg->number);
                    out.append(digits.begin(), digits.end());
                }
                ++arg;
            }
            ++i;
            continue;
        }
        out.push_back(c);
    }
    if (max_units > 0 && out.size() > max_units - 1) out.resize(max_units - 1);
    return out;
}

void report_loop(TreeWork& w, int p, std::u16string_view format) {
    const PersonRecord& r = w.at(p);
    const std::u16string text =
        format_text(format,
                    {field_text(r.surname), field_text(r.given_names), static_cast<int>(r.birth_date.year)}, 202);
    w.state.host.message_box(text, u"Settings", platform::MB_EXCLAMATION);
}

}  // namespace quorvel::model
