/*
 * Keeps every identifier packed end to end in one string, with ends_ holding each one's end
 * offset. Person k's text runs from the previous end (0 for person 1) to ends_[k - 1], so add only
 * appends and of only slices.
 */
#include "model/person_identifiers.h"

#include <new>

namespace quorvel::model {

void PersonIdentifiers::clear() {
    // Drop the blocks too: a large file's identifiers should not outlive it.
    std::string().swap(texts_);
    std::vector<std::size_t>().swap(ends_);
}

bool PersonIdentifiers::add(std::string_view id) {
    const std::size_t size = texts_.size();
    try {
        texts_.append(id);
        ends_.push_back(texts_.size());
    } catch (const std::bad_alloc&) {
        // The text is cut back to its old length so that a failed push_back leaves no text without
        // an end offset.
        texts_.resize(size);
        return false;
    }
    return true;
}

std::string_view PersonIdentifiers::of(int person) const {
    if (person < 1 || static_cast<std::size_t>(person) > ends_.size()) return {};
    const std::size_t k = static_cast<std::size_t>(person) - 1;
    const std::size_t begin = k == 0 ? 0 : ends_[k - 1];
    return std::string_view(texts_).substr(begin, ends_[k] - begin);
}

int PersonIdentifiers::find(std::string_view id) const {
    for (int person = static_cast<int>(ends_.size()); person >= 1; --person)
        if (of(person) == id) return person;
    return 0;
}

}  // namespace quorvel::model
