/*
 * Gathers what the fill pages share: texts chosen by language, placement in dialog units measured
 * from the font, conversion of render::Image bitmaps and DIBs to QImage, and fill bitmaps made
 * through render::Image::create. FillPage ties these together. The sheet calls activate() on every
 * visit, which runs init_page() once and on_set_active() each time. Pages call show_result() after
 * each edit to rebuild the 80 × 120 preview from the whole FillStyle. Controls are created with
 * their numeric id as object name, and control<T>(id) finds them later by that name.
 */
#include "app/dialogs/fill_sheet_support.h"

#include <QColorDialog>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyleOptionButton>
#include <cmath>

#include "platform/language.h"
#include "platform/qt/qt_dc.h"
#include "platform/text_codec.h"
#include "render/palette.h"
#include "render/picture_decoder.h"

namespace quorvel::app {

namespace {

// Every preview frame gets this id as its object name, and show_result() looks the preview up by
// it.
constexpr int kResultId = 1066;
constexpr int kResultWidth = 80;
constexpr int kResultHeight = 120;

QRgb to_rgb(platform::ColorRef c) { return qRgb(platform::red_of(c), platform::green_of(c), platform::blue_of(c)); }

// Counts units up to the first zero but never past kFillFileUnits, so a name that fills the whole
// array still gives a bounded string.
std::u16string fill_path(const model::FillStyle& fill) {
    std::size_t length = 0;
    while (length < static_cast<std::size_t>(model::kFillFileUnits) && fill.fichier[length] != 0) ++length;
    return std::u16string(fill.fichier, length);
}

}  // namespace

QString fill_text(const char* fr, const char* en, const char* it, const char* es) {
    // Any language value other than English, Italian or Spanish falls back to the French text.
    switch (platform::LANGUE) {
        case platform::LANG_ENGLISH: return QString::fromUtf8(en);
        case platform::LANG_ITALIAN: return QString::fromUtf8(it);
        case platform::LANG_SPANISH: return QString::fromUtf8(es);
        default: return QString::fromUtf8(fr);
    }
}

DialogUnits DialogUnits::of(const QFont& font) {
    const QFontMetricsF metrics(font);
    // Averages the advance over all 52 letters. For example, 374.4 pixels gives 7.2, which rounds
    // to 7, so x = 1.75. A line height of 15.3 rounds up to 16, so y = 2.
    const double average = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52.0;
    return {std::round(average) / 4.0, std::ceil(metrics.height()) / 8.0};
}

QRect DialogUnits::rect(int left, int top, int width, int height) const {
    // Both edges are rounded and the size is taken as their difference. For example, with x = 1.5,
    // left 10 and width 36 give l = 15 and r = lround(69) = 69, a width of 54. Controls that touch
    // in dialog units therefore still touch on screen.
    const int l = static_cast<int>(std::lround(left * x));
    const int t = static_cast<int>(std::lround(top * y));
    const int r = static_cast<int>(std::lround((left + width) * x));
    const int b = static_cast<int>(std::lround((top + height) * y));
    return QRect(l, t, r - l, b - t);
}

int display_depth() {
    // The depth comes from a device context made over a one-pixel 32-bit image, the kind of
    // context the chart paints through.
    QImage probe(1, 1, QImage::Format_RGB32);
    platform::QtDc dc(probe);
    return dc.device_caps(platform::BITSPIXEL);
}

QImage bitmap_image(const render::Image& image) {
    // Returns a null image when there is no handle or the bitmap is not valid, and callers then
    // draw nothing.
    if (!image.handle || !image.bitmap.valid()) return {};
    const platform::Bitmap& bitmap = image.bitmap;
    QImage out(bitmap.width(), bitmap.height(), QImage::Format_RGB32);
    const render::Palette& palette = render::fixed_palette();
    for (int y = 0; y < bitmap.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        const std::uint8_t* row = bitmap.bits() + static_cast<std::size_t>(y) * bitmap.row_bytes();
        for (int x = 0; x < bitmap.width(); ++x)
            line[x] = to_rgb(bitmap.bits_per_pixel() == 8 ? palette.entries[row[x]] : bitmap.pixel(x, y));
    }
    return out;
}

QImage dib_image(const render::Image& image) {
    // Each pixel is read through the reader as the DIB header describes it, with no flipping of
    // rows.
    const platform::DibReader reader(image.dib, image.dib_bits());
    if (!reader.valid()) return {};
    QImage out(reader.width(), reader.height(), QImage::Format_RGB32);
    for (int y = 0; y < reader.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < reader.width(); ++x) line[x] = to_rgb(reader.pixel(x, y));
    }
    return out;
}

void make_fill_image(render::Image& image, platform::Host& host, int depth, int width, int height,
                     model::FillStyle& fill) {
    // The old bitmap is released first, so repeated previews do not keep earlier ones alive.
    render::Image::destroy(image);
    // Failure messages from image creation go through this wrapper, which appends the reason the
    // picture named in the fill could not be read.
    PictureReasonHost reason(host, fill_path(fill));
    render::Image::create(image, reason, 0, depth, width, height, fill.type_couleur, fill.brush.color, fill.couleur,
                          fill.type_degrade, fill.variante, fill.fichier, fill.texture, fill.motif);
}

QString picture_failure_reason(const std::u16string& path) {
    // A path of kFillFileUnits units or more cannot fit in the fill, so it is reported as too long
    // before the picture reader's last outcome is consulted.
    if (path.size() >= static_cast<std::size_t>(model::kFillFileUnits))
        return fill_text("Le chemin du fichier dépasse 127 caractères.", "The path of the file is longer than 127 characters.",
                         "Il percorso del file supera 127 caratteri.", "La ruta del archivio supera 127 caracteres.");
    switch (render::last_picture_outcome(platform::utf16_to_utf8(path))) {
        case render::PictureOutcome::not_a_file:
            return fill_text("Le fichier n'existe pas ou n'est pas un fichier ordinaire.",
                             "The file does not exist or is not a regular file.",
                             "Il file non esiste o non è un file normale.",
                             "El archivo no existe o no es un archivo normal.");
        case render::PictureOutcome::crashed:
            return fill_text("Le lecteur d'images s'est arrêté sur ce fichier.", "The picture reader stopped on this file.",
                             "Il lettore di immagini si è fermato su questo file.",
                             "El lector de imágenes se detuvo en este archivo.");
        // Hitting a limit and timing out give the same message.
        case render::PictureOutcome::limit:
        case render::PictureOutcome::timed_out:
            return fill_text("La lecture de l'image a dépassé le temps permis.", "Reading the picture took too long.",
                             "La lettura dell'immagine ha superato il tempo permesso.",
                             "La lectura de la imagen superó el tiempo permitido.");
        case render::PictureOutcome::no_memory:
            return fill_text("L'image a été lue, mais la mémoire manque pour la garder.",
                             "The picture was read, but there is not enough memory to hold it.",
                             "L'immagine è stata letta, ma manca la memoria per tenerla.",
                             "La imagen se leyó, pero falta memoria para guardarla.");
        case render::PictureOutcome::no_decoder:
            return fill_text("Le lecteur d'images (quorvel-picture) est introuvable.",
                             "The picture reader (quorvel-picture) cannot be found.",
                             "Il lettore di immagini (quorvel-picture) non si trova.",
                             "No se encuentra el lector de imágenes (quorvel-picture).");
        // Any other outcome gets the general message that the picture is of an unaccepted format,
        // damaged or too large.
        default:
            return fill_text("Ce n'est pas une image d'un format accepté, ou elle est endommagée ou trop grande.",
                             "It is not a picture of an accepted format, or it is damaged or too large.",
                             "Non è un'immagine di un formato accettato, oppure è danneggiata o troppo grande.",
                             "No es una imagen de un formato aceptado, o está dañada o es demasiado grande.");
    }
}

int PictureReasonHost::message_box(std::u16string_view text, std::u16string_view caption, int type) {
    // The reason is added after a blank line to whatever message passes through. The box type and
    // the answer come from the wrapped host unchanged.
    std::u16string full(text);
    full += u"\n\n";
    full += picture_failure_reason(path_).toStdU16String();
    return host_.message_box(full, caption, type);
}

BitmapButton::BitmapButton(int id, QWidget* parent) : QPushButton(parent) {
    setObjectName(QString::number(id));
    setFocusPolicy(Qt::StrongFocus);
}

void BitmapButton::set_image(const QImage& image) {
    image_ = image;
    update();
}

void BitmapButton::paintEvent(QPaintEvent* event) {
    // The normal button face is drawn first, and the bitmap is painted over it.
    QPushButton::paintEvent(event);
    if (image_.isNull()) return;
    QPainter painter(this);
    // The bitmap is centred within a 3-pixel inset and clipped to it. For example, a 54-pixel-wide
    // image in a 48-pixel inset starts 3 pixels left of the inset, and both sides are cut.
    const QRect inside = rect().adjusted(3, 3, -3, -3);
    painter.setClipRect(inside);
    const QPoint origin(inside.left() + (inside.width() - image_.width()) / 2,
                        inside.top() + (inside.height() - image_.height()) / 2);
    painter.drawImage(origin, image_);
}

BitmapStatic::BitmapStatic(int id, QWidget* parent) : QFrame(parent) {
    setObjectName(QString::number(id));
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
}

void BitmapStatic::set_image(const QImage& image) {
    image_ = image;
    update();
}

void BitmapStatic::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (image_.isNull()) return;
    // A preview larger than the frame is cut, so the frame's border stays whole.
    QPainter painter(this);
    const QRect inside = contentsRect();
    painter.setClipRect(inside);
    painter.drawImage(QPoint(inside.left() + (inside.width() - image_.width()) / 2,
                             inside.top() + (inside.height() - image_.height()) / 2),
                      image_);
}

model::ColorRef run_colour_chooser(model::ColorRef start, QWidget* parent) {
    QColorDialog dialog(QColor(to_rgb(start)), parent);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    // A cancelled chooser returns the starting colour, so callers can store the result either way.
    if (dialog.exec() != QDialog::Accepted) return start;
    const QColor c = dialog.selectedColor();
    return platform::rgb(static_cast<unsigned>(c.red()), static_cast<unsigned>(c.green()), static_cast<unsigned>(c.blue()));
}

FillPage::FillPage(model::FillStyle& fill, platform::Host& host, int depth, QWidget* parent)
    : QWidget(parent), fill_(fill), host_(host), depth_(depth), units_(DialogUnits::of(font())) {}

void FillPage::activate() {
    // init_page() runs only on the first activation, while on_set_active() runs on every one.
    if (!initialised_) {
        initialised_ = true;
        init_page();
    }
    on_set_active();
}

void FillPage::show_result() {
    // The preview is rebuilt from every member of the fill. If the picture cannot be read, the
    // host is told why.
    make_fill_image(result_, host_, depth_, kResultWidth, kResultHeight, fill_);
    // The preview is found by its id, so a page must have called add_preview() before
    // show_result() runs.
    control<BitmapStatic>(kResultId)->set_image(bitmap_image(result_));
}

QLabel* FillPage::add_label(const QString& text, int x, int y, int w, int h) {
    auto* label = new QLabel(text, this);
    // Positions are given in dialog units and converted with the font's units measured when the
    // page was built.
    label->setGeometry(units_.rect(x, y, w, h));
    return label;
}

BitmapButton* FillPage::add_bitmap_button(int id, int x, int y, int w, int h) {
    auto* button = new BitmapButton(id, this);
    button->setGeometry(units_.rect(x, y, w, h));
    return button;
}

BitmapStatic* FillPage::add_preview(int x, int y, int w, int h) {
    auto* preview = new BitmapStatic(kResultId, this);
    preview->setGeometry(units_.rect(x, y, w, h));
    return preview;
}

}  // namespace quorvel::app
