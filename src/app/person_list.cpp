#include "app/person_list.h"

#include <omp.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <type_traits>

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
// How many records ahead the pass over the table asks for the memory it will read: the records
// are far apart, so each is a miss that the hardware does not foresee.
constexpr std::size_t kAhead = 8;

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

// Numbers the distinct texts of one name field, from every thread at once. An open-addressing
// table whose slots each hold, in one word, the high half of the text's hash and the index of
// the item that first brought the text, plus one (zero: a free slot). Texts with equal hash
// halves are compared whole, so two texts are never taken for one. The slots come from calloc:
// fresh zero pages, touched only where a text lands, so a few distinct names cost a few pages.
class NameTable {
public:
    /// A table for the texts of at most `items` items.
    explicit NameTable(std::size_t items)
        : mask_(std::bit_ceil(std::max<std::size_t>(2 * items, 16)) - 1),
          slots_(static_cast<std::uint64_t*>(std::calloc(mask_ + 1, sizeof(std::uint64_t)))) {
        if (slots_ == nullptr) throw std::bad_alloc();
    }

    /// The slot of `text`, which item `item` brings; claims a free one when the text is new and
    /// adds it to `claimed`, the calling thread's own list. `text_of(k)` gives the text of item
    /// k, whose entry must be readable before the call.
    template <class TextOf>
    std::uint32_t slot(std::u16string_view text, std::uint32_t item, const TextOf& text_of,
                       std::vector<std::uint32_t>& claimed) {
        const std::uint64_t hash = std::hash<std::u16string_view>{}(text);
        const std::uint64_t tag = hash >> 32;
        for (std::size_t s = hash & mask_;; s = (s + 1) & mask_) {
            std::atomic_ref<std::uint64_t> cell(slots_.get()[s]);
            std::uint64_t word = cell.load(std::memory_order_acquire);
            if (word == 0) {
                const std::uint64_t mine = (tag << 32) | (std::uint64_t{item} + 1);
                if (cell.compare_exchange_strong(word, mine, std::memory_order_acq_rel, std::memory_order_acquire)) {
                    claimed.push_back(static_cast<std::uint32_t>(s));
                    return static_cast<std::uint32_t>(s);
                }
                // Another thread took the slot first: `word` is now its text's.
            }
            if ((word >> 32) == tag && text_of(static_cast<std::uint32_t>(word) - 1) == text)
                return static_cast<std::uint32_t>(s);
        }
    }

    /// Once every text is in, given the slots each thread claimed: numbers the texts, leaving in
    /// each used slot its text's number, and returns the texts by number. (The slots themselves
    /// are never scanned: most of their pages were never touched.)
    template <class TextOf>
    std::vector<std::u16string_view> number(const std::vector<std::vector<std::uint32_t>>& claimed,
                                            const TextOf& text_of) {
        std::uint64_t* const cells = slots_.get();
        std::vector<std::size_t> first(claimed.size() + 1, 0);
        for (std::size_t t = 0; t < claimed.size(); ++t) first[t + 1] = first[t] + claimed[t].size();
        std::vector<std::u16string_view> texts(first.back());
#pragma omp parallel for schedule(static, 1) if (texts.size() >= kParallelSort)
        for (std::size_t t = 0; t < claimed.size(); ++t) {
            std::size_t next = first[t];
            for (const std::uint32_t s : claimed[t]) {
                texts[next] = text_of(static_cast<std::uint32_t>(cells[s]) - 1);
                cells[s] = next++;
            }
        }
        return texts;
    }

    /// After number(): the number of the text in slot `s`.
    std::uint32_t text_number(std::uint32_t s) const { return static_cast<std::uint32_t>(slots_.get()[s]); }

private:
    struct Free {
        void operator()(std::uint64_t* p) const { std::free(p); }
    };
    std::size_t mask_;
    std::unique_ptr<std::uint64_t, Free> slots_;
};

// The rank of each text's exact collation among the texts of its rank without regard to case.
// Exact ranks only ever decide between names whose folded ranks are equal, so these small
// numbers order them the same and take fewer passes of the sort.
std::vector<std::uint32_t> exact_within_folded(const std::vector<std::uint32_t>& folded,
                                               const std::vector<std::uint32_t>& exact) {
    const std::size_t n = folded.size();
    std::vector<std::uint64_t> both(n);
    std::vector<std::uint32_t> order(n);
    for (std::size_t i = 0; i < n; ++i) {
        both[i] = (std::uint64_t{folded[i]} << 32) | exact[i];
        order[i] = static_cast<std::uint32_t>(i);
    }
    parallel_sort(order, [&](std::uint32_t a, std::uint32_t b) { return both[a] < both[b]; });
    std::vector<std::uint32_t> within(n);
    std::uint32_t r = 0;
    for (std::size_t k = 1; k < n; ++k) {
        const std::uint64_t here = both[order[k]], before = both[order[k - 1]];
        if ((here >> 32) != (before >> 32)) r = 0;
        else if (here != before) ++r;
        within[order[k]] = r;
    }
    return within;
}

int bits_for(const std::vector<std::uint32_t>& values) {
    std::uint32_t most = 0;
    for (std::uint32_t v : values) most = std::max(most, v);
    return std::bit_width(most);
}

// An entry being sorted: its list, and the slots, then the numbers, of its surname and
// given-name texts.
struct NameItem {
    int entry;
    std::uint32_t list;
    std::uint32_t surname;
    std::uint32_t given;
};

// A part of an array of items, sorted by one thread.
struct ItemRange {
    std::size_t begin;
    std::size_t end;
};

// An array whose pages are first touched by the loops that fill it, on every thread (a vector
// would clear it on one).
template <class T>
std::unique_ptr<T[]> fresh_array(std::size_t n) {
    static_assert(std::is_trivially_default_constructible_v<T>);
    return std::unique_ptr<T[]>(new T[n]);
}

// One stable counting pass: the items of `ranges` of `from`, taken range by range, each
// prepared by `prepare`, go to their places in bucket order (below `buckets`); `put(item, place)`
// writes one. Every thread counts and places its own ranges.
template <class Prepare, class Bucket, class Put>
void counting_pass(const NameItem* from, const std::vector<ItemRange>& ranges, std::size_t buckets,
                   const Prepare& prepare, const Bucket& bucket, const Put& put, bool parallel) {
    const std::size_t parts = ranges.size();
    std::vector<std::size_t> place(parts * buckets, 0);
#pragma omp parallel if (parallel)
    {
        const auto t = static_cast<std::size_t>(omp_get_thread_num());
        const auto threads = static_cast<std::size_t>(omp_get_num_threads());
        for (std::size_t r = t; r < parts; r += threads) {
            std::size_t* mine = &place[r * buckets];
            for (std::size_t i = ranges[r].begin; i < ranges[r].end; ++i) ++mine[bucket(prepare(from[i]))];
        }
#pragma omp barrier
#pragma omp single
        {
            // Bucket by bucket, and within a bucket the ranges in order: the pass is stable.
            std::size_t sum = 0;
            for (std::size_t b = 0; b < buckets; ++b)
                for (std::size_t r = 0; r < parts; ++r) {
                    const std::size_t c = place[r * buckets + b];
                    place[r * buckets + b] = sum;
                    sum += c;
                }
        }
        for (std::size_t r = t; r < parts; r += threads) {
            std::size_t* mine = &place[r * buckets];
            for (std::size_t i = ranges[r].begin; i < ranges[r].end; ++i) {
                const NameItem item = prepare(from[i]);
                put(item, mine[bucket(item)]++);
            }
        }
    }
}

// Both public sorts. Candidates 0..m-1 are the entries entry_at(k), in increasing order, with
// their records record(entry); list_of(entry, record) puts each in one of `lists` or in none
// (-1). Every candidate is visited once, in order, each thread its own range, so a table is
// read front to back in one pass. The lists get their entries sorted by name.
template <class EntryAt, class Record, class ListOf>
void sort_into_lists(std::span<std::vector<int>> lists, std::size_t m, const EntryAt& entry_at, const Record& record,
                     const ListOf& list_of) {
    const std::size_t list_count = lists.size();
    const bool parallel = m >= kParallelSort;
    const int threads = parallel ? omp_get_max_threads() : 1;
    auto items = fresh_array<NameItem>(m);
    NameTable surnames(m), givens(m);
    const auto surname_of = [&](std::uint32_t k) {
        return field(record(items[k].entry).surname, model::kSurnameUnits);
    };
    const auto given_of = [&](std::uint32_t k) {
        return field(record(items[k].entry).given_names, model::kGivenNamesUnits);
    };
    // Each thread keeps its listed candidates at the front of its own range of `items`.
    std::vector<std::size_t> counts(static_cast<std::size_t>(threads) * list_count, 0);
    std::vector<ItemRange> kept(static_cast<std::size_t>(threads), ItemRange{0, 0});
    std::vector<std::vector<std::uint32_t>> new_surnames(static_cast<std::size_t>(threads));
    std::vector<std::vector<std::uint32_t>> new_givens(static_cast<std::size_t>(threads));
    int ranges = 1;
#pragma omp parallel num_threads(threads) if (parallel)
    {
        const auto t = static_cast<std::size_t>(omp_get_thread_num());
        const auto parts = static_cast<std::size_t>(omp_get_num_threads());
        if (t == 0) ranges = static_cast<int>(parts);
        const std::size_t from = m * t / parts, to = m * (t + 1) / parts;
        std::size_t* mine = &counts[t * list_count];
        std::size_t k = from;
        for (std::size_t c = from; c < to; ++c) {
            if (c + kAhead < to) {
                const model::PersonRecord& next = record(entry_at(c + kAhead));
                __builtin_prefetch(next.given_names);
                __builtin_prefetch(next.surname);
                __builtin_prefetch(&next.desc_number);
                __builtin_prefetch(&next.list_group, 1);
            }
            const int entry = entry_at(c);
            auto&& p = record(entry);
            const int list = list_of(entry, p);
            if (list < 0) continue;
            items[k].entry = entry;  // read by other threads once a slot names item k
            const auto item = static_cast<std::uint32_t>(k);
            items[k].surname = surnames.slot(field(p.surname, model::kSurnameUnits), item, surname_of, new_surnames[t]);
            items[k].given = givens.slot(field(p.given_names, model::kGivenNamesUnits), item, given_of, new_givens[t]);
            items[k].list = static_cast<std::uint32_t>(list);
            ++mine[list];
            ++k;
        }
        kept[t] = {from, k};
    }
    kept.resize(static_cast<std::size_t>(ranges));
    // The distinct texts, numbered, and their ranks: each collated once.
    const std::vector<std::u16string_view> surname_texts = surnames.number(new_surnames, surname_of);
    const std::vector<std::u16string_view> given_texts = givens.number(new_givens, given_of);
    const Ranks s(surname_texts);
    const Ranks g(given_texts);
    const std::vector<std::uint32_t> s_exact = exact_within_folded(s.folded, s.exact);
    const std::vector<std::uint32_t> g_exact = exact_within_folded(g.folded, g.exact);

    // As the whole name "surname given names" reads: case decides only between names that are
    // otherwise equal, so "KENNEDY John" stands among the "Kennedy". One stable counting pass per
    // digit of each key, least significant first, then one by list: each list ends in name
    // order, equal names in increasing entry order. The first pass reads the ranges the threads
    // kept and puts the text numbers in place of the slots.
    struct Digit {
        const std::vector<std::uint32_t>* ranks;
        bool surname;
        int shift;
        int bits;
    };
    std::vector<Digit> digits;
    for (const auto& [ranks, surname] : {std::pair{&g_exact, false}, std::pair{&s_exact, true},
                                         std::pair{&g.folded, false}, std::pair{&s.folded, true}}) {
        const int bits = bits_for(*ranks);
        const int passes = (bits + 10) / 11;  // at most 2048 buckets a pass
        for (int k = 0; k < passes; ++k)
            digits.push_back({ranks, surname, bits * k / passes, bits * (k + 1) / passes - bits * k / passes});
    }
    std::vector<std::size_t> start(list_count + 1, 0);
    for (std::size_t t = 0; t < counts.size(); ++t) start[t % list_count + 1] += counts[t];
    for (std::size_t l = 0; l < list_count; ++l) start[l + 1] += start[l];
    const std::size_t n = start[list_count];
    auto spare = fresh_array<NameItem>(n);
    NameItem* in = items.get();
    NameItem* out = spare.get();
    std::vector<ItemRange> ranges_in = kept;
    bool numbered = false;
    const auto number_texts = [&](NameItem item) {
        if (!numbered) {
            item.surname = surnames.text_number(item.surname);
            item.given = givens.text_number(item.given);
        }
        return item;
    };
    const auto even_ranges = [&] {
        std::vector<ItemRange> even(static_cast<std::size_t>(ranges));
        for (std::size_t r = 0; r < even.size(); ++r) even[r] = {n * r / even.size(), n * (r + 1) / even.size()};
        return even;
    };
    for (const Digit& d : digits) {
        const std::uint32_t mask = (std::uint32_t{1} << d.bits) - 1;
        counting_pass(
            in, ranges_in, std::size_t{1} << d.bits, number_texts,
            [&](const NameItem& item) { return ((*d.ranks)[d.surname ? item.surname : item.given] >> d.shift) & mask; },
            [&](const NameItem& item, std::size_t at) { out[at] = item; }, parallel);
        std::swap(in, out);
        numbered = true;
        ranges_in = even_ranges();
    }
    for (std::size_t l = 0; l < list_count; ++l) lists[l].resize(start[l + 1] - start[l]);
    counting_pass(
        in, ranges_in, list_count, number_texts, [](const NameItem& item) { return item.list; },
        [&](const NameItem& item, std::size_t at) { lists[item.list][at - start[item.list]] = item.entry; }, parallel);
}

}  // namespace

void sort_by_name(std::vector<int>& entries, const std::function<const model::PersonRecord&(int)>& person) {
    if (std::is_sorted(entries.begin(), entries.end(), std::greater<>())) std::reverse(entries.begin(), entries.end());
    else if (!std::is_sorted(entries.begin(), entries.end())) std::sort(entries.begin(), entries.end());
    const std::vector<int> candidates = entries;
    sort_into_lists(
        std::span<std::vector<int>>(&entries, 1), candidates.size(),
        [&](std::size_t k) { return candidates[k]; }, person, [](int, const model::PersonRecord&) { return 0; });
}

void list_by_name(std::span<std::vector<int>> lists, model::PersonRecord* persons, int first, int last,
                  const std::function<int(model::PersonRecord&)>& list_of) {
    const std::size_t m = last >= first ? static_cast<std::size_t>(last - first) + 1 : 0;
    sort_into_lists(
        lists, m, [first](std::size_t k) { return first + static_cast<int>(k); },
        [persons](int entry) -> model::PersonRecord& { return persons[entry]; },
        [&](int, model::PersonRecord& p) { return list_of(p); });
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

QModelIndex EntryListModel::index(int row, int column, const QModelIndex& parent) const {
    const bool valid = row >= 0 && column == 0 && !parent.isValid() && static_cast<std::size_t>(row) < entries_.size();
    return valid ? createIndex(row, column) : QModelIndex();
}

int EntryListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

QVariant EntryListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
    return text(index.row());
}

}  // namespace quorvel::app
