// The GEDCOM NAME decoder.
#include "model/names.h"

#include <cstring>

#include "model/charset.h"

namespace quorvel::model {

namespace {

// Where a given-name or surname field of a NAME value ends.
constexpr const char* kNameDelimiters = "/=";

}  // namespace

std::size_t parse_given_names(char* text, int code_page, PersonRecord& record) {
    if (!text) {
        record.given_names[0] = u'\0';
        record.first_name[0] = u'\0';
        return 0;
    }
    // For "John Paul /Smith/", cut is 10 and after is 11. The text becomes "John Paul" once the
    // space at index 9 is trimmed.
    const std::size_t cut = std::strcspn(text, kNameDelimiters);
    const std::size_t after = text[cut] != '\0' ? cut + 1 : cut;
    text[cut] = '\0';
    for (std::size_t end = cut; end > 0 && text[end - 1] == ' ';) text[--end] = '\0';

    char16_t buffer[kNameBufferUnits];
    decode_to_buffer(text, code_page, buffer);
    copy_cut(buffer, record.given_names);

    // The first word ends at the first space, so a text beginning with a space leaves first_name
    // empty.
    char16_t* space = buffer;
    while (*space != u'\0' && *space != u' ') ++space;
    *space = u'\0';
    copy_cut(buffer, record.first_name);
    return after;
}

void parse_name(PersonRecord* persons, char* text, int person, int code_page) {
    // Person 0 is never written.
    if (!persons || !text || person <= 0) return;
    PersonRecord& record = persons[person];
    // Once a surname is set, every later NAME is ignored.
    if (record.surname[0] != u'\0') return;

    while (*text == ' ') ++text;
    char* surname;
    // A value beginning with "/" has no given-name part, so the given names are left as they are.
    if (*text == '/') {
        surname = text + 1;
    } else if (record.given_names[0] != u'\0') {
        // A later NAME (an alias, a nickname) only completes the surname: the given names of
        // the first one stay.
        const std::size_t cut = std::strcspn(text, kNameDelimiters);
        surname = text[cut] != '\0' ? text + cut + 1 : text + cut;
    } else {
        surname = text + parse_given_names(text, code_page, record);
    }

    const std::size_t end = std::strcspn(surname, kNameDelimiters);
    // rest is null when the surname has no closing "/" or "=".
    char* rest = surname[end] != '\0' ? surname + end + 1 : nullptr;
    surname[end] = '\0';

    char16_t buffer[kNameBufferUnits];
    decode_to_buffer(surname, code_page, buffer);
    copy_cut(buffer, record.surname);

    // Given names written after the surname are read only when no first name was found before.
    if (record.first_name[0] == u'\0' && rest && *rest != '\0') parse_given_names(rest, code_page, record);
}

}  // namespace quorvel::model
