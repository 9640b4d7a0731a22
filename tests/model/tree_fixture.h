#pragma once
// Small hand-built person tables for the tree computation tests.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "model/chart_state.h"
#include "model/tree_compute_work.h"
#include "platform/host.h"

namespace quorvel::test {

using model::PersonRecord;

struct TreeFixture {
    platform::RecordingHost host;
    model::ChartState state{host};

    /// Appends a person as the reader would leave it; returns its index.
    int add(const std::u16string& surname, int father = 0, int mother = 0, int sex = model::SEX_MALE, int year = 0) {
        const int n = state.person_count + 1;
        reserve(n);
        PersonRecord& r = state.persons[n];
        std::memset(static_cast<void*>(&r), 0, sizeof r);
        r.desc_number = model::Int128(-1);
        std::memcpy(r.surname, surname.data(), sizeof(char16_t) * std::min<std::size_t>(surname.size(), 72));
        std::memcpy(r.given_names, u"Jean", sizeof(char16_t) * 4);
        r.first_name[0] = u'J';
        r.father = father;
        r.mother = mother;
        r.sex = static_cast<std::uint8_t>(sex);
        r.birth_date.year = static_cast<std::uint16_t>(year);
        r.index = n;
        r.gedcom_id = n;
        state.person_count = n;
        return n;
    }
    int woman(const std::u16string& surname, int father = 0, int mother = 0) {
        return add(surname, father, mother, model::SEX_OTHER);
    }

    /// Grows the table so that index n is usable.
    void reserve(int n) {
        if (n <= state.person_capacity) return;
        const int capacity = std::max(n + 1023, 2 * state.person_capacity);
        auto* moved = static_cast<PersonRecord*>(std::realloc(static_cast<void*>(state.persons), sizeof(PersonRecord) * (capacity + 1)));
        if (moved == nullptr) std::abort();
        state.persons = moved;
        state.person_capacity = capacity;
    }

    PersonRecord& p(int i) { return state.persons[i]; }
    model::TreeWork work(int setcousin = 1) {
        model::TreeWork w{state};
        w.setcousin = setcousin;
        return w;
    }
    std::string surname(int i) {
        std::string out;
        for (const char16_t* c = p(i).surname; *c; ++c) out.push_back(static_cast<char>(*c));
        return out;
    }
};

/// Restores the working-record cap when a test that lowered it ends.
struct RecordCapGuard {
    explicit RecordCapGuard(int records) { model::set_working_record_cap(records); }
    ~RecordCapGuard() { model::set_working_record_cap(model::kMaxWorkingRecords); }
};

}  // namespace quorvel::test

namespace quorvel::test {

/// Name of a record of the drawing copy ("." for record 0: placeholders and empty persons).
inline std::string copy_name(const model::ChartState& s, int person) {
    if (person == 0) return ".";
    std::string out;
    for (const char16_t* c = s.persons_copy[person].surname; *c; ++c) out.push_back(static_cast<char>(*c));
    return out;
}

/// One line per box, in list order: "k name n=number f=father m=mother", " empty" for empty boxes.
inline std::string outline(const model::ChartState& s, const model::TreeBox* boxes, int next_free) {
    std::string out;
    for (int k = 1; k < next_free; ++k) {
        const model::TreeBox& b = boxes[k];
        out += std::to_string(k) + " " + copy_name(s, b.person) + " n=" + b.number.to_string() +
               " f=" + std::to_string(b.father) + " m=" + std::to_string(b.mother);
        if (b.empty) out += " empty";
        out += "\n";
    }
    return out;
}
inline std::string asc_outline(const model::ChartState& s) { return outline(s, s.asc_boxes, s.asc_count); }
inline std::string desc_outline(const model::ChartState& s) { return outline(s, s.desc_boxes, s.desc_count); }

}  // namespace quorvel::test
