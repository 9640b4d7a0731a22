#pragma once
// The command table: every menu, tool bar and accelerator of the four interface languages as
// data, the mapping of each language's command ids to one canonical id per command, and the
// update rules (check marks, enabled states) as predicates over the chart state. No Qt here:
// the tables and the rules test without a display; command_actions.h builds the Qt side.
#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace quorvel::model {
class ChartState;
}

namespace quorvel::app {

/// The resource set in use. `LANGUE` 1 English, 2 Italian, 3 Spanish, anything else French.
enum class Language : int { french = 0, english = 1, italian = 2, spanish = 3 };

/// The resource set for a `LANGUE` value.
Language language_of(int langue);

/// Markers in MenuRow::id.
inline constexpr int kPopup = 0;       ///< a top-level menu or a submenu title
inline constexpr int kSeparator = -1;  ///< a separator line

/// One row of a menu, in menu order. A kPopup row opens a menu whose items are the following rows
/// of greater depth.
struct MenuRow {
    int depth;              ///< 0 top-level menu, 1 item of a top menu, 2 item of a submenu
    int id;                 ///< command id, kPopup or kSeparator
    std::string_view text;  ///< UTF-8 as shown; '&' marks the mnemonic, "\t" starts the key text
};

/// One accelerator: a key and the command id it sends.
struct Accelerator {
    std::string_view key;  ///< QKeySequence portable text: "F1", "PgUp", "Ctrl+O"
    int id;
};

/// Tool bars, in the order the frame creates them.
enum ToolBarSlot : int { kPresentationBar = 0, kFileBar = 1, kDisplayBar = 2, kFormatBar = 3 };
inline constexpr int kToolBarCount = 4;

/// A tool bar's buttons, left to right; 0 is a separator. An empty list gives an empty bar.
struct ToolBarTable {
    std::string_view caption;  ///< shown when the bar floats
    std::span<const int> buttons;
};

/// Tool tip of a button whose command has no menu item in the language.
struct ButtonText {
    int id;
    std::string_view text;
};

/// Everything one language's resource set holds.
struct LanguageTables {
    Language language;
    std::span<const MenuRow> menu;
    std::span<const Accelerator> accelerators;  ///< empty: the language has no accelerator table
    std::array<ToolBarTable, kToolBarCount> tool_bars;
    std::span<const ButtonText> button_texts;
};

/// The tables of a language.
const LanguageTables& tables_for(Language language);

/// A command's ids in the French, English and Italian sets (Spanish uses the French ids), and the
/// icon its tool-bar buttons show.
struct CommandIds {
    int french;
    int english;  ///< 0 when the English set has none
    int italian;  ///< 0 when the Italian set has none; often the French id again
    std::string_view icon;  ///< base name of resources/icons/<icon>.svg; empty when on no tool bar
};

/// Every command with its ids.
std::span<const CommandIds> command_ids();

/// The canonical id of a command id: the French id of its command. An id that names no command
/// (the Italian buttons 33054, 33057, 33062, handled nowhere) is its own canonical id.
int canonical_id(int id);

/// The icon name of a command id's command; empty when there is none.
std::string_view icon_for(int id);

// ---- Update rules.

using StatePredicate = bool (*)(const model::ChartState&);

/// One update handler: it serves the listed ids only (the same command's other ids have none).
/// When `enable` is set the item is enabled when it holds; when `check` is set the check mark
/// follows it, except that a rule with both leaves the check mark alone while it disables.
struct UpdateRule {
    std::array<int, 3> ids;  ///< French, English, Italian id; 0 = none
    StatePredicate enable;   ///< null: the rule does not touch the enabled state
    StatePredicate check;    ///< null: the rule sets no check mark
};

/// Every update rule.
std::span<const UpdateRule> update_rules();

/// The rule serving exactly this id, or null.
const UpdateRule* update_rule_for(int id);

/// What an update rule decides for a command id in a state; an empty field is left as it was.
struct UpdateResult {
    std::optional<bool> enabled;
    std::optional<bool> checked;
};

/// Applies the rule of `id` (if any) to `state`.
UpdateResult evaluate_update(int id, const model::ChartState& state);

// ---- Ids the shell refers to by name (canonical ids).
inline constexpr int kCmdOpen = 57601;
inline constexpr int kCmdPrint = 57607;
inline constexpr int kCmdPrintPreview = 57609;
inline constexpr int kCmdPrintSetup = 57606;
inline constexpr int kCmdExit = 57665;
inline constexpr int kCmdAppAbout = 57664;  ///< the application's About box (French display bar)
inline constexpr int kCmdAbout = 32839;     ///< the view's About box (menu)
inline constexpr int kCmdPresentationBar = 59392;  ///< framework toggle of the presentation bar
inline constexpr int kCmdStatusBar = 59393;        ///< framework toggle of the status bar
inline constexpr int kCmdFileBar = 32880;
inline constexpr int kCmdFormatBar = 32881;
inline constexpr int kCmdDisplayBar = 32882;
inline constexpr int kCmdZoomIn = 32773;
inline constexpr int kCmdZoomOut = 32774;
inline constexpr int kCmdWholeChart = 32807;
inline constexpr int kCmdCopy = 33067;
inline constexpr int kCmdHelp = 32810;
inline constexpr int kCmdNewOrigin = 32917;
inline constexpr int kCmdPreviousRepresentation = 32918;  ///< menu: the chooser when there is none
inline constexpr int kCmdPreviousOriginKey = 32844;       ///< F2: nothing when there is none
/// The four recent-file items of the File menu, first to last.
inline constexpr std::array<int, 4> kRecentFileIds = {32793, 32790, 32791, 32792};

}  // namespace quorvel::app
