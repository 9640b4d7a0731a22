#pragma once
// The four languages' resource sets, one source file each.
#include "app/command_table.h"

namespace quorvel::app::tables {

extern const LanguageTables kFrench;
extern const LanguageTables kEnglish;
extern const LanguageTables kItalian;
extern const LanguageTables kSpanish;

/// Every command with its French, English and Italian ids and its icon.
extern const std::span<const CommandIds> kCommandIds;
/// Further ids of a command that no column above holds: {id, canonical id}.
extern const std::span<const std::array<int, 2>> kIdAliases;
/// A tool-bar button that names no command, and its icon.
struct ButtonIcon {
    int id;
    std::string_view icon;
};
extern const std::span<const ButtonIcon> kUnhandledButtons;
/// Every update rule.
extern const std::span<const UpdateRule> kUpdateRules;

}  // namespace quorvel::app::tables
