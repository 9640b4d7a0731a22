// The box, line, spacing, generation, empty-box and implex dialogs on their own: ranges and
// messages of every number field, the greying of the box contents, the 511 rule and the colours.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <functional>
#include <memory>

#include "app/dialogs/cadre.h"
#include "app/dialogs/casevide.h"
#include "app/dialogs/epaisseur.h"
#include "app/dialogs/generation.h"
#include "app/dialogs/implexe.h"
#include "app/dialogs/interval.h"
#include "app/dialogs/proprect.h"
#include "platform/host.h"
#include "platform/language.h"

using namespace quorvel::app;
namespace model = quorvel::model;
namespace platform = quorvel::platform;

namespace {

// Installs a message hook for its lifetime that records each text and type and answers ID_OK at
// once, so no real box opens; the destructor removes the hook. It must be created before the
// dialog is accepted so the messages of accept are caught.
struct Messages {
    QStringList texts;
    std::vector<int> types;
    Messages() {
        set_message_hook([this](const QString& text, const QString&, int type) {
            texts << text;
            types.push_back(type);
            return platform::ID_OK;
        });
    }
    ~Messages() { set_message_hook({}); }
};

// A dialog with its fields at their starting values and the field under test.
struct Opened {
    // Owns the dialog; field points into it and is valid only while the dialog lives.
    std::unique_ptr<ExchangeDialog> dialog;
    NumberEdit* field;
};

struct FieldCase {
    const char* field;
    std::function<Opened()> open;
    // Inclusive bounds of the field. kind selects which no-number message is expected.
    std::int64_t lo, hi;
    NumberEdit::Kind kind;
};

template <typename Dialog, typename... Args>
std::function<Opened()> open_field(NumberEdit* (Dialog::*field)() const, Args... args) {
    return [=] {
        auto dialog = std::make_unique<Dialog>(args...);
        NumberEdit* edit = (dialog.get()->*field)();
        return Opened{std::move(dialog), edit};
    };
}

}  // namespace

TEST(BoxDialogs, EveryNumberFieldRefusesWhatIsOutsideItsRangeWithItsMessage) {
    const model::LineStyle lines{};
    const model::GenerationLimits generations{16, 16};
    const model::EmptyBoxes empty{};
    const FieldCase cases[] = {
        {"pen width", open_field(&epaisseur::pen_width, lines), 0, 255, NumberEdit::Signed},
        {"ellipse width", open_field(&epaisseur::ellipse_width, lines), 0, 50, NumberEdit::Signed},
        {"ellipse height", open_field(&epaisseur::ellipse_height, lines), 0, 50, NumberEdit::Signed},
        {"ancestor generations", open_field(&m_generation::ancestors, generations), 1, 126, NumberEdit::Unsigned},
        {"descendant generations", open_field(&m_generation::descendants, generations), 1, 126, NumberEdit::Unsigned},
        {"n1", open_field(&casevide::descendant_generations, empty), 0, 5, NumberEdit::Unsigned},
        {"n2", open_field(&casevide::descendants_per_generation, empty), 1, 35, NumberEdit::Unsigned},
        {"n3", open_field(&casevide::ancestor_generations, empty), 0, 6, NumberEdit::Unsigned},
        {"frame ratio", open_field(&cadre::field, 5u), 2, 16, NumberEdit::Unsigned},
        {"interval", open_field(&CW_INTERVAL::field, 1), 0, 16384, NumberEdit::Signed},
    };
    for (const FieldCase& c : cases) {
        const QString range = QStringLiteral("Tapez un nombre entier compris entre %1 et %2.").arg(c.lo).arg(c.hi);
        const QString no_number = c.kind == NumberEdit::Signed ? QStringLiteral("Tapez un nombre entier.")
                                                               : QStringLiteral("Entrez un entier positif.");
        // An unsigned field whose low bound is 0 reads "-1" as not a positive integer, so it gives
        // the no-number message instead of the range one. For n1 (0..5), typing -1 expects "Entrez
        // un entier positif.".
        const QString below = c.lo == 0 && c.kind == NumberEdit::Unsigned ? no_number : range;
        // Six texts per field: one below and one above the range, a letter and an empty text, all
        // refused, then both bounds, accepted.
        const std::pair<QString, QString> typed[] = {
            {QString::number(c.lo - 1), below}, {QString::number(c.hi + 1), range}, {QStringLiteral("x"), no_number},
            {QString(), no_number},           {QString::number(c.lo), QString()}, {QString::number(c.hi), QString()},
        };
        for (const auto& [text, message] : typed) {
            Messages messages;
            Opened o = c.open();
            o.dialog->show();
            // The dialog must be the active window for the focus check on a refused field to hold.
            QApplication::setActiveWindow(o.dialog.get());
            o.field->set_text(text);
            o.dialog->accept();
            // An empty expected message means the text is accepted: no message, and the dialog
            // closes with Accepted.
            if (message.isEmpty()) {
                EXPECT_TRUE(messages.texts.isEmpty()) << c.field << " " << text.toStdString();
                EXPECT_EQ(o.dialog->result(), QDialog::Accepted) << c.field << " " << text.toStdString();
            } else {
                // Exactly one message per refused text; the dialog stays open and the focus
                // returns to the field.
                ASSERT_EQ(messages.texts.size(), 1) << c.field << " " << text.toStdString();
                EXPECT_EQ(messages.texts[0], message) << c.field << " " << text.toStdString();
                EXPECT_TRUE(o.dialog->isVisible()) << c.field;
                EXPECT_TRUE(o.field->hasFocus()) << c.field;
            }
        }
    }
}

TEST(BoxDialogs, DialogsGiveBackWhatOkReadAndOnlyThat) {
    m_generation generations({16, 20});
    generations.ancestors()->set_text(QStringLiteral("126"));
    // The field text is read only by accept, so reject must leave the starting 16.
    generations.reject();
    EXPECT_EQ(generations.members().m_gene, 16u);
    generations.accept();
    EXPECT_EQ(generations.members().m_gene, 126u);
    EXPECT_EQ(generations.members().m_gened, 20u);

    cadre frame(5);
    frame.field()->set_text(QStringLiteral("9"));
    frame.reject();
    EXPECT_EQ(frame.ratio(), 5u);
    frame.accept();
    EXPECT_EQ(frame.ratio(), 9u);

    // The width field is expected to show the sixth member (12) and the height field the fifth
    // (10); the third member, 1, ticks by_sex.
    epaisseur lines({3, 0x00FF00, 1, 0, 10, 12});
    EXPECT_EQ(lines.pen_width()->text(), QStringLiteral("3"));
    EXPECT_EQ(lines.ellipse_width()->text(), QStringLiteral("12"));
    EXPECT_EQ(lines.ellipse_height()->text(), QStringLiteral("10"));
    EXPECT_TRUE(lines.by_sex()->isChecked());
    lines.pen_width()->set_text(QStringLiteral("0"));
    // Clicking rounded turns the fourth member from 0 to 1; the other members come back as given.
    lines.rounded()->click();
    lines.accept();
    EXPECT_EQ(lines.members(), (model::LineStyle{0, 0x00FF00, 1, 1, 10, 12}));
}

TEST(BoxDialogs, ColourChoosersKeepTheFormerColourWhenCancelled) {
    std::optional<std::uint32_t> answer;
    std::vector<std::uint32_t> starts;
    // Stands in for the colour chooser: records the colour it starts from and returns answer,
    // whose empty value means cancelled.
    set_colour_hook([&](std::uint32_t start) {
        starts.push_back(start);
        return answer;
    });
    epaisseur lines({1, 0x112233, 0, 0, 10, 10});
    lines.colour_button()->click();  // cancelled
    EXPECT_EQ(lines.members().color_pen, 0x112233u);
    answer = 0x0000FF;
    lines.colour_button()->click();
    EXPECT_EQ(lines.members().color_pen, 0x0000FFu);

    // The implex colour shows at once on the swatch and stays chosen after Escape; the style
    // changes only on OK.
    implexe implex({3, 0x00FF00});
    EXPECT_TRUE(implex.style_button(3)->isChecked());
    EXPECT_EQ(implex.style_button(3)->text(), QString::fromUtf8("Tiret - Pointillé"));
    auto swatch_colour = [&] {
        // Samples the middle pixel of the swatch icon drawn at 140 x 20.
        return implex.swatch_button()->icon().pixmap(140, 20).toImage().pixelColor(70, 10);
    };
    EXPECT_EQ(swatch_colour(), QColor(0, 255, 0));
    answer = 0x0000FF;  // red
    implex.swatch_button()->click();
    // 0x0000FF shows as QColor(255, 0, 0) because the low byte of the packed value is red.
    EXPECT_EQ(swatch_colour(), QColor(255, 0, 0));
    // The chooser starts from the colour in use before the click.
    EXPECT_EQ(starts.back(), 0x00FF00u);
    implex.style_button(0)->click();
    implex.reject();
    // Escape keeps style 3, but the colour was already taken at the click.
    EXPECT_EQ(implex.members().m_type, 3);
    EXPECT_EQ(implex.members().couleur, 0x0000FFu);
    implex.accept();
    EXPECT_EQ(implex.members().m_type, 0);
    // Removing the hook keeps it out of later tests.
    set_colour_hook({});

    implexe unknown({-1, 0});
    // A style outside the buttons ticks none of them, and OK gives it back unchanged.
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(unknown.style_button(i)->isChecked());
    unknown.accept();
    EXPECT_EQ(unknown.members().m_type, -1);
}

TEST(BoxDialogs, EmptyBoxesRefuseMoreThan511BoxesPerPerson) {
    struct Case {
        int n1, n2, n3;
        const char* refused;  // the sum in the message, or null when accepted
    };
    // The expected sums equal n1 to the power n2 plus 2 to the power n3, refused above 511: 2^9 +
    // 2^0 = 513 is refused, and 2^8 + 2^6 = 320 and 5^3 + 1 = 126 are accepted. 5^35 + 2^6 is far
    // beyond 64 bits, yet it must appear in full in the message.
    const Case cases[] = {
        {2, 9, 0, "513"}, {2, 8, 6, nullptr}, {3, 6, 0, "730"}, {5, 3, 0, nullptr},
        {5, 35, 6, "2910383045673370361328189"},
        {9, 35, 0, nullptr},  // out of its range: the range check refuses it instead
    };
    for (const Case& c : cases) {
        Messages messages;
        casevide dialog({0, 1, 0});
        // Shown so that isVisible tells whether a refusal kept the dialog open.
        dialog.show();
        dialog.descendant_generations()->set_number(c.n1);
        dialog.descendants_per_generation()->set_number(c.n2);
        dialog.ancestor_generations()->set_number(c.n3);
        dialog.accept();
        if (c.refused) {
            ASSERT_EQ(messages.texts.size(), 1);
            EXPECT_EQ(messages.texts[0], QStringLiteral("Vous avez demandé trop de case vides : ") + c.refused);
            // A refusal uses the stop type with OK and Cancel.
            EXPECT_EQ(messages.types[0], platform::MB_STOP_OKCANCEL);
            EXPECT_TRUE(dialog.isVisible());
        } else if (c.n1 <= 5) {
            EXPECT_TRUE(messages.texts.isEmpty()) << c.n1 << " " << c.n2;
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(dialog.members().m_ngd, static_cast<std::uint32_t>(c.n1));
            EXPECT_EQ(dialog.members().m_ndg, static_cast<std::uint32_t>(c.n2));
            EXPECT_EQ(dialog.members().m_nag, static_cast<std::uint32_t>(c.n3));
        } else {
            ASSERT_EQ(messages.texts.size(), 1);
            EXPECT_EQ(messages.texts[0], QStringLiteral("Tapez un nombre entier compris entre 0 et 5."));
        }
    }
}

namespace {

// Sets each listed int member to 1 through pointers to members; unlisted members keep their
// defaults.
model::BoxContents all_on() {
    model::BoxContents b;
    for (int model::BoxContents::*m :
         {&model::BoxContents::setnom, &model::BoxContents::prenom, &model::BoxContents::inverse_nom,
          &model::BoxContents::epoux, &model::BoxContents::lieu_dece, &model::BoxContents::lieu_mariage,
          &model::BoxContents::daten, &model::BoxContents::dated, &model::BoxContents::setmariage,
          &model::BoxContents::lieu, &model::BoxContents::aboville, &model::BoxContents::setma_gene,
          &model::BoxContents::diff_couple, &model::BoxContents::daten_epoux, &model::BoxContents::dated_epoux,
          &model::BoxContents::lieun_epoux, &model::BoxContents::lieud_epoux, &model::BoxContents::setsosa})
        b.*m = 1;
    return b;
}

// Checks the ids in a fixed ascending order and returns those whose box is disabled, so
// comparisons with expected vectors depend on that order.
std::vector<int> disabled(const proprect& d) {
    std::vector<int> ids;
    for (int id : {1143, 1144, 1145, 1146, 1147, 1148, 1149, 1150, 1151, 1152, 1153, 1154, 1155, 1156, 1157, 1188,
                   1191, 1193})
        if (!d.check_box(id)->isEnabled()) ids.push_back(id);
    return ids;
}

}  // namespace

TEST(BoxDialogs, BoxContentsGreyWhatCannotShow) {
    model::BoxContents start = all_on();
    start.setnom = 0;
    proprect no_name(start);
    // With only the name off, these twelve boxes are expected to be greyed.
    EXPECT_EQ(disabled(no_name),
              (std::vector<int>{1144, 1145, 1146, 1147, 1148, 1149, 1150, 1151, 1152, 1154, 1188, 1191}));

    start = all_on();
    start.prenom = 0;
    start.daten = 0;
    start.lieu = 0;
    start.epoux = 0;
    proprect opened(start);
    // With these four contents off, exactly these five boxes are expected to be greyed.
    EXPECT_EQ(disabled(opened), (std::vector<int>{1145, 1148, 1149, 1151, 1152}));

    // Name off and on again enables the name inversion although the given names are off.
    proprect toggled(start);
    // Two clicks leave the name on but run its handler twice.
    toggled.check_box(proprect::kNom)->click();
    toggled.check_box(proprect::kNom)->click();
    EXPECT_TRUE(toggled.check_box(proprect::kInverseNom)->isEnabled());

    // With the birth place on, the birth date leaves the death boxes alone.
    start = all_on();
    proprect birth(start);
    // all_on starts the birth date ticked, so this click unticks it.
    birth.check_box(proprect::kDateNaissance)->click();
    EXPECT_TRUE(birth.check_box(proprect::kDateDeces)->isEnabled());
    birth.check_box(proprect::kLieuNaissance)->click();
    // With birth date and place both off, only 1148 and 1149 are greyed, and ticking the date
    // again clears them all.
    EXPECT_EQ(disabled(birth), (std::vector<int>{1148, 1149}));
    birth.check_box(proprect::kDateNaissance)->click();
    EXPECT_TRUE(disabled(birth).empty());

    // Spouses off grey the marriage and the spouses' dates and places.
    proprect spouses(all_on());
    // One click unticks the spouses, since all_on starts them ticked.
    spouses.check_box(proprect::kEpoux)->click();
    EXPECT_EQ(disabled(spouses), (std::vector<int>{1151, 1152, 1153, 1155, 1156, 1157}));
}

TEST(BoxDialogs, BoxContentsClicksNeverDropAnotherTick) {
    model::BoxContents start;
    start.setnom = 1;
    start.epoux = 1;
    proprect dialog(start);
    dialog.check_box(proprect::kSosa)->click();
    dialog.check_box(proprect::kLieuDecesEpoux)->click();
    dialog.check_box(proprect::kPrenom)->click();  // the handlers that redisplay every box
    dialog.check_box(proprect::kNom)->click();
    dialog.check_box(proprect::kNom)->click();
    // Every earlier tick survives, including clicks whose handlers redisplay all the boxes.
    EXPECT_TRUE(dialog.check_box(proprect::kSosa)->isChecked());
    EXPECT_TRUE(dialog.check_box(proprect::kLieuDecesEpoux)->isChecked());
    EXPECT_TRUE(dialog.check_box(proprect::kPrenom)->isChecked());

    model::BoxContents expected = start;
    expected.setsosa = 1;
    expected.lieud_epoux = 1;
    expected.prenom = 1;
    dialog.accept();
    // OK reads exactly the start values plus the three boxes ticked here.
    EXPECT_EQ(dialog.members(), expected);
    dialog.reject();  // Cancel leaves the members as they were filled
    EXPECT_EQ(dialog.members(), start);

    // A box never touched gives back its value as stored, so OK does not switch it.
    start.lieu_dece = 5;
    // lieu_dece holds 5, neither 0 nor 1, so any rewrite of that untouched box by OK shows up.
    proprect odd(start);
    odd.check_box(proprect::kEpoux)->click();
    odd.accept();
    EXPECT_EQ(odd.members().lieu_dece, 5);
}

// The interval dialog says what its field is, in every language, and shows the whole text.
TEST(BoxDialogs, TheIntervalFieldHasItsLabel) {
    const int saved = platform::LANGUE;
    for (int langue : {0, 1, 2, 3}) {
        platform::LANGUE = langue;
        CW_INTERVAL dialog(20);
        dialog.show();
        // labelForField returns the label the form layout pairs with the field, which the next
        // check requires to be a QLabel.
        auto* label = qobject_cast<QLabel*>(dialog.findChild<QFormLayout*>()->labelForField(dialog.field()));
        ASSERT_NE(label, nullptr) << langue;
        EXPECT_FALSE(label->text().isEmpty()) << langue;
        // A label at least as wide as its size hint shows its whole text.
        EXPECT_GE(label->width(), label->sizeHint().width()) << langue;
    }
    platform::LANGUE = saved;
}
