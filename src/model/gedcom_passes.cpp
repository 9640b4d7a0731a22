#include "model/gedcom_passes.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <omp.h>

#include "model/charset.h"
#include "model/dates.h"
#include "model/gedcom_fields.h"
#include "model/gedcom_lines.h"
#include "model/gedcom_pieces.h"
#include "model/texte.h"
#include "platform/large_memory.h"

namespace quorvel::model::gedcom {

namespace {

constexpr long kProgressStep = 50000;
constexpr int kNoEvent = -1;
constexpr int kBirth = 0;
constexpr int kMarriage = 1;
constexpr int kDeath = 2;
// A christening or baptism, a burial: they give the birth or the death when no BIRT or DEAT does.
constexpr int kChristening = 3;
constexpr int kBurial = 4;
// Pass 2, from a family's own line to its first level-1 line: DATE and PLAC lines there read as
// the marriage's, but the family line is no MARR, so a MARC first in its family is the marriage.
constexpr int kFamilyLine = 5;

// How well an event tells a birth (death), 0 not at all: BIRT (DEAT) with a date, else a
// christening or baptism (burial) with a date, else BIRT's (DEAT's) place alone, else the other's
// place. Among events of one rank the first in the file tells it.
int event_rank(int event, bool dated, bool placed) {
    const bool own = event == kBirth || event == kDeath;
    if (dated) return own ? 4 : 3;
    if (placed) return own ? 2 : 1;
    return 0;
}

void show_progress(ChartState& state, int pass, long lines) {
    std::u16string text(texte(pass == 1 ? 7 : 8));  // "Lines read" of pass 1 or pass 2
    const std::string digits = std::to_string(lines);
    text.append(digits.begin(), digits.end());
    text.push_back(u'\n');
    state.host.set_status_text(text);
}

// A NUL-terminated copy of a line's text for the decoders, which rewrite their text in place.
class TextCopy {
public:
    explicit TextCopy(std::string_view text) {
        if (!text.empty()) std::memcpy(bytes_, text.data(), text.size());
        bytes_[text.size()] = '\0';
    }
    char* get() { return bytes_; }

private:
    char bytes_[kMaxLine + 1];
};

void copy_town(char16_t* to, const char16_t* from, int max_units) {
    int k = 0;
    for (; k < max_units && from[k] != 0; ++k) to[k] = from[k];
    to[k] = 0;
}

void fill_flags(PersonRecord& p, const PlaceFlags& f) {
    if (p.flag_country == 0) p.flag_country = f.country;
    if (p.flag_region == 0) p.flag_region = f.region;
    if (p.flag_department == 0) p.flag_department = f.department;
}

void fill_flags(PlaceFlags& to, const PlaceFlags& f) {
    if (to.country == 0) to.country = f.country;
    if (to.region == 0) to.region = f.region;
    if (to.department == 0) to.department = f.department;
}

// GedcomLanguage of a LANG value, -1 when the value is not one of the seven.
int language_of(std::string_view text) {
    static constexpr std::string_view kNames[] = {"Frenc",   "English",    "German", "Spanish",
                                                  "Italian", "Portuguese", "Dutch"};
    for (int k = 0; k < 7; ++k)
        if (starts_with(text, kNames[k])) return k;
    return -1;
}

// Person index of a reference that must already exist (direct numbering: an index up to the
// largest INDI number; reading order: the highest index carrying the number, or the identifier
// when identifiers do not number). 0 when none.
int existing_person(const ReadContext& c, std::string_view text) {
    if (names_no_one(text)) return 0;
    if (c.by_identifier) return c.people.find(identifier_of(text));
    int number = 0;
    if (!read_reference(text, number)) return 0;
    if (c.direct) return number <= c.largest ? number : 0;
    return c.ids.find(number);
}

// Number of a family's identifier when identifiers do not number: the one it got when first met
// (by a FAMC line or its own record), else the next. 0 for no identifier, -1 when the index
// cannot grow.
int family_of(ReadContext& c, std::string_view text) {
    const std::string_view id = identifier_of(text);
    if (id.empty()) return 0;
    if (const int known = c.families.find(id)) return known;
    const int number = c.family_count + 1;
    if (!c.families.set(id, number)) return -1;
    c.family_count = number;
    return number;
}

std::uint64_t hash_of(std::string_view key) {
    std::uint64_t h = 14695981039346656037ull;  // FNV-1a
    for (const char ch : key) h = (h ^ static_cast<unsigned char>(ch)) * 1099511628211ull;
    return h ^ (h >> 29);
}

}  // namespace

bool identifiers_differ(const GedcomBuffer& buffer, std::vector<int> numbers) {
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    std::vector<std::string_view> first(numbers.size());
    LineCursor cursor(buffer.data(), buffer.size());
    std::string_view raw;
    Line line;
    while (cursor.next(raw)) {
        if (!split_line(raw, line) || line.level != 0) continue;
        if (line.tag.empty() || line.tag[0] != '@' || !starts_with(line.text, "INDI")) continue;
        int number = 0;
        if (!read_reference(line.tag, number)) continue;
        const auto it = std::lower_bound(numbers.begin(), numbers.end(), number);
        if (it == numbers.end() || *it != number) continue;
        std::string_view& seen = first[static_cast<std::size_t>(it - numbers.begin())];
        const std::string_view id = identifier_of(line.tag);
        if (seen.data() == nullptr)
            seen = id;
        else if (seen != id)
            return true;
    }
    return false;
}

bool TextIndex::reserve(std::size_t expected) {
    std::size_t capacity = 64;
    while (capacity < expected * 2) capacity *= 2;
    slots_.reset(new (std::nothrow) Slot[capacity]());
    mask_ = slots_ ? capacity - 1 : 0;
    used_ = 0;
    return slots_ != nullptr;
}

TextIndex::Slot* TextIndex::slot_of(std::string_view key) const {
    for (std::size_t i = hash_of(key) & mask_;; i = (i + 1) & mask_) {
        Slot& slot = slots_[i];
        if (slot.data == nullptr || (slot.size == key.size() && std::memcmp(slot.data, key.data(), key.size()) == 0))
            return &slot;
    }
}

int TextIndex::find(std::string_view key) const {
    if (!slots_ || key.empty()) return 0;
    const Slot* slot = slot_of(key);
    return slot->data != nullptr ? slot->number : 0;
}

bool TextIndex::set(std::string_view key, int number) {
    if (key.empty()) return true;
    if (!slots_ && !reserve(0)) return false;
    if ((used_ + 1) * 2 > mask_ + 1 && !grow()) return false;
    Slot* slot = slot_of(key);
    if (slot->data == nullptr) {
        slot->data = key.data();
        slot->size = static_cast<std::uint32_t>(key.size());
        ++used_;
    }
    slot->number = number;
    return true;
}

bool TextIndex::grow() {
    const std::size_t capacity = (mask_ + 1) * 2;
    std::unique_ptr<Slot[]> old(new (std::nothrow) Slot[capacity]());
    if (!old) return false;
    old.swap(slots_);
    const std::size_t old_capacity = mask_ + 1;
    mask_ = capacity - 1;
    for (std::size_t k = 0; k < old_capacity; ++k)
        if (old[k].data != nullptr) *slot_of(std::string_view(old[k].data, old[k].size)) = old[k];
    return true;
}

bool PersonIndex::reserve(std::size_t expected) {
    entries_.reset(new (std::nothrow) Entry[expected > 0 ? expected : 1]);
    capacity_ = entries_ ? expected : 0;
    size_ = 0;
    sorted_ = true;
    repeats_ = false;
    return entries_ != nullptr;
}

void PersonIndex::set(int number, int index) {
    if (number == 0) return;
    if (size_ == capacity_) return;  // pass 1 sets at most one number per counted individual
    if (size_ > 0 && entries_[size_ - 1].number >= number) {
        if (entries_[size_ - 1].number > number)
            sorted_ = false;
        else
            repeats_ = true;
    }
    entries_[size_++] = {number, index};
}

void PersonIndex::seal(std::vector<int>& repeated) {
    if (!sorted_) {
        // Stable: among equal numbers the highest index stays last.
        std::stable_sort(entries_.get(), entries_.get() + size_,
                         [](const Entry& a, const Entry& b) { return a.number < b.number; });
        sorted_ = true;
        repeats_ = true;  // not known: the numbers were not met in order
    }
    if (!repeats_) return;
    for (std::size_t k = 1; k < size_; ++k)
        if (entries_[k].number == entries_[k - 1].number &&
            (repeated.empty() || repeated.back() != entries_[k].number))
            repeated.push_back(entries_[k].number);
}

int PersonIndex::find(int number) const {
    if (number == 0) return 0;
    const Entry* begin = entries_.get();
    const Entry* end = begin + size_;
    const Entry* it = std::upper_bound(begin, end, number,
                                       [](int n, const Entry& e) { return n < e.number; });
    return (it != begin && (it - 1)->number == number) ? (it - 1)->index : 0;
}

int count_individuals_in(const char* data, std::size_t size, std::size_t begin, std::size_t end, int& largest,
                         bool& numbered) {
    largest = 0;
    numbered = true;
    int count = 0;
    LineCursor cursor(data + begin, size - begin);
    std::string_view raw;
    Line line;
    while (cursor.next(raw) && raw.data() < data + end) {
        if (!raw.empty() && (raw[0] == '1' || raw[0] == '2')) continue;
        if (!split_line(raw, line) || line.level != 0) continue;
        if (line.tag.empty() || line.tag[0] != '@' || !starts_with(line.text, "INDI")) continue;
        ++count;
        int number = 0;
        if (!numbers_a_person(line.tag, number)) numbered = false;
        if (number > largest) largest = number;
    }
    return count;
}

// A table grown for index i gets the capacity i + kGrowthSlack (its records cleared up to one
// past it): the serial read's steps, which the pieces of pass 1 work out again afterwards.
constexpr int kGrowthSlack = 1023;

bool ensure_person(ChartState& state, long long i) {
    if (i < state.person_capacity) return true;
    // The new capacity and the cleared range up to one record past it must stay ints.
    if (i > INT_MAX - kGrowthSlack - 2) return false;
    const std::size_t records = static_cast<std::size_t>(i) + kGrowthSlack + 2;
    void* grown = platform::reallocate_large(static_cast<void*>(state.persons), records * sizeof(PersonRecord));
    if (grown == nullptr) return false;
    state.persons = static_cast<PersonRecord*>(grown);
    init_persons(state.persons, state.person_capacity, static_cast<int>(i) + kGrowthSlack + 1);
    state.person_capacity = static_cast<int>(i) + kGrowthSlack;
    return true;
}

namespace {

// ---- Pieces: a large file is read by all threads, each its own pieces of whole records.

// The lines that start in [from, to), from a line start.
template <typename OnLine>
void for_lines(const GedcomBuffer& buffer, std::size_t from, std::size_t to, OnLine on_line) {
    LineCursor cursor(buffer.data() + from, buffer.size() - from);
    const char* const end = buffer.data() + to;
    std::string_view raw;
    while (cursor.next(raw) && raw.data() < end)
        if (!on_line(raw)) return;
}

// Progress of a pass read in pieces, once all are read (the host is not to be called from other
// threads, and a read that must start again serially shows its own): every step the serial
// read shows.
template <typename Piece>
void show_piece_progress(ChartState& state, int pass, const std::vector<Piece>& pieces) {
    long total = 0;
    for (const Piece& piece : pieces) total += piece.lines;
    for (long shown = kProgressStep; shown <= total; shown += kProgressStep) show_progress(state, pass, shown);
}

// ---- Pass 1.

// What a piece of pass 1 read in parallel leaves for the serial end.
struct IndividualPiece {
    std::size_t from = 0, to = 0;
    long lines = 0;
    /// Reading-order numbering: the individuals before the piece, and those it has met.
    int first_person = 0;
    int individuals = 0;
    /// Reading-order numbering: identifier number and person of each individual, in order.
    std::vector<std::pair<int, int>> numbers;
    int largest_person = 0;
    /// Persons above every earlier one of the piece, in reading order: the table's growth
    /// steps are worked out from them afterwards, as a serial read would have taken them.
    std::vector<int> highs;
    /// Records other than individuals that write the dummy record 0, [from, to) each: read
    /// again afterwards, in file order.
    std::vector<std::pair<std::size_t, std::size_t>> zero_records;
    /// A number met twice, or a CHAR or LANG line that changes the reading: the file is read
    /// serially instead.
    bool serial_needed = false;
};

// Pass 1 over a range of lines. Alone it reads everything in order. For a piece read in
// parallel (`piece` set) it also claims each person, so that two pieces never write one record,
// and with `deferred` it leaves what is shared (record 0, the code page, the language) to the
// serial end instead of writing it.
class IndividualReader {
public:
    IndividualReader(ReadContext& c, IndividualPiece* piece = nullptr, std::atomic<std::uint8_t>* claimed = nullptr,
                     bool deferred = false)
        : c_(c), s_(c.state), piece_(piece), claimed_(claimed), deferred_(deferred) {}

    /// The lines of [from, to), with the progress shown when `progress` (the whole file read
    /// alone). False when the table could not grow.
    bool read(const GedcomBuffer& buffer, std::size_t from, std::size_t to, long* lines_read, bool progress = false) {
        bool ok = true;
        long lines = 0;
        const char* data = buffer.data();
        for_lines(buffer, from, to, [&](std::string_view raw) {
            ++lines;
            if (progress && lines % kProgressStep == 0) show_progress(s_, 1, lines);
            ok = read_line(raw, static_cast<std::size_t>(raw.data() - data));
            return ok && !(piece_ && piece_->serial_needed);
        });
        // A piece that gave up stops on a person it may not own.
        if (ok && !(piece_ && piece_->serial_needed)) {
            finish_event();
            finish_person();
        }
        close_zero_record(to);
        if (lines_read) *lines_read = lines;
        return ok;
    }

private:
    bool read_line(std::string_view raw, std::size_t at) {
        Line line;
        if (!split_line(raw, line) || (line.level > 2 && line.level != kRecordWithoutText)) return true;
        const char first = line.tag.empty() ? '\0' : line.tag[0];
        if (line.level == 0 || line.level == kRecordWithoutText) {
            // Every level-0 line ends the person before it.
            finish_event();
            finish_person();
            person_ = 0;
            close_zero_record(at);
            record_start_ = at;
            if (first == '@' && starts_with(line.text, "INDI")) return start_individual(line.tag);
            // Other records land in the dummy record 0, and so does an individual without
            // identifier: no line can name it, so it would stand alone, out of every chart.
            person_ = 0;
            return true;
        }

        PersonRecord& p = s_.persons[person_];
        if (line.level == 1) {
            // Family links leave the current event as it is; any other tag (FACT, FCOM...) ends it.
            if (first == 'F' && (starts_with(line.tag, "FAMC") || starts_with(line.tag, "FAMS"))) {
                int family = 0;
                if (line.tag[3] != 'C' || names_no_one(line.text)) return true;
                if (defer_zero()) return true;
                if (c_.by_identifier) {
                    family = family_of(c_, line.text);
                    if (family < 0) return false;
                    if (family == 0) return true;
                } else if (!read_reference(line.text, family)) {
                    return true;
                }
                if ((s_.biologique == 1 && p.famc == 0) || (s_.biologique == 0 && p.famc >= 0)) p.famc = family;
                p.has_famc = 1;
                return true;
            }
            finish_event();
            switch (first) {
                case 'B':
                    if (starts_with(line.tag, "BIRT"))
                        start_event(kBirth, at);
                    else if (starts_with(line.tag, "BAPM"))
                        start_event(kChristening, at);
                    else if (starts_with(line.tag, "BURI"))
                        start_event(kBurial, at);
                    break;
                case 'C':
                    // CHR alone: CHRA is an adult christening, no stand-in for the birth.
                    if (line.tag == "CHR")
                        start_event(kChristening, at);
                    else if (starts_with(line.tag, "CHAR"))
                        set_code_page(c_.charset.code_page_of(line.text));
                    break;
                case 'D':
                    if (starts_with(line.tag, "DEAT")) start_event(kDeath, at);
                    break;
                case 'L':
                    if (starts_with(line.tag, "LANG")) set_language(language_of(line.text));
                    break;
                case 'N':
                    if (starts_with(line.tag, "NAME")) {
                        TextCopy text(line.text);
                        read_name(s_, text.get(), person_);
                    } else if (starts_with(line.tag, "NATI") && !defer_zero()) {
                        TextCopy text(line.text);
                        read_nationality(s_, text.get(), person_);
                        choice_.nationality = p.flag_country;
                        choice_.nationality_at = at;
                        choice_.has_nationality = true;
                    }
                    break;
                case 'S':
                    if (starts_with(line.tag, "SEX") && !defer_zero())
                        p.sex = sex_of_value(line.text);
                    break;
                default:
                    break;
            }
            return true;
        }

        // Level 2: values of the current event, and the pedigree of the last FAMC.
        if (first == 'D' && starts_with(line.tag, "DATE")) {
            if (event_.kind != kNoEvent && person_ != 0) {
                TextCopy text(line.text);
                EventDate date;
                if (decode_date(text.get(), date)) {
                    event_.date = date;
                    event_.dated = true;
                }
            }
        } else if (first == 'P' && starts_with(line.tag, "PEDI")) {
            if (!defer_zero() && s_.biologique == 0 && p.famc > 0) p.famc = -p.famc;
        } else if (first == 'P' && starts_with(line.tag, "PLAC") && person_ != 0) {
            if (event_.kind != kNoEvent && !blank(line.text)) {
                TextCopy text(line.text);
                PlaceFlags flags;
                read_place(s_, text.get(), event_.town, flags);
                // As the event's places would be written one after the other: a birth place
                // replaces the flags, a death place fills those still 0.
                if (event_.kind == kBirth || event_.kind == kChristening)
                    event_.flags = flags;
                else
                    fill_flags(event_.flags, flags);
                event_.placed = true;
            }
        }
        return true;
    }

    static bool blank(std::string_view text) {
        return text.find_first_not_of(" \t") == std::string_view::npos;
    }

    void start_event(int kind, std::size_t at) {
        // The town is read only once a place has been written into it.
        event_.kind = kind;
        event_.at = at;
        event_.dated = false;
        event_.placed = false;
        event_.flags = PlaceFlags{};
    }

    // The current event has ended: it tells the person's birth or death, date and place
    // together, when it tells it better than every event before it.
    void finish_event() {
        const Event& e = event_;
        if (e.kind == kNoEvent) return;
        const int rank = event_rank(e.kind, e.dated, e.placed);
        if (rank != 0 && person_ != 0) {
            EventChoice& choice = choice_;
            PersonRecord& p = s_.persons[person_];
            const bool birth = e.kind == kBirth || e.kind == kChristening;
            std::uint8_t& best = birth ? choice.birth_rank : choice.death_rank;
            if (rank > best) {
                best = static_cast<std::uint8_t>(rank);
                (birth ? p.birth_date : p.death_date) = e.dated ? e.date : EventDate{};
                char16_t* town = birth ? p.birth_place : p.death_place;
                int k = 0;
                if (e.placed)
                    for (; k < kPlaceUnits && e.town[k] != 0; ++k) town[k] = e.town[k];
                std::fill(town + k, town + kPlaceUnits, u'\0');
                (birth ? choice.birth_at : choice.death_at) = e.at;
                (birth ? choice.birth_flags : choice.death_flags) = e.flags;
                (birth ? choice.birth_placed : choice.death_placed) = e.placed;
            }
        }
        event_.kind = kNoEvent;
    }

    // The end of one of the current person's records: its flags from the places of the events
    // chosen so far and its nationality, as those lines would have written them in file order
    // (a birth place's replace all three, a death place's fill those still 0, a nationality
    // replaces the country). What was chosen is kept when another record of the person may come.
    void finish_person() {
        if (person_ == 0) return;
        const EventChoice& choice = choice_;
        if (keeps_choices()) c_.choices[static_cast<std::size_t>(person_)] = choice;
        if (!choice.birth_placed && !choice.death_placed && !choice.has_nationality) return;
        enum Kind { kBirthPlace, kDeathPlace, kNationality };
        std::pair<std::uint64_t, Kind> writes[3];
        int n = 0;
        const auto add = [&](std::uint64_t at, Kind kind) {
            int k = n++;
            for (; k > 0 && writes[k - 1].first > at; --k) writes[k] = writes[k - 1];
            writes[k] = {at, kind};
        };
        if (choice.birth_placed) add(choice.birth_at, kBirthPlace);
        if (choice.death_placed) add(choice.death_at, kDeathPlace);
        if (choice.has_nationality) add(choice.nationality_at, kNationality);
        PersonRecord& p = s_.persons[person_];
        p.flag_country = p.flag_region = p.flag_department = 0;
        for (int k = 0; k < n; ++k) {
            switch (writes[k].second) {
                case kBirthPlace:
                    p.flag_country = choice.birth_flags.country;
                    p.flag_region = choice.birth_flags.region;
                    p.flag_department = choice.birth_flags.department;
                    break;
                case kDeathPlace:
                    fill_flags(p, choice.death_flags);
                    break;
                case kNationality:
                    p.flag_country = choice.nationality;
                    break;
            }
        }
    }

    // Only direct numbering read alone can meet one person in several records (pieces read in
    // parallel give up on a number met twice; other numberings make a person of each record).
    bool keeps_choices() const { return c_.direct && !c_.by_identifier && piece_ == nullptr; }

    // What was chosen for the new current person in its earlier records, if any.
    void start_person() {
        choice_ = EventChoice{};
        if (person_ == 0 || !keeps_choices()) return;
        const auto needed = static_cast<std::size_t>(person_) + 1;
        if (c_.choices.size() < needed) c_.choices.resize(needed);
        choice_ = c_.choices[static_cast<std::size_t>(person_)];
    }

    bool start_individual(std::string_view tag) {
        ChartState& s = s_;
        if (c_.by_identifier) {
            person_ = s.person_count + 1;
            s.person_count = person_;
            if (!ensure_person(s, person_)) return false;
            start_person();
            int number = 0;
            s.persons[person_].gedcom_id = numbers_a_person(tag, number) ? number : 0;
            s.persons[person_].index = person_;
            const std::string_view id = identifier_of(tag);
            return c_.people.set(id, person_) && s.identifiers.add(id);
        }
        int number = 0;
        const bool readable = read_reference(tag, number);
        if (c_.direct) {
            person_ = (readable && number <= c_.largest) ? number : 0;
        } else if (piece_) {
            person_ = piece_->first_person + ++piece_->individuals;
        } else {
            person_ = s.person_count + 1;
        }
        if (piece_) {
            // The table was grown for every number beforehand; each record has one reader.
            if (person_ >= s.person_capacity || (person_ != 0 && claimed_[person_].exchange(1) != 0)) {
                piece_->serial_needed = true;
                return true;
            }
            if (person_ > piece_->largest_person) {
                piece_->largest_person = person_;
                piece_->highs.push_back(person_);
            }
            if (person_ == 0 && defer_zero()) return true;
        } else {
            if (person_ > s.person_count) s.person_count = person_;
            if (!ensure_person(s, person_)) return false;
        }
        start_person();
        // A number met again: the same individual written twice, or two identifiers that
        // give one number (then the identifiers cannot number the persons).
        if (c_.direct && s.persons[person_].index != 0) c_.repeated.push_back(number);
        s.persons[person_].gedcom_id = readable ? number : 0;
        s.persons[person_].index = person_;
        if (!c_.direct) {
            if (piece_)
                piece_->numbers.emplace_back(s.persons[person_].gedcom_id, person_);
            else
                c_.ids.set(s.persons[person_].gedcom_id, person_);
        }
        return true;
    }

    // In a deferred piece, a line that would write record 0 marks its record to be read again
    // at the serial end instead.
    bool defer_zero() {
        if (!deferred_ || person_ != 0) return false;
        zero_pending_ = true;
        return true;
    }

    void close_zero_record(std::size_t at) {
        if (zero_pending_) piece_->zero_records.emplace_back(record_start_, at);
        zero_pending_ = false;
    }

    // A deferred piece reads with the values in force when the pieces started: a line that
    // would change them sends the file to the serial read.
    void set_code_page(int code_page) {
        if (!deferred_) {
            s_.code_page = code_page;
            load_code_page(code_page);
        } else if (code_page != s_.code_page) {
            piece_->serial_needed = true;
        }
    }

    void set_language(int language) {
        if (language < 0) return;
        if (!deferred_)
            s_.gedcom_language = language;
        else if (language != s_.gedcom_language)
            piece_->serial_needed = true;
    }

    ReadContext& c_;
    ChartState& s_;
    IndividualPiece* piece_;
    std::atomic<std::uint8_t>* claimed_;
    bool deferred_;
    // A BIRT, CHR, BAPM, DEAT or BURI line and what its DATE and PLAC lines have given so far.
    struct Event {
        int kind = kNoEvent;
        std::size_t at = 0;  // offset of its line
        bool dated = false;
        bool placed = false;
        EventDate date;
        char16_t town[kPlaceUnits];
        PlaceFlags flags;
    };

    int person_ = 0;
    EventChoice choice_;  // the current person's
    Event event_;
    std::size_t record_start_ = 0;
    bool zero_pending_ = false;
};

bool parallel_pass(const ReadContext& c, const GedcomBuffer& buffer) {
    return !c.by_identifier && worth_pieces(buffer.size()) && omp_get_max_threads() > 1;
}

// Pass 1 in pieces, for numbering by identifier number (direct or in reading order). False
// (with the table and the state as they were found, the capacity included) when the file must
// be read serially instead: a number met twice, a CHAR or LANG line that changes the reading, no
// memory for the claims.
bool read_individuals_in_pieces(ReadContext& c, const GedcomBuffer& buffer) {
    ChartState& s = c.state;
    const std::vector<std::size_t> starts = record_piece_starts(buffer.data(), buffer.size());
    const int saved_capacity = s.person_capacity;
    const int saved_language = s.gedcom_language;
    std::vector<IndividualPiece> pieces(starts.size());
    for (std::size_t k = 0; k < starts.size(); ++k) {
        pieces[k].from = starts[k];
        pieces[k].to = k + 1 < starts.size() ? starts[k + 1] : buffer.size();
    }
    // Reading order numbers each piece's individuals after those of the pieces before.
    int individuals = 0;
    if (!c.direct) {
        const auto count = static_cast<long long>(pieces.size());
#pragma omp parallel for schedule(dynamic)
        for (long long k = 0; k < count; ++k) {
            IndividualPiece& piece = pieces[static_cast<std::size_t>(k)];
            int largest = 0;
            bool numbered = true;
            // For now, the piece's own count.
            piece.first_person =
                count_individuals_in(buffer.data(), buffer.size(), piece.from, piece.to, largest, numbered);
        }
        for (IndividualPiece& piece : pieces) {
            const int own = piece.first_person;
            piece.first_person = individuals;
            individuals += own;
        }
    }
    // Room for every person the pieces can meet, so that nobody grows the table meanwhile.
    if (!ensure_person(s, c.direct ? c.largest : individuals)) return false;
    std::unique_ptr<std::atomic<std::uint8_t>[]> claimed(
        new (std::nothrow) std::atomic<std::uint8_t>[static_cast<std::size_t>(s.person_capacity) + 1]);
    const auto give_up = [&] {
        s.person_capacity = saved_capacity;
        s.gedcom_language = saved_language;
        return false;
    };
    if (!claimed) return give_up();
    for (int i = 0; i <= s.person_capacity; ++i) claimed[i].store(0, std::memory_order_relaxed);

    // The first piece holds the header (code page, language): it is read first, and alone.
    {
        IndividualReader first(c, &pieces[0], claimed.get());
        if (!first.read(buffer, pieces[0].from, pieces[0].to, &pieces[0].lines)) return give_up();
        if (pieces[0].serial_needed || !c.repeated.empty()) return give_up();
    }
    const auto count = static_cast<long long>(pieces.size());
    bool out_of_memory = false;
#pragma omp parallel for schedule(dynamic)
    for (long long k = 1; k < count; ++k) {
        IndividualPiece& piece = pieces[static_cast<std::size_t>(k)];
        try {
            IndividualReader reader(c, &piece, claimed.get(), true);
            reader.read(buffer, piece.from, piece.to, &piece.lines);
        } catch (const std::bad_alloc&) {
            // Raised once the loop is over: an exception may not leave a parallel loop.
#pragma omp atomic write
            out_of_memory = true;
        }
    }
    if (out_of_memory) {
        give_up();
        throw std::bad_alloc();
    }
    for (const IndividualPiece& piece : pieces)
        if (piece.serial_needed) return give_up();
    show_piece_progress(s, 1, pieces);

    // What the serial read would have left: record 0 from its records in file order, the person
    // count and the capacity its growth steps would have reached.
    int capacity = saved_capacity;
    for (const IndividualPiece& piece : pieces) {
        for (const auto& [from, to] : piece.zero_records) {
            IndividualReader zero(c);
            zero.read(buffer, from, to, nullptr);
        }
        s.person_count = std::max(s.person_count, piece.largest_person);
        for (const int high : piece.highs)
            if (high >= capacity) capacity = high + kGrowthSlack;
        for (const auto& [number, person] : piece.numbers) c.ids.set(number, person);
    }
    s.person_capacity = capacity;
    return true;
}

}  // namespace

bool read_individuals(ReadContext& c, const GedcomBuffer& buffer) {
    if (parallel_pass(c, buffer)) {
        if (read_individuals_in_pieces(c, buffer)) {
            if (!c.direct) c.ids.seal(c.repeated);
            return true;
        }
        // Back to the state the pass started from.
        ChartState& s = c.state;
        init_persons(s.persons, 0, s.person_capacity);
        s.person_count = 0;
        s.code_page = c.charset.initial;
        c.repeated.clear();
        c.choices.clear();
    }
    IndividualReader reader(c);
    if (!reader.read(buffer, 0, buffer.size(), nullptr, true)) return false;
    if (!c.direct && !c.by_identifier) c.ids.seal(c.repeated);
    return true;
}

namespace {

// ---- Pass 2.

// A town and its flags, as a PLAC line of a family gives them.
struct Town {
    char16_t text[kPlaceUnits];
    PlaceFlags flags;
};

// One write of pass 2 into the table. Read in parallel, a family's writes are recorded in file
// order and made afterwards by one thread, since they depend on what earlier families wrote
// (the union slots).
struct FamilyWrite {
    enum Kind : std::uint8_t { kFather, kMother, kUnion, kDate, kPlace };
    Kind kind;
    std::int32_t a;
    std::int32_t b;
    std::int32_t date;  // index into the piece's dates, -1 when none
    std::int32_t town;  // offset of the town in the piece's town units, -1 when none
};

// What pass 2 carries from line to line within one family record. Every level-0 line ends it:
// the lines of other records belong to no family.
struct FamilyState {
    bool in_family_ = false;
    int husband_ = 0;
    int wife_ = 0;
    int last_child_ = 0;
    int family_ = 0;
    int event_ = kNoEvent;
    // A marriage date and place read while a partner was unknown, for when both are known.
    bool has_pending_date_ = false;
    EventDate pending_date_{};
    bool has_pending_place_ = false;
    Town pending_{};
};

struct FamilyPiece {
    std::size_t from = 0, to = 0;
    long lines = 0;
    std::size_t recorded = 0;  // writes its reader recorded (for tests: most_family_writes)
    std::vector<FamilyWrite> writes;
    std::vector<EventDate> dates;
    /// Each town as its three flags, then its text up to its NUL.
    std::vector<char16_t> town_units;
    bool serial_needed = false;
};

// The writes themselves.
class FamilyTable {
public:
    explicit FamilyTable(ChartState& s) : s_(s) {}

    void parent(int child, bool father, int person) {
        PersonRecord& c = s_.persons[child];
        (father ? c.father : c.mother) = person;
    }

    // The marriage date and place read before the second partner go where their lines would
    // have put them had they come after it.
    void unite(int me, int other, const EventDate* date, const Town* town) {
        link(s_.persons[me], other);
        link(s_.persons[other], me);
        if (date) marriage_date(me, other, *date);
        if (town) place(me, other, *town);
    }

    void marriage_date(int husband, int wife, const EventDate& date) {
        store_marriage(s_, husband, wife, date);
        store_marriage(s_, wife, husband, date);
    }

    void place(int husband, int wife, const Town& town) {
        PersonRecord& h = s_.persons[husband];
        PersonRecord& w = s_.persons[wife];
        // The flags follow the place only into a union that was written: a couple that no
        // slot links (both already had four unions) keeps its flags.
        const bool placed_h = place_into_slots(h, wife, town.text, kPlaceUnits - 1);
        const bool placed_w = place_into_slots(w, husband, town.text, kPlaceUnits - 1);
        if (placed_h || placed_w) {
            fill_flags(h, town.flags);
            fill_flags(w, town.flags);
        }
    }

    void replay(const FamilyPiece& piece) {
        Town town;
        for (const FamilyWrite& w : piece.writes) {
            const EventDate* date = w.date >= 0 ? &piece.dates[static_cast<std::size_t>(w.date)] : nullptr;
            if (w.town >= 0) {
                const char16_t* units = piece.town_units.data() + w.town;
                town.flags = {static_cast<std::int16_t>(units[0]), static_cast<std::int16_t>(units[1]),
                              static_cast<std::int16_t>(units[2])};
                copy_town(town.text, units + 3, kPlaceUnits - 1);
            }
            switch (w.kind) {
                case FamilyWrite::kFather: parent(w.a, true, w.b); break;
                case FamilyWrite::kMother: parent(w.a, false, w.b); break;
                case FamilyWrite::kUnion: unite(w.a, w.b, date, w.town >= 0 ? &town : nullptr); break;
                case FamilyWrite::kDate: marriage_date(w.a, w.b, *date); break;
                case FamilyWrite::kPlace: place(w.a, w.b, town); break;
            }
        }
    }

private:
    static void link(PersonRecord& p, int partner) {
        if (p.union_count >= kMaxUnions) return;
        p.spouse[p.union_count] = partner;
        p.marriage_place[p.union_count][0] = 0;
        ++p.union_count;
    }

    // True when some slot of p links partner (and so took the town).
    static bool place_into_slots(PersonRecord& p, int partner, const char16_t* town, int max_units) {
        bool placed = false;
        for (int k = 0; k < p.union_count; ++k) {
            if (p.spouse[k] != partner) continue;
            copy_town(p.marriage_place[k], town, max_units);
            placed = true;
        }
        return placed;
    }

    ChartState& s_;
};

// The state of pass 2 while it walks one family record. Alone it writes into the table as it
// reads; for a piece read in parallel (`piece` set) it records its writes instead.
class FamilyReader : private FamilyState {
public:
    explicit FamilyReader(ReadContext& c, FamilyPiece* piece = nullptr)
        : c_(c), s_(c.state), table_(c.state), piece_(piece) {}

    bool read(const GedcomBuffer& buffer, std::size_t from, std::size_t to, long* lines_read, bool progress = false) {
        bool ok = true;
        long lines = 0;
        // One call per line would cost more than the work of most lines: all of it is inlined.
        for_lines(buffer, from, to, [&](std::string_view raw) __attribute__((always_inline)) {
            ++lines;
            if (progress && lines % kProgressStep == 0) show_progress(s_, 2, lines);
            Line line;
            if (!split_line(raw, line) || (line.level > 2 && line.level != kRecordWithoutText)) return true;
            ok = read_line(line);
            return ok && !(piece_ && piece_->serial_needed);
        });
        if (lines_read) *lines_read = lines;
        return ok;
    }

private:
    [[gnu::always_inline]] bool read_line(const Line& line) {
        const char first = line.tag.empty() ? '\0' : line.tag[0];
        if (line.level == 0 || line.level == kRecordWithoutText) {
            static_cast<FamilyState&>(*this) = FamilyState{};
            waiting_for_husband_.clear();
            waiting_for_wife_.clear();
            // A family without identifier (GEDCOM 7 allows one that nothing names) links its
            // partners and children all the same.
            if ((first == '@' && starts_with(line.text, "FAM")) || starts_with(line.tag, "FAM"))
                return start_family(first == '@' ? line.tag : std::string_view());
            return true;
        }
        if (!in_family_) return true;
        if (line.level == 1) {
            const int previous = event_;
            event_ = kNoEvent;
            switch (first) {
                case 'H':
                    if (starts_with(line.tag, "HUSB")) return add_partner(line.text, true);
                    break;
                case 'W':
                    if (starts_with(line.tag, "WIFE")) return add_partner(line.text, false);
                    break;
                case 'C':
                    if (starts_with(line.tag, "CHIL")) add_child(line.text);
                    break;
                case 'M':
                    if (starts_with(line.tag, "MARR"))
                        event_ = kMarriage;
                    else if (starts_with(line.tag, "MARC"))
                        event_ = previous == kMarriage ? kNoEvent : kMarriage;
                    break;
                default:
                    break;
            }
            return true;
        }
        if (event_ == kNoEvent) return true;  // pass 2 knows only the marriage and the family line
        if (first == 'D' && starts_with(line.tag, "DATE")) {
            read_date(line.text);
        } else if (first == 'P' && starts_with(line.tag, "PLAC")) {
            read_place_line(line.text);
        }
        return true;
    }

    bool start_family(std::string_view id) {
        in_family_ = true;
        event_ = kFamilyLine;
        if (!c_.by_identifier) {
            read_reference(id, family_);
            return true;
        }
        family_ = family_of(c_, id);
        return family_ >= 0;
    }

    // Person index of a partner; reading order makes a new empty person for an unknown number.
    // 0 when the reference cannot be used, -1 when the table cannot grow.
    int partner_index(std::string_view text) {
        if (c_.by_identifier) {
            const std::string_view id = identifier_of(text);
            if (id.empty()) return 0;
            if (const int known = c_.people.find(id)) return known;
            const int index = s_.person_count + 1;
            s_.person_count = index;
            return ensure_person(s_, index) ? index : -1;
        }
        int number = 0;
        if (!read_reference(text, number)) return 0;
        int index;
        if (c_.direct) {
            if (number < 1 || number > c_.largest) return 0;
            index = number;
            if (piece_) {
                // Pass 1 counted up to the largest number and grew the table past it.
                if (index > s_.person_count || index >= s_.person_capacity) piece_->serial_needed = true;
                return piece_->serial_needed ? 0 : index;
            }
            if (index > s_.person_count) s_.person_count = index;
        } else {
            index = c_.ids.find(number);
            if (index != 0) return index;
            if (piece_) {
                // A new person: only in file order, by the serial read.
                piece_->serial_needed = true;
                return 0;
            }
            index = s_.person_count + 1;
            s_.person_count = index;
        }
        return ensure_person(s_, index) ? index : -1;
    }

    bool add_partner(std::string_view text, bool is_husband) {
        if (text.empty() || starts_with(text, "null") || names_no_one(text)) return true;
        const int me = partner_index(text);
        if (me < 0) return false;
        if (me == 0) return true;
        (is_husband ? husband_ : wife_) = me;
        const int other = is_husband ? wife_ : husband_;
        // The lines of a family come in any order: the children listed before the first line of
        // this role get this partner too, and the last child read gets a partner named again. A
        // child waits for one line of each role, so no line walks a child twice.
        std::vector<int>& waiting = is_husband ? waiting_for_husband_ : waiting_for_wife_;
        for (const int child : waiting) parent(child, is_husband, me);
        if (last_child_ != 0 && (waiting.empty() || waiting.back() != last_child_)) parent(last_child_, is_husband, me);
        waiting.clear();
        if (other == 0) return true;
        const EventDate* date = has_pending_date_ ? &pending_date_ : nullptr;
        const Town* place = has_pending_place_ ? &pending_ : nullptr;
        if (!piece_) {
            table_.unite(me, other, date, place);
            return true;
        }
        record(FamilyWrite::kUnion, me, other, date, place);
        return true;
    }

    void add_child(std::string_view text) {
        const int child = existing_person(c_, text);
        const int count = s_.person_count;
        const PersonRecord* persons = s_.persons;
        // Pass 2 never changes what this looks at: the pieces read it safely side by side.
        if (child == 0 || child > count ||
            (s_.biologique == 1 && persons[child].has_famc && persons[child].famc != family_)) {
            last_child_ = 0;
            return;
        }
        if (wife_ > 0 && wife_ <= count) parent(child, false, wife_);
        if (husband_ > 0 && husband_ <= count) parent(child, true, husband_);
        // Partners first, the common order, keep no list.
        if (husband_ == 0) waiting_for_husband_.push_back(child);
        if (wife_ == 0) waiting_for_wife_.push_back(child);
        last_child_ = child;
    }

    void parent(int child, bool father, int person) {
        if (!piece_) {
            table_.parent(child, father, person);
            return;
        }
        piece_->writes.push_back({father ? FamilyWrite::kFather : FamilyWrite::kMother, child, person, -1, -1});
    }

    void read_date(std::string_view value) {
        TextCopy text(value);
        EventDate date;
        if (!decode_date(text.get(), date)) return;
        // Until both partners are known no union slot links them: the date only waits.
        if (husband_ != 0 && wife_ != 0) {
            if (!piece_)
                table_.marriage_date(husband_, wife_, date);
            else
                record(FamilyWrite::kDate, husband_, wife_, &date, nullptr);
        }
        pending_date_ = date;
        has_pending_date_ = true;
    }

    void read_place_line(std::string_view value) {
        TextCopy text(value);
        if (husband_ != 0 && wife_ != 0) {
            Town town;
            read_place(s_, text.get(), town.text, town.flags);
            if (!piece_)
                table_.place(husband_, wife_, town);
            else
                record(FamilyWrite::kPlace, husband_, wife_, nullptr, &town);
        } else {
            // The last place's town; the flags as the places' lines in turn would fill them.
            PlaceFlags flags;
            read_place(s_, text.get(), pending_.text, flags);
            if (has_pending_place_)
                fill_flags(pending_.flags, flags);
            else
                pending_.flags = flags;
            has_pending_place_ = true;
        }
    }

    void record(FamilyWrite::Kind kind, int a, int b, const EventDate* date, const Town* town) {
        FamilyWrite w{kind, a, b, -1, -1};
        if (date) {
            w.date = static_cast<std::int32_t>(piece_->dates.size());
            piece_->dates.push_back(*date);
        }
        if (town) {
            std::vector<char16_t>& units = piece_->town_units;
            w.town = static_cast<std::int32_t>(units.size());
            units.push_back(static_cast<char16_t>(town->flags.country));
            units.push_back(static_cast<char16_t>(town->flags.region));
            units.push_back(static_cast<char16_t>(town->flags.department));
            for (int k = 0; k < kPlaceUnits && town->text[k] != 0; ++k) units.push_back(town->text[k]);
            units.push_back(0);
        }
        piece_->writes.push_back(w);
    }

    ReadContext& c_;
    ChartState& s_;
    FamilyTable table_;
    FamilyPiece* piece_;
    /// The accepted children of the current family read while its husband (wife) was unknown.
    std::vector<int> waiting_for_husband_;
    std::vector<int> waiting_for_wife_;
};

// The write lists of pieces already written, kept for the pieces still to be read: the lists'
// memory is faulted in once and given back once, at the end.
class WriteLists {
public:
    void take(FamilyPiece& piece) {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (free_.empty()) return;
        FamilyPiece& spare = free_.back();
        piece.writes.swap(spare.writes);
        piece.dates.swap(spare.dates);
        piece.town_units.swap(spare.town_units);
        free_.pop_back();
    }
    void give_back(FamilyPiece& piece) {
        piece.writes.clear();
        piece.dates.clear();
        piece.town_units.clear();
        const std::lock_guard<std::mutex> lock(mutex_);
        FamilyPiece& spare = free_.emplace_back();
        spare.writes.swap(piece.writes);
        spare.dates.swap(piece.dates);
        spare.town_units.swap(piece.town_units);
    }

private:
    std::mutex mutex_;
    std::vector<FamilyPiece> free_;
};

// Pass 2 in pieces of whole records: each piece read on any thread into its list of writes, then,
// in file order, its writes made by one thread while the others read the pieces after it. Every
// piece starts with a record's level-0 line, which ends whatever family came before, so no
// piece depends on the one before. One that cannot be read apart (a partner without a record in
// reading order) is read and written in order once every thread is done, and so is every piece
// after it.
bool read_families_in_pieces(ReadContext& c, const GedcomBuffer& buffer) {
    const std::vector<std::size_t> starts = record_piece_starts(buffer.data(), buffer.size());
    set_family_pieces(starts.size());
    std::vector<FamilyPiece> pieces(starts.size());
    for (std::size_t k = 0; k < starts.size(); ++k) {
        pieces[k].from = starts[k];
        pieces[k].to = k + 1 < starts.size() ? starts[k + 1] : buffer.size();
    }
    WriteLists lists;
    FamilyTable table(c.state);
    std::atomic<bool> in_order{false};
    long long first_in_order = -1;
    bool out_of_memory = false;
    const auto count = static_cast<long long>(pieces.size());
#pragma omp parallel for ordered schedule(dynamic, 1)
    for (long long k = 0; k < count; ++k) {
        FamilyPiece& piece = pieces[static_cast<std::size_t>(k)];
        try {
            if (!in_order.load(std::memory_order_relaxed)) {
                lists.take(piece);
                // Room for a write per line, a date per two lines and a town unit per byte
                // (lines are 20 bytes and more): only what is used is ever touched.
                const std::size_t bytes = piece.to - piece.from;
                piece.writes.reserve(bytes / 20 + 16);
                piece.dates.reserve(bytes / 40 + 16);
                piece.town_units.reserve(bytes / 2 + 16);
                FamilyReader reader(c, &piece);
                reader.read(buffer, piece.from, piece.to, &piece.lines);
                piece.recorded = piece.writes.size();
            }
        } catch (const std::bad_alloc&) {
            // Raised once the loop is over: an exception may not leave a parallel loop.
#pragma omp atomic write
            out_of_memory = true;
        }
#pragma omp ordered
        {
            bool failed;
#pragma omp atomic read
            failed = out_of_memory;
            if (!failed) {
                try {
                    if (!in_order.load(std::memory_order_relaxed) && piece.serial_needed) {
                        // Read alone once every thread is done, as it may grow the table.
                        in_order.store(true, std::memory_order_relaxed);
                        first_in_order = k;
                    }
                    if (!in_order.load(std::memory_order_relaxed)) table.replay(piece);
                    lists.give_back(piece);
                } catch (const std::bad_alloc&) {
#pragma omp atomic write
                    out_of_memory = true;
                }
            }
        }
    }
    if (out_of_memory) throw std::bad_alloc();
    std::size_t most = 0;
    for (const FamilyPiece& piece : pieces) most = std::max(most, piece.recorded);
    set_most_family_writes(most);
    if (first_in_order >= 0) {
        for (long long k = first_in_order; k < count; ++k) {
            FamilyPiece& piece = pieces[static_cast<std::size_t>(k)];
            FamilyReader alone(c);
            if (!alone.read(buffer, piece.from, piece.to, &piece.lines)) return false;
        }
    }
    show_piece_progress(c.state, 2, pieces);
    return true;
}

}  // namespace

bool read_families(ReadContext& context, const GedcomBuffer& buffer) {
    set_most_family_writes(0);
    set_family_pieces(0);
    if (parallel_pass(context, buffer)) return read_families_in_pieces(context, buffer);
    FamilyReader reader(context);
    return reader.read(buffer, 0, buffer.size(), nullptr, true);
}

void link_children(ChartState& state) {
    PersonRecord* persons = state.persons;
    const int count = state.person_count;
    const auto add_child = [persons](int parent, int child) {
        PersonRecord& p = persons[parent];
        if (p.child_count < kMaxChildren) p.child[p.child_count] = child;
        ++p.child_count;
    };
    // Waking the team costs more than a small table's reset.
    constexpr int kParallelFrom = 8192;
    std::unique_ptr<std::int32_t[]> parents;
    if (count >= kParallelFrom) parents.reset(new (std::nothrow) std::int32_t[2 * (static_cast<std::size_t>(count) + 1)]);
    if (!parents) {
        for (int i = 1; i <= count; ++i) {
            persons[i].child_count = 0;
            persons[i].index = i;
        }
        for (int i = 1; i <= count; ++i)
            for (const int parent : {persons[i].father, persons[i].mother})
                if (parent > 0 && parent <= count) add_child(parent, i);
        return;
    }
    // Each thread lists the children of its own range of parents, from a compact copy of the
    // links: every list in person order, as one walk over the table makes it.
#pragma omp parallel
    {
#pragma omp for schedule(static)
        for (int i = 1; i <= count; ++i) {
            persons[i].child_count = 0;
            persons[i].index = i;
            parents[2 * static_cast<std::size_t>(i)] = persons[i].father;
            parents[2 * static_cast<std::size_t>(i) + 1] = persons[i].mother;
        }
        const long long threads = omp_get_num_threads();
        const long long t = omp_get_thread_num();
        const auto low = static_cast<int>(1 + count * t / threads);
        const auto high = static_cast<int>(1 + count * (t + 1) / threads);
        for (int i = 1; i <= count; ++i) {
            for (int side = 0; side < 2; ++side) {
                const int parent = parents[2 * static_cast<std::size_t>(i) + static_cast<std::size_t>(side)];
                if (parent >= low && parent < high) add_child(parent, i);
            }
        }
    }
}

}  // namespace quorvel::model::gedcom
