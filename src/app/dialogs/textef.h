#pragma once
// The symbol characters dialog: the signs written before a birth, a death and a marriage share
// one 256-character page of the first 65536 code points; + and - buttons step the page and each
// sign's low byte. The edits only show the members.
#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <string_view>

class QLineEdit;
class QPushButton;

namespace quorvel::app {

/// The French name of the script on `page` (0..255); empty for a page without one.
std::u16string_view alphabet_name(std::uint32_t page);

/// The text shown for the character `page` x 256 + `low`: empty for code 0, U+FFFD for a code
/// on the surrogate pages, which cannot stand alone.
QString sign_text(std::uint32_t page, std::uint32_t low);

class textef : public QDialog {
    Q_OBJECT

public:
    enum Sign { kBirth = 0, kDeath = 1, kMarriage = 2 };

    explicit textef(int langue_interface, QWidget* parent = nullptr);

    /// Low bytes of the three signs (birth, death, marriage) and their shared page, 0..255.
    std::array<std::uint32_t, 3> low{};
    std::uint32_t page = 0;

    /// Shows the members (call after setting them).
    void show_members();

    /// The buttons: a sign's + / - and the page's + / -.
    QPushButton* plus_button(Sign sign) const { return plus_[sign]; }
    QPushButton* minus_button(Sign sign) const { return minus_[sign]; }
    QPushButton* page_plus_button() const { return page_plus_; }
    QPushButton* page_minus_button() const { return page_minus_; }
    QLineEdit* sign_edit(Sign sign) const { return signs_[sign]; }
    QLineEdit* page_edit() const { return page_edit_; }
    QLineEdit* script_edit() const { return script_; }

private:
    std::array<QLineEdit*, 3> signs_{};
    std::array<QPushButton*, 3> plus_{};
    std::array<QPushButton*, 3> minus_{};
    QLineEdit* page_edit_;
    QLineEdit* script_;
    QPushButton* page_plus_;
    QPushButton* page_minus_;
};

}  // namespace quorvel::app
