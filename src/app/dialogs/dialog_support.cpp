/*
 * Supplies the shared dialog machinery: texts chosen by language, a spin-box number field, a
 * dialog base class, and wrappers for message boxes, colour choice and modal runs. The number
 * field accepts any typing and checks it only on demand. The dialog base checks its registered
 * fields when OK is pressed. Each wrapper first consults a process-wide hook kept in a
 * function-local static, and falls back to the real Qt dialog only when no hook is set. NumberEdit
 * keeps the last number set in last_ and parses its text afresh on every check, so check_fields,
 * number and position all see what is currently typed.
 */
#include "app/dialogs/dialog_support.h"

#include <QColorDialog>
#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <algorithm>
#include <charconv>
#include <limits>

#include "model/format_commands.h"
#include "platform/host.h"
#include "platform/language.h"

namespace quorvel::app {

namespace {

// Function-local statics are created on first use, so a hook can be set before any dialog exists.
MessageHook& message_hook() {
    static MessageHook hook;
    return hook;
}

ColourHook& colour_hook() {
    static ColourHook hook;
    return hook;
}

DialogRunner& dialog_runner() {
    static DialogRunner runner;
    return runner;
}

struct Parsed {
    NumberEdit::Status status = NumberEdit::Status::not_a_number;
    std::int64_t value = 0;
};

// Blanks around the number are allowed; anything else beside the digits is not a number.
Parsed parse_number(const QString& text, NumberEdit::Kind kind) {
    const QByteArray bytes = text.trimmed().toLatin1();
    const char* p = bytes.constData();
    const char* end = p + bytes.size();
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        // For unsigned fields a minus sign makes the text not a number, while a plus sign is
        // accepted: "-3" is refused and "+7" gives 7.
        if (negative && kind == NumberEdit::Unsigned) return {};
        ++p;
    }
    // A lone sign, an empty field or any other character fails here, for example "12a" or "1 2".
    if (p == end || !std::all_of(p, end, [](char c) { return c >= '0' && c <= '9'; })) return {};
    std::int64_t magnitude = 0;
    const auto [stop, error] = std::from_chars(p, end, magnitude);
    // Too many digits saturate to the int64 maximum, so "99999999999999999999" counts as a number
    // out of range rather than as not a number.
    if (error == std::errc::result_out_of_range || stop != end) magnitude = std::numeric_limits<std::int64_t>::max();
    return {NumberEdit::Status::ok, negative ? -magnitude : magnitude};
}

}  // namespace

// ---- Texts.

QString lang_text(const LangText& text, int langue) {
    switch (langue) {
        case platform::LANG_ENGLISH: return QString::fromUtf8(text.en);
        case platform::LANG_ITALIAN: return QString::fromUtf8(text.it);
        // Spanish falls back to the French text when an entry has no Spanish text.
        case platform::LANG_SPANISH: return QString::fromUtf8(text.es ? text.es : text.fr);
        default: return QString::fromUtf8(text.fr);
    }
}

QString lang_text(const LangText& text) { return lang_text(text, platform::LANGUE); }

QString range_message(std::int64_t lo, std::int64_t hi) {
    return QStringLiteral("Tapez un nombre entier compris entre %1 et %2.").arg(lo).arg(hi);
}
QString signed_number_message() { return QStringLiteral("Tapez un nombre entier."); }
QString unsigned_number_message() { return QStringLiteral("Entrez un entier positif."); }
QString max_chars_message(int max_chars) {
    return QString::fromUtf8("Tapez %1 caractères au maximum.").arg(max_chars);
}

// ---- NumberEdit.

NumberEdit::NumberEdit(Kind kind, std::int64_t lo, std::int64_t hi, QWidget* parent)
    : QAbstractSpinBox(parent), kind_(kind), lo_(lo), hi_(hi), last_(lo) {
    setAccelerated(true);
    setKeyboardTracking(true);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    set_number(lo);
}

void NumberEdit::set_number(std::int64_t value) {
    // last_ is the value that number() and stepBy fall back to when the text is not a number.
    last_ = value;
    lineEdit()->setText(QString::number(value));
}

void NumberEdit::set_text(const QString& text) { lineEdit()->setText(text); }

NumberEdit::Status NumberEdit::check(std::int64_t* value) const {
    const Parsed parsed = parse_number(text(), kind_);
    if (parsed.status != Status::ok) return parsed.status;
    if (value) *value = parsed.value;
    // value is written before the range test, so an out-of-range number still reaches the caller.
    return parsed.value < lo_ || parsed.value > hi_ ? Status::out_of_range : Status::ok;
}

QString NumberEdit::fault_message() const {
    switch (check()) {
        case Status::ok: return {};
        case Status::out_of_range: return range_message(lo_, hi_);
        case Status::not_a_number: break;
    }
    return kind_ == Signed ? signed_number_message() : unsigned_number_message();
}

std::optional<std::int64_t> NumberEdit::position() const {
    std::int64_t value = 0;
    if (check(&value) != Status::ok) return std::nullopt;
    return value;
}

std::int64_t NumberEdit::number() const {
    // Returns the parsed value even when it is out of range, and returns last_ only when the text
    // is not a number.
    std::int64_t value = last_;
    check(&value);
    return value;
}

void NumberEdit::stepBy(int steps) {
    std::int64_t value = last_;
    check(&value);  // a number out of range steps from the nearer bound
    // With lo 2, hi 16 and "40" typed, one step up first clamps 40 to 16, then clamps 17 to 16.
    value = std::clamp(value, lo_, hi_);
    value = std::clamp(value + steps, lo_, hi_);
    set_number(value);
    selectAll();
}

// Every text is Acceptable, so the user can type anything; faults surface only through check and
// fault_message.
QValidator::State NumberEdit::validate(QString&, int&) const { return QValidator::Acceptable; }

QAbstractSpinBox::StepEnabled NumberEdit::stepEnabled() const {
    if (isReadOnly()) return StepNone;
    std::int64_t value = 0;
    // Text that cannot be parsed enables both arrows, so a step can restore a number from last_.
    if (check(&value) == Status::not_a_number) return StepUpEnabled | StepDownEnabled;
    StepEnabled enabled = StepNone;
    if (value < hi_) enabled |= StepUpEnabled;
    if (value > lo_) enabled |= StepDownEnabled;
    return enabled;
}

QSize NumberEdit::sizeHint() const {
    ensurePolished();
    const QFontMetrics metrics = fontMetrics();
    int width = 0;
    for (std::int64_t bound : {lo_, hi_}) width = std::max(width, metrics.horizontalAdvance(QString::number(bound)));
    // The width is that of the wider bound, at least four digits, plus a space and 2 pixels; the
    // style then adds the frame and the arrows.
    width = std::max(width, metrics.horizontalAdvance(QStringLiteral("0000"))) + metrics.horizontalAdvance(QLatin1Char(' ')) + 2;
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    const QSize hint(width, lineEdit()->sizeHint().height());
    return style()->sizeFromContents(QStyle::CT_SpinBox, &option, hint, this);
}

QSize NumberEdit::minimumSizeHint() const { return sizeHint(); }

// ---- ExchangeDialog.

ExchangeDialog::ExchangeDialog(QWidget* parent) : QDialog(parent) {}

void ExchangeDialog::add_checked(NumberEdit* field) { fields_.push_back({field, nullptr, 0}); }

void ExchangeDialog::add_checked(QLineEdit* field, int max_chars) { fields_.push_back({nullptr, field, max_chars}); }

bool ExchangeDialog::check_fields() {
    // Fields are checked in registration order, and only the first fault is reported.
    for (const Checked& field : fields_) {
        QString message;
        QWidget* widget = nullptr;
        if (field.number) {
            message = field.number->fault_message();
            widget = field.number;
        } else if (field.text->text().size() > field.max_chars) {
            message = max_chars_message(field.max_chars);
            widget = field.text;
        }
        if (message.isEmpty()) continue;
        show_message(this, message, QString::fromUtf8(kAppCaption), platform::MB_EXCLAMATION);
        widget->setFocus(Qt::OtherFocusReason);
        if (field.number) field.number->selectAll();
        else field.text->selectAll();
        return false;
    }
    return true;
}

void ExchangeDialog::accept() {
    if (check_fields()) QDialog::accept();
}

QDialogButtonBox* ExchangeDialog::make_buttons(const QString& cancel_text) {
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    ok->setAutoDefault(true);
    if (!cancel_text.isEmpty()) buttons->addButton(cancel_text, QDialogButtonBox::RejectRole);
    // Connecting through the virtual accept dispatches to any subclass override, such as those
    // that store values after checking.
    connect(buttons, &QDialogButtonBox::accepted, this, &ExchangeDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ExchangeDialog::reject);
    return buttons;
}

void reserve_caption_width(QDialog& dialog, QBoxLayout& layout) {
    QFont bold = dialog.font();
    bold.setBold(true);  // title bars often use a bold face
    // Room for the window icon and the title-bar buttons besides the text.
    const int width = QFontMetrics(bold).horizontalAdvance(dialog.windowTitle()) + 120;
    // The Minimum horizontal policy keeps the spacer from shrinking below that width, so with a
    // fixed-size layout the dialog is at least as wide as its caption needs.
    layout.addSpacerItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed));
}

// ---- Message box, colour chooser, modal run.

void set_message_hook(MessageHook hook) { message_hook() = std::move(hook); }

int show_message(QWidget* parent, const QString& text, const QString& caption, int type) {
    if (message_hook()) return message_hook()(text, caption, type);
    QMessageBox box(parent);
    box.setWindowTitle(caption);
    box.setText(text);
    // The low four bits choose the buttons (1 gives OK and Cancel, anything else OK alone), and
    // the next four bits choose the icon.
    const bool ok_cancel = (type & 0xF) == 1;
    box.setStandardButtons(ok_cancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok);
    switch (type & 0xF0) {
        case 0x10: box.setIcon(QMessageBox::Critical); break;
        case 0x20: box.setIcon(QMessageBox::Question); break;
        case 0x30: box.setIcon(QMessageBox::Warning); break;
        case 0x40: box.setIcon(QMessageBox::Information); break;
        default: break;
    }
    // Only a Cancel press maps to ID_CANCEL; every other outcome is reported as ID_OK.
    return box.exec() == QMessageBox::Cancel ? platform::ID_CANCEL : platform::ID_OK;
}

// The low byte is red, the next byte green and the next blue, so 0x00FF0000 gives pure blue;
// to_colorref packs the same way and drops alpha.
QColor to_qcolor(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

std::uint32_t to_colorref(const QColor& c) {
    return static_cast<std::uint32_t>(c.red()) | (static_cast<std::uint32_t>(c.green()) << 8) |
           (static_cast<std::uint32_t>(c.blue()) << 16);
}

void set_colour_hook(ColourHook hook) { colour_hook() = std::move(hook); }

std::uint32_t pick_colour(QWidget* parent, std::uint32_t start, bool grey_customs) {
    // A hook that returns no value counts as a cancel and keeps the start colour.
    if (colour_hook()) return colour_hook()(start).value_or(start);
    if (grey_customs) {
        // QColorDialog custom colours are shared across the application, so the grey steps also
        // stay in place for later choosers.
        const auto greys = model::grey_steps();
        for (std::size_t i = 0; i < greys.size(); ++i) QColorDialog::setCustomColor(static_cast<int>(i), to_qcolor(greys[i]));
    }
    QColorDialog dialog(to_qcolor(start), parent);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    return dialog.exec() == QDialog::Accepted ? to_colorref(dialog.selectedColor()) : start;
}

void set_dialog_runner(DialogRunner runner) { dialog_runner() = std::move(runner); }

int run_dialog(QDialog& dialog) {
    // A runner replaces exec entirely, and its result is returned as the dialog's result.
    if (dialog_runner()) return dialog_runner()(dialog);
    return dialog.exec();
}

}  // namespace quorvel::app
