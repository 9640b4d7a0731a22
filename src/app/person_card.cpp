#include "app/person_card.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <string_view>
#include <vector>

#include "model/charset.h"
#include "model/chart_state.h"
#include "model/dates.h"
#include "model/gedcom_lines.h"
#include "model/gedcom_reader.h"
#include "model/places.h"
#include "model/texte.h"
#include "platform/text_codec.h"

namespace quorvel::app {

namespace {

enum class Page { events, religion };

struct EventRow {
    Page page;
    int date_id;
    int place_id;  // 0: the row has no place
    // A row that tells a birth or death shows one of its events whole, the one the chart takes
    // (see the reader): the first with a date, else the first with a place. The others show
    // each line's value as it comes.
    bool whole = false;
    // An event the chart never takes (an adult christening) shows in its row only when none of
    // the row's other events tells anything.
    bool fallback = false;
};

struct EventTag {
    std::string_view tag;
    EventRow row;
};

constexpr EventTag kEventTags[] = {
    {"BIRT", {Page::events, 1041, 1042, true}},   {"CREM", {Page::events, 1060, 1061}},
    {"DEAT", {Page::events, 1045, 1046, true}},   {"BURI", {Page::events, 1047, 1048, true}},
    {"RETI", {Page::events, 1049, 0}},            {"CHR", {Page::religion, 1043, 1044, true}},
    {"CHRA", {Page::religion, 1043, 1044, true, true}}, {"BAPM", {Page::religion, 1043, 1044, true}},
    {"BAPL", {Page::religion, 1050, 1051}}, {"BARM", {Page::religion, 1052, 1053}},
    {"BASM", {Page::religion, 1052, 1053}}, {"CONF", {Page::religion, 1056, 1057}},
    {"CONL", {Page::religion, 1058, 1059}}, {"BLES", {Page::religion, 1054, 1055}},
    {"FCOM", {Page::religion, 1060, 1061}},
};

constexpr int kGivenNames = 1018, kSurname = 1016, kTitle = 1049, kClass = 1027, kOccupation = 1026;
constexpr int kSex = 1017, kNickname = 1019, kHealthNumber = 1020, kReligion = 1021, kCertificate = 1022;
constexpr int kMale = 40, kFemale = 41;
constexpr std::size_t kConvertedUnits = 255;
constexpr char kEndOfText = 0x1A;  // ends the data of a file read as text

struct Line {
    int level = 0;
    std::string_view tag;
    std::string_view value;
};

bool blank(char c) { return c == ' ' || c == '\t'; }

std::string_view next_field(std::string_view& rest) {
    std::size_t i = 0;
    while (i < rest.size() && blank(rest[i])) ++i;
    std::size_t j = i;
    while (j < rest.size() && !blank(rest[j])) ++j;
    const std::string_view field = rest.substr(i, j - i);
    rest.remove_prefix(j);
    return field;
}

Line split(std::string_view text) {
    Line line;
    const std::string_view level = next_field(text);
    line.tag = next_field(text);
    std::size_t i = 0;
    while (i < text.size() && blank(text[i])) ++i;
    line.value = text.substr(i);
    // A level that is not a number counts as 0; a long run of digits is no level either.
    long long value = 0;
    bool digits = !level.empty() && level.size() <= 9;
    for (char c : level) digits = digits && model::gedcom::is_digit(c);
    if (digits)
        for (char c : level) value = value * 10 + (c - '0');
    line.level = digits ? static_cast<int>(value) : 0;
    return line;
}

std::u16string as_text(const char16_t* text) { return text ? std::u16string(text) : std::u16string(); }

template <std::size_t N>
std::u16string record_text(const char16_t (&text)[N]) {
    std::size_t n = 0;
    while (n < N && text[n] != 0) ++n;
    return std::u16string(text, n);
}

class CardReader {
public:
    CardReader(const model::ChartState& state, int person, PersonCard& card)
        : state_(state), card_(card), person_(person) {
        const model::PersonRecord* copy = state.persons_copy;
        gedcom_id_ = copy != nullptr && person >= 0 ? copy[person].gedcom_id : 0;
        // Identifiers that do not number their persons are matched as written.
        by_identifier_ = !state.identifiers.empty();
        if (by_identifier_ && copy != nullptr && person >= 0) identifier_ = state.identifiers.of(copy[person].index);
    }

    void read(std::string_view raw) {
        const Line line = split(raw);
        if (line.level == 0) {
            finish_event();
            inside_ = false;
            int number = 0;
            if (line.tag.empty() || line.tag[0] != '@' || line.value.substr(0, 4) != "INDI") return;
            if (by_identifier_)
                inside_ = !identifier_.empty() && model::gedcom::identifier_of(line.tag) == identifier_;
            else if (model::gedcom::read_reference(line.tag, number))
                inside_ = gedcom_id_ != 0 && number == gedcom_id_;
            return;
        }
        if (!inside_ || line.level > 2) return;
        if (line.level == 1)
            level_one(line);
        else
            level_two(line);
    }

    /// The end of the file.
    void finish() { finish_event(); }

private:
    // What the DATE and PLAC lines of the current event of a whole row have given.
    struct Occurrence {
        std::u16string date;
        std::u16string place;
        bool has_date = false;
        bool has_place = false;
        bool dated = false;   // a date the reader reads
        bool placed = false;  // a place that is not blank
    };

    // The value in the file's character set, at most 255 characters.
    std::u16string converted(std::string_view value) const {
        const std::string bytes(value);  // up to a NUL, as the reader reads its texts
        std::u16string text = model::decode_by_code_page(bytes.c_str(), state_.code_page);
        if (text.size() > kConvertedUnits) {
            std::size_t cut = kConvertedUnits;
            if (text[cut - 1] >= 0xD800 && text[cut - 1] <= 0xDBFF) --cut;  // never half a pair
            text.resize(cut);
        }
        return text;
    }
    static std::u16string ansi(std::string_view value) { return platform::cp1252_to_utf16(value); }

    void level_one(const Line& line) {
        finish_event();
        const std::string_view tag = line.tag;
        if (tag == "NAME") {
            const model::PersonRecord& p = state_.persons_copy[person_];
            card_.personal[kGivenNames] = record_text(p.given_names);
            card_.personal[kSurname] = record_text(p.surname);
        } else if (tag == "SEX") {
            card_.personal[kSex] = as_text(model::texte(static_cast<model::TextKey>(
                model::sex_of_value(line.value) == model::SEX_MALE ? kMale : kFemale)));
        } else if (tag == "OCCU") {
            card_.personal[kOccupation] = converted(line.value);
        } else if (tag == "CAST") {
            card_.personal[kClass] = converted(line.value);
        } else if (tag == "SSN") {
            card_.personal[kHealthNumber] = ansi(line.value);
        } else if (tag == "RELI") {
            card_.personal[kReligion] = converted(line.value);
        } else if (tag == "GRAD") {
            card_.personal[kCertificate] = converted(line.value);
        } else {
            for (const EventTag& e : kEventTags)
                if (tag == e.tag) event_ = &e.row;
        }
    }

    void level_two(const Line& line) {
        const std::string_view tag = line.tag;
        if (tag == "DATE") {
            if (!event_) return;
            if (!event_->whole) {
                page(event_->page)[event_->date_id] = ansi(line.value);
                return;
            }
            occurrence_.date = ansi(line.value);
            occurrence_.has_date = true;
            const std::string bytes(line.value);
            model::EventDate date;
            occurrence_.dated = occurrence_.dated || model::decode_date(bytes.c_str(), date);
        } else if (tag == "PLAC") {
            std::string bytes(line.value);
            char16_t town[model::kPlaceUnits] = {};
            std::int16_t country = 0, region = 0, department = 0;
            model::split_place(state_, bytes.data(), town, country, region, department);
            if (!event_ || event_->place_id == 0) return;
            if (!event_->whole) {
                page(event_->page)[event_->place_id] = record_text(town);
                return;
            }
            occurrence_.place = record_text(town);
            occurrence_.has_place = true;
            occurrence_.placed =
                occurrence_.placed || line.value.find_first_not_of(" \t") != std::string_view::npos;
        } else if (tag == "NPFX" || tag == "TITL") {
            card_.personal[kTitle] = converted(line.value);
        } else if (tag == "CAST") {
            card_.personal[kClass] = converted(line.value);
        } else if (tag == "SURN") {
            card_.personal[kNickname] = converted(line.value);
        }
    }

    std::map<int, std::u16string>& page(Page p) { return p == Page::events ? card_.events : card_.religion; }

    // The event of a whole row ends: it takes the row when it tells more than every event before
    // it (a date, else a place, else a date the chart cannot read).
    void finish_event() {
        if (event_ != nullptr && event_->whole) commit(*event_, occurrence_);
        event_ = nullptr;
        occurrence_ = Occurrence{};
    }

    void commit(const EventRow& row, const Occurrence& o) {
        constexpr int kFallbackRanks = 3;
        int rank = o.dated ? 3 : o.placed ? 2 : o.has_date ? 1 : 0;
        if (rank != 0 && !row.fallback) rank += kFallbackRanks;
        int& best = best_rank_[row.date_id];
        if (rank <= best) return;
        best = rank;
        std::map<int, std::u16string>& shown = page(row.page);
        if (o.has_date)
            shown[row.date_id] = o.date;
        else
            shown.erase(row.date_id);
        if (o.has_place)
            shown[row.place_id] = o.place;
        else
            shown.erase(row.place_id);
    }


    const model::ChartState& state_;
    PersonCard& card_;
    int person_;
    int gedcom_id_ = 0;
    bool by_identifier_ = false;
    std::string_view identifier_;  // the person's own, when identifiers do not number persons
    bool inside_ = false;
    const EventRow* event_ = nullptr;
    Occurrence occurrence_;
    std::map<int, int> best_rank_;  // by the date id of a whole row
};

}  // namespace

CardSource read_person_card(const model::ChartState& state, int person, PersonCard& card) {
    card = PersonCard{};
    if (state.gedcom_path.empty()) return CardSource::no_file;
    std::ifstream file(state.gedcom_path, std::ios::binary);
    if (!file) return CardSource::open_failed;
    CardReader reader(state, person, card);
    // A UTF-16 file is read as the reader read it: converted to UTF-8 whole.
    unsigned char head[64];
    file.read(reinterpret_cast<char*>(head), sizeof head);
    std::size_t mark = 0;
    const model::RawEncoding encoding = model::raw_encoding(head, static_cast<std::size_t>(file.gcount()), mark);
    if (encoding == model::RawEncoding::utf16_le || encoding == model::RawEncoding::utf16_be) {
        model::GedcomBuffer text;
        if (!model::read_whole_file(text, state.gedcom_path)) return CardSource::open_failed;
        std::string_view rest(text.data(), text.size());  // its lines end with LF alone
        while (!rest.empty()) {
            const std::size_t lf = std::min(rest.find('\n'), rest.size());
            reader.read(rest.substr(0, lf));
            rest.remove_prefix(std::min(lf + 1, rest.size()));
        }
        reader.finish();
        return CardSource::read;
    }
    file.clear();
    file.seekg(0);
    std::string line;
    while (std::getline(file, line)) {
        const std::size_t end = line.find(kEndOfText);
        const bool last = end != std::string::npos;
        if (last) line.resize(end);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A lone CR ends a line too, as the reader of the file takes it.
        std::string_view rest = line;
        for (std::size_t cr; (cr = rest.find('\r')) != std::string_view::npos; rest.remove_prefix(cr + 1))
            reader.read(rest.substr(0, cr));
        reader.read(rest);
        if (last) break;
    }
    reader.finish();
    return CardSource::read;
}

}  // namespace quorvel::app
