/*
 * Builds the read-only person card: three tab pages of labelled line edits, each page keeping its
 * edits in a map keyed by field id. Constructors lay the labels and edits out in grids and fill
 * that map. show_card gives each page its own map of texts. show_person_card reads one person's
 * record from the current file and runs the sheet modally. Nothing typed into the sheet is read
 * back.
 */
#include "app/dialogs/visu.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/quorvel_view.h"
#include "platform/host.h"
#include "platform/language.h"

namespace quorvel::app {

namespace {

// Labels exist in French and English; the Italian sheet uses the English ones.
bool english(int langue) { return langue == platform::LANG_ENGLISH || langue == platform::LANG_ITALIAN; }

// Returns the English label for English and Italian and the French one for every other language,
// decoded from UTF-8.
QString pick(int langue, const char* french, const char* other) {
    return QString::fromUtf8(english(langue) ? other : french);
}

// One row of the personal page: the id under which its edit is kept in fields_, and its two
// labels.
struct Field {
    int id;
    const char* french;
    const char* english;
};

struct EventField {
    const char* french;
    const char* english;
    int date_id;
    int place_id;  // 0: no place
};

// Row 0 holds the column headers, and the events start at row 1 with their date in column 1 and
// their place in column 2. A repeated id would replace the earlier edit in `fields`, while that
// edit stayed in the grid.
void add_event_rows(CardPage* page, QGridLayout* grid, std::map<int, QLineEdit*>& fields, int langue,
                    std::initializer_list<EventField> rows) {
    grid->addWidget(new QLabel(QStringLiteral("Date"), page), 0, 1);
    grid->addWidget(new QLabel(pick(langue, "Lieu :", "Place :"), page), 0, 2);
    int row = 1;
    for (const EventField& e : rows) {
        grid->addWidget(new QLabel(pick(langue, e.french, e.english), page), row, 0);
        auto* date = new QLineEdit(page);
        fields[e.date_id] = date;
        grid->addWidget(date, row, 1);
        if (e.place_id != 0) {
            auto* place = new QLineEdit(page);
            fields[e.place_id] = place;
            grid->addWidget(place, row, 2);
        }
        ++row;
    }
    // The place column gets 3 parts of the extra width to the date's 2, and the empty row after
    // the last event takes the extra height, so the rows stay at the top.
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 3);
    grid->setRowStretch(row, 1);
}

}  // namespace

// Returns null for an id this page has no edit for.
QLineEdit* CardPage::field(int id) const {
    const auto it = fields_.find(id);
    return it == fields_.end() ? nullptr : it->second;
}

// Loops over the page's own edits, not over `texts`: a text whose id has no edit is ignored, and
// an edit without a text is emptied.
void CardPage::show_texts(const std::map<int, std::u16string>& texts) {
    for (auto& [id, edit] : fields_) {
        const auto it = texts.find(id);
        edit->setText(it == texts.end() ? QString() : QString::fromStdU16String(it->second));
        // Puts the cursor at the start, so a text longer than its edit shows its beginning.
        edit->setCursorPosition(0);
    }
}

// Places ten rows, 0 to 9, with the label in column 0 and the edit in column 1. Row 10 takes the
// extra height, so the rows stay at the top.
indi_pers::indi_pers(int langue, QWidget* parent) : CardPage(parent) {
    static const Field kFields[] = {
        {1018, "Prénoms :", "First name :"},
        {1016, "Nom de famille :", "Surname :"},
        {1049, "Titre :", "Title :"},
        {1027, "Rang :", "Class :"},
        {1026, "Profession :", "Business :"},
        {1017, "Sex :", "Sex :"},
        {1019, "Surnom :", "Nickname:"},
        {1020, "N° sécurité social :", "N° nat. health servi.:"},
        {1021, "Religion :", "Religion :"},
        {1022, "Diplôme :", "Certificate :"},
    };
    auto* grid = new QGridLayout(this);
    int row = 0;
    for (const Field& f : kFields) {
        grid->addWidget(new QLabel(pick(langue, f.french, f.english), this), row, 0);
        auto* edit = new QLineEdit(this);
        fields_[f.id] = edit;
        grid->addWidget(edit, row, 1);
        ++row;
    }
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(row, 1);
}

// Five events, and only the retirement row has no place edit.
evenement::evenement(int langue, QWidget* parent) : CardPage(parent) {
    add_event_rows(this, new QGridLayout(this), fields_, langue,
                   {{"Naissance :", "Birth :", 1041, 1042},
                    {"Incinération :", "Incineration :", 1060, 1061},
                    {"Décès :", "Death :", 1045, 1046},
                    {"Sépulture :", "Sépulture :", 1047, 1048},
                    {"Retraite :", "Retirement :", 1049, 0}});
}

religion::religion(int langue, QWidget* parent) : CardPage(parent) {
    add_event_rows(this, new QGridLayout(this), fields_, langue,
                   {{"Baptème :", "Baptism :", 1043, 1044},
                    {"Bap. mormon :", "Bap. mormon :", 1050, 1051},
                    {"Bar Mitzvah :", "Bar Mitzvah :", 1052, 1053},
                    {"Confirmation :", "Confirmation :", 1056, 1057},
                    {"Conf. mormon :", "Conf. mormon :", 1058, 1059},
                    {"Bénédiction :", "Benediction :", 1054, 1055},
                    {"1ère communion :", "First communion :", 1060, 1061}});
}

// The window caption and buttons have their own Italian words, while the page labels use the
// English ones. The "Personnel" and "Religion" tab captions are used in English as well as French.
visu::visu(int langue, QWidget* parent) : QDialog(parent) {
    const char* caption = langue == platform::LANG_ENGLISH ? "Card" : langue == platform::LANG_ITALIAN ? "Foglio" : "Fiche";
    setWindowTitle(QString::fromUtf8(caption));
    const bool italian = langue == platform::LANG_ITALIAN;
    tabs = new QTabWidget(this);
    m_indi_pers = new indi_pers(langue, tabs);
    m_evenement = new evenement(langue, tabs);
    m_religion = new religion(langue, tabs);
    const char* event_caption = langue == platform::LANG_ENGLISH ? "Event" : italian ? "Evento" : "Evénement";
    tabs->addTab(m_indi_pers, QString::fromUtf8(italian ? "Personale" : "Personnel"));
    tabs->addTab(m_evenement, QString::fromUtf8(event_caption));
    tabs->addTab(m_religion, QString::fromUtf8(italian ? "Religione" : "Religion"));

    // The OK text is set explicitly, so it stays "OK" in every language.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    const char* cancel = langue == platform::LANG_ENGLISH ? "Cancel" : italian ? "Annulla" : "Annuler";
    buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8(cancel));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(buttons);
    resize(560, 420);
}

// Each page is filled from its own map in the card, so the same id on two pages can show different
// texts.
void visu::show_card(const PersonCard& card) {
    m_indi_pers->show_texts(card.personal);
    m_evenement->show_texts(card.events);
    m_religion->show_texts(card.religion);
}

// With no current file the function returns silently. A file that cannot be opened is reported,
// and the sheet is not shown.
void show_person_card(CQuorvelView& view, int person) {
    PersonCard card;
    switch (read_person_card(view.state(), person, card)) {
        case CardSource::no_file:
            return;
        case CardSource::open_failed:
            view.message_box(u"QuorvelView : fopen : 1722", u"Settings", platform::MB_STOP);
            return;
        case CardSource::read:
            break;
    }
    // The dialog is on the stack and its exec result is ignored, so the card only shows the record
    // and changes nothing.
    visu sheet(platform::LANGUE, view.window());
    sheet.show_card(card);
    sheet.exec();
}

}  // namespace quorvel::app
