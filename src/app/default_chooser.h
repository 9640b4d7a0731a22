#pragma once
// The answer the tree computation gets while the program has no person chooser dialog: a file
// opened with no origin still shows a chart instead of an empty window.
#include "platform/chooser.h"

namespace quorvel::app {

/// Chooses the named person with the most descendants (the first in file order on a tie) and a
/// descendant chart; a table without a named person gives "closed without a choice". Reads the
/// counts that the tree computation leaves in `desc_number` before it asks.
class DefaultChooser : public platform::PersonChooser {
public:
    platform::ChooserAnswer choose(model::PersonRecord* persons, int person_count) override;
};

}  // namespace quorvel::app
