#include "app/dialogs/lh.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/dialogs/lh_fields.h"
#include "platform/language.h"

namespace quorvel::app {

namespace {

struct LhTexts {
    const char* caption;
    const char* height;
    const char* note;
    const char* width;
    const char* colours;
    const char* depths[4];
    const char* cancel;
};

// Italian has its own caption; its other texts, and Spanish, are the English ones.
const LhTexts& texts_for(int langue) {
    static const LhTexts kFrench{"Propriété image",      "Hauteur image (h) :", "h=0 l/h identique écran",
                                 "Largeur image (l):",   "Couleurs",
                                 {"&Monochrome", "&Gris", "&256 couleurs", "24 bits"},
                                 "Annuler"};
    static const LhTexts kEnglish{"Properties Picture",  "Height picture (h) :", "h=0 l/h equal screen",
                                  "Width picture (l):",  "Colors",
                                  {"&Black and White", "&Gray", "&256 colors", "24 bits"},
                                  "Cancel"};
    static const LhTexts kItalian{"Proprietà immagine",  "Height picture (h) :", "h=0 l/h equal screen",
                                  "Width picture (l):",  "Colors",
                                  {"&Black and White", "&Gray", "&256 colors", "24 bits"},
                                  "Cancel"};
    switch (langue) {
        case platform::LANG_ENGLISH:
        case platform::LANG_SPANISH:
            return kEnglish;
        case platform::LANG_ITALIAN:
            return kItalian;
        default:
            return kFrench;
    }
}

constexpr NumberField height_field(QLineEdit* e) { return {e, true, 0, 8192}; }
constexpr NumberField width_field(QLineEdit* e) { return {e, true, 32, 8192}; }

}  // namespace

lh::lh(int langue, QWidget* parent) : QDialog(parent) {
    const LhTexts& t = texts_for(langue);
    setWindowTitle(QString::fromUtf8(t.caption));
    height_ = new QLineEdit(this);
    width_ = new QLineEdit(this);
    for (QLineEdit* e : {height_, width_}) e->setMaximumWidth(fontMetrics().horizontalAdvance(u'0') * 10);

    auto* sizes = new QGridLayout;
    sizes->addWidget(new QLabel(QString::fromUtf8(t.height), this), 0, 0);
    sizes->addWidget(height_, 0, 1);
    sizes->addWidget(new QLabel(QString::fromUtf8(t.note), this), 1, 0, 1, 2);
    sizes->addWidget(new QLabel(QString::fromUtf8(t.width), this), 2, 0);
    sizes->addWidget(width_, 2, 1);

    auto* colours = new QGroupBox(QString::fromUtf8(t.colours), this);
    auto* radios = new QVBoxLayout(colours);
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        depth_[i] = new QRadioButton(QString::fromUtf8(t.depths[i]), colours);
        group->addButton(depth_[i], i);
        radios->addWidget(depth_[i]);
    }

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QDialogButtonBox::Ok)->setDefault(true);
    buttons->addButton(QString::fromUtf8(t.cancel), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &lh::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &lh::reject);

    auto* body = new QHBoxLayout;
    body->addLayout(sizes);
    body->addWidget(colours);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addWidget(buttons);
    show_members();
}

void lh::show_members() {
    height_->setText(QString::number(m_height));
    width_->setText(QString::number(m_width));
    depth_[std::clamp(m_depth, 0, 3)]->setChecked(true);
}

void lh::accept() {
    const std::optional<std::int64_t> height = read_number(this, height_field(height_));
    if (!height) return;
    const std::optional<std::int64_t> width = read_number(this, width_field(width_));
    if (!width) return;
    m_height = static_cast<std::int32_t>(*height);
    m_width = static_cast<std::int32_t>(*width);
    for (int i = 0; i < 4; ++i)
        if (depth_[i]->isChecked()) m_depth = i;
    QDialog::accept();
}

bool run_lh(QWidget* parent, model::ExportSize& size) {
    lh dialog(platform::LANGUE, parent);
    dialog.m_height = size.m_height;
    dialog.m_width = size.m_width;
    dialog.m_depth = size.m_depth;
    dialog.show_members();
    if (dialog.exec() != QDialog::Accepted) return false;
    size = {dialog.m_height, dialog.m_width, dialog.m_depth};
    return true;
}

}  // namespace quorvel::app
