#pragma once
// Open and recompute: the chain that turns a GEDCOM file (or the snapshot of its person table)
// into a laid-out chart: tree computation, box sort, the descendant child lists and the
// longest-text lengths, then the layout. ChartState::rejoue is the recompute; it is defined
// with these.
#include <string>

namespace quorvel::model {

class ChartState;

/// Reads the GEDCOM file at `path` and builds its first chart for `state.origin` (0 = ask the
/// person chooser). On a successful read the path is kept whole in `state.gedcom_path`.
/// Returns 0 on success and when the chart is empty; kFileNotRead (model/gedcom_reader.h) when
/// the file could not be read at all (after the reader's message; nothing else changed); -1 when
/// the file was read but held nothing or filled no table (after the reader's message), or the box
/// sort's work memory could not be had. Memory running out anywhere on the way ends it with the
/// limited-by-memory message, both box lists empty, and -1: it never throws (nor does the
/// rebuild, ChartState::rejoue, which then returns -1).
int open_gedcom(ChartState& state, const std::string& path);

/// The descendant child lists and the longest-text lengths, after the box sort: descendant box 1
/// loses its parent link, every descendant box lists the boxes whose `father` it is (in box
/// order, at most 35), and `max_surname_len`, `max_first_name_len` and `max_given_names_len`
/// become the longest texts over the persons of both lists (unchanged with no box at all).
void build_child_lists(ChartState& state);

}  // namespace quorvel::model
