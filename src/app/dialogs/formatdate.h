#pragma once
// The date format dialog: six sample dates, one per date format, written in the chosen date
// language. Its two members are the result; the lists only show them.
#include <QDialog>

class QComboBox;
class QListWidget;

namespace quorvel::app {

class formatdate : public QDialog {
    Q_OBJECT

public:
    /// Builds the dialog in the interface language `langue_interface`; call setup() after the
    /// members are set.
    explicit formatdate(int langue_interface, QWidget* parent = nullptr);

    /// DateFormat 0..5 and DateLanguage 0..7.
    int typeformat = 0;
    int langue = 0;

    /// Fills both lists from the members and selects them.
    void setup();

    QListWidget* format_list() const { return formats_; }
    QComboBox* language_list() const { return languages_; }

private:
    void fill_formats();

    QListWidget* formats_;
    QComboBox* languages_;
};

}  // namespace quorvel::app
