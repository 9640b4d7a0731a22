/*
 * Maps interface languages and command ids onto the static tables of language_tables.h. command_of
 * first resolves an id through the alias table, then finds the command row holding it in the
 * French, English or Italian column; canonical_id and icon_for build on it. Update rules match by
 * exact id only. evaluate_update turns a rule into optional enabled and checked values.
 */
#include "app/command_table.h"

#include "app/tables/language_tables.h"

namespace quorvel::app {

Language language_of(int langue) {
    switch (langue) {
        case 1: return Language::english;
        case 2: return Language::italian;
        case 3: return Language::spanish;
        default: return Language::french;
    }
}

const LanguageTables& tables_for(Language language) {
    switch (language) {
        case Language::english: return tables::kEnglish;
        case Language::italian: return tables::kItalian;
        case Language::spanish: return tables::kSpanish;
        case Language::french: break;
    }
    return tables::kFrench;
}

std::span<const CommandIds> command_ids() { return tables::kCommandIds; }

namespace {

const CommandIds* command_of(int id) {
    // Ids of 0 or below are popup and separator markers and name no command.
    if (id <= 0) return nullptr;
    for (const auto& alias : tables::kIdAliases) {
        // Aliases are scanned in order and each match rewrites id, so a later alias can map the
        // rewritten id again.
        if (alias[0] == id) id = alias[1];
    }
    for (const auto& command : tables::kCommandIds) {
        if (command.french == id || command.english == id || command.italian == id) return &command;
    }
    return nullptr;
}

}  // namespace

int canonical_id(int id) {
    const CommandIds* command = command_of(id);
    return command ? command->french : id;
}

std::string_view icon_for(int id) {
    if (const CommandIds* command = command_of(id)) return command->icon;
    // An id of no command can still have an icon, from the buttons no handler serves.
    for (const auto& button : tables::kUnhandledButtons) {
        if (button.id == id) return button.icon;
    }
    return {};
}

std::span<const UpdateRule> update_rules() { return tables::kUpdateRules; }

const UpdateRule* update_rule_for(int id) {
    if (id <= 0) return nullptr;
    for (const auto& rule : tables::kUpdateRules) {
        for (int rule_id : rule.ids) {
            if (rule_id == id) return &rule;
        }
    }
    return nullptr;
}

UpdateResult evaluate_update(int id, const model::ChartState& state) {
    UpdateResult result;
    const UpdateRule* rule = update_rule_for(id);
    if (!rule) return result;
    if (rule->enable) {
        result.enabled = rule->enable(state);
        // A disabled item keeps the check mark it had.
        if (!*result.enabled) return result;
    }
    if (rule->check) result.checked = rule->check(state);
    return result;
}

}  // namespace quorvel::app
