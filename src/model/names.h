#pragma once
// The GEDCOM NAME decoder: splits a NAME value into given names, first name and surname.
#include <cstddef>

#include "model/person.h"

namespace quorvel::model {

/// Stores a NAME value into persons[person]: given names and first name from the text before the
/// first "/" (or "="), the surname (at most 72 units) between it and the next "/" or "=", and,
/// when no first name was found, the given names from the text after the surname. Does nothing
/// for person 0 (or less), or once the person has a surname: the first NAME with a surname wins.
/// A later NAME keeps the given names an earlier one read and only fills the surname.
/// text is NUL-terminated bytes in code_page (CodePage); it is cut and converted in place.
void parse_name(PersonRecord* persons, char* text, int person, int code_page);

/// Stores given_names (at most 63 units, trailing spaces removed) and first_name (the first
/// word, at most 31 units; empty when text begins with a space) of record from text up to its
/// first "/" or "=". Returns the index just after that character, or the length of text when
/// there is none. text is NUL-terminated; it is cut there and converted in place.
std::size_t parse_given_names(char* text, int code_page, PersonRecord& record);

}  // namespace quorvel::model
