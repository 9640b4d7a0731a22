#pragma once
// The person chooser port: the tree computation asks the user for the person a chart starts from
// and the kind of chart. The application shows its dialog; tests and the dump driver answer
// through ScriptedChooser.
#include <vector>

namespace quorvel::model {
struct PersonRecord;
}

namespace quorvel::platform {

/// Answer of the person chooser.
struct ChooserAnswer {
    bool ok = false;     ///< false: closed without a choice
    int person = 0;      ///< chosen person index (1..person_count) when ok
    int tree_type = 0;   ///< chart type of the button that closed the chooser (1, 2, 3, 7 or 15)
};

class PersonChooser {
public:
    virtual ~PersonChooser() = default;
    /// Runs the chooser modally on the working table, records 0..person_count. The chooser may
    /// write the list fields (`list_group`, `list_position`) of the records; nothing else.
    virtual ChooserAnswer choose(model::PersonRecord* persons, int person_count) = 0;
};

/// A chooser that gives prepared answers in order (cancelled once they run out) and remembers
/// what it was shown.
class ScriptedChooser : public PersonChooser {
public:
    ChooserAnswer choose(model::PersonRecord* persons, int person_count) override {
        ++calls;
        seen_persons = persons;
        seen_count = person_count;
        if (next >= answers.size()) return {};
        return answers[next++];
    }

    std::vector<ChooserAnswer> answers;
    std::size_t next = 0;
    int calls = 0;
    model::PersonRecord* seen_persons = nullptr;
    int seen_count = -1;
};

}  // namespace quorvel::platform
