/*
 * Checks the shared dialog pieces. NumberEdit turns typed text into a position inside its range or
 * into a fault message, and its arrows step from the number shown. ExchangeDialog checks its
 * registered fields in the order they were added when accept() is called. It reports only the
 * first fault through the global message hook, keeps the dialog open with that field focused, and
 * closes only when every field passes. lang_text picks a string by interface language.
 * MessageRecorder replaces the message hook for its own lifetime.
 */
#include "app/dialogs/dialog_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/host.h"
#include "platform/language.h"

using namespace quorvel::app;
namespace platform = quorvel::platform;

namespace {

// Records the messages asked for while it lives.
struct MessageRecorder {
    // texts, captions and types are parallel: entry i of each describes the i-th message.
    QStringList texts;
    QStringList captions;
    std::vector<int> types;
    MessageRecorder() {
        // The hook captures `this`, so the destructor must restore an empty hook before the
        // recorder dies.
        set_message_hook([this](const QString& text, const QString& caption, int type) {
            texts << text;
            captions << caption;
            types.push_back(type);
            return platform::ID_OK;
        });
    }
    ~MessageRecorder() { set_message_hook({}); }
};

}  // namespace

TEST(NumberEdit, NamesTheFaultOfWhatWasTyped) {
    struct Case {
        NumberEdit::Kind kind;
        std::int64_t lo, hi;
        const char* text;
        const char* message;  // "" = accepted
    };
    // Signed fields trim spaces, take a leading '+', and report numbers too large to hold as out
    // of range rather than as non-numbers. Unsigned fields answer a minus sign or letters with
    // "Entrez un entier positif." and an in-format number outside the range with the range
    // message.
    const Case cases[] = {
        {NumberEdit::Signed, 0, 255, "0", ""},
        {NumberEdit::Signed, 0, 255, " 255 ", ""},
        {NumberEdit::Signed, 0, 255, "+7", ""},
        {NumberEdit::Signed, 0, 255, "256", "Tapez un nombre entier compris entre 0 et 255."},
        {NumberEdit::Signed, 0, 16384, "-1", "Tapez un nombre entier compris entre 0 et 16384."},
        {NumberEdit::Signed, -5, 5, "-5", ""},
        {NumberEdit::Signed, 0, 255, "", "Tapez un nombre entier."},
        {NumberEdit::Signed, 0, 255, "12a", "Tapez un nombre entier."},
        {NumberEdit::Signed, 0, 255, "-", "Tapez un nombre entier."},
        {NumberEdit::Signed, 0, 255, "1 2", "Tapez un nombre entier."},
        {NumberEdit::Signed, 0, 255, "99999999999999999999999", "Tapez un nombre entier compris entre 0 et 255."},
        {NumberEdit::Signed, 0, 255, "-99999999999999999999999", "Tapez un nombre entier compris entre 0 et 255."},
        {NumberEdit::Unsigned, 1, 126, "127", "Tapez un nombre entier compris entre 1 et 126."},
        {NumberEdit::Unsigned, 1, 126, "0", "Tapez un nombre entier compris entre 1 et 126."},
        {NumberEdit::Unsigned, 1, 126, "-3", "Entrez un entier positif."},
        {NumberEdit::Unsigned, 1, 126, "abc", "Entrez un entier positif."},
        {NumberEdit::Unsigned, 1, 126, "126", ""},
    };
    for (const Case& c : cases) {
        NumberEdit field(c.kind, c.lo, c.hi);
        field.set_text(QString::fromUtf8(c.text));
        EXPECT_EQ(field.fault_message(), QString::fromUtf8(c.message)) << c.text;
        // position() must hold a value exactly when no fault message is produced.
        EXPECT_EQ(field.position().has_value(), *c.message == '\0') << c.text;
    }
}

// Trace: 5 steps up to 6. Typed 40 is above 16, so the arrow clamps to 16. "x" has no number, so
// the step starts from the last number shown, 16, giving 15. 2 minus 3 clamps to the floor 2.
TEST(NumberEdit, ArrowsStepWithinTheRangeFromTheNumberShown) {
    NumberEdit field(NumberEdit::Unsigned, 2, 16);
    field.set_number(5);
    field.stepBy(1);
    EXPECT_EQ(field.text(), QStringLiteral("6"));
    field.set_text(QStringLiteral("40"));  // typed out of range: the arrow comes back into it
    field.stepBy(1);
    EXPECT_EQ(field.text(), QStringLiteral("16"));
    field.set_text(QStringLiteral("x"));  // no number: from the last number shown
    field.stepBy(-1);
    EXPECT_EQ(field.text(), QStringLiteral("15"));
    field.set_number(2);
    field.stepBy(-3);
    EXPECT_EQ(field.text(), QStringLiteral("2"));
}

TEST(ExchangeDialog, StaysOpenOnTheFirstFaultyFieldWithItsMessage) {
    MessageRecorder recorder;
    ExchangeDialog dialog;
    // The widgets are parented to the dialog, which deletes them.
    auto* first = new NumberEdit(NumberEdit::Signed, 0, 50, &dialog);
    auto* second = new NumberEdit(NumberEdit::Unsigned, 1, 35, &dialog);
    auto* title = new QLineEdit(&dialog);
    auto* layout = new QVBoxLayout(&dialog);
    for (QWidget* w : {static_cast<QWidget*>(first), static_cast<QWidget*>(second), static_cast<QWidget*>(title)})
        layout->addWidget(w);
    layout->addWidget(dialog.make_buttons(QStringLiteral("Annuler")));
    // The add_checked order decides which fault is reported first. The title is checked only
    // against its length, at most 5 characters.
    dialog.add_checked(first);
    dialog.add_checked(second);
    dialog.add_checked(title, 5);
    dialog.show();
    // The dialog is made the active window so that focus given to a faulty field can show in
    // hasFocus().
    QApplication::setActiveWindow(&dialog);

    first->set_text(QStringLiteral("51"));
    second->set_text(QStringLiteral("-1"));
    // Both numeric fields are faulty, but only the first registered one is reported. The dialog
    // stays visible and its result stays Rejected.
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    ASSERT_EQ(recorder.texts.size(), 1);  // only the first fault is reported
    EXPECT_EQ(recorder.texts[0], QStringLiteral("Tapez un nombre entier compris entre 0 et 50."));
    EXPECT_EQ(recorder.captions[0], QStringLiteral("Quorvel"));
    EXPECT_EQ(recorder.types[0], platform::MB_EXCLAMATION);
    EXPECT_TRUE(first->hasFocus());

    // With the first field fixed, the second field's fault comes up next.
    first->set_text(QStringLiteral("50"));
    dialog.accept();
    ASSERT_EQ(recorder.texts.size(), 2);
    EXPECT_EQ(recorder.texts[1], QStringLiteral("Entrez un entier positif."));
    EXPECT_TRUE(second->hasFocus());

    second->set_text(QStringLiteral("35"));
    title->setText(QStringLiteral("abcdef"));
    dialog.accept();
    ASSERT_EQ(recorder.texts.size(), 3);
    // Six characters exceed the limit of 5; the whole text is selected so that typing replaces it.
    EXPECT_EQ(recorder.texts[2], QString::fromUtf8("Tapez 5 caractères au maximum."));
    EXPECT_TRUE(title->hasFocus());
    EXPECT_EQ(title->selectedText(), QStringLiteral("abcdef"));

    // All three fields now pass, so accept() closes the dialog without a new message.
    title->setText(QStringLiteral("abcde"));
    dialog.accept();
    EXPECT_EQ(recorder.texts.size(), 3);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(LangText, FollowsTheInterfaceLanguageAndSpanishFallsBackToFrench) {
    const LangText text{"Couleur", "Color", "Colore"};
    EXPECT_EQ(lang_text(text, platform::LANG_FRENCH), QStringLiteral("Couleur"));
    EXPECT_EQ(lang_text(text, platform::LANG_ENGLISH), QStringLiteral("Color"));
    EXPECT_EQ(lang_text(text, platform::LANG_ITALIAN), QStringLiteral("Colore"));
    EXPECT_EQ(lang_text(text, platform::LANG_SPANISH), QStringLiteral("Couleur"));
    EXPECT_EQ(lang_text({"Couleur", "Color", "Colore", "Color"}, platform::LANG_SPANISH), QStringLiteral("Color"));
    EXPECT_EQ(lang_text(text, 9), QStringLiteral("Couleur"));
}
