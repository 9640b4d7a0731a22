// The chart view's file commands: File-Open with its dialog and the four recent files.
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include "app/dialogs/aideopen.h"
#include "app/quorvel_view.h"
#include "model/gedcom_reader.h"
#include "model/open_or_keep.h"
#include "model/texte.h"
#include "platform/language.h"

namespace quorvel::app {

namespace {

constexpr int kOpenTitleKey = 22;
constexpr int kOpenFilterKey = 23;

std::u16string to_u16(const QString& text) { return text.toStdU16String(); }

// "Label\0pattern\0" from the texts: the label as shown, the pattern in either case (the
// disk's names are case-sensitive here).
QString open_filter() {
    const char16_t* label = model::texte(kOpenFilterKey);
    return QString::fromUtf16(label) + QStringLiteral(" (*.ged *.GED *.Ged)");
}

QString run_open_dialog(QWidget* owner, const QString& folder) {
    QFileDialog dialog(owner, QString::fromUtf16(model::texte(kOpenTitleKey)), folder, open_filter());
    dialog.setOption(QFileDialog::DontUseNativeDialog);  // ours has a Help button
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setDefaultSuffix(QStringLiteral("TXT"));
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
        buttons->addButton(QDialogButtonBox::Help);
        QObject::connect(buttons, &QDialogButtonBox::helpRequested, &dialog, [&dialog] {
            aideopen box(platform::LANGUE, &dialog);
            box.exec();
        });
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

bool has_ged_extension(const std::u16string& path) {
    return path.ends_with(u"GED") || path.ends_with(u"ged");
}

}  // namespace

int CQuorvelView::open_and_report(const QString& path) {
    const int result = open_file(QFile::encodeName(path).toStdString());
    emit file_opened(path, result == 0);
    return result;
}

void CQuorvelView::on_file_open() {
    const QString folder = QString::fromStdU16String(state_->profile.get_string("Settings", "open", u""));
    const QString chosen = open_file_hook ? open_file_hook(folder) : run_open_dialog(this, folder);
    if (chosen.isEmpty()) return;  // cancelled: the chart stays as it is
    const QString path = QDir::cleanPath(QFileInfo(chosen).absoluteFilePath());
    const platform::WaitCursor wait(*this);
    const int result = open_and_report(path);
    // Any other result is a file that could not be used, already reported.
    if (result != 0 && result != model::kChartKept) return;
    if (result == 0) {
        recent_.add(to_u16(path));
        emit recent_files_changed();
    }
    state_->profile.write_string("Settings", "open", to_u16(path.left(path.lastIndexOf(u'/') + 1)));
    invalidate();
}

void CQuorvelView::open_recent(int id) {
    const int index = RecentFiles::index_of_command(id);
    if (index < 0 || recent_.is_free(index)) return;
    const std::u16string path = recent_.entry(index);
    const int shown_previous = state_->previous_origin;
    if (index == 0) {
        // The current file again: the root shown now becomes the previous origin.
        if (!has_ged_extension(path)) return;
        if (state_->desc_count != 0) state_->previous_origin = state_->desc_boxes[1].person;
        else if (state_->asc_count != 0) state_->previous_origin = state_->asc_boxes[1].person;
    } else {
        state_->previous_origin = 0;
    }
    const platform::WaitCursor wait(*this);
    if (open_and_report(QString::fromStdU16String(path)) != 0) {
        // No chart of that file: the chart shown before stays, with its previous origin.
        state_->previous_origin = shown_previous;
        return;
    }
    if (index > 0) {
        recent_.promote(index);
        emit recent_files_changed();
    }
    invalidate();
}

}  // namespace quorvel::app
