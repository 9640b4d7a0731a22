#pragma once
// What the four pages of the fill sheet share: texts by language, dialog-unit placement, the
// bitmap buttons and preview frames that show our fill bitmaps pixel for pixel, the previews
// made by the chart's own fill-bitmap maker, and the colour chooser.
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <string>

#include "model/fill_style.h"
#include "platform/host.h"
#include "render/image.h"

namespace quorvel::app {

/// The text of the interface language (platform::LANGUE): French, English, Italian, Spanish.
QString fill_text(const char* fr, const char* en, const char* it, const char* es);

/// Dialog units of a font: x units are a quarter of its average letter width, y units an
/// eighth of its line height, so that layouts given in dialog units keep their proportions.
struct DialogUnits {
    double x = 1.5;
    double y = 1.625;
    static DialogUnits of(const QFont& font);
    QRect rect(int left, int top, int width, int height) const;
};

/// The depth the chart paints at (its device context's bits per pixel), so that the previews
/// are made exactly as the chart makes its fills.
int display_depth();

/// A device bitmap as an image: 8-bit pixels index the fixed palette. Null for no bitmap.
QImage bitmap_image(const render::Image& image);
/// A packed DIB as its header describes it (a fill picture's DIB holds its top row first, so
/// it comes out upside down). Null for no DIB.
QImage dib_image(const render::Image& image);

/// Makes `image` (released first) as a device bitmap at `depth` of `width` x `height` from every
/// member of `fill`, as the chart does. A picture that cannot be read is reported through `host`
/// with the reason, and `fill.fichier` is emptied.
void make_fill_image(render::Image& image, platform::Host& host, int depth, int width, int height,
                     model::FillStyle& fill);

/// Forwards to another host, adding to the unknown-format message why the picture `path` could
/// not be read.
class PictureReasonHost : public platform::Host {
public:
    PictureReasonHost(platform::Host& host, std::u16string path) : host_(host), path_(std::move(path)) {}
    int message_box(std::u16string_view text, std::u16string_view caption, int type) override;
    void set_status_text(std::u16string_view text) override { host_.set_status_text(text); }
    void begin_wait_cursor() override { host_.begin_wait_cursor(); }
    void end_wait_cursor() override { host_.end_wait_cursor(); }

private:
    platform::Host& host_;
    std::u16string path_;
};

/// Why the picture at `path` could not be read, in the interface language (from the last
/// attempt to read it).
QString picture_failure_reason(const std::u16string& path);

/// A push button that shows only its bitmap, centred at its own size and cut to the button.
class BitmapButton : public QPushButton {
    Q_OBJECT
public:
    explicit BitmapButton(int id, QWidget* parent);
    void set_image(const QImage& image);
    const QImage& image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
};

/// A framed static picture: the bitmap centred at its own size and cut to the frame.
class BitmapStatic : public QFrame {
    Q_OBJECT
public:
    explicit BitmapStatic(int id, QWidget* parent);
    void set_image(const QImage& image);
    const QImage& image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
};

/// Picks a colour starting from `start`; returns `start` when the chooser is cancelled.
using ColourChooser = std::function<model::ColorRef(model::ColorRef start, QWidget* parent)>;
/// Qt's colour chooser.
model::ColorRef run_colour_chooser(model::ColorRef start, QWidget* parent);

/// One page of the fill sheet: it edits `fill` in place at every click. The first activation
/// makes its bitmaps; every activation rebuilds what another page may have changed.
class FillPage : public QWidget {
    Q_OBJECT
public:
    FillPage(model::FillStyle& fill, platform::Host& host, int depth, QWidget* parent);
    /// The page is being shown.
    void activate();
    /// The colour chooser of the colour buttons (tests answer it without a window).
    ColourChooser choose_colour = run_colour_chooser;

    /// The control of `id` (a button or a static picture), for the sheet and tests.
    template <class T>
    T* control(int id) const {
        return findChild<T*>(QString::number(id));
    }

protected:
    virtual void init_page() {}
    virtual void on_set_active() = 0;
    /// Rebuilds the result preview 1066 from the whole fill.
    void show_result();
    QLabel* add_label(const QString& text, int x, int y, int w, int h);
    BitmapButton* add_bitmap_button(int id, int x, int y, int w, int h);
    BitmapStatic* add_preview(int x, int y, int w, int h);

    model::FillStyle& fill_;
    platform::Host& host_;
    int depth_;
    DialogUnits units_;
    render::Image result_;  // 80 x 120

private:
    bool initialised_ = false;
};

}  // namespace quorvel::app
