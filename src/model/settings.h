#pragma once
// The settings store: every chart option as one value of the profile section "Settings", each
// mirroring one member of the chart state. One declarative table (tables/settings_table.cpp)
// gives each value's name, type, default, load rule, member and reset value, in load order;
// loading, writing, setting by name and the options reset all walk it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace quorvel::model {

class ChartState;

inline constexpr std::string_view kSettingsSection = "Settings";

/// How a member holds its value. Integers are stored in the profile as 32 bits; narrower
/// members keep the low bits, a double member holds the value read as unsigned.
enum class Storage : std::uint8_t {
    I32,        ///< int / int32
    U32,        ///< unsigned 32 bits (counts, colours)
    U8,         ///< byte fields (fonts, fills): low 8 bits
    U16,        ///< UTF-16 code unit: low 16 bits
    F64,        ///< double
    Units,      ///< char16_t array: at most capacity - 1 units kept
    WideString  ///< std::u16string
};

/// Where a setting lives in the chart state.
struct SettingMember {
    Storage storage;
    std::uint16_t capacity;         ///< Units only: array length
    void* (*locate)(ChartState&);
};

template <typename T>
constexpr SettingMember member_of(void* (*locate)(ChartState&)) {
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_array_v<U>) return {Storage::Units, std::extent_v<U>, locate};
    else if constexpr (std::is_same_v<U, double>) return {Storage::F64, 0, locate};
    else if constexpr (std::is_same_v<U, char16_t>) return {Storage::U16, 0, locate};
    else if constexpr (std::is_integral_v<U> && sizeof(U) == 1) return {Storage::U8, 0, locate};
    else if constexpr (std::is_integral_v<U> && sizeof(U) == 4 && std::is_signed_v<U>) return {Storage::I32, 0, locate};
    else if constexpr (std::is_integral_v<U> && sizeof(U) == 4) return {Storage::U32, 0, locate};
    else return {Storage::WideString, 0, locate};
}

/// The member `path` of the chart state (e.g. QUORVEL_SETTING_MEMBER(m_casevide.m_ndg)).
#define QUORVEL_SETTING_MEMBER(path)                                                  \
    ::quorvel::model::member_of<decltype(std::declval<::quorvel::model::ChartState&>().path)>( \
        [](::quorvel::model::ChartState& s) -> void* { return &s.path; })

/// A load rule: a value outside lo..hi (compared as signed or unsigned 32 bits) becomes `below`
/// or `above`. It judges what the member holds: a byte member's low 8 bits. Inactive: the value
/// is taken as it is.
struct LoadRule {
    bool active = false;
    bool is_signed = false;
    std::int64_t lo = 0;
    std::int64_t hi = 0;
    std::int64_t below = 0;
    std::int64_t above = 0;
};

inline constexpr LoadRule kTakeAsIs{};
/// Outside lo..hi (unsigned) gives `below` / `above`.
constexpr LoadRule clamp_to(std::int64_t lo, std::int64_t hi, std::int64_t below, std::int64_t above) {
    return {true, false, lo, hi, below, above};
}
/// Non-zero gives 1.
inline constexpr LoadRule kNonZeroGivesOne = clamp_to(0, 0, 0, 1);
/// Anything but 1 gives `value`.
constexpr LoadRule only_one_else(std::int64_t value) { return clamp_to(1, 1, value, value); }
/// Above `limit` (unsigned) gives `value`.
constexpr LoadRule above_gives(std::int64_t limit, std::int64_t value) { return clamp_to(0, limit, 0, value); }
/// Above `limit` in a signed comparison gives `value` (negative values stay).
constexpr LoadRule signed_above_gives(std::int64_t limit, std::int64_t value) {
    return {true, true, INT32_MIN, limit, 0, value};
}
/// Outside lo..hi (unsigned) gives `value`.
constexpr LoadRule outside_gives(std::int64_t lo, std::int64_t hi, std::int64_t value) {
    return clamp_to(lo, hi, value, value);
}

/// What the options reset does with a value.
struct ResetRule {
    enum Kind : std::uint8_t {
        Default,  ///< set the load default and write it (a memory-only value: set only)
        Value,    ///< set `memory` and write `written` (they may differ)
        Keep,     ///< left alone
    };
    Kind kind = Default;
    std::uint32_t memory = 0;
    std::uint32_t written = 0;
};
inline constexpr ResetRule kResetToDefault{};
inline constexpr ResetRule kResetKeeps{ResetRule::Keep};
constexpr ResetRule reset_to(std::uint32_t memory, std::uint32_t written) { return {ResetRule::Value, memory, written}; }
constexpr ResetRule reset_to(std::uint32_t value) { return {ResetRule::Value, value, value}; }

/// One value of the settings store.
struct SettingDef {
    const char* name;          ///< value name in "Settings", in the spelling the program writes
    bool is_text;              ///< a string value (else a 32-bit integer)
    std::uint32_t fallback;    ///< default of an integer
    const char16_t* fallback_text;  ///< default of a string
    LoadRule rule;
    SettingMember member;
    bool stored;               ///< false: set to the default in memory at every load, never read or written
    ResetRule reset;
};

/// The table, in load order.
std::span<const SettingDef> settings_table();

/// The first entry named `name` (case ignored), or null.
const SettingDef* find_setting(std::string_view name);

/// Loads every setting of the table from the state's profile, in order; `after_each` runs after
/// each entry (the state's construction interleaves its own steps there).
void load_settings(ChartState& state, const std::function<void(const SettingDef&)>& after_each = {});

/// Loads one entry from the profile: default when missing or not a number, then the load rule.
void load_setting(ChartState& state, const SettingDef& def);

/// Stores a value into the entry's member as it is, without the load rule (narrow members keep
/// the low bits, arrays their first capacity - 1 units).
void store_setting(ChartState& state, const SettingDef& def, std::uint32_t value);
void store_setting(ChartState& state, const SettingDef& def, std::u16string_view text);

/// Writes the member's current value under its name. False for a memory-only entry or when the
/// profile could not save it.
bool write_setting(ChartState& state, const SettingDef& def);
/// The same by value name; false for an unknown name.
bool write_setting(ChartState& state, std::string_view name);

/// Sets a member from text as if it had been loaded (number parsing and load rule included),
/// without writing it. For tools and tests ("--set NAME=VALUE"). False for an unknown name or
/// an integer value that is not a number.
bool set_setting(ChartState& state, std::string_view name, std::string_view value);

}  // namespace quorvel::model
