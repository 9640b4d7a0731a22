#pragma once
// The two passes of the GEDCOM reader and the links step, over a buffer that read_whole_file
// filled. Internal to the reader.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "model/chart_state.h"
#include "model/gedcom_fields.h"
#include "model/gedcom_pieces.h"
#include "model/gedcom_reader.h"

namespace quorvel::model::gedcom {

/// Identifier number -> highest person index that carries it, for reading-order numbering.
/// Filled by pass 1 in index order, sealed, then searched by pass 2; files usually number their
/// individuals in increasing order, so sealing rarely sorts, and the searches of neighbouring
/// numbers (the children of a family, partners) stay in cache. Nothing allocates per line.
class PersonIndex {
public:
    /// Makes room for `expected` numbers. False when the memory cannot be had.
    bool reserve(std::size_t expected);
    /// Records that person `index` carries `number`; indices come in increasing order, and a
    /// later index replaces an earlier one with the same number. Only before seal(). Number 0
    /// (persons made up by family lines, identifiers without digits) is never recorded.
    void set(int number, int index);
    /// Ends the filling: sorts by number when pass 1 did not meet them in increasing order, and
    /// appends to repeated each number that two persons carry.
    void seal(std::vector<int>& repeated);
    /// The person index recorded for number, 0 when none (always for number 0: it numbers no one).
    int find(int number) const;

private:
    struct Entry {
        std::int32_t number;
        std::int32_t index;
    };
    std::unique_ptr<Entry[]> entries_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    bool sorted_ = true;
    bool repeats_ = false;  // a number met twice in a row while filling
};

/// Identifier text -> number, for files whose identifiers do not number their persons. The keys
/// are views into the file buffer, which outlives the passes. Open addressing: one probe or two
/// per look-up and no allocation per line.
class TextIndex {
public:
    /// Empties the index and makes room for `expected` keys. False when the memory cannot be had.
    bool reserve(std::size_t expected);
    /// The number recorded for key, 0 when none.
    int find(std::string_view key) const;
    /// Records number for key (a key met again takes the later number). False when the index
    /// cannot grow.
    bool set(std::string_view key, int number);

private:
    struct Slot {
        const char* data;  // null: free
        std::uint32_t size;
        std::int32_t number;
    };
    bool grow();
    Slot* slot_of(std::string_view key) const;
    std::unique_ptr<Slot[]> slots_;
    std::size_t mask_ = 0;
    std::size_t used_ = 0;
};

/// What pass 1 has chosen for one person's birth and death, over every record of its identifier:
/// the rank of the event that told each (0 none; see the reader), and what the person's flags
/// are made of, in file order: the birth place's flags (which replace all three), the death
/// place's (which fill those still 0) and the last NATI's country (which replaces the country).
struct EventChoice {
    std::uint64_t birth_at = 0;  ///< offsets in the file of the events and of the NATI line
    std::uint64_t death_at = 0;
    std::uint64_t nationality_at = 0;
    PlaceFlags birth_flags;
    PlaceFlags death_flags;
    std::int16_t nationality = 0;
    std::uint8_t birth_rank = 0;
    std::uint8_t death_rank = 0;
    bool birth_placed = false;
    bool death_placed = false;
    bool has_nationality = false;
};

/// What both passes share.
struct ReadContext {
    explicit ReadContext(ChartState& s) : state(s) {}
    ChartState& state;
    FileCharset charset;         ///< how the file's CHAR lines are read
    bool direct = true;          ///< direct numbering (index = identifier number)
    int largest = 0;             ///< largest INDI identifier number counted
    PersonIndex ids;             ///< reading-order numbering only
    /// Reading order with every reference resolved by its whole text: the identifiers do not
    /// number the persons. Then `people` maps an individual's identifier to its person and
    /// `families` a family's identifier to its number (1, 2, 3... in the order first met).
    bool by_identifier = false;
    TextIndex people;
    TextIndex families;
    int family_count = 0;
    /// Numbers that pass 1 met on more than one individual (numbering by number only).
    std::vector<int> repeated;
    /// Pass 1 with direct numbering read alone, by person index: what the records of each
    /// person read so far have chosen, for a record of the same identifier further on.
    std::vector<EventChoice> choices;
};

/// True when two different individuals' identifiers among those carrying one of the numbers give
/// that number (@I5@ and @P5@, @I5@ and @I05@); the same identifier written twice is not.
bool identifiers_differ(const GedcomBuffer& buffer, std::vector<int> numbers);

/// Counts the INDI records among the lines that start in data[begin, end) (begin a line start):
/// `largest` receives their largest identifier number, `numbered` whether every identifier
/// numbers its person.
int count_individuals_in(const char* data, std::size_t size, std::size_t begin, std::size_t end, int& largest,
                         bool& numbered);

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
