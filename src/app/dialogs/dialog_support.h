#pragma once
// What the option dialogs share: texts by interface language, whole-number fields that take any
// typed text and are checked when OK is pressed (with the framework's own messages, which exist
// only in French), a dialog base that runs those checks in order, and the message box, colour
// chooser and modal run, each with a hook so that tests answer without a window.
#include <QAbstractSpinBox>
#include <QColor>
#include <QDialog>
#include <QDialogButtonBox>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QBoxLayout;
class QLineEdit;

namespace quorvel::app {

// ---- Texts.

/// One text per interface language. A null `es` uses the French text.
struct LangText {
    const char* fr;
    const char* en;
    const char* it;
    const char* es = nullptr;
};

/// The text for `langue` (values of platform::LANGUE: 1 English, 2 Italian, 3 Spanish, else French).
QString lang_text(const LangText& text, int langue);
/// The same for the current interface language.
QString lang_text(const LangText& text);

/// Caption of the program's own message boxes.
inline constexpr const char* kAppCaption = "Quorvel";

/// The validation messages, always French whatever the interface language.
QString range_message(std::int64_t lo, std::int64_t hi);  ///< "Tapez un nombre entier compris entre %1 et %2."
QString signed_number_message();                          ///< "Tapez un nombre entier."
QString unsigned_number_message();                        ///< "Entrez un entier positif."
QString max_chars_message(int max_chars);                 ///< "Tapez %1 caractères au maximum."

// ---- Whole-number field.

/// An edit with up/down arrows holding a whole number in lo..hi. Any text can be typed (so a
/// value out of range or no number at all reaches the OK check, which names the fault); the
/// arrows and the arrow keys step from the number shown, kept within the range. Signed fields
/// take an optional sign; unsigned fields refuse '-' as "not a positive number".
class NumberEdit : public QAbstractSpinBox {
    Q_OBJECT

public:
    enum Kind { Signed, Unsigned };
    enum class Status { ok, not_a_number, out_of_range };

    NumberEdit(Kind kind, std::int64_t lo, std::int64_t hi, QWidget* parent = nullptr);

    /// Shows `value` as its integer text (no check: a value out of range is shown as it is).
    void set_number(std::int64_t value);
    /// Replaces the text as if typed (tests).
    void set_text(const QString& text);

    /// What the text holds; `value` receives the number when there is one (saturated to the
    /// 64-bit range for very long digit runs, which are out of range anyway).
    Status check(std::int64_t* value = nullptr) const;
    /// The message of the current fault, empty when the text is a number within the range.
    QString fault_message() const;
    /// The number when the text is one within the range (what an up-down control reports as its
    /// position), else nothing.
    std::optional<std::int64_t> position() const;
    /// The number shown; call after a passing check (else the last number set or stepped to).
    std::int64_t number() const;

    Kind kind() const { return kind_; }
    std::int64_t lo() const { return lo_; }
    std::int64_t hi() const { return hi_; }

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    StepEnabled stepEnabled() const override;

private:
    Kind kind_;
    std::int64_t lo_;
    std::int64_t hi_;
    std::int64_t last_ = 0;  // where the arrows start from when the text is no number
};

// ---- Dialog with checked fields.

/// A modal dialog whose OK checks its fields in the order they were added, as the framework's
/// data exchange does: the first faulty field gets its message (exclamation, caption "Quorvel"),
/// the focus and a selected text, and the dialog stays open.
class ExchangeDialog : public QDialog {
    Q_OBJECT

public:
    explicit ExchangeDialog(QWidget* parent = nullptr);

    /// Checks `field` on OK, in the order of the calls.
    void add_checked(NumberEdit* field);
    /// Checks that `field` holds at most `max_chars` UTF-16 units on OK.
    void add_checked(QLineEdit* field, int max_chars);

    /// Runs the checks; false after the message of the first faulty field.
    bool check_fields();
    /// OK: check_fields(), then closes with Accepted. A dialog with its own OK rule overrides it
    /// and calls ExchangeDialog::accept() to go on.
    void accept() override;

    /// An OK button (default) and, when `cancel_text` is not empty, a Cancel button with that
    /// text, wired to accept() and reject(). Escape always cancels.
    QDialogButtonBox* make_buttons(const QString& cancel_text = {});

private:
    struct Checked {
        NumberEdit* number = nullptr;
        QLineEdit* text = nullptr;
        int max_chars = 0;
    };
    std::vector<Checked> fields_;
};

/// Widens `layout` (the dialog's main layout) so that the dialog's caption, set before, fits in
/// a title bar: small dialogs with long captions would otherwise show it cut.
void reserve_caption_width(QDialog& dialog, QBoxLayout& layout);

// ---- Message box, colour chooser, modal run (with hooks for tests).

/// Answers a message box instead of showing it: (text, caption, type) -> platform::ID_OK/ID_CANCEL.
using MessageHook = std::function<int(const QString& text, const QString& caption, int type)>;
/// Installs `hook` (empty: real message boxes again).
void set_message_hook(MessageHook hook);
/// A message box of a platform::MessageType (16 stop, 17 stop with OK and Cancel, 48
/// exclamation); returns platform::ID_OK or platform::ID_CANCEL.
int show_message(QWidget* parent, const QString& text, const QString& caption, int type);

/// COLORREF (0x00BBGGRR) <-> QColor.
QColor to_qcolor(std::uint32_t colorref);
std::uint32_t to_colorref(const QColor& colour);

/// Chooses a colour instead of the chooser: start -> the colour chosen, or nothing for Cancel.
using ColourHook = std::function<std::optional<std::uint32_t>(std::uint32_t start)>;
void set_colour_hook(ColourHook hook);
/// The colour chooser starting at `start`, offering the sixteen grey steps as custom colours
/// when `grey_customs`. Returns the colour chosen, or `start` when cancelled.
std::uint32_t pick_colour(QWidget* parent, std::uint32_t start, bool grey_customs);

/// Runs a dialog instead of exec(): it may fill fields and call accept() or reject(); returns
/// the dialog's result (QDialog::Accepted / Rejected).
using DialogRunner = std::function<int(QDialog& dialog)>;
void set_dialog_runner(DialogRunner runner);
/// Runs `dialog` modally (or through the runner) and returns its result.
int run_dialog(QDialog& dialog);

}  // namespace quorvel::app
