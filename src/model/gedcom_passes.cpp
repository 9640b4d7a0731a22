#include "model/gedcom_passes.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "model/gedcom_fields.h"
#include "model/gedcom_lines.h"
#include "model/texte.h"
#include "platform/large_memory.h"

namespace quorvel::model::gedcom {

namespace {

constexpr long kProgressStep = 50000;
constexpr int kNoEvent = -1;
constexpr int kBirth = 0;
constexpr int kMarriage = 1;
constexpr int kDeath = 2;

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

int code_page_of(std::string_view text) {
    if (starts_with(text, "ANSE")) return 0;
    if (starts_with(text, "ASCI") || starts_with(text, "IBMPC")) return 2;
    if (starts_with(text, "UTF-8")) return 65001;
    return 1;
}

bool PersonIndex::reserve(std::size_t expected) {
    entries_.reset(new (std::nothrow) Entry[expected > 0 ? expected : 1]);
    capacity_ = entries_ ? expected : 0;
    size_ = 0;
    sorted_ = true;
    repeats_ = false;
    zero_ = 0;
    return entries_ != nullptr;
}

void PersonIndex::set(int number, int index) {
    if (number == 0) {
        zero_ = index;
        return;
    }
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
    if (number == 0) return zero_;
    const Entry* begin = entries_.get();
    const Entry* end = begin + size_;
    const Entry* it = std::upper_bound(begin, end, number,
                                       [](int n, const Entry& e) { return n < e.number; });
    return (it != begin && (it - 1)->number == number) ? (it - 1)->index : 0;
}

bool ensure_person(ChartState& state, long long i) {
    if (i < state.person_capacity) return true;
    // The new capacity i + 1023 and the cleared range up to i + 1024 must stay ints.
    if (i > INT_MAX - 1025) return false;
    const std::size_t records = static_cast<std::size_t>(i) + 1025;
    void* grown = platform::reallocate_large(static_cast<void*>(state.persons), records * sizeof(PersonRecord));
    if (grown == nullptr) return false;
    state.persons = static_cast<PersonRecord*>(grown);
    init_persons(state.persons, state.person_capacity, static_cast<int>(i) + 1024);
    state.person_capacity = static_cast<int>(i) + 1023;
    return true;
}

bool read_individuals(ReadContext& c, const GedcomBuffer& buffer) {
    ChartState& s = c.state;
    LineCursor cursor(buffer.data(), buffer.size());
    std::string_view raw;
    Line line;
    long lines = 0;
    int person = 0;
    int event = kNoEvent;

    while (cursor.next(raw)) {
        if (++lines % kProgressStep == 0) show_progress(s, 1, lines);
        if (!split_line(raw, line) || line.level > 2) continue;
        const char first = line.tag.empty() ? '\0' : line.tag[0];

        if (line.level == 0) {
            event = kNoEvent;
            if (first != '@') continue;
            if (!starts_with(line.text, "INDI")) {
                person = 0;  // other records land in the dummy record 0
                continue;
            }
            if (c.by_identifier) {
                person = s.person_count + 1;
                s.person_count = person;
                if (!ensure_person(s, person)) return false;
                int number = 0;
                s.persons[person].gedcom_id = numbers_a_person(line.tag, number) ? number : 0;
                s.persons[person].index = person;
                const std::string_view id = identifier_of(line.tag);
                if (!c.people.set(id, person) || !s.identifiers.add(id)) return false;
                continue;
            }
            int number = 0;
            const bool readable = read_reference(line.tag, number);
            if (c.direct) {
                person = (readable && number <= c.largest) ? number : 0;
                if (person > s.person_count) s.person_count = person;
            } else {
                person = s.person_count + 1;
                s.person_count = person;
            }
            if (!ensure_person(s, person)) return false;
            // A number met again: the same individual written twice, or two identifiers that
            // give one number (then the identifiers cannot number the persons).
            if (c.direct && s.persons[person].index != 0) c.repeated.push_back(number);
            s.persons[person].gedcom_id = readable ? number : 0;
            s.persons[person].index = person;
            if (!c.direct) c.ids.set(s.persons[person].gedcom_id, person);
            continue;
        }

        PersonRecord& p = s.persons[person];
        if (line.level == 1) {
            if (first == 'F') {  // family links leave the current event as it is
                int family = 0;
                if (!starts_with(line.tag, "FAMC")) continue;
                if (c.by_identifier) {
                    family = family_of(c, line.text);
                    if (family < 0) return false;
                    if (family == 0) continue;
                } else if (!read_reference(line.text, family)) {
                    continue;
                }
                if ((s.biologique == 1 && p.famc == 0) || (s.biologique == 0 && p.famc >= 0)) p.famc = family;
                p.has_famc = 1;
                continue;
            }
            const int previous = event;
            event = kNoEvent;
            switch (first) {
                case 'B':
                    if (starts_with(line.tag, "BIRT"))
                        event = kBirth;
                    else if (starts_with(line.tag, "BAPM"))
                        event = previous == kBirth ? kNoEvent : kBirth;
                    else if (starts_with(line.tag, "BURI"))
                        event = previous == kDeath ? kNoEvent : kDeath;
                    break;
                case 'C':
                    if (starts_with(line.tag, "CHR"))
                        event = previous == kBirth ? kNoEvent : kBirth;
                    else if (starts_with(line.tag, "CHAR"))
                        s.code_page = code_page_of(line.text);
                    break;
                case 'D':
                    if (starts_with(line.tag, "DEAT")) event = kDeath;
                    break;
                case 'L':
                    if (starts_with(line.tag, "LANG")) {
                        const int language = language_of(line.text);
                        if (language >= 0) s.gedcom_language = language;
                    }
                    break;
                case 'N':
                    if (starts_with(line.tag, "NAME")) {
                        TextCopy text(line.text);
                        read_name(s, text.get(), person);
                    } else if (starts_with(line.tag, "NATI")) {
                        TextCopy text(line.text);
                        read_nationality(s, text.get(), person);
                    }
                    break;
                case 'S':
                    if (starts_with(line.tag, "SEX")) p.sex = starts_with(line.text, "M") ? SEX_MALE : SEX_OTHER;
                    break;
                default:
                    break;
            }
            continue;
        }

        // Level 2: values of the current event, and the pedigree of the last FAMC.
        if (first == 'D' && starts_with(line.tag, "DATE")) {
            if (event == kBirth || event == kDeath) {
                TextCopy text(line.text);
                read_event_date(s, text.get(), person, event);
            }
        } else if (first == 'P' && starts_with(line.tag, "PEDI")) {
            if (s.biologique == 0 && p.famc > 0) p.famc = -p.famc;
        } else if (first == 'P' && starts_with(line.tag, "PLAC") && person != 0) {
            if (event == kBirth) {
                TextCopy text(line.text);
                PlaceFlags flags;
                read_place(s, text.get(), p.birth_place, flags);
                p.flag_country = flags.country;
                p.flag_region = flags.region;
                p.flag_department = flags.department;
            } else if (event == kDeath) {
                TextCopy text(line.text);
                PlaceFlags flags;
                read_place(s, text.get(), p.death_place, flags);
                fill_flags(p, flags);
            }
        }
    }
    if (!c.direct && !c.by_identifier) c.ids.seal(c.repeated);
    return true;
}

namespace {

// The state of pass 2 while it walks one family record.
class FamilyReader {
public:
    explicit FamilyReader(ReadContext& c) : c_(c), s_(c.state) {}

    bool run(const GedcomBuffer& buffer) {
        LineCursor cursor(buffer.data(), buffer.size());
        std::string_view raw;
        Line line;
        long lines = 0;
        while (cursor.next(raw)) {
            if (++lines % kProgressStep == 0) show_progress(s_, 2, lines);
            if (!split_line(raw, line) || line.level > 2) continue;
            if (!read_line(line)) return false;
        }
        return true;
    }

private:
    bool read_line(const Line& line) {
        const char first = line.tag.empty() ? '\0' : line.tag[0];
        if (line.level == 0) {
            event_ = kNoEvent;
            if (first == '@' && starts_with(line.text, "FAM")) return start_family(line.tag);
            return true;
        }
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
        if (event_ != kMarriage) return true;
        if (first == 'D' && starts_with(line.tag, "DATE")) {
            read_date(line.text);
        } else if (first == 'P' && starts_with(line.tag, "PLAC")) {
            read_place_line(line.text);
        }
        return true;
    }

    bool start_family(std::string_view id) {
        husband_ = wife_ = last_child_ = 0;
        pending_date_ = EventDate{};
        has_pending_place_ = false;
        pending_town_[0] = 0;
        pending_flags_ = PlaceFlags{};
        event_ = kMarriage;
        family_ = 0;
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
            if (index > s_.person_count) s_.person_count = index;
        } else {
            index = c_.ids.find(number);
            if (index != 0) return index;
            index = s_.person_count + 1;
            s_.person_count = index;
        }
        if (!ensure_person(s_, index)) return -1;
        if (!c_.direct) c_.ids.set(0, index);  // a made-up person carries no identifier number
        return index;
    }

    bool add_partner(std::string_view text, bool is_husband) {
        if (text.empty() || starts_with(text, "null")) return true;
        const int me = partner_index(text);
        if (me < 0) return false;
        if (me == 0) return true;
        (is_husband ? husband_ : wife_) = me;
        const int other = is_husband ? wife_ : husband_;
        PersonRecord* persons = s_.persons;
        if (last_child_ != 0) (is_husband ? persons[last_child_].father : persons[last_child_].mother) = me;
        if (other == 0) return true;

        PersonRecord& a = persons[me];
        PersonRecord& b = persons[other];
        if (has_pending_date() && a.union_count < kMaxUnions && b.union_count < kMaxUnions) {
            copy_day(a.marriage_date[a.union_count]);
            copy_day(b.marriage_date[b.union_count]);
        }
        link(a, other);
        link(b, me);
        if (has_pending_place_ && a.union_count < kMaxUnions && b.union_count < kMaxUnions) {
            place_into_slots(a, other, pending_town_, kPlaceUnits - 2);
            place_into_slots(b, me, pending_town_, kPlaceUnits - 2);
            fill_flags(a, pending_flags_);
            fill_flags(b, pending_flags_);
        }
        return true;
    }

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

    bool has_pending_date() const {
        return pending_date_.year != 0 || pending_date_.month != 0 || pending_date_.day != 0;
    }

    void copy_day(EventDate& slot) const {
        slot.year = pending_date_.year;
        slot.month = pending_date_.month;
        slot.day = pending_date_.day;
    }

    void add_child(std::string_view text) {
        const int child = existing_person(c_, text);
        const int count = s_.person_count;
        PersonRecord* persons = s_.persons;
        if (child == 0 || child > count ||
            (s_.biologique == 1 && persons[child].has_famc && persons[child].famc != family_)) {
            last_child_ = 0;
            return;
        }
        if (wife_ > 0 && wife_ <= count) persons[child].mother = wife_;
        if (husband_ > 0 && husband_ <= count) persons[child].father = husband_;
        last_child_ = child;
    }

    void read_date(std::string_view value) {
        TextCopy text(value);
        // Until both partners are known no union slot links them: the date only waits.
        const bool both = husband_ != 0 && wife_ != 0;
        read_marriage_date(s_, text.get(), both ? husband_ : 0, both ? wife_ : 0, pending_date_);
    }

    void read_place_line(std::string_view value) {
        TextCopy text(value);
        if (husband_ != 0 && wife_ != 0) {
            char16_t town[kPlaceUnits];
            PlaceFlags flags;
            read_place(s_, text.get(), town, flags);
            PersonRecord& h = s_.persons[husband_];
            PersonRecord& w = s_.persons[wife_];
            // The flags follow the place only into a union that was written: a couple that no
            // slot links (both already had four unions) keeps its flags.
            const bool placed_h = place_into_slots(h, wife_, town, kPlaceUnits - 1);
            const bool placed_w = place_into_slots(w, husband_, town, kPlaceUnits - 1);
            if (placed_h || placed_w) {
                fill_flags(h, flags);
                fill_flags(w, flags);
            }
        } else {
            read_place(s_, text.get(), pending_town_, pending_flags_);
            has_pending_place_ = true;
        }
    }

    ReadContext& c_;
    ChartState& s_;
    int husband_ = 0;
    int wife_ = 0;
    int last_child_ = 0;
    int family_ = 0;
    int event_ = kNoEvent;
    EventDate pending_date_{};
    bool has_pending_place_ = false;
    char16_t pending_town_[kPlaceUnits] = {};
    PlaceFlags pending_flags_{};
};

}  // namespace

bool read_families(ReadContext& context, const GedcomBuffer& buffer) {
    FamilyReader reader(context);
    return reader.run(buffer);
}

void link_children(ChartState& state) {
    PersonRecord* persons = state.persons;
    const int count = state.person_count;
    // Waking the team costs more than a small table's reset.
    constexpr int kParallelFrom = 8192;
#pragma omp parallel for schedule(static) if (count >= kParallelFrom)
    for (int i = 1; i <= count; ++i) {
        persons[i].child_count = 0;
        persons[i].index = i;
    }
    for (int i = 1; i <= count; ++i) {
        for (const int parent : {persons[i].father, persons[i].mother}) {
            if (parent <= 0 || parent > count) continue;
            PersonRecord& p = persons[parent];
            if (p.child_count < kMaxChildren) p.child[p.child_count] = i;
            ++p.child_count;
        }
    }
}

}  // namespace quorvel::model::gedcom
