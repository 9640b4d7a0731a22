#pragma once
// The program's own list of the four most recent GEDCOM files: full paths, each file once, kept
// in the profile values "file1".."file4" of "Settings". The File menu only displays them;
// nothing reads a path back from a menu text, so long paths and "&" survive.
#include <array>
#include <string>
#include <string_view>

#include "platform/profile.h"

namespace quorvel::app {

class RecentFiles {
public:
    static constexpr int kCount = 4;
    /// Command ids of the File-menu items, first entry first (the same in every language).
    static constexpr std::array<int, kCount> kCommandIds{32793, 32790, 32791, 32792};
    /// The text of a free entry.
    static constexpr std::u16string_view kFree = u"-";

    /// Loads the four entries from `profile` (which must outlive the list); a missing value is a
    /// free entry.
    explicit RecentFiles(platform::Profile& profile);

    /// Entry `index` (0 = most recent .. 3).
    const std::u16string& entry(int index) const { return entries_[static_cast<std::size_t>(index)]; }
    /// True when entry `index` holds no file (its text begins with "-", or is empty).
    bool is_free(int index) const;
    /// The entry index of a File-menu command id, or -1.
    static int index_of_command(int command_id);

    /// A file opened (command line, open dialog) whose chart has boxes: `path` becomes the first
    /// entry and the others follow in their order, without any entry that names the same file
    /// (the same absolute path once "." and ".." are resolved, or the same file through a link),
    /// so one file is never listed twice; a fourth entry that no longer fits is dropped, free
    /// entries fill the end. Each changed entry is written to its profile value at once, the last
    /// first.
    void add(std::u16string_view path);
    /// Entry `index` reopened and its chart has boxes: add(entry(index)), so the entries above it
    /// move one down and the entries below stay. Index 0 (and an index out of range) changes
    /// nothing.
    void promote(int index);

private:
    void set(int index, std::u16string_view text);

    platform::Profile& profile_;
    std::array<std::u16string, kCount> entries_;
};

}  // namespace quorvel::app
