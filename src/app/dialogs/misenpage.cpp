#include "app/dialogs/misenpage.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/dialogs/lh_fields.h"
#include "platform/language.h"

namespace quorvel::app {

namespace {

struct MisenpageTexts {
    const char* caption;
    const char* across;
    const char* down;
};

// Italian has its own caption; its labels, and Spanish, are the English ones.
const MisenpageTexts& texts_for(int langue) {
    static const MisenpageTexts kFrench{"Mise en page de l'impréssion", "Pages en largeur", "Pages en hauteur"};
    static const MisenpageTexts kEnglish{"Printing formating", "Pages in width", "Pages en height"};
    static const MisenpageTexts kItalian{"Formato per la stampa", "Pages in width", "Pages en height"};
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

constexpr std::uint32_t kMaxPages = 32;

NumberField pages_field(QLineEdit* e) { return {e, false, 1, kMaxPages}; }

}  // namespace

misenpage::misenpage(int langue, QWidget* parent) : QDialog(parent) {
    const MisenpageTexts& t = texts_for(langue);
    setWindowTitle(QString::fromUtf8(t.caption));
    across_ = new QLineEdit(this);
    down_ = new QLineEdit(this);
    auto* grid = new QGridLayout;
    const char* labels[2] = {t.across, t.down};
    QLineEdit* edits[2] = {across_, down_};
    for (int row = 0; row < 2; ++row) {
        edits[row]->setMaximumWidth(fontMetrics().horizontalAdvance(u'0') * 6);
        grid->addWidget(new QLabel(QString::fromUtf8(labels[row]), this), row, 0);
        grid->addWidget(edits[row], row, 1);
        for (int k = 0; k < 2; ++k) {
            QPushButton* b = new QPushButton(k == 0 ? QStringLiteral("+") : QStringLiteral("-"), this);
            b->setAutoDefault(false);
            b->setFixedWidth(b->fontMetrics().horizontalAdvance(u'+') * 3 + 12);
            steps_[row * 2 + k] = b;
            grid->addWidget(b, row, 2 + k);
            connect(b, &QPushButton::clicked, this, [this, row, k] { step(row == 0, k == 0 ? 1 : -1); });
        }
    }
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QDialogButtonBox::Ok)->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &misenpage::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &misenpage::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    show_members();
}

QPushButton* misenpage::button(int id) const { return id >= 1019 && id <= 1022 ? steps_[id - 1019] : nullptr; }

void misenpage::show_members() {
    across_->setText(QString::number(m_largeur));
    down_->setText(QString::number(m_hauteur));
}

bool misenpage::read_members() {
    const std::optional<std::int64_t> across = read_number(this, pages_field(across_));
    if (!across) return false;
    m_largeur = static_cast<std::uint32_t>(*across);
    const std::optional<std::int64_t> down = read_number(this, pages_field(down_));
    if (!down) return false;
    m_hauteur = static_cast<std::uint32_t>(*down);
    return true;
}

void misenpage::accept() {
    if (read_members()) QDialog::accept();
}

void misenpage::step(bool across, int delta) {
    read_members();  // a faulty field has been reported; the step goes on from the members
    std::uint32_t& value = across ? m_largeur : m_hauteur;
    if (delta > 0) {
        value = value >= kMaxPages ? 1 : value + 1;
    } else {
        value = value <= 1 ? kMaxPages : value - 1;
    }
    show_members();
}

bool run_misenpage(QWidget* parent, model::PrintPages& pages) {
    misenpage dialog(platform::LANGUE, parent);
    dialog.m_largeur = pages.m_largeur;
    dialog.m_hauteur = pages.m_hauteur;
    dialog.show_members();
    if (dialog.exec() == QDialog::Rejected) return false;
    pages = {dialog.m_largeur, dialog.m_hauteur};
    return true;
}

}  // namespace quorvel::app
