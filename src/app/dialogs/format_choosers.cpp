#include "app/dialogs/format_choosers.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "app/quorvel_view.h"
#include "model/format_commands.h"
#include "platform/language.h"

namespace quorvel::app {

namespace {

// Box fonts are fitted to their boxes by the painter: only this size is offered.
constexpr int kBoxFontPixels = 15;

QColor to_qcolor(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
std::uint32_t to_colorref(const QColor& c) {
    return static_cast<std::uint32_t>(c.red()) | (static_cast<std::uint32_t>(c.green()) << 8) |
           (static_cast<std::uint32_t>(c.blue()) << 16);
}

QFont to_qfont(const platform::LogFont& lf, bool title) {
    QFont font(QString::fromUtf16(lf.face_name));
    font.setWeight(static_cast<QFont::Weight>(std::clamp(lf.weight == 0 ? 400 : lf.weight, 1, 1000)));
    font.setItalic(lf.italic != 0);
    font.setUnderline(lf.underline != 0);
    font.setStrikeOut(lf.strike_out != 0);
    font.setPixelSize(title && lf.height != 0 ? std::abs(lf.height) : kBoxFontPixels);
    return font;
}

void from_qfont(const QFont& font, bool title, platform::LogFont& lf) {
    const std::u16string face = font.family().toStdU16String();
    std::fill(std::begin(lf.face_name), std::end(lf.face_name), u'\0');
    std::copy_n(face.begin(), std::min<std::size_t>(face.size(), 31), lf.face_name);
    lf.weight = font.weight();
    lf.italic = font.italic() ? 1 : 0;
    lf.underline = font.underline() ? 1 : 0;
    lf.strike_out = font.strikeOut() ? 1 : 0;
    if (title) {
        // An em height, as the chooser reports it; the face gives its own width.
        const int pixels = font.pixelSize() > 0 ? font.pixelSize() : static_cast<int>(std::lround(font.pointSizeF() * 96 / 72));
        lf.height = -std::max(pixels, 1);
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
    QFontDialog dialog(to_qfont(font, title), owner);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    dialog.setOption(QFontDialog::ScalableFonts);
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
    from_qfont(dialog.selectedFont(), title, font);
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
