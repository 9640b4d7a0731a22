#pragma once
// What the person chooser and the descendant filter's picker share: the texts of a person (name,
// dates), the one collation their lists sort by, and a list model over a sorted array of entries
// (person or box indices) that makes each row's text only when it is shown, so a list of a
// million persons costs an int per row.
#include <QAbstractListModel>
#include <QCollator>
#include <QString>
#include <functional>
#include <span>
#include <vector>

#include "model/person.h"

namespace quorvel::app {

/// A NUL-terminated text of a record, at most `units` long.
QString record_text(const char16_t* text, std::size_t units);

template <std::size_t N>
QString record_text(const char16_t (&text)[N]) {
    return record_text(text, N);
}

/// "surname given_names", as the lists and the name fields show a person.
QString person_name(const model::PersonRecord& person);

/// A date as the lists' details show it, whatever the view's date settings: layout 4 and date
/// language 4, at most 31 characters.
QString list_date_text(const model::EventDate& date);

/// The collation of every person list: the locale of the interface language.
QCollator list_collator();

/// Sorts `entries` by the names of their persons in the collation of the lists: by surname,
/// then by given names, first without regard to case, then with it; equal names keep the
/// smaller entry first. Each distinct surname and given-name text is collated once, then the
/// entries are ordered by the ranks of their texts, so a large table sorts quickly.
void sort_by_name(std::vector<int>& entries, const std::function<const model::PersonRecord&(int)>& person);

/// Lists persons first..last of `persons` in one pass over them: `list_of` puts each in one of
/// `lists` (its index) or in none (-1), and may write the record's list fields; it is called
/// once for each record, from several threads at once. Each list gets its persons in the order
/// of sort_by_name.
void list_by_name(std::span<std::vector<int>> lists, model::PersonRecord* persons, int first, int last,
                  const std::function<int(model::PersonRecord&)>& list_of);

/// One column of texts over an array of entries kept in list order.
class EntryListModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit EntryListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    /// Shows `entries` (in list order); row texts come from `text`.
    void reset(std::vector<int> entries, std::function<QString(int)> text);
    void clear() { reset({}, {}); }

    const std::vector<int>& entries() const { return entries_; }
    int entry(int row) const { return entries_[static_cast<std::size_t>(row)]; }
    QString text(int row) const { return text_(entry(row)); }

    /// The first row whose text begins with `prefix` ignoring case, looking from the second row
    /// to the last, then the first; -1 when none.
    int find_prefix(const QString& prefix) const;

    /// As the list model's own, without asking the row and column counts through virtual
    /// calls: a view lays out a million rows by index.
    QModelIndex index(int row, int column = 0, const QModelIndex& parent = QModelIndex()) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    std::vector<int> entries_;
    std::function<QString(int)> text_;
};

}  // namespace quorvel::app
