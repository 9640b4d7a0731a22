#pragma once
// The paint part of chartdump: the opened chart painted with `draw` as the picture export paints
// it (client = update = the whole picture), into a PNG file through QtDc and/or as the
// recording backend's text dump of the calls.
#include <string>
#include <utility>
#include <vector>

#include "model/chart_state.h"

namespace quorvel::tools {

struct PaintOptions {
    std::string png;    ///< --png FILE: the painted picture
    std::string calls;  ///< --calls FILE: RecordingDc's dump of one paint
    int width = 1600;   ///< --size WxH
    int height = 1200;
    bool quiet = false;  ///< --quiet: no JSON, the file read once (by the open)
    bool wanted() const { return !png.empty() || !calls.empty(); }
};

/// Takes --png FILE, --calls FILE, --size WxH and --quiet out of args. False with a message for a
/// malformed one (a size below 1 or above 32767 on either side).
bool take_paint_options(std::vector<std::string>& args, PaintOptions& options, std::string& error);

/// Paints the chart of `state` as asked and appends the field `paint_messages` (the messages the
/// paints collected, as `messages`). Needs a QGuiApplication for --png. False with a message
/// when a file cannot be written.
bool paint_fields(model::ChartState& state, const PaintOptions& options,
                  std::vector<std::pair<std::string, std::string>>& fields, std::string& error);

}  // namespace quorvel::tools
