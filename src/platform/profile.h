#pragma once
// The per-user settings profile: sections of named values, integers and strings, as an INI file
// at $XDG_CONFIG_HOME/tamsord/Quorvel.ini. Section and value names compare without regard to
// (ASCII) case; the first spelling written is kept. Every write goes through to the file at
// once and replaces it atomically, so a crash never leaves half a file, and it re-reads the file
// under a lock first, so two running programs never lose each other's values.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"

namespace quorvel::platform {

/// Sections of name = value texts, in file order, with every other line of the file (comments,
/// blank lines, junk, a "[Section" header without "]" and what follows it) kept where it stood,
/// so that writing back changes only the values that were set. Lookups ignore ASCII case.
class IniData {
public:
    struct Entry {
        std::string name;   ///< empty for a line that holds no value
        std::string value;  ///< UTF-8, unescaped
        /// The line as the file had it (without its LF), written back as it is while the value
        /// stays unchanged; nullopt for a value set since.
        std::optional<std::string> line;
        bool holds_value = true;  ///< false: a line kept only as text
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;  ///< values and the other lines between them, in file order
        /// The header line as the file had it; nullopt for the lines before any header and for
        /// a section added since (written as "[name]").
        std::optional<std::string> header;
    };

    /// Parses INI text leniently: a UTF-8 byte-order mark is skipped, "[name]" opens a section,
    /// "name=value" sets a value (spaces around the name and the value are dropped; a value in
    /// double quotes is unescaped), values before any header form the section named "". Other
    /// lines (comments, junk, the values under a header without "]") hold no value but are kept.
    /// A repeated name keeps its first value; a repeated header continues its section.
    static IniData parse(std::string_view text);
    /// The file text: the lines as read, except values set since (quoted with escapes when they
    /// would not survive a plain line); new values follow the last value of their section, new
    /// sections come last.
    std::string serialize() const;

    const std::string* find(std::string_view section, std::string_view name) const;
    void set(std::string_view section, std::string_view name, std::string_view value);
    void erase(std::string_view section, std::string_view name);

    std::vector<Section> sections;  ///< in file order; a repeated header is a section of its own
    bool byte_order_mark = false;   ///< the text began with a UTF-8 byte-order mark (written back)
};

/// A value written to a profile, as a recording profile keeps it.
struct ProfileWrite {
    enum Kind { Int, String, Deleted };
    std::string section;
    std::string name;
    Kind kind = Int;
    std::uint32_t number = 0;  ///< Int
    std::u16string text;       ///< String

    bool operator==(const ProfileWrite&) const = default;
};

/// The profile interface the settings store and the commands use.
class Profile {
public:
    virtual ~Profile() = default;

    /// The value as an unsigned 32-bit integer; `fallback` when missing or not a number
    /// (decimal, optionally negative down to -2147483648, read as two's complement).
    std::uint32_t get_int(std::string_view section, std::string_view name, std::uint32_t fallback) const;
    /// The value as text; `fallback` when missing.
    std::u16string get_string(std::string_view section, std::string_view name, std::u16string_view fallback) const;

    /// Stores an integer (kept as its unsigned 32-bit value). False when it could not be saved;
    /// the value is kept in memory anyway.
    bool write_int(std::string_view section, std::string_view name, std::int32_t value);
    /// Stores a string; no value (nullopt) deletes the entry. False when it could not be saved.
    bool write_string(std::string_view section, std::string_view name, std::optional<std::u16string_view> value);

    /// Every write in order, when recording is on (tests).
    std::vector<ProfileWrite> writes;
    bool record_writes = false;

protected:
    /// Applies one change and saves it; false when saving failed.
    virtual bool commit(std::string_view section, std::string_view name, const std::string* value) = 0;

    IniData data_;
};

/// A profile held in memory only (tests, and a program without a writable home).
class MemoryProfile : public Profile {
public:
    MemoryProfile() = default;
    /// Starts from INI text.
    explicit MemoryProfile(std::string_view ini_text);
    const IniData& data() const { return data_; }

protected:
    bool commit(std::string_view section, std::string_view name, const std::string* value) override;
};

/// The profile file. Reads the file when opened (a missing or unreadable file is an empty
/// profile; only regular files are read); each write locks "<file>.lock", re-reads the file,
/// changes the one value, writes a temporary file beside it with the file's permissions and
/// renames it over the file. A symbolic link is written through: its final target is replaced,
/// the link stays. A file that cannot be read whole, or that is read-only, is never replaced.
/// The first write that fails is shown through `host` (caption "Settings"); later failures are
/// silent and the program goes on with the values in memory, which every later write tries to
/// save again.
class IniProfile : public Profile {
public:
    IniProfile(std::string path, Host* host);
    const std::string& path() const { return path_; }
    const IniData& data() const { return data_; }

protected:
    bool commit(std::string_view section, std::string_view name, const std::string* value) override;

private:
    struct Change {
        std::string section, name;
        std::optional<std::string> value;  ///< nullopt: delete
    };
    std::string path_;
    Host* host_;
    bool failure_reported_ = false;
    std::vector<Change> unsaved_;  ///< changes not yet in the file, applied again at each write
};

/// An integer value as the profile reads it: decimal, optionally negative down to -2147483648
/// (two's complement), spaces around allowed; nullopt for anything else.
std::optional<std::uint32_t> parse_profile_int(std::string_view text);

/// $XDG_CONFIG_HOME/tamsord/Quorvel.ini, with $HOME/.config when XDG_CONFIG_HOME is unset or
/// not absolute.
std::string default_profile_path();

/// A machine-wide value ("LANGUE", "HELP_PATH") from tamsord/quorvel.conf in the first folder of
/// $XDG_CONFIG_DIRS (default /etc/xdg) that has the file; same format as the profile, the first
/// entry of that name in any section. Read-only; nullopt when there is none.
std::optional<std::u16string> machine_value(std::string_view name);

/// The same lookup in one given file (for tests and tools).
std::optional<std::u16string> machine_value_in(const std::string& file, std::string_view name);

}  // namespace quorvel::platform
