#pragma once
// What the person card shows: one person's record read again from the current GEDCOM file, since
// the person table keeps only what the chart draws. Toolkit-free; the card dialog shows it.
#include <map>
#include <string>

namespace quorvel::model {
class ChartState;
}

namespace quorvel::app {

/// The texts of the card's three pages, by the id of the field that shows them.
struct PersonCard {
    std::map<int, std::u16string> personal;  ///< names, sex, title, class, occupation, ...
    std::map<int, std::u16string> events;    ///< birth, cremation, death, burial, retirement
    std::map<int, std::u16string> religion;  ///< baptism, bar mitzvah, confirmation, blessing, ...
};

enum class CardSource { read, no_file, open_failed };

/// Reads the record of `person` (an index into `persons_copy`) from the file at
/// `state.gedcom_path`, whole lines in the file's character set (`code_page`), and fills `card`.
/// A person whose record is not found gives an empty card; no current file gives no_file.
CardSource read_person_card(const model::ChartState& state, int person, PersonCard& card);

}  // namespace quorvel::app
