#pragma once
// Pedigree collapse ("implex") and loops in the data: the steps that give every person of a chart
// one generation, one ancestor position number and parent links the box lists can hold, by the
// cousin mode (`setcousin`: 0 cut, 1 optimised links, 2 copies, 3 links).
// Fields used: asc_number (A), desc_number (D), child_count (reached-from child), father, mother.
#include "model/tree_compute_work.h"

namespace quorvel::model {

/// Cousin modes.
enum CousinMode : int { COUSIN_CUT = 0, COUSIN_OPTIMISED = 1, COUSIN_COPY = 2, COUSIN_LINK = 3 };

/// Generation at which both loop checks stop and report.
inline constexpr std::uint64_t kLoopLimit = 256;
/// Numbering attempts after which mode 1 stops exchanging parents.
inline constexpr int kMaxExchangeAttempts = 10;

// Ancestor side (A of asc_root set beforehand).

/// Raises the generation counters of p's ancestors to their longest path; reports a loop once a
/// counter reaches 256 and goes on.
void check_ancestor_loops(TreeWork& w, int p);

/// Parents of every person whose counter is m_gene or more are cut.
void cut_ancestor_generations(TreeWork& w);

/// Puts "$" placeholders where a parent's counter is more than one above its child's, so that a
/// gap of k generations becomes a chain of k - 1 placeholders. Each person is examined once.
void fill_generation_gaps(TreeWork& w, int p);

/// Gives every ancestor reached a second time a copy of its own (its ancestors copied in turn),
/// within m_gene generations; copies that do not fit cut the link instead.
void duplicate_ancestors(TreeWork& w, int p);

/// Numbers p's ancestors (A: father 2n, mother 2n + 1; child_count: reached-from child) and
/// applies the generation limit and the implex rule of the mode. Returns 1 when mode 1 exchanged
/// a father and a mother (the caller renumbers from scratch with attempt + 1), else 0.
int resolve_implex(TreeWork& w, int p, int attempt);

// Descendant side (D of the origin set beforehand).

/// Raises the levels of a's descendants to their longest path; reports a loop at level 256.
void check_descendant_loops(TreeWork& w, int a);

/// The implex step of the descendant part by mode: copies (2), placeholders (1, 3), cuts (others).
void descendant_implex_step(TreeWork& w);

}  // namespace quorvel::model
