/*
 * Shows and steps three sign characters that share one 256-code page: each sign's code is page ×
 * 256 + its low byte, kept in the public members low and page. Every + or - handler bounds its
 * value to 0..255, steps it and calls show_members, which rewrites all the edits from the members.
 * The constructor shows nothing, so a caller must set the members and call show_members before the
 * run.
 */
#include "app/dialogs/textef.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/dialogs/text_dialog_texts.h"

namespace quorvel::app {

namespace {

struct Texts {
    const char* caption;
    const char* signs[3];
    const char* alphabet;
};

const Texts& texts_for(int langue) {
    static const Texts kFrench{"Texte format", {"Naissance :", "Décès :", "Mariage :"}, "Alphabet"};
    static const Texts kEnglish{"Text Format", {"Birth :", "Death :", "Wedding :"}, "Alphabet"};
    static const Texts kItalian{"Text Format", {"Nascita :", "Morti :", "Matrimonio :"}, "Alfabeto"};
    return pick_texts(langue, kFrench, kEnglish, kItalian);
}

struct ScriptRange {
    std::uint32_t first;
    std::uint32_t last;
    std::u16string_view name;
};

// Ranges are inclusive page numbers searched in order; pages not listed, such as 1, 2 or 8, have
// no name.
constexpr ScriptRange kScripts[] = {
    {0, 0, u"Latin de Base"},       {3, 3, u"Grec"},          {4, 4, u"Cyrillique"},
    {5, 5, u"Arménien,Hébreux"},    {6, 6, u"Arabe"},         {7, 7, u"Syriaque"},
    {9, 9, u"Bengali"},             {10, 10, u"Goudjarati"},  {11, 11, u"Singhalais,Tamoul"},
    {12, 12, u"Kannara"},           {13, 13, u"Malayalam"},   {14, 14, u"Lao,Thaï"},
    {15, 15, u"Tibétain"},          {16, 16, u"Géorgien,Birman"}, {18, 18, u"Éthiopien"},
    {19, 19, u"Chérokî"},           {22, 22, u"Ogam,Runes"},  {23, 23, u"Khmer"},
    {24, 24, u"Mongol"},            {25, 25, u"Limbu,Taï-le"}, {26, 26, u"Bougui"},
    {27, 27, u"Balinais"},          {44, 44, u"Copte"},       {45, 45, u"Tifinaghe"},
    {48, 48, u"Japonais"},          {49, 49, u"Bopomofo"},    {78, 158, u"CJC"},
    {160, 163, u"Yi"},              {168, 168, u"Sylotî nâgrî"}, {172, 215, u"Coréen"},
};

constexpr std::uint32_t kLast = 255;

}  // namespace

std::u16string_view alphabet_name(std::uint32_t page) {
    // Example: page 100 falls in 78..158 and yields that entry; page 2 matches nothing and yields
    // an empty view.
    for (const ScriptRange& r : kScripts)
        if (page >= r.first && page <= r.last) return r.name;
    return {};
}

QString sign_text(std::uint32_t page, std::uint32_t low) {
    // Each part is masked to one byte first, so page 3 with low 0x41 gives 0x0341, and a page of
    // 256 wraps to 0.
    const std::uint32_t code = ((page & 0xFF) << 8) | (low & 0xFF);
    if (code == 0) return {};
    if (code >= 0xD800 && code <= 0xDFFF) return QString(QChar(0xFFFD));
    return QString(QChar(static_cast<char16_t>(code)));
}

textef::textef(int langue_interface, QWidget* parent) : QDialog(parent) {
    const Texts& t = texts_for(langue_interface);
    setWindowTitle(QString::fromUtf8(t.caption));

    auto make_edit = [this](const char* name, int chars) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(true);  // nothing typed here would be used
        // The width fits `chars` copies of the letter W plus 16 pixels of margin: 3 for a sign or
        // the page, 12 for the script name.
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('W')) * chars + 16);
        return edit;
    };
    auto make_button = [this](const QString& text) {
        auto* button = new QPushButton(text, this);
        // With autoDefault off, a focused + or - does not become the button that Enter presses.
        button->setAutoDefault(false);
        button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("+")) + 28);
        return button;
    };

    auto* grid = new QGridLayout;
    static constexpr const char* kEditNames[] = {"birth_sign", "death_sign", "marriage_sign"};
    for (int i = 0; i < 3; ++i) {
        signs_[static_cast<std::size_t>(i)] = make_edit(kEditNames[i], 3);
        plus_[static_cast<std::size_t>(i)] = make_button(QStringLiteral("+"));
        minus_[static_cast<std::size_t>(i)] = make_button(QStringLiteral("-"));
        grid->addWidget(new QLabel(QString::fromUtf8(t.signs[i]), this), i, 0);
        grid->addWidget(signs_[static_cast<std::size_t>(i)], i, 1);
        grid->addWidget(plus_[static_cast<std::size_t>(i)], i, 2);
        grid->addWidget(minus_[static_cast<std::size_t>(i)], i, 3);
    }
    page_edit_ = make_edit("page", 3);
    page_plus_ = make_button(QStringLiteral("+"));
    page_minus_ = make_button(QStringLiteral("-"));
    script_ = make_edit("alphabet", 12);
    grid->addWidget(page_edit_, 3, 1);
    grid->addWidget(page_plus_, 3, 2);
    grid->addWidget(page_minus_, 3, 3);
    grid->addWidget(new QLabel(QString::fromUtf8(t.alphabet), this), 4, 0);
    // Row 3 holds the page with no label in column 0; the script name spans columns 1 to 3.
    grid->addWidget(script_, 4, 1, 1, 3);
    grid->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(standard_buttons(langue_interface, this));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // i is captured by value so each pair of buttons steps its own sign; + at 255 and - at 0 do
    // nothing, leaving the sign as it is.
    for (std::size_t i = 0; i < 3; ++i) {
        connect(plus_[i], &QPushButton::clicked, this, [this, i] {
            if (low[i] >= kLast) return;
            ++low[i];
            show_members();
        });
        connect(minus_[i], &QPushButton::clicked, this, [this, i] {
            if (low[i] == 0) return;
            --low[i];
            show_members();
        });
    }
    // The page is shared, so one step changes all three signs at once: going from page 3 to 4
    // turns low 0x41 from 0x0341 into 0x0441.
    connect(page_plus_, &QPushButton::clicked, this, [this] {
        if (page >= kLast) return;
        ++page;
        show_members();
    });
    connect(page_minus_, &QPushButton::clicked, this, [this] {
        if (page == 0) return;
        --page;
        show_members();
    });
}

void textef::show_members() {
    for (std::size_t i = 0; i < 3; ++i) signs_[i]->setText(sign_text(page, low[i]));
    page_edit_->setText(QString::number(page));
    // The name is copied into a std::u16string because QString::fromStdU16String takes a string,
    // not a view.
    script_->setText(QString::fromStdU16String(std::u16string(alphabet_name(page))));
}

}  // namespace quorvel::app
