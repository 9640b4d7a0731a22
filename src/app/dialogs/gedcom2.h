#pragma once
// The place format dialog: the role of each of the first five comma-separated parts of a GEDCOM
// place, with a preview of the places of the current file, eleven at a time, part by part under
// the role choosers. The roles are the dialog's members; the command hands them back after OK.
#include <QDialog>
#include <QString>
#include <array>
#include <cstdio>
#include <memory>

class QComboBox;
class QListWidget;
class QPushButton;

namespace quorvel::app {

class gedcom2 : public QDialog {
    Q_OBJECT

public:
    static constexpr int kParts = 5;
    /// Places shown per batch.
    static constexpr int kBatch = 11;

    explicit gedcom2(int langue_interface, QWidget* parent = nullptr);
    ~gedcom2() override;

    /// Path of the current GEDCOM file; "-" at the start (or nothing) means no file.
    QString file_name = QStringLiteral("-");
    /// PlacePartRole (1..7) of place parts 1..5.
    std::array<int, kParts> t{1, 2, 3, 4, 5};
    /// CodePage of the file.
    int code_page = 1;

    /// Selects the roles and opens the file for the first batch of places (call after setting
    /// the members).
    void setup();
    /// Shows the roles in the choosers.
    void show_members();

    /// The next batch of places (the "next" button).
    void show_next_places();
    /// Exchanges the roles of parts k and k + 1 (k = 0..3).
    void swap_roles(int k);

    QComboBox* role_chooser(int part) const { return choosers_[static_cast<std::size_t>(part)]; }
    QListWidget* part_list(int part) const { return lists_[static_cast<std::size_t>(part)]; }
    QPushButton* next_button() const { return next_; }
    QPushButton* swap_button(int k) const { return swaps_[static_cast<std::size_t>(k)]; }
    /// True while the file is open (between the opening and the end of the dialog).
    bool file_open() const { return file_ != nullptr; }

    void done(int result) override;

private:
    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };

    std::array<QComboBox*, kParts> choosers_{};
    std::array<QListWidget*, kParts> lists_{};
    std::array<QPushButton*, kParts - 1> swaps_{};
    QPushButton* next_;
    std::unique_ptr<std::FILE, FileCloser> file_;
};

}  // namespace quorvel::app
