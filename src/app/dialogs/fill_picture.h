#pragma once
// The picture page of the fill sheet: a picture file as the fill, the picture itself in a large
// frame, the result preview, and the folder of the last chosen picture ("load_bmp").
#include <functional>

#include "app/dialogs/fill_sheet_support.h"
#include "platform/profile.h"

namespace quorvel::app {

/// The frame 1081: the picture stretched over the whole frame, set upright.
class PictureFrame : public QWidget {
    Q_OBJECT
public:
    explicit PictureFrame(QWidget* parent);
    void set_image(const QImage& image);
    const QImage& image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
};

class imagec : public FillPage {
    Q_OBJECT
public:
    imagec(model::FillStyle& fill, platform::Host& host, platform::Profile& profile, int depth,
           QWidget* parent = nullptr);
    static QString tab_label();
    /// The profile section and value of the folder of the last chosen picture.
    static constexpr const char* kSection = "Quorvel";
    static constexpr const char* kFolderValue = "load_bmp";

    /// Asks for the picture file, starting in `folder`; an empty text when none was chosen
    /// (tests answer without a window).
    std::function<QString(const QString& folder)> choose_file;

    /// The open-file dialog's filters and title in the interface language.
    static QStringList file_filters();
    static QString file_dialog_title();

protected:
    void init_page() override;
    void on_set_active() override;

private:
    void choose_picture();
    void show_picture();
    QString run_file_dialog(const QString& folder);

    platform::Profile& profile_;
    render::Image picture_;  // packed DIB at the picture's own size
};

}  // namespace quorvel::app
