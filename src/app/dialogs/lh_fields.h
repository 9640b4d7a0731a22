#pragma once
// Whole-number edits of the export-size and print-pages dialogs, checked as the framework's data
// exchange checks them: a text that is no number, or a number out of range, is reported with the
// framework's own messages (French in every language) and keeps the dialog open on that field.
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

class QLineEdit;
class QWidget;

namespace quorvel::app {

struct NumberField {
    QLineEdit* edit = nullptr;
    bool is_signed = true;  ///< signed: optional sign; unsigned: digits only
    std::int64_t lo = 0;
    std::int64_t hi = 0;
};

/// The number in `text` (spaces around it allowed), or nothing when it holds no number of the
/// kind. Runs of digits past 64 bits saturate (they are out of any range).
std::optional<std::int64_t> parse_number(const QString& text, bool is_signed);

/// The message for a faulty text, empty when `text` holds a number within lo..hi:
/// "Tapez un nombre entier." / "Entrez un entier positif." / "Tapez un nombre entier compris
/// entre lo et hi."
QString number_fault(const QString& text, const NumberField& field);

/// Checks `field`: on a fault shows its message (exclamation, caption "Quorvel"), gives the edit
/// the focus with its text selected and returns nothing.
std::optional<std::int64_t> read_number(QWidget* dialog, const NumberField& field);

/// Replaces the message box of read_number (tests); empty: a real message box.
inline std::function<void(const QString& message)> number_message_hook;

}  // namespace quorvel::app
