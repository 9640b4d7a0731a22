/*
 * Keeps the settings profile as INI text in memory and on disk. IniData::parse splits text into
 * sections whose entries keep their original lines; set and erase touch only the named entries,
 * and serialize writes every untouched line back verbatim. Profile turns get and write calls into
 * IniData lookups plus a virtual commit. MemoryProfile's commit just edits data_. IniProfile's
 * commit resolves symbolic links, locks a side file, re-reads the file, reapplies every unsaved
 * change, then replaces the file through a temporary copy and a rename. Machine-wide values come
 * from a separate read-only file found on the XDG config search path.
 */
#include "platform/profile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/language.h"
#include "platform/system_reason.h"
#include "platform/text_codec.h"

namespace quorvel::platform {

namespace {

// Lowers ASCII letters only; every other byte, including the bytes of multibyte UTF-8, passes
// unchanged, so names match without regard to case only in ASCII.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Case-blind equality used for every section and value name lookup; a length mismatch fails before
// any byte is compared.
bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// Drops spaces and tabs at both ends, and a carriage return at the end only, so CRLF files parse
// like LF files while a leading CR stays.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Takes the value with its surrounding quotes and walks only the bytes between them. A backslash
// makes the next byte literal, except that n, r and 0 become LF, CR and NUL. A backslash just
// before the closing quote is kept as is, because i + 2 < size fails. Example: the 6 bytes "a\nb"
// (with quotes) give a, LF, b.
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

// True when a plain name=value line would not give the value back. trim would strip leading or
// trailing blanks, a leading quote would be read as a quoted value, and CR, LF or NUL cannot stand
// inside one line. An empty value stays plain ("name=").
bool needs_quotes(std::string_view v) {
    if (v.empty()) return false;
    if (v.front() == ' ' || v.front() == '\t' || v.front() == '"') return true;
    if (v.back() == ' ' || v.back() == '\t') return true;
    for (char c : v)
        if (c == '\n' || c == '\r' || c == '\0') return true;
    return false;
}

// Inverse of unquote: the three control characters, the quote and the backslash are escaped, so
// unquote on the result returns the original text.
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

// Negative text goes through a signed parse, so values down to -2147483648 keep their
// two's-complement bits: "-1" gives 0xFFFFFFFF. Other text must fit 32 unsigned bits, so
// "4294967296" fails. Trailing junk (p != last) fails, and so does a leading '+', which from_chars
// does not accept.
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
    // The unsigned from_chars rejects a leading '-', which is why negative text took the branch
    // above.
    unsigned long long n = 0;
    auto [p, ec] = std::from_chars(first, last, n);
    if (ec != std::errc() || p != last || n > 0xFFFFFFFFull) return std::nullopt;
    return static_cast<std::uint32_t>(n);
}

namespace {

// The whole of a regular file; nullopt when it cannot be read whole (`error` says why).
// `missing` tells a file that does not exist. Opened without blocking, so that a FIFO put in
// the file's place cannot hang the program.
std::optional<std::string> read_file(const std::string& path, bool* missing = nullptr, std::string* error = nullptr) {
    // Cleared first, so only a failed open with ENOENT ever reports the file as missing.
    if (missing) *missing = false;
    const auto fail = [&](const std::string& why) -> std::optional<std::string> {
        if (error) *error = why;
        return std::nullopt;
    };
    // Any open error other than ENOENT, such as a refused permission, is a plain failure.
    // IniProfile::commit then refuses to overwrite the file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (missing) *missing = errno == ENOENT;
        return fail(system_reason(errno));
    }
    struct stat st {};
    // The type is checked on the opened descriptor, not the path, so the file that was tested is
    // the one that gets read. Directories, FIFOs and devices are refused.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(reason_text(Reason::not_a_regular_file));
    }
    std::string text;
    char block[65536];
    // Reads 64 KiB blocks until read returns 0. EINTR retries the same read; any other error
    // discards what was read so far.
    for (;;) {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const std::string why = system_reason(errno);
            ::close(fd);
            return fail(reason_text(Reason::cannot_read, why));
        }
        if (n == 0) break;
        text.append(block, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
}

// Creates folder and every missing ancestor with mode 0700, recursing on the part before the last
// slash. An existing path succeeds only when it is a directory. EEXIST from a racing creator also
// counts as success. Example: "/a/b/c" with only /a present makes /a/b, then /a/b/c.
bool make_folders(const std::string& folder) {
    if (folder.empty()) return true;
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    const auto slash = folder.find_last_of('/');
    // slash > 0 stops the recursion at a top-level name such as "/a", so "/" itself is never
    // created.
    if (slash != std::string::npos && slash > 0 && !make_folders(folder.substr(0, slash))) return false;
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

// An empty result for a path without a slash, which make_folders treats as nothing to create.
std::string folder_of(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The file a write replaces: the final target when path is a symbolic link (renaming over the
// link would turn it into a plain file), else path itself.
std::string write_target(const std::string& path) {
    std::string p = path;
    // Stops after 40 hops, so a loop of links ends on the last name reached instead of spinning.
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
        std::string link(4096, '\0');
        const ssize_t n = ::readlink(p.c_str(), link.data(), link.size());
        // An unreadable link, or link text of 4096 bytes or more, stops resolution at the current
        // name.
        if (n <= 0 || static_cast<std::size_t>(n) >= link.size()) return p;
        link.resize(static_cast<std::size_t>(n));
        const auto slash = p.find_last_of('/');
        // A relative link is joined to the folder of the link itself. Example: "/h/.config/x.ini"
        // pointing to "../d/x.ini" gives "/h/.config/../d/x.ini".
        p = link.front() == '/' || slash == std::string::npos ? link : p.substr(0, slash + 1) + link;
    }
    return p;
}

// Writes `text` to a temporary file beside `path` and renames it over `path`. `mode`: the
// permissions the file had (a new one keeps mkstemp's 0600).
bool replace_file(const std::string& path, const std::string& text, std::optional<mode_t> mode, std::string& error) {
    // The temporary file sits in the target's folder, so the rename stays within one filesystem.
    // mkstemp rewrites the X's in place, hence the mutable buffer.
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = system_reason(errno);
        return false;
    }
    std::size_t done = 0;
    bool ok = true;
    // The old file's permission bits go onto the copy before any data is written, so the renamed
    // file keeps them.
    if (mode && ::fchmod(fd, *mode) != 0) {
        error = system_reason(errno);
        ok = false;
    }
    // write may take less than asked, so the loop resumes at done. A zero-byte write counts as a
    // short write instead of looping forever.
    while (ok && done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? system_reason(errno) : reason_text(Reason::short_write);
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    // fsync before the rename puts the new contents on disk before the name points at them;
    // otherwise a crash could leave the name on an empty file.
    if (ok && ::fsync(fd) != 0) {
        error = system_reason(errno);
        ok = false;
    }
    // The descriptor is always closed, but a close error counts only when no earlier error was
    // already stored.
    if (::close(fd) != 0 && ok) {
        error = system_reason(errno);
        ok = false;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        error = system_reason(errno);
        ok = false;
    }
    // On any failure the temporary file goes, and the original file stays untouched.
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

// The message of a failed save, in the interface language.
std::string save_failure_text(const std::string& path, const std::string& why) {
    // Any language other than the three named ones falls to the French text.
    switch (LANGUE) {
        case LANG_ENGLISH:
            return "The settings cannot be saved to " + path + ": " + why + ". Changes are kept until the program ends.";
        case LANG_ITALIAN:
            return "Le impostazioni non possono essere salvate in " + path + ": " + why +
                   ". Le modifiche sono conservate fino alla chiusura del programma.";
        case LANG_SPANISH:
            return "Los ajustes no se pueden guardar en " + path + ": " + why +
                   ". Los cambios se conservan hasta que el programa termine.";
        default:
            return "Les réglages ne peuvent pas être enregistrés dans " + path + " : " + why +
                   ". Les changements sont gardés jusqu'à la fin du programme.";
    }
}

// Holds an exclusive advisory lock on "<path>.lock" for its lifetime; the profile file itself
// cannot carry the lock because each write replaces it.
class FileLock {
public:
    // When the lock file cannot be opened, fd_ stays -1 and no lock is held, yet commit goes on.
    // flock blocks until other holders release the lock, and it is retried after EINTR.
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

// An unset variable and an empty one both give "".
std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

}  // namespace

// ---- IniData ----

IniData IniData::parse(std::string_view text) {
    IniData data;
    // The mark is dropped from the parsed text and remembered in byte_order_mark, so serialize
    // puts it back.
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    if (text.substr(0, kMark.size()) == kMark) {
        data.byte_order_mark = true;
        text.remove_prefix(kMark.size());
    }
    // After a "[" line without "]", every line up to the next good header is kept as text only,
    // since its values have no section name.
    bool in_broken_section = false;
    // Every line goes to the block that is open: the lines before any header form one of its own.
    auto block = [&]() -> Section& {
        if (data.sections.empty()) data.sections.emplace_back();
        return data.sections.back();
    };
    // Kept lines have holds_value false and their raw text, so find, set and erase skip them and
    // serialize writes them back unchanged.
    auto keep_as_text = [&](std::string_view raw) { block().entries.push_back({{}, {}, std::string(raw), false}); };
    while (!text.empty()) {
        // Lines end at LF. A last line without LF is still taken, and a final LF adds no empty
        // line, because the remaining text becomes empty.
        const auto end = text.find('\n');
        const std::string_view raw = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const std::string_view line = trim(raw);
        if (!line.empty() && line.front() == '[') {
            const auto close = line.find(']');
            in_broken_section = close == std::string_view::npos;  // its values belong nowhere
            if (in_broken_section) {
                keep_as_text(raw);
                continue;
            }
            // Each header opens a new Section, even when its name repeats. The name is the trimmed
            // text up to the first "]": "[ Main ] x" gives "Main". The whole raw line is kept as
            // the header.
            data.sections.push_back(Section{std::string(trim(line.substr(1, close - 1))), {}, std::string(raw)});
            continue;
        }
        const auto eq = line.find('=');
        // A line without "=", or with nothing before it, gets an empty name and is kept as text.
        const std::string_view name = eq == std::string_view::npos ? std::string_view() : trim(line.substr(0, eq));
        if (in_broken_section || line.empty() || line.front() == ';' || line.front() == '#' || name.empty()) {
            keep_as_text(raw);
            continue;
        }
        std::string_view value = trim(line.substr(eq + 1));
        // The raw line is stored with the value, so serialize writes it verbatim until set changes
        // the value. Only a value of two or more bytes with a quote at each end is unescaped; a
        // lone quote stays literal.
        block().entries.push_back({std::string(name),
                                   value.size() >= 2 && value.front() == '"' && value.back() == '"' ? unquote(value)
                                                                                                   : std::string(value),
                                   std::string(raw), true});
    }
    return data;
}

namespace {

// Matches the block that parse makes for lines ahead of the first header. A section added by set
// under the name "" has no header line either, so it is written in the same place.
bool before_any_header(const IniData::Section& s) { return s.name.empty() && !s.header; }

// Unchanged entries write their original line. Changed or new ones are rebuilt as name=value,
// quoted only when needs_quotes asks for it.
void append_lines(std::string& out, const IniData::Section& s) {
    for (const auto& e : s.entries) {
        if (e.line) out += *e.line;
        else out += e.name + '=' + (needs_quotes(e.value) ? quote(e.value) : e.value);
        out += '\n';
    }
}

}  // namespace

std::string IniData::serialize() const {
    std::string out;
    // Values before any section header come first, without a header.
    for (const auto& s : sections)
        if (before_any_header(s)) append_lines(out, s);
    for (const auto& s : sections) {
        if (before_any_header(s)) continue;
        if (s.header) {
            out += *s.header + '\n';
        } else {
            // A new section stands apart from what comes before it.
            if (!out.empty() && out.compare(out.size() - std::min<std::size_t>(out.size(), 2), 2, "\n\n") != 0)
                out += '\n';
            out += '[' + s.name + "]\n";
        }
        append_lines(out, s);
    }
    return byte_order_mark ? "\xEF\xBB\xBF" + out : out;
}

// Sections are scanned in file order, so across repeated sections and repeated names the first
// value wins. Kept text lines never match.
const std::string* IniData::find(std::string_view section, std::string_view name) const {
    for (const auto& s : sections) {
        if (!same_name(s.name, section)) continue;
        for (const auto& e : s.entries)
            if (e.holds_value && same_name(e.name, name)) return &e.value;
    }
    return nullptr;
}

// A found value changes in place. Its line is dropped only when the value differs, so rewriting an
// equal value keeps the file's spacing and quoting. Otherwise the value goes to the first section
// of that name, or to a new header-less section at the end.
void IniData::set(std::string_view section, std::string_view name, std::string_view value) {
    Section* target = nullptr;
    for (auto& s : sections) {
        if (!same_name(s.name, section)) continue;
        if (!target) target = &s;
        for (auto& e : s.entries)
            if (e.holds_value && same_name(e.name, name)) {
                if (e.value != value) {
                    e.value = value;
                    e.line.reset();
                }
                return;
            }
    }
    if (!target) target = &sections.emplace_back(Section{std::string(section), {}, std::nullopt});
    // After the section's last value: the lines that follow it (a blank line before the next
    // header, a header without "]" and its values) stay after it.
    auto at = target->entries.begin();
    // at stays at begin() when the section has no values yet, so the new value goes in front of
    // any comment lines there.
    for (auto it = target->entries.begin(); it != target->entries.end(); ++it)
        if (it->holds_value) at = it + 1;
    target->entries.insert(at, Entry{std::string(name), std::string(value), std::nullopt, true});
}

// Removes the name from every section that has the section's name, not only the first one.
void IniData::erase(std::string_view section, std::string_view name) {
    for (auto& s : sections) {
        if (!same_name(s.name, section)) continue;
        // Every line of that name: a later repeat must not come back as the value once the first is gone.
        std::erase_if(s.entries, [&](const Entry& e) { return e.holds_value && same_name(e.name, name); });
    }
}

// ---- Profile ----

std::uint32_t Profile::get_int(std::string_view section, std::string_view name, std::uint32_t fallback) const {
    // A missing value and an unparsable one both give fallback.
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
    // A negative value is stored as its unsigned bits: -1 is written "4294967295", which
    // parse_profile_int reads back as the same 32 bits.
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
    // nullopt reaches commit as a null pointer, which both subclasses treat as an erase.
    if (!value) return commit(section, name, nullptr);
    const std::string text = utf16_to_utf8(*value);
    return commit(section, name, &text);
}

// ---- MemoryProfile ----

MemoryProfile::MemoryProfile(std::string_view ini_text) { data_ = IniData::parse(ini_text); }

bool MemoryProfile::commit(std::string_view section, std::string_view name, const std::string* value) {
    // Never fails, since nothing is saved.
    if (value) data_.set(section, name, *value);
    else data_.erase(section, name);
    return true;
}

// ---- IniProfile ----

IniProfile::IniProfile(std::string path, Host* host) : path_(std::move(path)), host_(host) {
    // A missing, non-regular or unreadable file leaves data_ empty, with no report.
    if (auto text = read_file(path_)) data_ = IniData::parse(*text);
}

bool IniProfile::commit(std::string_view section, std::string_view name, const std::string* value) {
    std::string error;
    // Resolved at every commit, so a link that was changed after opening is still followed.
    const std::string target = write_target(path_);
    bool ok = make_folders(folder_of(target));
    // A failure here skips reading and writing, but the change still goes into unsaved_ and data_
    // below.
    if (!ok) error = system_reason(errno);
    {
        // The lock covers the re-read, the apply and the rename, so a second program doing the
        // same waits and then re-reads a file that already has this write.
        const FileLock lock(target);
        std::optional<mode_t> mode;
        if (ok) {
            // Another running program may have written since: start from the file as it is now.
            // A file that exists but cannot be read whole is not overwritten with our partial view.
            bool missing = false;
            // A successful read replaces data_ wholesale; unsaved_ then restores this program's
            // own changes. A missing file keeps data_, so the file is recreated from memory.
            if (auto text = read_file(target, &missing, &error)) {
                data_ = IniData::parse(*text);
            } else if (!missing) {
                ok = false;
            }
        }
        struct stat st {};
        if (ok && ::stat(target.c_str(), &st) == 0) {
            // All permission bits, including the special ones, are passed to replace_file for the
            // copy.
            mode = static_cast<mode_t>(st.st_mode & 07777);
            // The owner made it read-only: keep it so, even where the folder would allow a rename
            // (and for root, whom access() never refuses).
            if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(target.c_str(), W_OK) != 0) {
                ok = false;
                error = reason_text(Reason::read_only);
            }
        }
        // Queued before the replay, so earlier unsaved changes are applied in order and a later
        // change to the same name wins.
        unsaved_.push_back({std::string(section), std::string(name),
                            value ? std::optional<std::string>(*value) : std::nullopt});
        for (const auto& change : unsaved_) {
            if (change.value) data_.set(change.section, change.name, *change.value);
            else data_.erase(change.section, change.name);
        }
        if (ok) ok = replace_file(target, data_.serialize(), mode, error);
        // Cleared only after the file really holds the changes; otherwise every later commit tries
        // them again.
        if (ok) unsaved_.clear();
    }
    // Reported once per IniProfile, and only when a host was given.
    if (!ok && !failure_reported_ && host_) {
        failure_reported_ = true;
        host_->message_box(utf8_to_utf16(save_failure_text(path_, error)), u"Settings", MB_EXCLAMATION);
    }
    return ok;
}

// ---- paths ----

std::string default_profile_path() {
    // A relative XDG_CONFIG_HOME is ignored in favour of the home folder.
    std::string base = env("XDG_CONFIG_HOME");
    if (base.empty() || base.front() != '/') base = env("HOME") + "/.config";
    return base + "/tamsord/Quorvel.ini";
}

std::optional<std::u16string> machine_value_in(const std::string& file, std::string_view name) {
    // An unreadable file gives nullopt, as does a name found in no section.
    const auto text = read_file(file);
    if (!text) return std::nullopt;
    const IniData data = IniData::parse(*text);
    for (const auto& s : data.sections)
        for (const auto& e : s.entries)
            if (same_name(e.name, name)) return utf8_to_utf16(e.value);
    return std::nullopt;
}

std::optional<std::u16string> machine_value(std::string_view name) {
    // When the variable is empty, "/etc/xdg" is searched. Otherwise its colon-separated entries
    // are tried in order, skipping empty and relative ones.
    std::string dirs = env("XDG_CONFIG_DIRS");
    if (dirs.empty()) dirs = "/etc/xdg";
    std::string_view rest = dirs;
    while (!rest.empty()) {
        const auto colon = rest.find(':');
        const std::string_view dir = rest.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        if (dir.empty() || dir.front() != '/') continue;
        const std::string file = std::string(dir) + "/tamsord/quorvel.conf";
        // The first folder where the file exists decides, even if the file lacks the name or
        // cannot be read. Later folders are not consulted.
        if (::access(file.c_str(), F_OK) == 0) return machine_value_in(file, name);
    }
    return std::nullopt;
}

}  // namespace quorvel::platform
