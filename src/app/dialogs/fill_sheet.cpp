/*
 * Builds the tabbed fill dialog over one FillStyle that every page edits in place, and keeps a
 * copy taken at construction so Cancel can put that FillStyle back. Pages exist only at display
 * depths 8, 16, 24 and 32, and the texture page only above 8. Each page is activated when its tab
 * becomes current. The first activation builds the page's bitmaps, and every activation refreshes
 * what other pages may have changed.
 */
#include "app/dialogs/fill_sheet.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/dialogs/fill_gradient.h"
#include "app/dialogs/fill_pattern.h"
#include "app/dialogs/fill_picture.h"
#include "app/dialogs/fill_texture.h"

namespace quorvel::app {

QString CALLControlsSheet::caption_for_language() {
    return fill_text("Motifs et textures", "Patterns and textures", "Riempire", "Motifs et textures");
}

CALLControlsSheet::CALLControlsSheet(const QString& caption, model::FillStyle& fill, platform::Host& host,
                                     platform::Profile& profile, int depth, QWidget* parent)
    : QDialog(parent), fill_(fill), opened_(fill), tabs_(new QTabWidget(this)) {
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(fill_text("Annuler", "Cancel", "Annulla", "Cancelar"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    const bool eight = depth == 8;
    // At any other depth no page is created, the page pointers stay null and the sheet shows only
    // its buttons.
    if (eight || depth == 16 || depth == 24 || depth == 32) {
        degrade_ = new degrade(fill, host, depth);
        imagec_ = new imagec(fill, host, profile, depth);
        motif_ = new motif(fill, host, depth);
        tabs_->addTab(degrade_, degrade::tab_label());
        tabs_->addTab(imagec_, imagec::tab_label());
        tabs_->addTab(motif_, motif::tab_label());
        // Texture bitmaps need more colours than an 8-bit screen has.
        if (!eight) {
            texture_ = new texture(fill, host, depth);
            tabs_->addTab(texture_, texture::tab_label());
        }
        // The currentChanged connection below is made only after the tabs exist, so the signal for
        // the first tab is never received. The gradient page is therefore activated here by hand.
        degrade_->activate();
    }
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        if (auto* page = qobject_cast<FillPage*>(tabs_->widget(index))) page->activate();
    });
}

CALLControlsSheet::~CALLControlsSheet() = default;

// Changing the current index emits currentChanged, which activates the page. Asking for the page
// already shown emits nothing.
void CALLControlsSheet::show_page(int index) { tabs_->setCurrentIndex(index); }

void CALLControlsSheet::reject() {
    // The FillStyle is restored before the base reject, so the caller sees the original fill as
    // soon as exec() returns Rejected, whether by Cancel, Escape or closing the window.
    fill_ = opened_;
    QDialog::reject();
}

}  // namespace quorvel::app
