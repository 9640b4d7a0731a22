#pragma once
// The picture export: the size and depth asked in the `lh` dialog, the whole chart painted into
// an off-screen bitmap of that size, the file name asked in the save dialog and the writer
// chosen by the name's extension.
#include <QString>
#include <QStringList>
#include <functional>

#include "model/chart_state.h"
#include "platform/bitmap.h"
#include "platform/host.h"
#include "render/export_geometry.h"

class QWidget;

namespace quorvel::app {

class CQuorvelView;

/// What the export asks the user; tests answer without a window.
struct ExportPrompts {
    /// Edits the size and depth in place; true for OK. Empty: the `lh` dialog.
    std::function<bool(model::ExportSize& size)> ask_size;
    /// The file to write, empty for none. Empty: the save dialog (export_save_dialog).
    std::function<QString(const QString& folder, int depth)> ask_file;
    /// The memory the picture may take, in bytes. Empty: export_memory_budget.
    std::function<std::uint64_t()> memory_bytes;
};

/// The memory an export may take: half the machine's physical memory, and no more than half of
/// what the process's own limits still leave once the allocator has given back its free memory.
std::uint64_t export_memory_budget();

/// The message that the picture was made smaller than asked, with the size taken, in the
/// interface language `langue`; empty when nothing was limited.
QString export_limit_text(const render::ExportPlan& plan, int langue);

/// The name filters of the save dialog for an ExportDepth, in the interface language `langue`,
/// as "description (pattern)".
QStringList export_filters(int depth, int langue);

/// The save dialog: titled in the interface language, opening in `folder`, the filters of
/// `depth`, asking before an existing file is replaced; a name typed without an extension gets
/// the chosen filter's. Returns the chosen path, empty when cancelled.
QString export_save_dialog(QWidget* parent, const QString& folder, int depth);

/// The whole chart of `state` painted as the export paints it, into a new bitmap of `size`: one
/// bit per pixel for ExportDepth 0, else 32. The memory context is like the screen's at `dpi`.
/// An invalid bitmap when it cannot be allocated. Paint failures go to `host` afterwards.
platform::Bitmap paint_export_bitmap(model::ChartState& state, render::ExportSize size, int depth, int dpi,
                                     platform::Host& host);

/// The paint of paint_export_bitmap into a bitmap already made (1 or 32 bits per pixel, the
/// drawing size its own); false when it cannot be painted into.
bool paint_export_into(model::ChartState& state, platform::Bitmap& bitmap, int dpi, platform::Host& host);

/// The export command of `view`.
void on_export_picture(CQuorvelView& view, const ExportPrompts& prompts = {});

}  // namespace quorvel::app
