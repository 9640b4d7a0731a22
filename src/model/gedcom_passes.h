#pragma once
// The two passes of the GEDCOM reader and the links step, over a buffer that read_whole_file
// filled. Internal to the reader.
#include <cstdint>
#include <memory>

#include "model/chart_state.h"
#include "model/gedcom_reader.h"

namespace quorvel::model::gedcom {

/// Identifier number -> highest person index that carries it, for reading-order numbering.
/// Sized once before pass 1; lookups and updates never allocate.
class PersonIndex {
public:
    /// Makes room for `expected` distinct numbers. False when the memory cannot be had.
    bool reserve(std::size_t expected);
    /// Records that person `index` carries `number`; later (higher) indices replace earlier ones.
    void set(int number, int index);
    /// The person index recorded for number, 0 when none.
    int find(int number) const;

private:
    struct Slot {
        std::int32_t number;  // -1 = free
        std::int32_t index;
    };
    std::size_t slot_of(int number) const;
    std::unique_ptr<Slot[]> slots_;
    std::size_t mask_ = 0;
    int shift_ = 32;
};

/// What both passes share.
struct ReadContext {
    ChartState& state;
    bool direct = true;  ///< direct numbering (index = identifier number)
    int largest = 0;     ///< largest INDI identifier number counted
    PersonIndex ids;     ///< reading-order numbering only
};

/// Makes index i usable, growing the table by the fixed step when i is not below
/// person_capacity. False when the table cannot grow (it then keeps its block).
bool ensure_person(ChartState& state, long long i);

/// Pass 1: individuals. False when the table could not grow.
bool read_individuals(ReadContext& context, const GedcomBuffer& buffer);

/// Pass 2: families. False when the table could not grow.
bool read_families(ReadContext& context, const GedcomBuffer& buffer);

/// Sets index and child_count of persons 1..person_count, then lists each person in the child
/// lists of its father and mother (35 stored at most; child_count counts them all).
void link_children(ChartState& state);

}  // namespace quorvel::model::gedcom
