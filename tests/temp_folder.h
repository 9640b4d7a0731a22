#pragma once
// A test's own folder under the temporary folder, removed with everything in it. A death-test
// child started afresh (the "threadsafe" style) runs the test again, so it makes a folder of its
// own, and it leaves by std::exit, which destroys no test object: what it made is removed when it
// exits.
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <system_error>

namespace quorvel::test {

namespace detail {

// The folders alive in this process, with the process that made them; whatever is left at exit is
// removed, but only by the process that made it (a forked child shares the parent's list).
struct FolderRegistry {
    std::map<std::string, pid_t> folders;
    ~FolderRegistry() {
        std::error_code ignored;
        for (const auto& [path, owner] : folders)
            if (owner == ::getpid()) std::filesystem::remove_all(path, ignored);
    }
};

inline FolderRegistry& folder_registry() {
    static FolderRegistry registry;
    return registry;
}

}  // namespace detail

/// `stem`_<process id> under the temporary folder, made empty on construction and removed on
/// destruction or at the exit of the process.
class TempFolder {
public:
    explicit TempFolder(const std::string& stem)
        : path_(std::filesystem::temp_directory_path() / (stem + "_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
        detail::folder_registry().folders[path_.string()] = ::getpid();
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
        detail::folder_registry().folders.erase(path_.string());
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace quorvel::test
