#pragma once
// A file opened in the window over the chart on screen. The new file replaces the chart only
// once its chart has been made: when the person chooser is closed without a choice, or the file
// is read but gives no chart, the chart shown before comes back with everything it is drawn and
// rebuilt from.
#include <string>

namespace quorvel::model {

class ChartState;

/// open_or_keep's result when the new file gave no chart and the chart before it was kept.
inline constexpr int kChartKept = -3;

/// Opens `path` with the origin to be chosen (open_gedcom). Returns 0 when the new file's chart
/// has a box: the state is then the new file's, and the snapshot stream of the file before is
/// closed. Otherwise the file before stays the state's file (its path, snapshot stream, code
/// page, language and identifiers) with its origin, tree type and previous origin, and:
/// - kFileNotRead when the file could not be read at all (nothing else changed);
/// - -1 after the reader's or the rebuild's message when the file was read but unusable;
/// - kChartKept when the chart came out empty (the chooser closed without a choice).
/// After the last two the chart shown before, if any, is rebuilt from the snapshot stream (or
/// its file) with its descendant filter; with no chart before the state holds no person.
int open_or_keep(ChartState& state, const std::string& path);

}  // namespace quorvel::model
