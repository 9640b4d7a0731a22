#pragma once
// The Qt side of the command table: one QAction per command id of a language, built once from
// the tables and shared by the menu bar and the tool bars; accelerators as window shortcuts;
// dispatch of a triggered id to the handler registered for its canonical id; the update rules
// applied to the actions.
#include <QObject>

#include <array>
#include <functional>
#include <map>
#include <vector>

#include "app/command_table.h"

class QAction;
class QKeySequence;
class QMenu;
class QMenuBar;
class QShortcut;
class QStatusBar;
class QToolBar;
class QWidget;

namespace quorvel::model {
class ChartState;
}

namespace quorvel::app {

/// The frame's widgets that the commands fill or toggle. The frame creates and docks them.
struct FrameWidgets {
    QWidget* window = nullptr;      ///< the main window: holds the accelerator shortcuts
    QMenuBar* menu_bar = nullptr;   ///< filled with the language's menus
    std::array<QToolBar*, kToolBarCount> tool_bars{};  ///< by ToolBarSlot; filled and captioned
    QStatusBar* status_bar = nullptr;  ///< toggled by kCmdStatusBar; may be null
};

class CommandActions : public QObject {
    Q_OBJECT
public:
    /// Called with the id that was triggered (a menu item, a button or an accelerator).
    using Handler = std::function<void(int id)>;

    /// Builds every action of `language` and fills the frame's menu bar and tool bars. Registers
    /// the frame's own toggles (kCmdPresentationBar, kCmdStatusBar). Every other command stays
    /// disabled until a handler is registered for it.
    CommandActions(Language language, const FrameWidgets& frame, QObject* parent = nullptr);
    ~CommandActions() override;

    Language language() const { return language_; }

    /// Registers the handler of a command by its canonical (French) id; it serves every id of the
    /// command in every language. Replaces an earlier one; an empty handler removes it.
    void set_handler(int canonical, Handler handler);
    bool has_handler(int canonical) const;

    /// Registers the view's three bar commands (kCmdFileBar, kCmdFormatBar, kCmdDisplayBar),
    /// which flip the flags `show_file_bar`, ... of `state` and show or hide their bars at once.
    void register_bar_toggles(model::ChartState& state);

    /// The state that menus read when they open and after every command; may be null (then
    /// only handlers decide the enabled states). The state must outlive this object or be
    /// detached first.
    void attach_state(model::ChartState* state);

    /// Applies the update rules to every action: handlers and enable rules set the enabled
    /// states, check rules the check marks. First drops the flag of a bar that was closed with
    /// its close box. Call after anything changed the state outside a command.
    void update_actions(model::ChartState& state);
    /// The same with the attached state (only the handlers' part without one).
    void update_actions();

    /// Runs the handler of `id`'s command, as a trigger of its action would (nothing when it has
    /// no handler or its action is disabled). Returns whether a handler ran.
    bool dispatch(int id);

    /// The action of a command id of this language, or null when the language does not use it.
    QAction* action(int id) const;
    /// Every action of this language, ordered by id.
    const std::map<int, QAction*>& actions() const { return actions_; }
    /// The command id an accelerator key sends, or 0 when the language's table has no such key.
    int shortcut_target(const QKeySequence& key) const;

    /// Sets the text of a recent-file item (kRecentFileIds[index]); '&' is escaped here.
    void set_recent_file_text(int index, const QString& text);

signals:
    /// A command's handler has run (and the actions' states were updated after it).
    void command_done(int id);

private:
    void build_menus();
    void build_tool_bars();
    void build_accelerators();
    QAction* make_action(int id);
    void apply_handlers_only();

    Language language_;
    FrameWidgets frame_;
    const LanguageTables& tables_;
    std::map<int, QAction*> actions_;
    std::map<int, Handler> handlers_;
    std::vector<std::pair<QShortcut*, int>> shortcuts_;
    model::ChartState* state_ = nullptr;
};

}  // namespace quorvel::app
