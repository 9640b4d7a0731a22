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

/// What the person chooser is shown, on a table whose working fields are reset (numbers -1,
/// child lists empty, links within 1..count or 0): each named person (a surname or a first
/// name) is added to its parents' child lists in ascending order and gets its ancestors counted
/// (with every uncounted ancestor), then every person still uncounted its descendants; an unnamed
/// person's desc_number is 0. On a large table without a loop in its parent links the counts are
/// made over compact copies of the links, with the same result as the walk one person after the
/// other; with a loop, whose counts depend on that order, it is that walk.
void count_for_chooser(PersonRecord* persons, int count);

/// The same counts, always one person after the other.
void count_for_chooser_serially(PersonRecord* persons, int count);

/// The same counts over compact copies of the links, parents before children (the copies in and
/// out of the records on every thread); false, with the table untouched, when the parent links
/// hold a loop.
bool count_for_chooser_compact(PersonRecord* persons, int count);

/// desc_number 1 on a and on every descendant (stored child lists) whose desc_number is 0.
void mark_descendants(PersonRecord* persons, int a);

/// Appends m_ndg empty children under a (and `depth` more generations below each). A child that
/// does not fit in the table is left out.
void add_empty_descendants(TreeWork& w, int a, int depth);

/// Appends an empty father and mother to i, and `depth` more generations above them; stops when
/// two more records do not fit.
void add_empty_ancestors(TreeWork& w, int i, int depth);

}  // namespace quorvel::model
