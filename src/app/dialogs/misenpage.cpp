/*
 * Builds the print-pages dialog: two unsigned edits, pages across and down, each 1..32, each with
 * a + and a - button beside it. m_largeur and m_hauteur are the exchanged state. show_members
 * writes them to the edits and read_members reads the edits back in order. Both accept and the
 * step buttons go through read_members, so a step starts from the members as far as they could be
 * read. run_misenpage loads the members from a PrintPages, runs the dialog and copies them back
 * unless it was rejected.
 */
#include "app/dialogs/misenpage.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel::app {

namespace {

// Italian has its own caption; its labels are the English ones.
constexpr LangText kCaption{"Mise en page de l'impréssion", "Printing formating", "Formato per la stampa"};
constexpr LangText kAcross{"Pages en largeur", "Pages in width", "Pages in width"};
constexpr LangText kDown{"Pages en hauteur", "Pages en height", "Pages en height"};

constexpr std::uint32_t kMaxPages = 32;

}  // namespace

misenpage::misenpage(QWidget* parent)
    : ExchangeDialog(parent),
      across_(new NumberEdit(NumberEdit::Unsigned, 1, kMaxPages, this)),
      down_(new NumberEdit(NumberEdit::Unsigned, 1, kMaxPages, this)) {
    setWindowTitle(lang_text(kCaption));
    auto* grid = new QGridLayout;
    const LangText* labels[2] = {&kAcross, &kDown};
    NumberEdit* edits[2] = {across_, down_};
    for (int row = 0; row < 2; ++row) {
        // The + and - buttons step round the range; the field has no arrows of its own.
        edits[row]->setButtonSymbols(QAbstractSpinBox::NoButtons);
        grid->addWidget(new QLabel(lang_text(*labels[row]), this), row, 0);
        grid->addWidget(edits[row], row, 1);
        for (int k = 0; k < 2; ++k) {
            auto* b = new QPushButton(k == 0 ? QStringLiteral("+") : QStringLiteral("-"), this);
            // Not auto-default, so Enter in an edit goes to the dialog's own default button
            // instead of stepping.
            b->setAutoDefault(false);
            b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("+")) * 3 + 16);
            // steps_ is filled row by row: index row*2+k gives 0 across +, 1 across -, 2 down +, 3
            // down -, which is the order of ids 1019..1022 in button().
            steps_[row * 2 + k] = b;
            grid->addWidget(b, row, 2 + k);
            // row and k are captured by value: the first row steps across, and k 0 adds one while
            // k 1 takes one away.
            connect(b, &QPushButton::clicked, this, [this, row, k] { step(row == 0, k == 0 ? 1 : -1); });
        }
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(make_buttons(QStringLiteral("Cancel")));
    reserve_caption_width(*this, *layout);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    add_checked(across_);
    add_checked(down_);
    show_members();
}

// For example id 1021 gives steps_[2], the down + button; any id outside 1019..1022 gives nullptr.
QPushButton* misenpage::button(int id) const { return id >= 1019 && id <= 1022 ? steps_[id - 1019] : nullptr; }

void misenpage::show_members() {
    across_->set_number(m_largeur);
    down_->set_number(m_hauteur);
}

bool misenpage::read_members() {
    // ok is held back until both fields have been read. If both positions read but a check failed,
    // the members are still updated and false is returned.
    const bool ok = check_fields();
    // The fields before the first faulty one have been read.
    const std::optional<std::int64_t> across = across_->position();
    if (!across) return false;
    m_largeur = static_cast<std::uint32_t>(*across);
    const std::optional<std::int64_t> down = down_->position();
    if (!down) return false;
    m_hauteur = static_cast<std::uint32_t>(*down);
    return ok;
}

void misenpage::accept() {
    if (read_members()) QDialog::accept();
}

void misenpage::step(bool across, int delta) {
    read_members();  // a faulty field has been reported; the step goes on from the members
    std::uint32_t& value = across ? m_largeur : m_hauteur;
    if (delta > 0) {
        // Wraps round the range: 32 + 1 gives 1, and 1 - 1 in the other branch gives 32. A member
        // above 32 also steps to 1.
        value = value >= kMaxPages ? 1 : value + 1;
    } else {
        value = value <= 1 ? kMaxPages : value - 1;
    }
    show_members();
}

bool run_misenpage(QWidget* parent, model::PrintPages& pages) {
    misenpage dialog(parent);
    dialog.m_largeur = pages.m_largeur;
    dialog.m_hauteur = pages.m_hauteur;
    dialog.show_members();
    // Rejected is the one result treated as cancel; any other result copies the members back.
    if (run_dialog(dialog) == QDialog::Rejected) return false;
    pages = {dialog.m_largeur, dialog.m_hauteur};
    return true;
}

}  // namespace quorvel::app
