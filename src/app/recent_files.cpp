#include "app/recent_files.h"

namespace quorvel::app {

namespace {

constexpr const char* kSection = "Settings";
constexpr std::array<const char*, RecentFiles::kCount> kNames{"file1", "file2", "file3", "file4"};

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
    const std::u16string first(path);  // path may point into the list itself
    for (int i = kCount - 1; i > 0; --i) set(i, std::u16string(entry(i - 1)));
    set(0, first);
}

void RecentFiles::promote(int index) {
    if (index <= 0 || index >= kCount) return;
    const std::u16string chosen = entry(index);
    for (int i = index; i > 0; --i) set(i, std::u16string(entry(i - 1)));
    set(0, chosen);
}

}  // namespace quorvel::app
