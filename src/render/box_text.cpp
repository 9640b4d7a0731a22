#include "render/box_text.h"

#include "model/charset.h"
#include "model/dates.h"

namespace quorvel::render {

namespace {

bool is_high_surrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

/// Appends to a NUL-terminated buffer, cutting at its capacity without splitting a pair.
class LineBuilder {
  public:
    LineBuilder(char16_t* buffer, std::size_t capacity) : buffer_(buffer), capacity_(capacity) {
        if (capacity_ > 0) buffer_[0] = 0;
    }

    std::size_t length() const { return length_; }

    /// Appends at most `limit` units of the NUL-terminated text.
    void append(const char16_t* text, std::size_t limit = static_cast<std::size_t>(-1)) {
        if (text == nullptr || capacity_ == 0) return;
        std::size_t i = 0;
        for (; i < limit && text[i] != 0 && length_ + 1 < capacity_; ++i) buffer_[length_++] = text[i];
        // A pair cut by the capacity (not by the caller's own limit) loses its first half too.
        if (length_ > 0 && is_high_surrogate(buffer_[length_ - 1]) && i < limit && text[i] != 0) --length_;
        buffer_[length_] = 0;
    }
    void append(char16_t c) {
        const char16_t text[2] = {c, 0};
        append(text);
    }

    /// Upper-cases what was appended from `from` on, as a person reads capitals.
    void upper_case_from(std::size_t from) {
        if (from < length_) model::to_upper_display(buffer_ + from);
    }

  private:
    char16_t* buffer_;
    std::size_t capacity_;
    std::size_t length_ = 0;
};

/// The first character of a name: one unit, or a whole surrogate pair.
std::size_t initial_units(const char16_t* name) { return is_high_surrogate(name[0]) && name[1] != 0 ? 2 : 1; }

}  // namespace

std::size_t text_units(const char16_t* text) {
    std::size_t n = 0;
    if (text != nullptr)
        while (text[n] != 0) ++n;
    return n;
}

void name_line(char16_t* buffer, std::size_t capacity, int inverse_nom, int setprenom,
               const model::PersonRecord& person, int maj) {
    // The record's texts are NUL-terminated in their arrays; copy them through bounded views so
    // that a record without a terminator is still read safely.
    char16_t surname[model::kSurnameUnits + 1] = {};
    char16_t first_name[model::kFirstNameUnits + 1] = {};
    char16_t given_names[model::kGivenNamesUnits + 1] = {};
    model::copy_cut(person.surname, surname, sizeof surname / sizeof *surname);
    model::copy_cut(person.first_name, first_name, sizeof first_name / sizeof *first_name);
    model::copy_cut(person.given_names, given_names, sizeof given_names / sizeof *given_names);

    LineBuilder line(buffer, capacity);
    if (inverse_nom == 0) {
        line.append(surname);
        if (maj != 0) line.upper_case_from(0);
        line.append(u' ');
        switch (setprenom) {
            case 1:
                line.append(first_name, initial_units(first_name));
                line.append(u'.');
                break;
            case 2: line.append(first_name); break;
            case 3: line.append(given_names); break;
            default: break;
        }
        return;
    }
    switch (setprenom) {
        case 1:
            line.append(first_name, initial_units(first_name));
            line.append(u". ");
            break;
        case 2:
            line.append(first_name);
            line.append(u' ');
            break;
        case 3:
            line.append(given_names);
            line.append(u' ');
            break;
        default: break;
    }
    const std::size_t surname_start = line.length();
    line.append(surname);
    if (maj != 0) line.upper_case_from(surname_start);
}

void event_line(char16_t* buffer, std::size_t capacity, int show_date, int show_place, char16_t sign,
                int date_format, int date_language, const char16_t* place, const model::EventDate& date,
                int maj) {
    LineBuilder line(buffer, capacity);
    line.append(sign);
    line.append(u' ');
    if (show_date == 1 && model::date_shown(date)) {
        char16_t date_buffer[kBoxTextUnits];
        model::date_text(date_buffer, kBoxTextUnits, date_format, date, date_language);
        line.append(date_buffer);
        line.append(u' ');
    }
    if (show_place == 1 && place != nullptr && text_units(place) >= 3) {
        const std::size_t place_start = line.length();
        line.append(place);
        if (maj != 0) line.upper_case_from(place_start);
    }
}

}  // namespace quorvel::render
