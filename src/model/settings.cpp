/*
 * Moves chart settings between the profile's settings section and ChartState members, driven by
 * settings_table: each entry reaches its member through locate and gives its storage kind, a
 * fallback and a load rule. Loading takes the stored value or the fallback, masks it to the
 * member's width, applies the rule and stores it. Writing reads the member back as an int or as
 * text. Names compare case-insensitively over ASCII letters, and set_setting parses a text value
 * and applies the same rule as loading.
 */
#include "model/settings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "model/chart_state.h"
#include "platform/profile.h"
#include "platform/text_codec.h"

namespace quorvel::model {

namespace {

bool same_name(std::string_view a, std::string_view b) {
    // The two-range std::equal returns false when the lengths differ, so only whole names match,
    // with A-Z folded to lower case.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

// The rule judges the member's value: a byte or UTF-16 member holds only the low bits of what
// was stored, so the rule sees those.
std::uint32_t apply_rule(const LoadRule& rule, const SettingMember& m, std::uint32_t raw) {
    if (m.storage == Storage::U8) raw &= 0xFFu;
    else if (m.storage == Storage::U16) raw &= 0xFFFFu;
    if (!rule.active) return raw;
    // A signed rule reads the masked bits as a 32-bit int, so a masked byte value is never
    // negative: 0xFFFFFFFF from the profile becomes 255 for a U8 member.
    const std::int64_t v = rule.is_signed ? std::int64_t(std::int32_t(raw)) : std::int64_t(raw);
    // Out-of-range values are replaced rather than clamped: below lo gives rule.below, above hi
    // gives rule.above.
    if (v < rule.lo) return static_cast<std::uint32_t>(rule.below);
    if (v > rule.hi) return static_cast<std::uint32_t>(rule.above);
    return raw;
}

void store_number(ChartState& state, const SettingMember& m, std::uint32_t v) {
    void* p = m.locate(state);
    switch (m.storage) {
        case Storage::I32: *static_cast<std::int32_t*>(p) = static_cast<std::int32_t>(v); break;
        case Storage::U32: *static_cast<std::uint32_t*>(p) = v; break;
        case Storage::U8: *static_cast<std::uint8_t*>(p) = static_cast<std::uint8_t>(v); break;
        case Storage::U16: *static_cast<char16_t*>(p) = static_cast<char16_t>(v); break;
        case Storage::F64: *static_cast<double*>(p) = static_cast<double>(v); break;
        // Text members take no number; the value is dropped.
        case Storage::Units:
        case Storage::WideString: break;
    }
}

std::uint32_t member_number(ChartState& state, const SettingMember& m) {
    void* p = m.locate(state);
    switch (m.storage) {
        case Storage::I32: return static_cast<std::uint32_t>(*static_cast<std::int32_t*>(p));
        case Storage::U32: return *static_cast<std::uint32_t*>(p);
        case Storage::U8: return *static_cast<std::uint8_t*>(p);
        case Storage::U16: return *static_cast<char16_t*>(p);
        case Storage::F64: {
            // The width is a whole number of layout units in the profile.
            const double d = std::trunc(*static_cast<double*>(p));
            // Widths that neither a 32-bit int nor an unsigned can hold, and NaN (every comparison
            // false), are written as 0.
            if (!(d >= -2147483648.0 && d <= 4294967295.0)) return 0;
            // Negatives go through int32, so -5.7 truncates to -5 and is written as the int32 -5;
            // write_setting casts the result back to int32.
            return d < 0 ? static_cast<std::uint32_t>(static_cast<std::int32_t>(d)) : static_cast<std::uint32_t>(d);
        }
        case Storage::Units:
        case Storage::WideString: break;
    }
    return 0;
}

void store_text(ChartState& state, const SettingMember& m, std::u16string_view text) {
    void* p = m.locate(state);
    if (m.storage == Storage::WideString) {
        *static_cast<std::u16string*>(p) = text;
    } else if (m.storage == Storage::Units && m.capacity > 0) {
        auto* units = static_cast<char16_t*>(p);
        // One unit is kept for the terminator: with capacity 8 at most 7 units are copied, and the
        // rest of the buffer is zeroed.
        const std::size_t n = std::min<std::size_t>(text.size(), m.capacity - 1u);
        std::copy_n(text.begin(), n, units);
        std::fill(units + n, units + m.capacity, u'\0');
    }
}

std::u16string member_text(ChartState& state, const SettingMember& m) {
    void* p = m.locate(state);
    if (m.storage == Storage::WideString) return *static_cast<std::u16string*>(p);
    const auto* units = static_cast<const char16_t*>(p);
    // A fixed buffer without a terminator yields all of its capacity units.
    return std::u16string(units, std::find(units, units + m.capacity, u'\0'));
}

}  // namespace

const SettingDef* find_setting(std::string_view name) {
    for (const auto& def : settings_table())
        if (same_name(def.name, name)) return &def;
    return nullptr;
}

void load_setting(ChartState& state, const SettingDef& def) {
    platform::Profile& profile = state.profile;
    if (def.is_text) {
        // An unstored setting takes its fallback without reading the profile.
        store_text(state, def.member, def.stored ? profile.get_string(kSettingsSection, def.name, def.fallback_text)
                                                 : std::u16string(def.fallback_text));
        return;
    }
    const std::uint32_t raw = def.stored ? profile.get_int(kSettingsSection, def.name, def.fallback) : def.fallback;
    store_number(state, def.member, apply_rule(def.rule, def.member, raw));
}

void load_settings(ChartState& state, const std::function<void(const SettingDef&)>& after_each) {
    for (const auto& def : settings_table()) {
        load_setting(state, def);
        if (after_each) after_each(def);
    }
}

void store_setting(ChartState& state, const SettingDef& def, std::uint32_t value) {
    store_number(state, def.member, value);
}

void store_setting(ChartState& state, const SettingDef& def, std::u16string_view text) {
    store_text(state, def.member, text);
}

bool write_setting(ChartState& state, const SettingDef& def) {
    // An unstored setting is never written; false tells the caller nothing went to the profile.
    if (!def.stored) return false;
    if (def.is_text) {
        const std::u16string value = member_text(state, def.member);
        return state.profile.write_string(kSettingsSection, def.name, std::u16string_view(value));
    }
    return state.profile.write_int(kSettingsSection, def.name,
                                   static_cast<std::int32_t>(member_number(state, def.member)));
}

bool write_setting(ChartState& state, std::string_view name) {
    const SettingDef* def = find_setting(name);
    return def && write_setting(state, *def);
}

bool set_setting(ChartState& state, std::string_view name, std::string_view value) {
    bool found = false;
    // Every entry of that name: "biologique" is read twice, with and without its rule; the
    // last one wins, as when loading.
    for (const auto& def : settings_table()) {
        if (!same_name(def.name, name)) continue;
        if (def.is_text) {
            store_text(state, def.member, platform::utf8_to_utf16(value));
        } else {
            const auto number = platform::parse_profile_int(value);
            // An unparsable number ends the call at once, after any earlier entry of the same name
            // has already been stored.
            if (!number) return false;
            store_number(state, def.member, apply_rule(def.rule, def.member, *number));
        }
        found = true;
    }
    return found;
}

}  // namespace quorvel::model
