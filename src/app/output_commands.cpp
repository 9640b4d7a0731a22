/*
 * Sets up the chart's printing, preview, print setup, page setup, picture export and clipboard
 * copy commands. The four printer commands share one OutputCommands object, which holds a single
 * high-resolution QPrinter, so settings chosen in one dialog carry into the next. Print and
 * preview first call prepare, which names the document after the GEDCOM file and resets the page
 * range. Page setup edits the pages across and down, then saves both to the settings.
 */
#include "app/output_commands.h"

#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "app/clipboard_copy.h"
#include "app/command_actions.h"
#include "app/dialogs/misenpage.h"
#include "app/export_picture.h"
#include "app/print_chart.h"
#include "app/quorvel_view.h"
#include "model/settings.h"
#include "render/export_geometry.h"

namespace quorvel::app {

namespace {

// The print handler skips the print dialog only when called with this id; any other id it receives
// shows the dialog.
constexpr int kCmdPrintDirect = 57608;
constexpr int kCmdExportPicture = 32815;
constexpr int kCmdPageSetup = 32857;

// The printer of the view, kept between commands so that print setup and the print dialog's
// choices last.
class OutputCommands : public QObject {
  public:
    explicit OutputCommands(CQuorvelView& view) : QObject(&view), view_(view), printer_(QPrinter::HighResolution) {}

    void print(bool with_dialog) {
        prepare();
        if (with_dialog) {
            QPrintDialog dialog(&printer_, view_.window());
            // The dialog offers pages 1 up to the count of the page grid built from m_miseenpage's
            // width and height.
            dialog.setMinMax(1, pages());
            dialog.setOption(QAbstractPrintDialog::PrintPageRange);
            if (dialog.exec() != QDialog::Accepted) return;
        }
        // Uses whatever range and printer choices the dialog left on printer_, or the reset ones
        // from prepare when there is no dialog.
        print_chart(printer_, view_.state(), view_);
    }

    void preview() {
        prepare();
        QPrintPreviewDialog dialog(&printer_, view_.window());
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                         [this](QPrinter* printer) { print_chart(*printer, view_.state(), view_); });
        dialog.exec();
    }

    void print_setup() {
        QPageSetupDialog dialog(&printer_, view_.window());
        dialog.exec();
    }

    void page_setup() {
        model::ChartState& state = view_.state();
        // The dialog edits a copy, so a cancelled dialog leaves the chart state untouched.
        model::PrintPages pages = state.m_miseenpage;
        if (!run_misenpage(view_.window(), pages)) return;
        state.m_miseenpage = pages;
        model::write_setting(state, "m_miseenpage.m_largeur");
        model::write_setting(state, "m_miseenpage.m_hauteur");
    }

  private:
    int pages() const {
        return render::page_count(view_.state().m_miseenpage.m_largeur, view_.state().m_miseenpage.m_hauteur);
    }

    void prepare() {
        const std::string& file = view_.state().gedcom_path;
        printer_.setDocName(file.empty() ? QStringLiteral("Quorvel")
                                         : QFileInfo(QString::fromLocal8Bit(file.data(), static_cast<qsizetype>(file.size())))
                                               .fileName());
        // Every print starts with the whole page grid: a range chosen once must not silently
        // cut the next posters short.
        printer_.setPrintRange(QPrinter::AllPages);
        // Together with AllPages, this clears any from/to range that an earlier dialog set.
        printer_.setFromTo(0, 0);
    }

    CQuorvelView& view_;
    QPrinter printer_;
};

}  // namespace

void register_output_commands(CommandActions& commands, CQuorvelView& view) {
    // Parented to the view, so it is freed along with the view and its printer settings last
    // exactly that long.
    auto* output = new OutputCommands(view);
    commands.set_handler(kCmdPrint, [output](int id) { output->print(id != kCmdPrintDirect); });
    commands.set_handler(kCmdPrintPreview, [output](int) { output->preview(); });
    commands.set_handler(kCmdPrintSetup, [output](int) { output->print_setup(); });
    commands.set_handler(kCmdPageSetup, [output](int) { output->page_setup(); });
    // Export and copy work from the view alone and never touch the shared printer.
    commands.set_handler(kCmdExportPicture, [&view](int) { on_export_picture(view); });
    commands.set_handler(kCmdCopy, [&view](int) { on_copy_picture(view); });
}

}  // namespace quorvel::app
