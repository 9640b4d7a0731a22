/*
 * The picture page makes a picture file the fill. Its button asks for a file, starting in the
 * folder kept in the profile, and stores the path in the fill's fixed-size name buffer; the large
 * frame and the result preview are then redrawn from it. PictureFrame only paints the image it was
 * given, stretched over itself. init_page draws the picture once, while on_set_active redraws only
 * the result.
 */
#include "app/dialogs/fill_picture.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>
#include <algorithm>

#include "platform/language.h"

namespace quorvel::app {

namespace {

constexpr int kFrameId = 1081;
constexpr int kChooseId = 1019;

}  // namespace

// The object name carries the id, which is how show_picture finds the frame with findChild.
PictureFrame::PictureFrame(QWidget* parent) : QWidget(parent) { setObjectName(QString::number(kFrameId)); }

void PictureFrame::set_image(const QImage& image) {
    image_ = image;
    update();
}

void PictureFrame::paintEvent(QPaintEvent*) {
    if (image_.isNull()) return;
    QPainter painter(this);
    // A null image paints nothing. Smoothing is off, so the stretched picture is scaled by nearest
    // pixel.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(rect(), image_);
}

QString imagec::tab_label() { return fill_text("Image", "Picture", "Image", "Imagen"); }

QString imagec::file_dialog_title() {
    return fill_text("Ouvrir fichier image", "Open picture file", "Aprire file di immagine", "Ouvrir fichier image");
}

QStringList imagec::file_filters() {
    struct Filter {
        const char* fr;
        const char* en;
        const char* it;
        const char* pattern;
    };
    static constexpr Filter kFilters[] = {
        {"Fichiers BMP *.bmp", "Files BMP *.bmp", "File BMP *.bmp", "*.bmp"},
        {"Fichiers PNG *.png", "Files PNG *.png", "File PNG *.png", "*.png"},
        {"Fichiers TARGA *.tga", "Files TARGA *.tga", "File TARGA *.tga", "*.tga"},
        {"Fichiers PCX *.pcx", "Files PCX *.pcx", "File PCX *.pcx", "*.pcx"},
        {"fichiers JPEG *.jpg", "files JPEG *.jpg", "file JPEG *.jpg", "*.jpg"},
        {"Fichiers TIFF *.tif", "Files TIFF *.tif", "File TIFF *.tif", "*.tif"},
        {"Tous les fichiers *.*", "All files *.*", "Tutti i file *.*", "*"},
    };
    QStringList out;
    for (const Filter& f : kFilters) {
        // Spanish has no texts of its own here: it shows the French ones.
        const char* text = platform::LANGUE == platform::LANG_ENGLISH   ? f.en
                           : platform::LANGUE == platform::LANG_ITALIAN ? f.it
                                                                        : f.fr;
        out << QString::fromUtf8(text) + QStringLiteral(" (") + QString::fromLatin1(f.pattern) + QLatin1Char(')');
    }
    return out;
}

imagec::imagec(model::FillStyle& fill, platform::Host& host, platform::Profile& profile, int depth, QWidget* parent)
    : FillPage(fill, host, depth, parent), profile_(profile) {
    add_label(fill_text("Image :", "Picture :", "Image :", "Imagen :"), 15, 5, 135, 10);
    auto* frame = new PictureFrame(this);
    frame->setGeometry(units_.rect(15, 15, 175, 125));
    auto* choose = new QPushButton(fill_text("Image ...", "Picture ...", "Image ...", "Imagen ..."), this);
    choose->setObjectName(QString::number(kChooseId));
    choose->setGeometry(units_.rect(105, 148, 85, 15));
    add_label(fill_text("Résultat", "Result", "Risultato", "Resultados"), 205, 95, 50, 10);
    add_preview(205, 105, 50, 60);
    setMinimumSize(units_.rect(0, 0, 262, 186).size());
    connect(choose, &QPushButton::clicked, this, [this] { choose_picture(); });
}

void imagec::init_page() { show_picture(); }

void imagec::on_set_active() { show_result(); }

void imagec::show_picture() {
    render::Image::destroy(picture_);
    // The name is bounded by the first NUL or by the buffer's end, so a name that fills the whole
    // buffer still ends.
    PictureReasonHost reason(host_, std::u16string(fill_.fichier, std::find(fill_.fichier, fill_.fichier + model::kFillFileUnits, u'\0')));
    render::Image::create(picture_, reason, 1, depth_, 0, 0, model::FILL_PICTURE, 0, 0, 0, 0, fill_.fichier, 0, 0);
    // The DIB holds the picture's top row first: set it upright.
    findChild<PictureFrame*>(QString::number(kFrameId))->set_image(dib_image(picture_).mirrored(false, true));
}

QString imagec::run_file_dialog(const QString& folder) {
    QFileDialog dialog(window(), file_dialog_title(), folder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(file_filters());
    dialog.setDefaultSuffix(QStringLiteral("BMP"));
    // Cancel, or an accepted dialog with no file selected, yields an empty text, which
    // choose_picture treats as no choice.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

void imagec::choose_picture() {
    const QString folder = QString::fromStdU16String(profile_.get_string(kSection, kFolderValue, u""));
    // The choose_file hook, when set, replaces the dialog. An empty answer leaves the fill, the
    // pictures and the stored folder untouched.
    const QString path = choose_file ? choose_file(folder) : run_file_dialog(folder);
    if (path.isEmpty()) return;

    // The fill keeps at most 127 units: a longer path is not cut (it would name another file)
    // but reported as unreadable.
    const std::u16string chosen = path.toStdU16String();
    fill_.type_couleur = model::FILL_PICTURE;
    // Clearing the whole buffer first means a shorter path leaves no tail of the old one, and the
    // size test keeps at least one NUL after the copied path.
    std::fill(std::begin(fill_.fichier), std::end(fill_.fichier), u'\0');
    if (chosen.size() < static_cast<std::size_t>(model::kFillFileUnits)) {
        std::copy(chosen.begin(), chosen.end(), fill_.fichier);
        show_result();
    } else {
        // A too-long path leaves the buffer empty but the kind already set to picture. The message
        // joins the unknown-format text with the reason given for the path, and its OK or Cancel
        // answer is not used.
        host_.message_box(fill_text("Format inconnu de fichier", "Unknow file format", "Formato file sconosciuto",
                                    "Format inconnu de fichier")
                                  .toStdU16String() +
                              u"\n\n" + picture_failure_reason(chosen).toStdU16String(),
                          u"quorvel", platform::MB_STOP_OKCANCEL);
        show_result();
    }
    // The frame is redrawn in both cases, from the empty name when the path was refused.
    show_picture();

    // The folder is kept even when the picture could not be read: the user was browsing there.
    profile_.write_string(kSection, kFolderValue, QFileInfo(path).absolutePath().toStdU16String());
}

}  // namespace quorvel::app
