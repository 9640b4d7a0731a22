#pragma once
// The clipboard copy of the chart: a bitmap of what the window shows and a vector picture of the
// whole chart, in one clipboard entry.
class QMimeData;

namespace quorvel::app {

class CQuorvelView;

/// The clipboard entry for `view`: the visible part painted afresh (image data and
/// "image/png") and the whole chart as SVG ("image/svg+xml") drawn at three quarters of the
/// window in a frame of the window's size. The caller owns the result.
QMimeData* chart_clipboard_data(CQuorvelView& view);

/// The copy command: restores a minimised window, then puts chart_clipboard_data on the clipboard.
void on_copy_picture(CQuorvelView& view);

}  // namespace quorvel::app
