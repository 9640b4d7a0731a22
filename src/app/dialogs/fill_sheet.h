#pragma once
// The fill sheet: the gradient, picture, pattern and texture pages, all editing one FillStyle in
// place. Cancel puts back the FillStyle as it was when the sheet opened.
#include <QDialog>

#include "model/fill_style.h"
#include "platform/host.h"
#include "platform/profile.h"

class QTabWidget;

namespace quorvel::app {

class degrade;
class imagec;
class motif;
class texture;
class FillPage;

class CALLControlsSheet : public QDialog {
    Q_OBJECT
public:
    /// Builds the sheet on `fill` at display depth `depth`: gradient, picture and pattern pages at
    /// 8 bits, the texture page too at 16, 24 and 32 bits, no page at any other depth. `profile`
    /// keeps the picture page's folder. The first page is shown at once.
    CALLControlsSheet(const QString& caption, model::FillStyle& fill, platform::Host& host,
                      platform::Profile& profile, int depth, QWidget* parent = nullptr);
    ~CALLControlsSheet() override;

    /// "Motifs et textures" and its translations.
    static QString caption_for_language();

    QTabWidget* tabs() const { return tabs_; }
    degrade* gradient_page() const { return degrade_; }
    imagec* picture_page() const { return imagec_; }
    motif* pattern_page() const { return motif_; }
    texture* texture_page() const { return texture_; }  ///< null at 8 bits
    /// Shows page `index` (in tab order) as a click on its tab would.
    void show_page(int index);

public slots:
    void reject() override;

private:
    model::FillStyle& fill_;
    const model::FillStyle opened_;  // what Cancel puts back
    QTabWidget* tabs_;
    degrade* degrade_ = nullptr;
    texture* texture_ = nullptr;
    motif* motif_ = nullptr;
    imagec* imagec_ = nullptr;
};

}  // namespace quorvel::app
