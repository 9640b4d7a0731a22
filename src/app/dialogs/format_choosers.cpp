#include "app/dialogs/format_choosers.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QFontDialog>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "app/quorvel_view.h"
#include "model/format_commands.h"
#include "platform/language.h"
#include "platform/qt/qt_dc.h"

namespace quorvel::app {

namespace {

// Box fonts are fitted to their boxes by the painter: only this size is offered.
constexpr int kBoxFontPixels = 15;

QColor to_qcolor(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
std::uint32_t to_colorref(const QColor& c) {
    return static_cast<std::uint32_t>(c.red()) | (static_cast<std::uint32_t>(c.green()) << 8) |
           (static_cast<std::uint32_t>(c.blue()) << 16);
}

// The em height in pixels the chart draws the title with: a positive height asks for the cell,
// as the drawing layer reads it.
int title_em_pixels(const platform::LogFont& lf, const QString& family) {
    if (lf.height < 0) return -lf.height;
    QFont probe(family);
    probe.setPixelSize(100);
    const QFontMetricsF fm(probe);
    const double cell_per_em = std::max(0.01, (fm.ascent() + fm.descent()) / 100.0);
    return std::max(1, static_cast<int>(std::lround((lf.height > 0 ? lf.height : 16) / cell_per_em)));
}

// The font as the chart draws it: a face the machine lacks shows as the face that stands in for
// it, so the chooser finds it in its list.
QFont shown_font(const platform::LogFont& lf, bool title) {
    const QString family = platform::QtDc::resolved_family(lf);
    QFont font(family);
    font.setWeight(static_cast<QFont::Weight>(std::clamp(lf.weight <= 0 ? 400 : lf.weight, 1, 1000)));
    font.setItalic(lf.italic != 0);
    font.setUnderline(lf.underline != 0);
    font.setStrikeOut(lf.strike_out != 0);
    font.setPixelSize(title ? title_em_pixels(lf, family) : kBoxFontPixels);
    // By the face's own style name: the chooser matches styles by name, and faces name their
    // plain style differently ("Regular", "Book", ...).
    font.setStyleName(QFontInfo(font).styleName());
    return font;
}

// Takes over what the user changed from `shown` to `chosen`; what was left alone stays as stored,
// so confirming an untouched chooser changes nothing (not even a face the machine lacks).
void take_changes(const QFont& shown, const QFont& chosen, bool title, platform::LogFont& lf) {
    if (chosen.family() != shown.family()) {
        const std::u16string face = chosen.family().toStdU16String();
        std::fill(std::begin(lf.face_name), std::end(lf.face_name), u'\0');
        std::copy_n(face.begin(), std::min<std::size_t>(face.size(), std::size(lf.face_name) - 1), lf.face_name);
    }
    if (chosen.weight() != shown.weight()) lf.weight = chosen.weight();
    if (chosen.italic() != shown.italic()) lf.italic = chosen.italic() ? 1 : 0;
    if (chosen.underline() != shown.underline()) lf.underline = chosen.underline() ? 1 : 0;
    if (chosen.strikeOut() != shown.strikeOut()) lf.strike_out = chosen.strikeOut() ? 1 : 0;
    if (title && chosen.pointSizeF() != shown.pointSizeF()) {
        // An em height, as the chooser reports it; the face gives its own width.
        lf.height = -std::max(QFontInfo(chosen).pixelSize(), 1);
        lf.width = 0;
    }
}

QString colour_button_text() {
    switch (platform::LANGUE) {
        case 1: return QStringLiteral("&Colour...");
        case 2: return QStringLiteral("&Colore...");
        case 3: return QStringLiteral("&Color...");
        default: return QStringLiteral("&Couleur...");
    }
}

void offer_grey_steps() {
    const auto greys = model::grey_steps();
    for (int i = 0; i < static_cast<int>(greys.size()); ++i) QColorDialog::setCustomColor(i, to_qcolor(greys[static_cast<std::size_t>(i)]));
}

}  // namespace

bool run_font_chooser(QWidget* owner, platform::LogFont& font, std::uint32_t& colour, bool title) {
    QFontDialog dialog(owner);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    dialog.setOption(QFontDialog::ScalableFonts);
    dialog.setCurrentFont(shown_font(font, title));
    const QFont shown = dialog.currentFont();
    QColor chosen_colour = to_qcolor(colour);
    // Qt's font chooser has no colour of its own: a button beside OK opens the colour chooser.
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
        QPushButton* pick = buttons->addButton(colour_button_text(), QDialogButtonBox::ActionRole);
        QObject::connect(pick, &QPushButton::clicked, &dialog, [&dialog, &chosen_colour] {
            offer_grey_steps();
            const QColor chosen = QColorDialog::getColor(chosen_colour, &dialog, QString(), QColorDialog::DontUseNativeDialog);
            if (chosen.isValid()) chosen_colour = chosen;
        });
    }
    if (dialog.exec() != QDialog::Accepted) return false;
    take_changes(shown, dialog.selectedFont(), title, font);
    colour = to_colorref(chosen_colour);
    return true;
}

bool choose_font(CQuorvelView& view, int id) {
    const model::FontTarget target = model::font_target(view.state(), id);
    if (!target.font) return false;
    platform::LogFont font = *target.font;
    std::uint32_t colour = *target.colour;
    if (!run_font_chooser(&view, font, colour, target.title)) return false;
    return model::store_font(view.state(), id, font, colour);
}

bool choose_colour(CQuorvelView& view, int id) {
    std::uint32_t* member = model::colour_target(view.state(), id);
    if (!member) return false;
    offer_grey_steps();
    const QColor start = to_qcolor(*member);
    QColorDialog dialog(start, &view);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    const QColor result = dialog.exec() == QDialog::Accepted ? dialog.selectedColor() : start;
    return model::store_colour(view.state(), id, to_colorref(result));
}

}  // namespace quorvel::app
