#include "app/recent_files.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace quorvel::app {

namespace {

constexpr const char* kSection = "Settings";
constexpr std::array<const char*, RecentFiles::kCount> kNames{"file1", "file2", "file3", "file4"};

// What names one file, however its path was written: the path with the links resolved when the
// file exists, else the absolute path without "." and ".." parts or doubled separators.
QString file_key(const std::u16string& path) {
    const QFileInfo info(QString::fromStdU16String(path));
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

}  // namespace

RecentFiles::RecentFiles(platform::Profile& profile) : profile_(profile) {
    for (int i = 0; i < kCount; ++i)
        entries_[static_cast<std::size_t>(i)] = profile_.get_string(kSection, kNames[static_cast<std::size_t>(i)], kFree);
}

bool RecentFiles::is_free(int index) const {
    if (index < 0 || index >= kCount) return true;
    const std::u16string& text = entry(index);
    return text.empty() || text.front() == u'-';
}

int RecentFiles::index_of_command(int command_id) {
    for (int i = 0; i < kCount; ++i)
        if (kCommandIds[static_cast<std::size_t>(i)] == command_id) return i;
    return -1;
}

void RecentFiles::set(int index, std::u16string_view text) {
    entries_[static_cast<std::size_t>(index)] = std::u16string(text);
    profile_.write_string(kSection, kNames[static_cast<std::size_t>(index)], text);
}

void RecentFiles::add(std::u16string_view path) {
    std::array<std::u16string, kCount> next;
    next[0] = std::u16string(path);  // path may point into the list itself
    std::array<QString, kCount> files{file_key(next[0])};
    std::size_t filled = 1;
    for (int i = 0; i < kCount && filled < next.size(); ++i) {
        if (is_free(i)) {
            next[filled++] = entry(i);
            continue;
        }
        // A file already listed above, perhaps written otherwise, is not listed again.
        const QString file = file_key(entry(i));
        if (std::find(files.begin(), files.begin() + static_cast<std::ptrdiff_t>(filled), file) !=
            files.begin() + static_cast<std::ptrdiff_t>(filled))
            continue;
        files[filled] = file;
        next[filled++] = entry(i);
    }
    for (; filled < next.size(); ++filled) next[filled] = std::u16string(kFree);
    for (int i = kCount - 1; i >= 0; --i)
        if (next[static_cast<std::size_t>(i)] != entry(i)) set(i, next[static_cast<std::size_t>(i)]);
}

void RecentFiles::promote(int index) {
    if (index <= 0 || index >= kCount) return;
    add(std::u16string(entry(index)));
}

}  // namespace quorvel::app
