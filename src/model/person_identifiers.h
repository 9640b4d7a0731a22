#pragma once
// The cross-reference identifiers of a file's individuals, kept when the identifiers do not
// number the persons (names such as @Abraham_Simpson@, numbers that repeat or that no table can
// hold): the persons are then numbered in reading order, and this is how an identifier finds its
// person again once the file's text is gone.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::model {

class PersonIdentifiers {
public:
    /// Forgets every identifier: the persons are numbered by their identifiers' numbers.
    void clear();
    /// True when no identifier is kept.
    bool empty() const { return ends_.empty(); }
    /// Appends the identifier of the next person (1, 2, 3... in reading order). False when the
    /// memory cannot be had (nothing is then added).
    bool add(std::string_view id);
    /// The identifier of person as written, empty when it has none (persons made up for a
    /// partner that no record describes, or when nothing is kept).
    std::string_view of(int person) const;
    /// The highest person whose identifier is id, 0 when none.
    int find(std::string_view id) const;

private:
    std::string texts_;
    std::vector<std::size_t> ends_;  // person k's text ends at ends_[k - 1]
};

}  // namespace quorvel::model
