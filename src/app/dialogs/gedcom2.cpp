/*
 * Previews how the places of a GEDCOM file split into comma-separated parts, and lets the user
 * give each of the first five parts a role. setup() shows the roles stored in t, opens the file
 * named by file_name and shows its first batch of places. Each Next reads the following batch from
 * where the last one stopped, until the end of the file disables the button. Choosing a role or
 * swapping two neighbours writes t and redraws the choosers; the file stays open in file_ until
 * done() closes it.
 */
#include "app/dialogs/gedcom2.h"

#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "app/dialogs/text_dialog_texts.h"
#include "model/charset.h"
#include "model/gedcom_lines.h"
#include "model/gedcom_reader.h"
#include "model/texte.h"
#include "platform/tempfile.h"

namespace quorvel::app {

namespace {

struct Texts {
    const char* caption;
    const char* next;
};

const Texts& texts_for(int langue) {
    static const Texts kFrench{"Choix format des places du format Gedcom", "Suivant"};
    static const Texts kEnglish{"Choice format of the places on Gedcom Format", "Next"};
    static const Texts kItalian{"Scelta formato pone il formato GEDCOM", "Prossimo"};
    return pick_texts(langue, kFrench, kEnglish, kItalian);
}

// Role r (1..7) is labelled by texte key 75 + r, so a chooser's index is the role minus one.
constexpr int kFirstRoleText = 76;  // texte keys 76..82: roles 1..7
constexpr int kRoles = 7;
// fgets takes at most this many characters into a buffer one longer. A longer line therefore
// arrives in several pieces, and each piece is parsed as a line of its own.
constexpr int kReadChars = 4094;    // longest piece of a line taken by one read
constexpr std::size_t kSecondPartScan = 1024;

// The first five comma-separated parts of a place; what follows a fifth comma is dropped.
// The end of the second part is looked for in the first 1024 characters only.
int split_parts(std::string_view value, std::array<std::string_view, gedcom2::kParts>& parts) {
    // Example: "Lyon,Rhône,France" gives "Lyon", "Rhône", "France" and returns 3. "a,b," gives
    // "a", "b" and an empty third part, because a trailing comma starts one more part. An empty
    // value gives one empty part.
    std::size_t start = 0;
    int count = 0;
    while (count < gedcom2::kParts) {
        std::size_t end = value.find(',', start);
        if (end == std::string_view::npos) end = value.size();
        // A second part that reaches past character 1024 is cut there; one that starts beyond that
        // point becomes empty.
        if (count == 1 && end > kSecondPartScan) end = std::max(start, kSecondPartScan);
        parts[static_cast<std::size_t>(count++)] = value.substr(start, end - start);
        // No comma follows the part just taken, so the value is used up.
        if (end >= value.size()) break;
        start = end + 1;
    }
    return count;
}

// The file as the reader reads it: a UTF-16 one through its UTF-8 conversion, in a temporary
// stream; null when it cannot be read.
std::FILE* open_as_read(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr) return nullptr;
    unsigned char head[64];
    // The encoding is judged from at most the first 64 bytes; a shorter file is judged on what it
    // has.
    const std::size_t got = std::fread(head, 1, sizeof head, file);
    std::size_t mark = 0;
    const model::RawEncoding encoding = model::raw_encoding(head, got, mark);
    if (encoding != model::RawEncoding::utf16_le && encoding != model::RawEncoding::utf16_be) {
        // Any encoding other than UTF-16 is read in place, starting again from its first byte.
        std::rewind(file);
        return file;
    }
    std::fclose(file);
    model::GedcomBuffer text;
    if (!model::read_whole_file(text, path)) return nullptr;
    // The converted text goes into a temporary stream so that the caller reads and closes every
    // file the same way, with fgets and fclose.
    std::FILE* copy = platform::open_temporary_file();
    if (copy == nullptr) return nullptr;
    if (std::fwrite(text.data(), 1, text.size(), copy) != text.size()) {
        std::fclose(copy);
        return nullptr;
    }
    std::rewind(copy);
    return copy;
}

QString decode_part(std::string_view part, int code_page) {
    const std::string bytes(part);  // up to a NUL, as the reader reads its texts
    return QString::fromStdU16String(model::decode_by_code_page(bytes.c_str(), code_page));
}

}  // namespace

gedcom2::gedcom2(int langue_interface, QWidget* parent) : QDialog(parent) {
    const Texts& t_ = texts_for(langue_interface);
    setWindowTitle(QString::fromUtf8(t_.caption));

    auto* grid = new QGridLayout;
    // Each part's chooser sits above its list in column part*2. The odd columns between them hold
    // the four swap buttons, one between each pair of neighbouring parts.
    for (int part = 0; part < kParts; ++part) {
        auto* chooser = new QComboBox(this);
        chooser->setObjectName(QStringLiteral("role_%1").arg(part + 1));
        for (int role = 0; role < kRoles; ++role)
            chooser->addItem(QString::fromUtf16(model::texte(kFirstRoleText + role)));
        auto* list = new QListWidget(this);
        list->setObjectName(QStringLiteral("parts_%1").arg(part + 1));
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        // Room for a long town name such as "Saint-Germain-en-Laye"; longer parts scroll.
        list->setMinimumWidth(std::max(chooser->sizeHint().width(), list->fontMetrics().averageCharWidth() * 28));
        // One row taller than a batch of kBatch places.
        list->setMinimumHeight(list->fontMetrics().height() * (kBatch + 1) + 2 * list->frameWidth() + 8);
        choosers_[static_cast<std::size_t>(part)] = chooser;
        lists_[static_cast<std::size_t>(part)] = list;
        grid->addWidget(chooser, 0, part * 2);
        grid->addWidget(list, 1, part * 2);
        grid->setColumnStretch(part * 2, 1);
        connect(chooser, &QComboBox::currentIndexChanged, this, [this, part](int index) {
            if (index < 0) return;
            // Stored as the role, one above the index; show_members() then redraws all five
            // choosers from t.
            t[static_cast<std::size_t>(part)] = index + 1;
            show_members();
        });
        if (part + 1 < kParts) {
            auto* swap = new QPushButton(QStringLiteral("<->"), this);
            // Not auto-default, so a focused swap button does not become the button that Enter
            // presses.
            swap->setAutoDefault(false);
            swap->setFixedWidth(swap->fontMetrics().horizontalAdvance(QStringLiteral("<->")) + 20);
            swaps_[static_cast<std::size_t>(part)] = swap;
            grid->addWidget(swap, 0, part * 2 + 1);
            connect(swap, &QPushButton::clicked, this, [this, part] { swap_roles(part); });
        }
    }

    next_ = new QPushButton(QString::fromUtf8(t_.next), this);
    next_->setAutoDefault(false);
    connect(next_, &QPushButton::clicked, this, &gedcom2::show_next_places);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(next_);
    bottom->addStretch(1);
    bottom->addWidget(standard_buttons(langue_interface, this));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(bottom);
}

gedcom2::~gedcom2() = default;

void gedcom2::setup() {
    show_members();
    for (QListWidget* list : lists_) list->clear();
    // Any file left open by an earlier setup() is closed first, so calling setup() again restarts
    // the preview at the first place.
    file_.reset();
    // With no name, or a name starting with '-', the lists stay empty and Next is disabled.
    if (!file_name.isEmpty() && !file_name.startsWith(u'-'))
        file_.reset(open_as_read(QFile::encodeName(file_name).toStdString()));
    next_->setEnabled(file_ != nullptr);
    if (file_) show_next_places();
}

void gedcom2::show_members() {
    for (int part = 0; part < kParts; ++part) {
        QComboBox* chooser = choosers_[static_cast<std::size_t>(part)];
        const int position = t[static_cast<std::size_t>(part)] - 1;
        // Blocked so that setting the index does not run the chooser's handler, which would write
        // t and call show_members() again.
        const QSignalBlocker block(chooser);
        // A role outside 1..7 shows an empty chooser and keeps its value in t.
        chooser->setCurrentIndex(position >= 0 && position < kRoles ? position : -1);
    }
}

void gedcom2::show_next_places() {
    // Each batch replaces the previous one on screen, while the file position carries on from
    // where the last batch stopped.
    for (QListWidget* list : lists_) list->clear();
    if (!file_) {
        next_->setEnabled(false);
        return;
    }
    char buffer[kReadChars + 1];
    int places = 0;
    while (places < kBatch) {
        // At the end of the file, or on a read error, Next is disabled; the places already read
        // into this batch stay shown.
        if (!std::fgets(buffer, sizeof buffer, file_.get())) {
            next_->setEnabled(false);
            return;
        }
        model::gedcom::Line fields;
        if (!model::gedcom::split_line(model::gedcom::without_line_end(buffer), fields)) continue;
        // Only level-2 lines whose tag starts with PLAC and that carry a value count as places.
        // Other lines, and lines that do not split, are skipped without counting.
        if (fields.level != 2 || !model::gedcom::starts_with(fields.tag, "PLAC") || fields.text.empty()) continue;
        std::array<std::string_view, kParts> parts;
        const int count = split_parts(fields.text, parts);
        // A place adds one row only to the lists of the parts it has. A place with two parts
        // therefore leaves lists 3 to 5 untouched.
        for (int i = 0; i < count; ++i)
            lists_[static_cast<std::size_t>(i)]->addItem(decode_part(parts[static_cast<std::size_t>(i)], code_page));
        ++places;
    }
}

void gedcom2::swap_roles(int k) {
    // Only k from 0 to 3 has a right-hand neighbour; any other value does nothing.
    if (k < 0 || k + 1 >= kParts) return;
    std::swap(t[static_cast<std::size_t>(k)], t[static_cast<std::size_t>(k + 1)]);
    show_members();
}

void gedcom2::done(int result) {
    // The file is closed whatever the result, so file_open() is false once the dialog has ended.
    file_.reset();
    QDialog::done(result);
}

}  // namespace quorvel::app
