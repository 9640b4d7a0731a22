/*
 * Parses and checks the whole-number edits. parse_number turns trimmed text into a 64-bit value.
 * number_fault turns that result and the field's lo..hi into a message, empty when the text is
 * fine. read_number shows that message through the test hook or a warning box, then puts the focus
 * back on the edit with its text selected.
 */
#include "app/dialogs/lh_fields.h"

#include <QLineEdit>
#include <QMessageBox>
#include <limits>

namespace quorvel::app {

std::optional<std::int64_t> parse_number(const QString& text, bool is_signed) {
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    // A sign is taken for signed fields alone; a lone '+' or '-' leaves nothing after it and is
    // rejected just below, as an empty text is.
    if (is_signed && i < t.size() && (t[i] == u'-' || t[i] == u'+')) negative = t[i++] == u'-';
    if (i >= t.size()) return std::nullopt;
    std::int64_t value = 0;
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    for (; i < t.size(); ++i) {
        if (t[i] < u'0' || t[i] > u'9') return std::nullopt;
        const int digit = t[i].unicode() - u'0';
        // The test runs before multiplying, so a long run of digits stops at the int64 maximum
        // instead of overflowing; that value is above any field's hi.
        value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
    }
    return negative ? -value : value;
}

QString number_fault(const QString& text, const NumberField& field) {
    const std::optional<std::int64_t> value = parse_number(text, field.is_signed);
    if (!value) {
        return field.is_signed ? QStringLiteral("Tapez un nombre entier.")
                               : QStringLiteral("Entrez un entier positif.");
    }
    if (*value < field.lo || *value > field.hi) {
        return QString::fromUtf8("Tapez un nombre entier compris entre %1 et %2.").arg(field.lo).arg(field.hi);
    }
    return {};
}

std::optional<std::int64_t> read_number(QWidget* dialog, const NumberField& field) {
    const QString fault = number_fault(field.edit->text(), field);
    if (fault.isEmpty()) return parse_number(field.edit->text(), field.is_signed);
    if (number_message_hook) {
        number_message_hook(fault);
    } else {
        QMessageBox::warning(dialog, QStringLiteral("Quorvel"), fault);
    }
    field.edit->setFocus();
    field.edit->selectAll();
    return std::nullopt;
}

}  // namespace quorvel::app
