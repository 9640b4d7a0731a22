#include "platform/profile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/text_codec.h"

namespace quorvel::platform {

namespace {

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::string unquote(std::string_view v) {
    std::string out;
    for (std::size_t i = 1; i + 1 < v.size(); ++i) {
        char c = v[i];
        if (c == '\\' && i + 2 < v.size()) {
            c = v[++i];
            if (c == 'n') c = '\n';
            else if (c == 'r') c = '\r';
            else if (c == '0') c = '\0';
        }
        out += c;
    }
    return out;
}

bool needs_quotes(std::string_view v) {
    if (v.empty()) return false;
    if (v.front() == ' ' || v.front() == '\t' || v.front() == '"') return true;
    if (v.back() == ' ' || v.back() == '\t') return true;
    for (char c : v)
        if (c == '\n' || c == '\r' || c == '\0') return true;
    return false;
}

std::string quote(std::string_view v) {
    std::string out = "\"";
    for (char c : v) {
        switch (c) {
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\0': out += "\\0"; break;
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            default: out += c;
        }
    }
    return out + "\"";
}

}  // namespace

std::optional<std::uint32_t> parse_profile_int(std::string_view text) {
    text = trim(text);
    if (text.empty()) return std::nullopt;
    const char* first = text.data();
    const char* last = first + text.size();
    if (*first == '-') {
        long long n = 0;
        auto [p, ec] = std::from_chars(first, last, n);
        if (ec != std::errc() || p != last || n < -2147483648LL) return std::nullopt;
        return static_cast<std::uint32_t>(static_cast<std::int32_t>(n));
    }
    unsigned long long n = 0;
    auto [p, ec] = std::from_chars(first, last, n);
    if (ec != std::errc() || p != last || n > 0xFFFFFFFFull) return std::nullopt;
    return static_cast<std::uint32_t>(n);
}

namespace {

// Whole file; nullopt when it cannot be read. `missing` tells a file that does not exist.
std::optional<std::string> read_file(const std::string& path, bool* missing = nullptr) {
    if (missing) *missing = false;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (missing) *missing = (errno == ENOENT);
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(text).str();
}

bool make_folders(const std::string& folder) {
    if (folder.empty()) return true;
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    const auto slash = folder.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !make_folders(folder.substr(0, slash))) return false;
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

std::string folder_of(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Writes `text` to a temporary file beside `path` and renames it over `path`.
bool replace_file(const std::string& path, const std::string& text, std::string& error) {
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    std::size_t done = 0;
    bool ok = true;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? std::strerror(errno) : "short write";
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (ok && ::fsync(fd) != 0) {
        error = std::strerror(errno);
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        error = std::strerror(errno);
        ok = false;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        error = std::strerror(errno);
        ok = false;
    }
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

// Holds an exclusive advisory lock on "<path>.lock" for its lifetime; the profile file itself
// cannot carry the lock because each write replaces it.
class FileLock {
public:
    explicit FileLock(const std::string& path) {
        fd_ = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ >= 0)
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~FileLock() {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fd_ = -1;
};

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

}  // namespace

// ---- IniData ----

IniData IniData::parse(std::string_view text) {
    IniData data;
    Section* current = nullptr;
    bool in_broken_section = false;
    auto top_level = [&]() -> Section* {
        for (auto& s : data.sections)
            if (s.name.empty()) return &s;
        return &data.sections.emplace_back();
    };
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        line = trim(line);
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            const auto close = line.find(']');
            current = nullptr;
            in_broken_section = close == std::string_view::npos;  // its values belong nowhere
            if (in_broken_section) continue;
            const std::string_view name = trim(line.substr(1, close - 1));
            for (auto& s : data.sections)
                if (same_name(s.name, name)) current = &s;
            if (!current) current = &data.sections.emplace_back(Section{std::string(name), {}});
            continue;
        }
        const auto eq = line.find('=');
        if (in_broken_section || eq == std::string_view::npos) continue;
        if (!current) current = top_level();
        const std::string_view name = trim(line.substr(0, eq));
        if (name.empty()) continue;
        bool seen = false;
        for (const auto& e : current->entries) seen = seen || same_name(e.name, name);
        if (seen) continue;
        std::string_view value = trim(line.substr(eq + 1));
        current->entries.push_back(
            {std::string(name), value.size() >= 2 && value.front() == '"' && value.back() == '"'
                                    ? unquote(value)
                                    : std::string(value)});
    }
    return data;
}

std::string IniData::serialize() const {
    std::string out;
    // Values before any section header come first, without a header.
    for (const auto& s : sections)
        for (const auto& e : s.entries)
            if (s.name.empty()) out += e.name + '=' + (needs_quotes(e.value) ? quote(e.value) : e.value) + '\n';
    for (const auto& s : sections) {
        if (s.name.empty()) continue;
        if (!out.empty()) out += '\n';
        out += '[' + s.name + "]\n";
        for (const auto& e : s.entries)
            out += e.name + '=' + (needs_quotes(e.value) ? quote(e.value) : e.value) + '\n';
    }
    return out;
}

const std::string* IniData::find(std::string_view section, std::string_view name) const {
    for (const auto& s : sections) {
        if (!same_name(s.name, section)) continue;
        for (const auto& e : s.entries)
            if (same_name(e.name, name)) return &e.value;
    }
    return nullptr;
}

void IniData::set(std::string_view section, std::string_view name, std::string_view value) {
    Section* target = nullptr;
    for (auto& s : sections)
        if (same_name(s.name, section)) target = &s;
    if (!target) target = &sections.emplace_back(Section{std::string(section), {}});
    for (auto& e : target->entries)
        if (same_name(e.name, name)) {
            e.value = value;
            return;
        }
    target->entries.push_back({std::string(name), std::string(value)});
}

void IniData::erase(std::string_view section, std::string_view name) {
    for (auto& s : sections) {
        if (!same_name(s.name, section)) continue;
        std::erase_if(s.entries, [&](const Entry& e) { return same_name(e.name, name); });
    }
}

// ---- Profile ----

std::uint32_t Profile::get_int(std::string_view section, std::string_view name, std::uint32_t fallback) const {
    const std::string* value = data_.find(section, name);
    if (!value) return fallback;
    return parse_profile_int(*value).value_or(fallback);
}

std::u16string Profile::get_string(std::string_view section, std::string_view name,
                                   std::u16string_view fallback) const {
    const std::string* value = data_.find(section, name);
    return value ? utf8_to_utf16(*value) : std::u16string(fallback);
}

bool Profile::write_int(std::string_view section, std::string_view name, std::int32_t value) {
    const auto number = static_cast<std::uint32_t>(value);
    if (record_writes)
        writes.push_back({std::string(section), std::string(name), ProfileWrite::Int, number, {}});
    const std::string text = std::to_string(number);
    return commit(section, name, &text);
}

bool Profile::write_string(std::string_view section, std::string_view name,
                           std::optional<std::u16string_view> value) {
    if (record_writes)
        writes.push_back({std::string(section), std::string(name),
                          value ? ProfileWrite::String : ProfileWrite::Deleted, 0,
                          value ? std::u16string(*value) : std::u16string()});
    if (!value) return commit(section, name, nullptr);
    const std::string text = utf16_to_utf8(*value);
    return commit(section, name, &text);
}

// ---- MemoryProfile ----

MemoryProfile::MemoryProfile(std::string_view ini_text) { data_ = IniData::parse(ini_text); }

bool MemoryProfile::commit(std::string_view section, std::string_view name, const std::string* value) {
    if (value) data_.set(section, name, *value);
    else data_.erase(section, name);
    return true;
}

// ---- IniProfile ----

IniProfile::IniProfile(std::string path, Host* host) : path_(std::move(path)), host_(host) {
    if (auto text = read_file(path_)) data_ = IniData::parse(*text);
}

bool IniProfile::commit(std::string_view section, std::string_view name, const std::string* value) {
    std::string error;
    bool ok = make_folders(folder_of(path_));
    if (!ok) error = std::strerror(errno);
    {
        const FileLock lock(path_);
        if (ok) {
            // Another running program may have written since: start from the file as it is now.
            // A file that exists but cannot be read is not overwritten with our partial view.
            bool missing = false;
            if (auto text = read_file(path_, &missing)) data_ = IniData::parse(*text);
            else if (!missing) {
                ok = false;
                error = "cannot read the file";
            }
        }
        unsaved_.push_back({std::string(section), std::string(name),
                            value ? std::optional<std::string>(*value) : std::nullopt});
        for (const auto& change : unsaved_) {
            if (change.value) data_.set(change.section, change.name, *change.value);
            else data_.erase(change.section, change.name);
        }
        if (ok) ok = replace_file(path_, data_.serialize(), error);
        if (ok) unsaved_.clear();
    }
    if (!ok && !failure_reported_ && host_) {
        failure_reported_ = true;
        host_->message_box(utf8_to_utf16("The settings cannot be saved to " + path_ + ": " + error +
                                         ". Changes are kept until the program ends."),
                           u"Settings", MB_EXCLAMATION);
    }
    return ok;
}

// ---- paths ----

std::string default_profile_path() {
    std::string base = env("XDG_CONFIG_HOME");
    if (base.empty() || base.front() != '/') base = env("HOME") + "/.config";
    return base + "/tamsord/Quorvel.ini";
}

std::optional<std::u16string> machine_value_in(const std::string& file, std::string_view name) {
    const auto text = read_file(file);
    if (!text) return std::nullopt;
    const IniData data = IniData::parse(*text);
    for (const auto& s : data.sections)
        for (const auto& e : s.entries)
            if (same_name(e.name, name)) return utf8_to_utf16(e.value);
    return std::nullopt;
}

std::optional<std::u16string> machine_value(std::string_view name) {
    std::string dirs = env("XDG_CONFIG_DIRS");
    if (dirs.empty()) dirs = "/etc/xdg";
    std::string_view rest = dirs;
    while (!rest.empty()) {
        const auto colon = rest.find(':');
        const std::string_view dir = rest.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        if (dir.empty() || dir.front() != '/') continue;
        const std::string file = std::string(dir) + "/tamsord/quorvel.conf";
        if (::access(file.c_str(), F_OK) == 0) return machine_value_in(file, name);
    }
    return std::nullopt;
}

}  // namespace quorvel::platform
