#include "app/print_chart.h"

#include <QByteArray>
#include <QFile>
#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "app/dialogs/dialog_support.h"
#include "model/chart_state.h"
#include "platform/host.h"
#include "platform/qt/qt_dc.h"
#include "platform/system_reason.h"
#include "render/draw.h"
#include "render/export_geometry.h"

namespace quorvel::app {

namespace {

// Whether the pages go into a PDF file; a print preview draws them with an engine of its own,
// whatever file the printer names.
bool prints_to_pdf_file(QPrinter& printer) {
    const QPaintEngine* engine = printer.paintEngine();
    return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty() && engine &&
           engine->type() == QPaintEngine::Pdf;
}

// Whether the PDF file at `path` was written to its end: its last lines give the offset of its
// cross-reference table, which is where that table is only when no byte before it was lost.
bool pdf_whole(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const qint64 size = file.size();
    const qint64 tail_at = std::max<qint64>(0, size - 1024);
    if (!file.seek(tail_at)) return false;
    const QByteArray tail = file.read(size - tail_at);
    const qsizetype mark = tail.lastIndexOf("startxref");
    if (mark < 0 || !tail.trimmed().endsWith("%%EOF")) return false;
    bool number = false;
    const qint64 table = tail.mid(mark + 9).trimmed().split('\n').value(0).trimmed().toLongLong(&number);
    return number && table >= 0 && table < tail_at + mark && file.seek(table) && file.read(4) == "xref";
}

// The system's reason for an error number, in the interface language.
QString reason_of(int error) { return QString::fromStdString(platform::system_reason(error)); }

// Why the file at `path` cannot be opened for writing, as the system says it.
QString open_failure(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    const bool existed = ::access(name.constData(), F_OK) == 0;
    const int fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) return reason_of(errno);
    ::close(fd);
    if (!existed) ::unlink(name.constData());
    return {};
}

// Why the file at `path`, left unfinished, could not be written on. The print engine keeps its
// write errors to itself; writing on at the end of what it left tells what stopped it (a full
// disk, a file-size limit). Empty when those writes go through. The file is of no use after this.
QString write_failure(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return reason_of(errno);
    const std::vector<char> block(std::size_t(1) << 16, '\0');
    for (int k = 0; k < 64;) {
        const ssize_t n = ::write(fd, block.data(), block.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            return reason_of(error);
        }
        ++k;
    }
    ::close(fd);
    return {};
}

QString file_reason(const QString& path, const QString& why) {
    if (!why.isEmpty()) return path + QStringLiteral(" : ") + why;
    return lang_text({"le fichier %1 n'a pas été écrit en entier", "the file %1 was not written whole",
                      "il file %1 non è stato scritto per intero", "el archivo %1 no se escribió entero"})
        .arg(path);
}

void report_failure(platform::Host& host, const QString& reason) {
    const QString text = lang_text({"Le graphique n'a pas pu être imprimé : %1.", "The chart could not be printed: %1.",
                                    "Non è stato possibile stampare il grafico: %1.",
                                    "No se pudo imprimir el gráfico: %1."})
                             .arg(reason);
    host.message_box(text.toStdU16String(), QString::fromUtf8(kAppCaption).toStdU16String(), platform::MB_EXCLAMATION);
}

}  // namespace

bool print_chart(QPrinter& printer, model::ChartState& state, platform::Host& host) {
    const std::uint32_t across = state.m_miseenpage.m_largeur;
    const std::uint32_t down = state.m_miseenpage.m_hauteur;
    const int pages = render::page_count(across, down);
    int first = 1;
    int last = pages;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::min(printer.fromPage(), pages);
        last = std::clamp(printer.toPage() > 0 ? printer.toPage() : pages, first, pages);
    }
    const bool pdf_file = prints_to_pdf_file(printer);
    const QString file = printer.outputFileName();
    QPainter painter;
    if (!painter.begin(&printer)) {
        report_failure(host, pdf_file ? file_reason(file, open_failure(file))
                                      : lang_text({"l'imprimante n'a pas pu être mise en route",
                                                   "the printer could not be started",
                                                   "non è stato possibile avviare la stampante",
                                                   "no se pudo poner en marcha la impresora"}));
        return false;
    }
    render::ChartImages images;
    render::PaintMessages messages(&host);
    QString reason;
    for (int page = first; page <= last; ++page) {
        if (page != first && !printer.newPage()) {
            reason = lang_text({"une nouvelle page n'a pas pu être commencée", "a new page could not be started",
                                "non è stato possibile iniziare una nuova pagina", "no se pudo empezar una página nueva"});
            break;
        }
        const platform::WaitCursor wait(host);
        platform::QtDc dc(painter);
        // The printable area of the page, in printer pixels; the mapping stays one to one.
        render::PaintGeometry g = render::page_geometry(page, across, down, dc.device_caps(platform::HORZRES),
                                                        dc.device_caps(platform::VERTRES));
        render::draw(state, images, dc, g.size, g.client, g.update, messages);
    }
    const bool ended = painter.end();
    if (reason.isEmpty() && (!ended || printer.printerState() == QPrinter::Error ||
                             printer.printerState() == QPrinter::Aborted))
        reason = lang_text({"l'imprimante a signalé une erreur", "the printer reported an error",
                            "la stampante ha segnalato un errore", "la impresora señaló un error"});
    if (pdf_file && reason.isEmpty() && !pdf_whole(file)) reason = file_reason(file, write_failure(file));
    messages.flush(host);
    if (reason.isEmpty()) return true;
    // A PDF file cut short is of no use and would pass for the chart.
    if (pdf_file) QFile::remove(file);
    report_failure(host, reason);
    return false;
}

}  // namespace quorvel::app
