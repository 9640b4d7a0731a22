#pragma once
// Ancestor and descendant counts, the marking of the origin's descendants, and the empty boxes
// of the empty-boxes option. The walks use explicit stacks, so any depth of data is safe.
#include "model/person.h"
#include "model/tree_compute_work.h"

namespace quorvel::model {

/// Largest count kept in asc_number / desc_number.
inline constexpr long long kMaxCount = 999999;

/// Sets asc_number of a and of every ancestor whose asc_number is negative (not yet counted) to
/// its number of ancestors, every path counted, capped at 999999. Links are read as > 0.
void count_ancestors(PersonRecord* persons, int a);

/// Sets desc_number of a and of every uncounted descendant (negative desc_number) to its number
/// of descendants over the stored child lists, capped at 999999.
void count_descendants(PersonRecord* persons, int a);

/// The chooser's counts of the whole table: the working fields of records 0..count reset
/// (reset_working_record), the child lists of the named persons (a surname or a first name)
/// built in ascending person order, desc_number 0 for the unnamed, then, in ascending person
/// order, count_ancestors for every named person not yet counted and count_descendants for
/// every person not yet counted. The results, loops included, are those of these calls one after
/// the other; the work runs on compact copies of the links, the two walks side by side.
void count_for_chooser(PersonRecord* persons, int count);

/// desc_number 1 on a and on every descendant (stored child lists) whose desc_number is 0.
void mark_descendants(PersonRecord* persons, int a);

/// Appends m_ndg empty children under a (and `depth` more generations below each). A child that
/// does not fit in the table is left out.
void add_empty_descendants(TreeWork& w, int a, int depth);

/// Appends an empty father and mother to i, and `depth` more generations above them; stops when
/// two more records do not fit.
void add_empty_ancestors(TreeWork& w, int i, int depth);

}  // namespace quorvel::model
