#include "app/export_picture.h"

#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QRegularExpression>

#include "app/dialogs/lh.h"
#include "app/quorvel_view.h"
#include "model/settings.h"
#include "platform/language.h"
#include "platform/large_memory.h"
#include "platform/qt/qt_dc.h"
#include "render/draw.h"
#include "render/export_geometry.h"
#include "render/export_writers.h"

namespace quorvel::app {

namespace {

std::u16string to_u16(const QString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
}

void report(CQuorvelView& view, const char16_t* text, int type = platform::MB_STOP) {
    view.message_box(text, u"Settings", type);
}

// No writer for the name's extension: said in the interface language, never silently ignored.
QString unknown_extension_text(const QString& name, int langue) {
    switch (langue) {
        case platform::LANG_ENGLISH:
            return QStringLiteral("No picture format matches the extension of \"%1\": choose .bmp, .jpg, .tif or .png.")
                .arg(name);
        case platform::LANG_ITALIAN:
            return QString::fromUtf8("Nessun formato immagine corrisponde all'estensione di «%1»: scegliere .bmp, "
                                     ".jpg, .tif o .png.")
                .arg(name);
        case platform::LANG_SPANISH:
            return QString::fromUtf8("Ningún formato de imagen corresponde a la extensión de «%1»: elija .bmp, .jpg, "
                                     ".tif o .png.")
                .arg(name);
        default:
            return QString::fromUtf8("Aucun format d'image ne correspond à l'extension de « %1 » : choisir .bmp, "
                                     ".jpg, .tif ou .png.")
                .arg(name);
    }
}

// A picture size as the messages show it.
QString size_text(const render::ExportSize& size) { return QStringLiteral("%1 x %2").arg(size.width).arg(size.height); }

// The extension of a filter, with or without its pattern in parentheses (the dialog reports the
// filter as it shows it).
QString suffix_of_filter(const QString& filter) {
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("\\*\\.(\\w+)\\)?$")).match(filter);
    return m.hasMatch() ? m.captured(1) : QString();
}

}  // namespace

std::uint64_t export_memory_budget() {
    // What the allocator still keeps from earlier work is room too: given back first, it no
    // longer counts as taken.
    platform::release_free_memory();
    const std::size_t physical = platform::physical_memory_bytes();
    std::uint64_t budget = physical == 0 ? UINT64_MAX : physical / 2;
    const std::size_t left = platform::memory_left_bytes();
    if (left != SIZE_MAX) budget = std::min<std::uint64_t>(budget, left / 2);
    return budget;
}

QString export_limit_text(const render::ExportPlan& plan, int langue) {
    if (plan.limit == render::ExportLimit::none) return {};
    const bool memory = plan.limit == render::ExportLimit::memory;
    const char* text;
    switch (langue) {
        case platform::LANG_ENGLISH:
            text = memory ? "Picture limited to %1 pixels by memory" : "Picture limited to %1 pixels by the picture formats";
            break;
        case platform::LANG_ITALIAN:
            text = memory ? "Immagine limitata a %1 pixel dalla memoria"
                          : "Immagine limitata a %1 pixel dai formati d'immagine";
            break;
        case platform::LANG_SPANISH:
            text = memory ? "Imagen limitada a %1 píxeles por la memoria"
                          : "Imagen limitada a %1 píxeles por los formatos de imagen";
            break;
        default:
            text = memory ? "Image limitée à %1 pixels par la mémoire" : "Image limitée à %1 pixels par les formats d'image";
            break;
    }
    return QString::fromUtf8(text).arg(size_text(plan.size));
}

QStringList export_filters(int depth, int langue) {
    // Italian shares the English descriptions; the 256-colour list is French in every language.
    const bool english = langue == platform::LANG_ENGLISH || langue == platform::LANG_ITALIAN;
    const QString file = english && depth != render::EXPORT_256 ? QStringLiteral("File") : QStringLiteral("Fichier");
    auto filter = [&file](const char* kind, const char* ext) {
        return QStringLiteral("%1 %2 *.%3 (*.%3)").arg(file, QLatin1String(kind), QLatin1String(ext));
    };
    switch (depth) {
        case render::EXPORT_MONOCHROME:
            return {filter("BMP", "bmp")};
        case render::EXPORT_GREY:
            return {filter("BMP", "bmp"), filter("JPEG", "jpg"), filter("PNG", "png")};
        case render::EXPORT_256:
            return {filter("BMP", "bmp"), filter("PNG", "png")};
        default:
            return {filter("BMP", "bmp"), filter("JPEG", "jpg"), filter("TIFF", "tif"), filter("PNG", "png")};
    }
}

QString export_save_dialog(QWidget* parent, const QString& folder, int depth) {
    const int langue = platform::LANGUE;
    const QString title = langue == platform::LANG_ENGLISH   ? QStringLiteral("Save picture file")
                          : langue == platform::LANG_ITALIAN ? QStringLiteral("Salvare il file immagine")
                                                             : QStringLiteral("Sauver fichier image");
    QFileDialog dialog(parent, title, folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The descriptions already show their patterns.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    const QStringList filters = export_filters(depth, langue);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.front());
    // A name without an extension takes the chosen filter's (the dialog then also asks before
    // replacing that file).
    dialog.setDefaultSuffix(suffix_of_filter(filters.front()));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString& f) { dialog.setDefaultSuffix(suffix_of_filter(f)); });
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.front();
}

platform::Bitmap paint_export_bitmap(model::ChartState& state, render::ExportSize size, int depth, int dpi,
                                     platform::Host& host) {
    // A mapping of its own: a one-bit picture is small enough to come from the allocator's heap,
    // where, once freed under what the paint allocated after it, it would stay and leave the next
    // export less room.
    platform::Bitmap bitmap(size.width, size.height, depth == render::EXPORT_MONOCHROME ? 1 : 32,
                            platform::BitmapStore::mapping);
    if (!bitmap.valid() || !paint_export_into(state, bitmap, dpi, host)) return platform::Bitmap();
    return bitmap;
}

bool paint_export_into(model::ChartState& state, platform::Bitmap& bitmap, int dpi, platform::Host& host) {
    // A context like the screen's, at its resolution, and a memory context on the bitmap.
    QImage screen(1, 1, QImage::Format_RGB32);
    const int dpm = static_cast<int>(dpi / 0.0254 + 0.5);
    screen.setDotsPerMeterX(dpm);
    screen.setDotsPerMeterY(dpm);
    platform::QtDc screen_dc(screen);
    std::unique_ptr<platform::Dc> memory = screen_dc.create_compatible_dc();
    if (memory->select_bitmap(&bitmap) == nullptr) return false;
    const platform::WaitCursor wait(host);
    render::ChartImages images;
    render::PaintMessages messages(&host);
    const int width = bitmap.width();
    const int height = bitmap.height();
    platform::Rect whole{0, 0, width, height};
    render::draw(state, images, *memory, {width, height}, whole, whole, messages);
    memory.reset();  // hands the pixels back to the bitmap
    messages.flush(host);
    return true;
}

void on_export_picture(CQuorvelView& view, const ExportPrompts& prompts) {
    // Made first, so it ends last: once the picture and the writers' buffers are freed, what the
    // allocator kept of them goes back to the system, and the next export has the same room.
    const struct GiveBack {
        ~GiveBack() { platform::release_free_memory(); }
    } give_back;
    model::ChartState& state = view.state();
    state.m_lh.m_height = state.m_hauteur;
    state.m_lh.m_width = state.m_largeur;
    model::ExportSize asked = state.m_lh;
    const bool ok = prompts.ask_size ? prompts.ask_size(asked) : run_lh(&view, asked);
    if (!ok) return;
    state.m_lh = asked;
    state.m_hauteur = asked.m_height;
    state.m_largeur = asked.m_width;
    model::write_setting(state, "m_hauteur");
    model::write_setting(state, "m_largeur");

    const int depth = std::clamp(state.m_lh.m_depth, 0, 3);
    const platform::ClientSize client = view.client_size();
    const std::uint64_t memory = prompts.memory_bytes ? prompts.memory_bytes() : export_memory_budget();
    const render::ExportPlan plan =
        render::export_size(state.m_largeur, state.m_hauteur, depth, client.width, client.height, memory);
    const render::ExportSize size = plan.size;
    // A picture smaller than asked is said, with the size it will have.
    if (plan.limit != render::ExportLimit::none)
        view.message_box(to_u16(export_limit_text(plan, platform::LANGUE)), u"Settings", platform::MB_EXCLAMATION);
    // The sizes taken stay in memory, not in the profile.
    state.m_largeur = size.width;
    state.m_hauteur = size.height;

    platform::Bitmap bitmap = paint_export_bitmap(state, size, depth, view.logicalDpiX(), view);
    if (!bitmap.valid()) {
        report(view, depth == render::EXPORT_MONOCHROME ? u"quorvelView : CreateCompatibleBitmap : 2267"
                                                        : u"QuorvelView : CreateCompatibleBitmap : 2283");
        return;
    }

    const QString folder = QString::fromStdU16String(state.profile.get_string("Settings", "save_bmp", u""));
    const QString path = prompts.ask_file ? prompts.ask_file(folder, depth)
                                          : export_save_dialog(view.window(), folder, depth);
    if (path.isEmpty()) return;

    const std::string file = QFile::encodeName(path).toStdString();
    const render::PictureWriter writer = render::writer_for(file);
    if (writer == render::PictureWriter::none) {
        view.message_box(to_u16(unknown_extension_text(path.mid(path.lastIndexOf(u'/') + 1), platform::LANGUE)),
                         u"Settings", platform::MB_EXCLAMATION);
    } else {
        const platform::WaitCursor wait(view);
        render::save_picture(writer, bitmap, depth, file, state.texture_fond.brush.color, state.color_pen, view);
    }
    state.profile.write_string("Settings", "save_bmp", to_u16(path.left(path.lastIndexOf(u'/') + 1)));
}

}  // namespace quorvel::app
