#include "app/person_list.h"

#include <omp.h>

#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "app/quorvel_app.h"
#include "model/dates.h"
#include "platform/language.h"

namespace quorvel::app {

namespace {

constexpr int kListDateFormat = 4;
constexpr int kListDateLanguage = 4;
constexpr int kListDateUnits = 32;
// Below this a sort is quicker on one thread than the threads' start-up.
constexpr std::size_t kParallelSort = 20000;

}  // namespace

QString record_text(const char16_t* text, std::size_t units) {
    std::size_t length = 0;
    while (length < units && text[length] != 0) ++length;
    return QString::fromUtf16(text, static_cast<qsizetype>(length));
}

QString person_name(const model::PersonRecord& person) {
    return record_text(person.surname) + QLatin1Char(' ') + record_text(person.given_names);
}

QString list_date_text(const model::EventDate& date) {
    char16_t buffer[kListDateUnits];
    model::date_text(buffer, kListDateUnits, kListDateFormat, date, kListDateLanguage);
    return record_text(buffer);
}

namespace {

// The interface language's locale, as the program runs in, whatever the session's.
QLocale list_locale() {
    const QString name = QString::fromLatin1(locale_names_for(platform::LANGUE).front());
    return QLocale(name.section(QLatin1Char('.'), 0, 0));
}

}  // namespace

QCollator list_collator() { return QCollator(list_locale()); }

namespace {

// Sorts a large array on every thread: each thread sorts its own slice, then the slices are
// merged pair by pair, the merges of a round side by side. (libstdc++'s parallel sort writes one
// shared count from all its threads, a race that ThreadSanitizer reports.)
template <class T, class Less>
void parallel_sort(std::vector<T>& items, Less less) {
    const std::size_t n = items.size();
    const int parts = omp_get_max_threads();
    if (n < kParallelSort || parts < 2) {
        std::sort(items.begin(), items.end(), less);
        return;
    }
    std::vector<std::size_t> bounds(static_cast<std::size_t>(parts) + 1);
    for (int k = 0; k <= parts; ++k) bounds[static_cast<std::size_t>(k)] = n * static_cast<std::size_t>(k) / parts;
    const auto at = [&](std::vector<T>& v, int k) {
        return v.begin() + static_cast<std::ptrdiff_t>(bounds[static_cast<std::size_t>(std::min(k, parts))]);
    };
#pragma omp parallel for schedule(static)
    for (int k = 0; k < parts; ++k) std::sort(at(items, k), at(items, k + 1), less);
    std::vector<T> merged(n);
    for (int width = 1; width < parts; width *= 2) {
#pragma omp parallel for schedule(dynamic)
        for (int k = 0; k < parts; k += 2 * width)
            std::merge(at(items, k), at(items, k + width), at(items, k + width), at(items, k + 2 * width),
                       at(merged, k), less);
        items.swap(merged);
    }
}

std::u16string_view field(const char16_t* text, std::size_t units) {
    std::size_t n = 0;
    while (n < units && text[n] != 0) ++n;
    return {text, n};
}

// The rank of each text in the collation of `locale` with `sensitivity`; texts it holds equal
// share a rank.
std::vector<std::uint32_t> collation_ranks(const std::vector<std::u16string_view>& texts, const QLocale& locale,
                                           Qt::CaseSensitivity sensitivity) {
    const std::size_t n = texts.size();
    std::vector<std::optional<QCollatorSortKey>> keys(n);
    const bool parallel = n >= kParallelSort;
#pragma omp parallel if (parallel)
    {
        // Each thread makes its own collator. A copy would not do: QCollator is implicitly
        // shared, so copies use one ICU collator, which is neither safe to use from several
        // threads nor set up before its first use.
        QCollator collator{QLocale(locale)};
        collator.setCaseSensitivity(sensitivity);
#pragma omp for schedule(static)
        for (std::size_t i = 0; i < n; ++i) {
            const std::u16string_view t = texts[i];
            keys[i].emplace(collator.sortKey(QString::fromRawData(reinterpret_cast<const QChar*>(t.data()),
                                                                  static_cast<qsizetype>(t.size()))));
        }
    }
    std::vector<std::uint32_t> order(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = static_cast<std::uint32_t>(i);
    const auto less = [&](std::uint32_t a, std::uint32_t b) { return keys[a]->compare(*keys[b]) < 0; };
    parallel_sort(order, less);
    std::vector<std::uint32_t> rank(n);
    std::uint32_t r = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && keys[order[i - 1]]->compare(*keys[order[i]]) != 0) ++r;
        rank[order[i]] = r;
    }
    return rank;
}

// The ranks of distinct texts without regard to case, and with it.
struct Ranks {
    std::vector<std::uint32_t> folded;
    std::vector<std::uint32_t> exact;

    explicit Ranks(const std::vector<std::u16string_view>& texts) {
        const QLocale locale = list_locale();
        exact = collation_ranks(texts, locale, Qt::CaseSensitive);
        folded = collation_ranks(texts, locale, Qt::CaseInsensitive);
    }
};

// Two independent 64-bit hashes of a text. The lists take texts with equal pairs for equal
// texts: for a million distinct names the chance of a false match is about 2^-88, and it would
// only sort two names as one.
struct TextHash {
    std::uint64_t a;
    std::uint64_t b;
    bool operator==(const TextHash& o) const { return a == o.a && b == o.b; }
};

struct TextHashHasher {
    std::size_t operator()(const TextHash& h) const { return static_cast<std::size_t>(h.a); }
};

TextHash text_hash(std::u16string_view text) {
    std::uint64_t fnv = 0xcbf29ce484222325ull;
    for (char16_t c : text) fnv = (fnv ^ c) * 0x100000001b3ull;
    return {std::hash<std::u16string_view>{}(text), fnv};
}

// Numbers each distinct text in order of first sight.
class Distinct {
public:
    /// `text` gives the text; it is asked only for a text not seen before.
    template <class Text>
    std::uint32_t id(const TextHash& hash, const Text& text) {
        const auto [it, added] = ids_.try_emplace(hash, static_cast<std::uint32_t>(texts_.size()));
        if (added) texts_.push_back(text());
        return it->second;
    }
    const std::vector<std::u16string_view>& texts() const { return texts_; }

private:
    std::unordered_map<TextHash, std::uint32_t, TextHashHasher> ids_;
    std::vector<std::u16string_view> texts_;
};

}  // namespace

void sort_by_name(std::vector<int>& entries, const std::function<const model::PersonRecord&(int)>& person) {
    const std::size_t n = entries.size();
    if (n < 2) return;
    const auto surname = [&](std::size_t i) { return field(person(entries[i]).surname, model::kSurnameUnits); };
    const auto given = [&](std::size_t i) { return field(person(entries[i]).given_names, model::kGivenNamesUnits); };
    // The records are read once, in parallel; what follows works on the hashes and on the
    // distinct names only.
    std::vector<std::pair<TextHash, TextHash>> hashes(n);
#pragma omp parallel for schedule(static) if (n >= kParallelSort)
    for (std::size_t i = 0; i < n; ++i) hashes[i] = {text_hash(surname(i)), text_hash(given(i))};
    Distinct surnames, givens;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ids(n);
    for (std::size_t i = 0; i < n; ++i) {
        ids[i] = {surnames.id(hashes[i].first, [&] { return surname(i); }),
                  givens.id(hashes[i].second, [&] { return given(i); })};
    }
    hashes = {};
    // As the whole name "surname given names" reads: case decides only between names that are
    // otherwise equal, so "KENNEDY John" stands among the "Kennedy".
    const Ranks s(surnames.texts());
    const Ranks g(givens.texts());
    struct Item {
        std::uint64_t folded;
        std::uint64_t exact;
        int entry;
    };
    std::vector<Item> items(n);
    for (std::size_t i = 0; i < n; ++i) {
        const auto [sid, gid] = ids[i];
        items[i] = {(std::uint64_t{s.folded[sid]} << 32) | g.folded[gid],
                    (std::uint64_t{s.exact[sid]} << 32) | g.exact[gid], entries[i]};
    }
    const auto less = [](const Item& a, const Item& b) {
        if (a.folded != b.folded) return a.folded < b.folded;
        if (a.exact != b.exact) return a.exact < b.exact;
        return a.entry < b.entry;
    };
    parallel_sort(items, less);
    for (std::size_t i = 0; i < n; ++i) entries[i] = items[i].entry;
}

void EntryListModel::reset(std::vector<int> entries, std::function<QString(int)> text) {
    beginResetModel();
    entries_ = std::move(entries);
    text_ = std::move(text);
    endResetModel();
}

int EntryListModel::find_prefix(const QString& prefix) const {
    const int rows = static_cast<int>(entries_.size());
    for (int k = 1; k <= rows; ++k) {
        const int row = k % rows;
        if (text(row).startsWith(prefix, Qt::CaseInsensitive)) return row;
    }
    return -1;
}

int EntryListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

QVariant EntryListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
    return text(index.row());
}

}  // namespace quorvel::app
