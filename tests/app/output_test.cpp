/*
 * Tests printing, picture export, clipboard copy, and the export-size and page-layout dialogs,
 * each run against a view that has opened the sample file. OutputFixture owns that view, collects
 * each message through its hook instead of showing a box, and gives each process a temporary
 * folder of its own. Printed PDFs are checked by counting page objects, and pictures by looking
 * for pixels that differ. Tests that run a modal dialog queue a zero-delay timer that answers it
 * once the dialog's event loop is running. Tests that switch the global language put it back to
 * French afterwards.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QMainWindow>
#include <QMenuBar>
#include <QPrintDialog>
#include <QSpinBox>
#include <QToolBar>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSvgRenderer>
#include <QTimer>
#include <filesystem>
#include <string>
#include <vector>

#include "app/clipboard_copy.h"
#include "app/command_actions.h"
#include "app/command_table.h"
#include "app/output_commands.h"
#include "app/dialogs/lh.h"
#include "app/dialogs/dialog_support.h"
#include "app/dialogs/misenpage.h"
#include "app/export_picture.h"
#include "app/print_chart.h"
#include "app/quorvel_view.h"
#include "model/zoom.h"
#include "platform/language.h"
#include "platform/system_reason.h"
#include "platform/profile.h"
#include "platform/write_errors.h"

using namespace quorvel::app;
namespace platform = quorvel::platform;
namespace model = quorvel::model;
namespace fs = std::filesystem;

namespace {

// The sample file every fixture opens.
const std::string kSample = std::string(QUORVEL_SOURCE_DIR) + "/resources/sample/quorvel-sample.ged";

// The members are declared in this order on purpose: `profile` must be built before `view`, which
// is constructed with it. Naming `dir` after the process id keeps concurrent test processes apart.
struct OutputFixture {
    platform::MemoryProfile profile;
    CQuorvelView view{profile};
    std::vector<std::u16string> messages;
    fs::path dir = fs::temp_directory_path() / ("quorvel_output_" + std::to_string(::getpid()));

    OutputFixture() {
        // Records every message and answers OK, so that no box waits for a user.
        view.message_hook = [this](std::u16string_view text, std::u16string_view, int) {
            messages.emplace_back(text);
            return platform::ID_OK;
        };
        view.resize(800, 600);
        view.show();
        // Clears anything left from an earlier run that had the same process id, then recreates
        // the folder.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // A failed open is reported but does not stop the test.
        EXPECT_EQ(view.open_file(kSample), 0);
    }
    ~OutputFixture() { fs::remove_all(dir); }
    QString path(const char* name) const { return QString::fromStdString((dir / name).string()); }
};

// Counts "/Type /Page" entries; the lookahead skips "/Type /Pages", the page-tree node. The file
// is read as Latin-1 so that every byte maps to one character. An unreadable file gives -1.
int pdf_pages(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QString text = QString::fromLatin1(f.readAll());
    return static_cast<int>(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))));
}

// Samples every second pixel in both directions, with QRect bounds inclusive, and reports true at
// the first colour that differs from the top-left pixel. An area of one colour gives false.
bool has_ink(const QImage& image, QRect area) {
    const QRgb first = image.pixel(area.topLeft());
    for (int y = area.top(); y <= area.bottom(); y += 2)
        for (int x = area.left(); x <= area.right(); x += 2)
            if (image.pixel(x, y) != first) return true;
    return false;
}

}  // namespace

// Two pages across by three down prints 6 pages.
TEST(Printing, PagesAcrossTimesDownAndThePageRange) {
    OutputFixture f;
    f.view.state().m_miseenpage = {2, 3};
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(f.path("all.pdf"));
    ASSERT_TRUE(print_chart(printer, f.view.state(), f.view));
    EXPECT_EQ(pdf_pages(f.path("all.pdf")), 6);

    // Pages 5 to 9 of a 6-page grid print only pages 5 and 6, which is 2.
    printer.setOutputFileName(f.path("range.pdf"));
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(5, 9);  // past the grid: up to its last page
    ASSERT_TRUE(print_chart(printer, f.view.state(), f.view));
    EXPECT_EQ(pdf_pages(f.path("range.pdf")), 2);
    EXPECT_TRUE(f.messages.empty());
}

// The preview prints through its own printer, handed over in paintRequested, and the file named
// beforehand must keep its contents.
TEST(Printing, APreviewLeavesTheFileThePrinterNamesAlone) {
    OutputFixture f;
    f.view.state().m_miseenpage = {2, 1};
    const QString named = f.path("earlier.pdf");
    {
        QFile earlier(named);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("an earlier print");
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(named);
    QPrintPreviewWidget preview(&printer);
    bool printed = false;
    QObject::connect(&preview, &QPrintPreviewWidget::paintRequested,
                     [&](QPrinter* p) { printed = print_chart(*p, f.view.state(), f.view); });
    // `printed` is checked right after this call, so the preview must have been painted by the
    // time the call returns.
    preview.updatePreview();
    EXPECT_TRUE(printed);
    EXPECT_EQ(preview.pageCount(), 2);
    EXPECT_TRUE(f.messages.empty());
    QFile earlier(named);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), "an earlier print");
}

// Run in a process of its own under a file-size limit: the PDF file cannot be written whole.
// Exit code 0 when the print failed, said why and left no file.
int print_past_the_file_size_limit() {
    // The fixture is built before the limit is set, so opening the sample is not affected. Each
    // step that fails returns its own code, 10 to 14, so the exit status shows which check failed.
    OutputFixture f;
    f.view.state().m_miseenpage = {2, 2};
    platform::fail_writes_past_file_size_limit();
    const rlimit limit{4096, RLIM_INFINITY};  // the chart takes about 13 KB
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(f.path("chart.pdf"));
    if (print_chart(printer, f.view.state(), f.view)) return 11;
    if (f.messages.size() != 1) return 12;
    // The expected text is the path, " : ", the system's wording for EFBIG, then a period.
    const std::u16string want = u"The chart could not be printed: " + f.path("chart.pdf").toStdU16String() + u" : " + QString::fromStdString(platform::system_reason(EFBIG)).toStdU16String() + u".";
    if (f.messages[0] != want) return 13;
    // A print cut short by the limit must leave no partial file behind.
    if (fs::exists(f.dir / "chart.pdf")) return 14;
    return 0;
}

// English makes the messages comparable with the English text below. The language is set back to
// French at the end.
TEST(Printing, AFailedPrintSaysWhyAndLeavesNoFile) {
    platform::LANGUE = platform::LANG_ENGLISH;
    {
        // A folder that does not exist: the printer does not start.
        OutputFixture f;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(f.path("no/such/folder/chart.pdf"));
        EXPECT_FALSE(print_chart(printer, f.view.state(), f.view));
        ASSERT_EQ(f.messages.size(), 1u);
        EXPECT_EQ(f.messages[0], u"The chart could not be printed: " + f.path("no/such/folder/chart.pdf").toStdU16String() +
                                     u" : " + QString::fromStdString(platform::system_reason(ENOENT)).toStdU16String() + u".");
        // The missing folder gives ENOENT, and printing creates none of its parents.
        EXPECT_FALSE(fs::exists(f.dir / "no"));
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Ended without the exit handlers: the font library's caches are not for the leak checker.
    EXPECT_EXIT(::_exit(print_past_the_file_size_limit()), ::testing::ExitedWithCode(0), "");
    platform::LANGUE = platform::LANG_FRENCH;
}

// The print command as the user runs it: a page range chosen for one print must not stay for the
// next one, which the user starts without looking at the dialog's options.
TEST(PrintCommand, EveryPrintStartsWithAllPages) {
    // CommandActions needs a main window, its menu bar and tool bars. Dispatching kCmdPrint opens
    // the modal print dialog that `print` answers.
    OutputFixture f;
    f.view.state().m_miseenpage = {2, 1};
    QMainWindow window;
    FrameWidgets widgets{&window, window.menuBar(), {}, nullptr};
    for (QToolBar*& bar : widgets.tool_bars) bar = window.addToolBar(QString());
    CommandActions commands(Language::french, widgets);
    register_output_commands(commands, f.view);

    // Answers the print dialog: to a PDF file, with the page range `from`..`to` when given.
    const auto print = [&](const QString& file, int from, int to) {
        // The zero-delay timer fires inside the dialog's own event loop, once dispatch has opened
        // the dialog. The widgets are found by their object names.
        QTimer::singleShot(0, [file, from, to] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "no print dialog";
                return;
            }
            auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
            auto* range = dialog->findChild<QRadioButton*>(QStringLiteral("printRange"));
            auto* first = dialog->findChild<QSpinBox*>(QStringLiteral("from"));
            auto* last = dialog->findChild<QSpinBox*>(QStringLiteral("to"));
            if (!printers || !name || !range || !first || !last) {
                ADD_FAILURE() << "the print dialog's widgets were not found";
                dialog->reject();
                return;
            }
            // Never a real printer: the file entry comes after the system's printers.
            printers->setCurrentIndex(printers->count() - 1);
            EXPECT_TRUE(printers->currentText().contains(QStringLiteral("PDF")));
            name->setText(file);
            // A `from` of 0 leaves the dialog's range as it opened, so the test sees what the
            // command itself starts with.
            if (from > 0) {
                range->setChecked(true);
                first->setValue(from);
                last->setValue(to);
            }
            dialog->accept();
        });
        ASSERT_TRUE(commands.dispatch(kCmdPrint));
    };
    // Page 2 alone gives one page. The next print, given no range, must give both pages of the
    // 2-by-1 grid.
    print(f.path("page2.pdf"), 2, 2);
    EXPECT_EQ(pdf_pages(f.path("page2.pdf")), 1);
    print(f.path("again.pdf"), 0, 0);
    EXPECT_EQ(pdf_pages(f.path("again.pdf")), 2);
    EXPECT_TRUE(f.messages.empty());
}

// Judging by the sizes checked below, ExportSize holds height, width and depth. A height of 0
// keeps the window's proportions: with an 800 × 600 client and width 1000, the height is 600 *
// 1000 / 800 = 750.
TEST(PictureExport, SizeFileAndFolder) {
    OutputFixture f;
    model::ChartState& s = f.view.state();
    const platform::ClientSize client = f.view.client_size();
    QString asked_folder;
    ExportPrompts prompts;
    prompts.ask_size = [](model::ExportSize& size) {
        size = {0, 1000, 3};
        return true;
    };
    prompts.ask_file = [&](const QString& folder, int depth) {
        asked_folder = folder;
        EXPECT_EQ(depth, 3);
        return f.path("chart.png");
    };
    on_export_picture(f.view, prompts);
    EXPECT_TRUE(f.messages.empty());
    const QImage png(f.path("chart.png"));
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.width(), 1000);  // colour pictures take the width asked
    EXPECT_EQ(png.height(), client.height * 1000 / client.width);
    EXPECT_TRUE(has_ink(png, png.rect()));
    // The profile keeps what was asked, memory what was taken; the folder is remembered.
    EXPECT_EQ(f.profile.get_int("Settings", "m_largeur", 0), 1000u);
    EXPECT_EQ(f.profile.get_int("Settings", "m_hauteur", 9), 0u);
    EXPECT_EQ(s.m_hauteur, client.height * 1000 / client.width);
    // The chosen folder is stored with a trailing slash and offered to the next file prompt.
    EXPECT_EQ(f.profile.get_string("Settings", "save_bmp", u""),
              QString::fromStdString(f.dir.string() + "/").toStdU16String());

    // Monochrome BMP: our own file; the folder asked next is the remembered one.
    prompts.ask_size = [](model::ExportSize& size) {
        size = {40, 100, 0};
        return true;
    };
    prompts.ask_file = [&](const QString& folder, int) {
        asked_folder = folder;
        return f.path("mono.BMP");
    };
    on_export_picture(f.view, prompts);
    EXPECT_EQ(asked_folder.toStdString(), f.dir.string() + "/");
    // The width of 100 is taken down to 96, a multiple of 32. The file is a 62-byte header (14 +
    // 40 + two 4-byte palette entries) plus 40 rows of 12 bytes (96 bits), which is 542 bytes.
    EXPECT_EQ(fs::file_size(f.dir / "mono.BMP"), 62u + 12u * 40u);
    EXPECT_EQ(QImage(f.path("mono.BMP")).size(), QSize(96, 40));

    // An extension that selects no writer is said, and nothing is written.
    prompts.ask_file = [&](const QString&, int) { return f.path("chart.gif"); };
    on_export_picture(f.view, prompts);
    ASSERT_EQ(f.messages.size(), 1u);
    EXPECT_NE(f.messages[0].find(u"chart.gif"), std::u16string::npos);
    EXPECT_FALSE(fs::exists(f.dir / "chart.gif"));

    // Cancelled at the size: nothing changes.
    prompts.ask_size = [](model::ExportSize&) { return false; };
    prompts.ask_file = [](const QString&, int) -> QString {
        ADD_FAILURE() << "asked for a file after a cancelled size";
        return {};
    };
    on_export_picture(f.view, prompts);
}

TEST(PictureExport, TakesTheSizeAskedAndSaysWhenMemoryMakesItSmaller) {
    OutputFixture f;
    const platform::ClientSize client = f.view.client_size();
    ExportPrompts prompts;
    prompts.ask_size = [](model::ExportSize& size) {
        size = {0, 4000, 3};
        return true;
    };
    prompts.ask_file = [&](const QString&, int) { return f.path("big.png"); };
    on_export_picture(f.view, prompts);
    EXPECT_TRUE(f.messages.empty());
    const QImage big(f.path("big.png"));
    // The expected height is computed in 64 bits, as width 4000 times the client's proportions.
    EXPECT_EQ(big.size(), QSize(4000, static_cast<int>(std::int64_t{client.height} * 4000 / client.width)));
    EXPECT_TRUE(has_ink(big, big.rect()));

    // Room for a million pixels: the picture keeps its shape, and the message gives its size.
    prompts.memory_bytes = [] { return std::uint64_t{8} * 1000000; };
    prompts.ask_file = [&](const QString&, int) { return f.path("small.jpg"); };
    struct Case {
        int langue;
        const char16_t* text;
    };
    for (const Case& c : {Case{platform::LANG_FRENCH, u"Image limitée à %1 pixels par la mémoire"},
                          Case{platform::LANG_ENGLISH, u"Picture limited to %1 pixels by memory"},
                          Case{platform::LANG_ITALIAN, u"Immagine limitata a %1 pixel dalla memoria"},
                          Case{platform::LANG_SPANISH, u"Imagen limitada a %1 píxeles por la memoria"}}) {
        // The language is set only for this one export and set back at once, so the checks below
        // run in French.
        platform::LANGUE = c.langue;
        f.messages.clear();
        on_export_picture(f.view, prompts);
        platform::LANGUE = platform::LANG_FRENCH;
        const QImage small(f.path("small.jpg"));
        ASSERT_FALSE(small.isNull());
        EXPECT_LE(std::int64_t{small.width()} * small.height(), 1000000);
        EXPECT_GT(std::int64_t{small.width()} * small.height(), 990000);
        EXPECT_NEAR(double(small.width()) / small.height(), 4000.0 / big.height(), 0.01);
        ASSERT_EQ(f.messages.size(), 1u) << c.langue;
        const QString size = QStringLiteral("%1 x %2").arg(small.width()).arg(small.height());
        // The size is written as "W x H" into each language's template.
        EXPECT_EQ(f.messages[0], QString::fromStdU16String(c.text).arg(size).toStdU16String());
    }
}

TEST(PictureExport, SaveDialogAddsTheChosenFiltersExtension) {
    platform::LANGUE = platform::LANG_ENGLISH;
    // The filters depend on the depth: 3 offers four formats, 2 offers BMP and PNG, 0 offers BMP
    // only. The label text depends on the language argument.
    EXPECT_EQ(export_filters(3, platform::LANG_ENGLISH),
              (QStringList{"File BMP *.bmp (*.bmp)", "File JPEG *.jpg (*.jpg)", "File TIFF *.tif (*.tif)",
                           "File PNG *.png (*.png)"}));
    EXPECT_EQ(export_filters(2, platform::LANG_ITALIAN),
              (QStringList{"Fichier BMP *.bmp (*.bmp)", "Fichier PNG *.png (*.png)"}));
    EXPECT_EQ(export_filters(0, platform::LANG_FRENCH), (QStringList{"Fichier BMP *.bmp (*.bmp)"}));

    const fs::path dir = fs::temp_directory_path() / ("quorvel_save_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const QString folder = QString::fromStdString(dir.string());
    QString title;
    // Picks the filter at the given index and sends both activation signals, as a click would. It
    // then types "arbre" with no extension and accepts, so the extension in the result comes from
    // the chosen filter: index 0 gives .bmp, index 3 gives .png.
    auto answer = [&](int filter_index) {
        QTimer::singleShot(0, [&title, filter_index] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            title = dialog->windowTitle();
            if (filter_index > 0) {
                auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
                ASSERT_NE(combo, nullptr);
                combo->setCurrentIndex(filter_index);
                // As a click on the list does.
                QMetaObject::invokeMethod(combo, "activated", Q_ARG(int, filter_index));
                QMetaObject::invokeMethod(combo, "textActivated", Q_ARG(QString, combo->currentText()));
            }
            dialog->selectFile(QStringLiteral("arbre"));
            QMetaObject::invokeMethod(dialog, "accept");
        });
    };
    answer(0);
    EXPECT_EQ(export_save_dialog(nullptr, folder, 3), folder + "/arbre.bmp");
    // The title is English because the language was set to English above.
    EXPECT_EQ(title, QStringLiteral("Save picture file"));
    answer(3);
    EXPECT_EQ(export_save_dialog(nullptr, folder, 3), folder + "/arbre.png");
    platform::LANGUE = platform::LANG_FRENCH;
    fs::remove_all(dir);
}

TEST(ClipboardCopy, VisibleBitmapAndWholeChartPicture) {
    OutputFixture f;
    // Zoomed in and scrolled: the bitmap is what the window shows.
    model::zoom_in(f.view.state());
    // Scrolled to the middle and repainted, so that picture() holds what the window now shows.
    f.view.horizontalScrollBar()->setValue(f.view.horizontalScrollBar()->maximum() / 2);
    f.view.viewport()->repaint();
    std::unique_ptr<QMimeData> data(chart_clipboard_data(f.view));
    ASSERT_TRUE(data->hasImage());
    const QImage bitmap = qvariant_cast<QImage>(data->imageData()).convertToFormat(QImage::Format_RGB32);
    // The bitmap is the visible window content, and the PNG has the same size.
    EXPECT_EQ(bitmap, f.view.picture().convertToFormat(QImage::Format_RGB32));
    QImage png;
    ASSERT_TRUE(png.loadFromData(data->data(QStringLiteral("image/png")), "PNG"));
    EXPECT_EQ(png.size(), bitmap.size());

    // The vector picture: the whole window's frame, the chart in its upper-left three quarters.
    const QByteArray svg = data->data(QStringLiteral("image/svg+xml"));
    const platform::ClientSize client = f.view.client_size();
    // The vector picture's frame is the whole client area. The chart fills its upper-left three
    // quarters: opaque at 3/8, transparent near the lower-right corner.
    EXPECT_TRUE(svg.contains(QStringLiteral("viewBox=\"0 0 %1 %2\"").arg(client.width).arg(client.height).toUtf8()));
    QSvgRenderer renderer(svg);
    ASSERT_TRUE(renderer.isValid());
    QImage drawn(client.width, client.height, QImage::Format_ARGB32);
    drawn.fill(Qt::transparent);
    {
        QPainter painter(&drawn);
        renderer.render(&painter);
    }
    EXPECT_NE(qAlpha(drawn.pixel(client.width * 3 / 8, client.height * 3 / 8)), 0);
    EXPECT_EQ(qAlpha(drawn.pixel(client.width - 5, client.height - 5)), 0);
    EXPECT_TRUE(has_ink(drawn, QRect(0, 0, client.width * 3 / 4 - 1, client.height * 3 / 4 - 1)));

    // The command puts the same three formats on the system clipboard.
    on_copy_picture(f.view);
    const QMimeData* held = QApplication::clipboard()->mimeData();
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(held->hasImage());
    EXPECT_TRUE(held->hasFormat(QStringLiteral("image/svg+xml")));
    EXPECT_TRUE(held->hasFormat(QStringLiteral("image/png")));
}

TEST(ExportSizeDialog, RangesAndMessages) {
    std::vector<QString> shown;
    set_message_hook([&shown](const QString& m, const QString&, int) {
        shown.push_back(m);
        return platform::ID_OK;
    });
    struct Case {
        const char* height;
        const char* width;
        bool accepted;
        const char* message;
    };
    // The height must be 0 to 8192 and the width 32 to 8192. The height is checked first, so "abc"
    // is reported before the bad width. " -0 " is read as 0 and accepted.
    const Case cases[] = {
        {"0", "32", true, ""},
        {"768", "8192", true, ""},
        {"0", "31", false, "Tapez un nombre entier compris entre 32 et 8192."},
        {"8193", "100", false, "Tapez un nombre entier compris entre 0 et 8192."},
        {"abc", "31", false, "Tapez un nombre entier."},  // the height is checked first
        {" -0 ", "64", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.height) + " x " + c.width);
        shown.clear();
        lh dialog;
        dialog.m_depth = 2;
        dialog.show_members();
        dialog.height_edit()->set_text(QString::fromUtf8(c.height));
        dialog.width_edit()->set_text(QString::fromUtf8(c.width));
        dialog.depth_button(0)->setChecked(true);
        // An accepted dialog stores the width as a number and the checked depth button, 0 here,
        // replacing the 2 set before.
        dialog.accept();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(shown.empty());
            EXPECT_EQ(dialog.m_width, QString::fromUtf8(c.width).toInt());
            EXPECT_EQ(dialog.m_depth, 0);
        } else {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0], QString::fromUtf8(c.message));
        }
    }
    // The hook is global, so it is cleared before `shown` goes out of scope.
    set_message_hook(nullptr);
}

TEST(PrintPagesDialog, StepsWrapAndOkChecks) {
    std::vector<QString> shown;
    set_message_hook([&shown](const QString& m, const QString&, int) {
        shown.push_back(m);
        return platform::ID_OK;
    });
    platform::LANGUE = platform::LANG_ENGLISH;
    // The title is fixed when the dialog is built, so English is needed only for construction.
    misenpage dialog;
    platform::LANGUE = platform::LANG_FRENCH;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Printing formating"));
    dialog.m_largeur = 32;
    dialog.m_hauteur = 1;
    dialog.show_members();
    // Both values range from 1 to 32 and wrap around: across 32 + 1 gives 1, down 1 - 1 gives 32.
    // Buttons 1020 and 1021 undo the two steps.
    dialog.button(1019)->click();  // across + at 32
    dialog.button(1022)->click();  // down - at 1
    EXPECT_EQ(dialog.across_edit()->text(), "1");
    EXPECT_EQ(dialog.down_edit()->text(), "32");
    dialog.button(1020)->click();
    dialog.button(1021)->click();
    EXPECT_EQ(dialog.m_largeur, 32u);
    EXPECT_EQ(dialog.m_hauteur, 1u);
    EXPECT_TRUE(shown.empty());

    // Down 33 is out of range and refused. Across -2 is then refused with a different message, and
    // only one message comes, so across is checked before down.
    dialog.down_edit()->set_text("33");
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    dialog.across_edit()->set_text("-2");
    dialog.accept();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], QStringLiteral("Tapez un nombre entier compris entre 1 et 32."));
    EXPECT_EQ(shown[1], QStringLiteral("Entrez un entier positif."));

    // A step over a faulty field reports it and steps from the member.
    shown.clear();
    // A step over an unreadable field reports it and steps from the stored 32, which wraps to 1.
    dialog.across_edit()->set_text("x");
    dialog.button(1019)->click();
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(dialog.across_edit()->text(), "1");  // 32 + 1 wraps to 1

    // Valid values are accepted and stored in the members.
    dialog.across_edit()->set_text("16");
    dialog.down_edit()->set_text("20");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_largeur, 16u);
    EXPECT_EQ(dialog.m_hauteur, 20u);
    set_message_hook(nullptr);
}
