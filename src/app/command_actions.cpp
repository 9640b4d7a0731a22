/*
 * Builds the Qt actions for one language's command table and routes their triggers to handlers
 * keyed by canonical id. The constructor fills the menus, then the tool bars, then the window
 * shortcuts, and each of them asks make_action. make_action creates at most one QAction per id and
 * caches it in actions_, so a menu item, a button and an accelerator with the same id share one
 * action and its enabled and checked states. Triggers and shortcuts both go through dispatch,
 * which runs the handler and then refreshes every action. Until a ChartState is attached, enabled
 * states come from the handlers alone; after that, the update rules also decide enabling and check
 * marks.
 */
#include "app/command_actions.h"

#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>
#include <QWidget>

#include "model/chart_state.h"

// The icons live in a resource of this static library; it must be registered by name, at
// global scope.
static void init_icon_resource() { Q_INIT_RESOURCE(icons); }

namespace quorvel::app {

namespace {

// Uses the view's length, so the text need not be null-terminated.
QString from_utf8(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// The text a tool tip shows for a menu text: no key text, no mnemonic marks.
QString plain_text(const QString& menu_text) {
    // When there is no tab, indexOf gives -1 and left(-1) returns the whole string, so a text
    // without key text is kept entire.
    QString text = menu_text.left(menu_text.indexOf(QLatin1Char('\t')));
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // "&&" shows one '&'; a single '&' only marks the next letter.
        if (text[i] == QLatin1Char('&') && ++i >= text.size()) break;
        plain += text[i];
    }
    // Removes the spaces that may sit before the cut tab.
    return plain.trimmed();
}

// The language's own menu text of the command, else its button text, else the French menu text.
QString text_for(const LanguageTables& tables, int id) {
    const int canonical = canonical_id(id);
    for (const MenuRow& row : tables.menu) {
        if (row.id == id) return from_utf8(row.text);
    }
    // The second try takes another id of the same command from this language's menu; row.id > 0
    // skips popup and separator rows.
    for (const MenuRow& row : tables.menu) {
        if (row.id > 0 && canonical_id(row.id) == canonical) return from_utf8(row.text);
    }
    for (const ButtonText& button : tables.button_texts) {
        if (button.id == id) return from_utf8(button.text);
    }
    for (const MenuRow& row : tables_for(Language::french).menu) {
        if (row.id > 0 && canonical_id(row.id) == canonical) return from_utf8(row.text);
    }
    return {};
}

// With a window, isVisibleTo asks whether the widget would show once the window shows, so bars
// still count as shown while the window itself is hidden. Without a window, only the widget's own
// hidden flag counts. A null widget counts as not shown.
bool shown_in(QWidget* widget, QWidget* window) {
    if (!widget) return false;
    return window ? widget->isVisibleTo(window) : !widget->isHidden();
}

}  // namespace

CommandActions::CommandActions(Language language, const FrameWidgets& frame, QObject* parent)
    : QObject(parent), language_(language), frame_(frame), tables_(tables_for(language)) {
    // Registers the icons before make_action builds any ":/icons/" path.
    init_icon_resource();
    build_menus();
    build_tool_bars();
    build_accelerators();

    // The frame's own toggles.
    set_handler(kCmdPresentationBar, [this](int) {
        // The presentation bar has no flag in the chart state: the widget's visibility is its
        // state.
        QToolBar* bar = frame_.tool_bars[kPresentationBar];
        if (bar) bar->setVisible(!shown_in(bar, frame_.window));
    });
    // With no status bar, kCmdStatusBar gets no handler and so stays disabled.
    if (frame_.status_bar) {
        set_handler(kCmdStatusBar, [this](int) {
            frame_.status_bar->setVisible(!shown_in(frame_.status_bar, frame_.window));
        });
    }
    apply_handlers_only();
}

CommandActions::~CommandActions() = default;

// Returns the cached action for an id already made, so every place listing the id shares it. The
// action is parented to this object.
QAction* CommandActions::make_action(int id) {
    if (auto it = actions_.find(id); it != actions_.end()) return it->second;
    auto* action = new QAction(this);
    action->setData(id);
    const QString text = text_for(tables_, id);
    action->setText(text);
    action->setToolTip(plain_text(text));
    action->setStatusTip(plain_text(text));
    const UpdateRule* rule = update_rule_for(id);
    // Checkable when the id's rule has a check predicate, and also for the two frame toggles,
    // whose marks update_actions sets from widget visibility.
    action->setCheckable((rule && rule->check) || id == kCmdPresentationBar || id == kCmdStatusBar);
    if (std::string_view icon = icon_for(id); !icon.empty()) {
        action->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(from_utf8(icon))));
        // Menus show text and check marks only; a checked item with an icon would show no mark.
        action->setIconVisibleInMenu(false);
    }
    // Every trigger goes through dispatch, which checks the enabled state and looks up the handler
    // by canonical id.
    connect(action, &QAction::triggered, this, [this, id] { dispatch(id); });
    actions_.emplace(id, action);
    return action;
}

void CommandActions::build_menus() {
    if (!frame_.menu_bar) return;
    // Open menus by depth: [0] is the current top-level menu, [1] the current submenu.
    std::array<QMenu*, 2> open{};
    for (const MenuRow& row : tables_.menu) {
        // A row of depth d goes into open[d-1]. Example: (0, popup File), (1, Open), (1, popup
        // Recent), (2, file1) puts Open in File, Recent as File's submenu, and file1 in Recent.
        // Depth 0 and depths above 2 have no owner.
        QMenu* owner = row.depth > 0 && row.depth <= int(open.size()) ? open[row.depth - 1] : nullptr;
        if (row.id == kPopup) {
            QMenu* menu = row.depth == 0 ? frame_.menu_bar->addMenu(from_utf8(row.text))
                                         : (owner ? owner->addMenu(from_utf8(row.text)) : nullptr);
            // A popup of depth 2 or more is added but not remembered, so its items find no owner
            // and are dropped.
            if (!menu || row.depth >= int(open.size())) continue;
            open[row.depth] = menu;
            // A new top-level menu clears the submenu slot, so later depth-2 rows cannot land in
            // the previous menu's submenu.
            if (row.depth + 1 < int(open.size())) open[row.depth + 1] = nullptr;
            // Check marks and enabled states are brought up to date whenever a menu opens.
            connect(menu, &QMenu::aboutToShow, this, [this] { update_actions(); });
        } else if (!owner) {
            // An item with no open owner is dropped.
            continue;
        } else if (row.id == kSeparator) {
            owner->addSeparator();
        } else {
            owner->addAction(make_action(row.id));
        }
    }
}

void CommandActions::build_tool_bars() {
    for (int slot = 0; slot < kToolBarCount; ++slot) {
        QToolBar* bar = frame_.tool_bars[slot];
        // A slot with no bar is skipped. The buttons reuse the menu's actions through make_action.
        if (!bar) continue;
        const ToolBarTable& table = tables_.tool_bars[slot];
        bar->setWindowTitle(from_utf8(table.caption));
        for (int id : table.buttons) {
            if (id == 0) {
                bar->addSeparator();
            } else {
                bar->addAction(make_action(id));
            }
        }
    }
}

void CommandActions::build_accelerators() {
    // The shortcuts need the window as parent; without one there are no accelerators.
    if (!frame_.window) return;
    for (const Accelerator& accelerator : tables_.accelerators) {
        const int id = accelerator.id;
        // Makes the action even for a command on no menu or bar, so dispatch's enabled check and
        // update_actions also cover it.
        make_action(id);
        // A shortcut of its own, not on the action: a menu shows only the key text of its item.
        auto* shortcut = new QShortcut(QKeySequence(from_utf8(accelerator.key), QKeySequence::PortableText),
                                       frame_.window);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, id] { dispatch(id); });
        // Kept for shortcut_target; the window is the shortcuts' parent.
        shortcuts_.emplace_back(shortcut, id);
    }
}

void CommandActions::set_handler(int canonical, Handler handler) {
    if (handler) {
        handlers_[canonical] = std::move(handler);
    } else {
        handlers_.erase(canonical);
    }
    // Each change recomputes the enabled states at once: from the rules when a state is attached,
    // else from the handlers alone.
    if (state_) {
        update_actions(*state_);
    } else {
        apply_handlers_only();
    }
}

bool CommandActions::has_handler(int canonical) const { return handlers_.count(canonical) != 0; }

void CommandActions::register_bar_toggles(model::ChartState& state) {
    struct Toggle {
        int command;
        int model::ChartState::*flag;
        ToolBarSlot slot;
    };
    static constexpr Toggle kToggles[] = {
        {kCmdFileBar, &model::ChartState::show_file_bar, kFileBar},
        {kCmdFormatBar, &model::ChartState::show_format_bar, kFormatBar},
        {kCmdDisplayBar, &model::ChartState::show_display_bar, kDisplayBar},
    };
    for (const Toggle& toggle : kToggles) {
        // Captures `state` by reference, so the state must outlive these handlers.
        set_handler(toggle.command, [this, &state, toggle](int) {
            int& flag = state.*toggle.flag;
            // Any nonzero value counts as shown and flips to 0; only 0 flips to 1, and the bar
            // shows only when the flag is 1.
            flag = flag == 0 ? 1 : 0;
            if (QToolBar* bar = frame_.tool_bars[toggle.slot]) bar->setVisible(flag == 1);
        });
    }
}

void CommandActions::attach_state(model::ChartState* state) {
    state_ = state;
    update_actions();
}

void CommandActions::apply_handlers_only() {
    // Looks up by canonical id, so one handler enables the command's action in every language.
    for (auto& [id, action] : actions_) action->setEnabled(has_handler(canonical_id(id)));
}

void CommandActions::update_actions() {
    if (state_) {
        update_actions(*state_);
    } else {
        apply_handlers_only();
    }
}

void CommandActions::update_actions(model::ChartState& state) {
    // A floating bar closed with its close box no longer counts as shown.
    const std::pair<int model::ChartState::*, ToolBarSlot> bar_flags[] = {
        {&model::ChartState::show_file_bar, kFileBar},
        {&model::ChartState::show_format_bar, kFormatBar},
        {&model::ChartState::show_display_bar, kDisplayBar},
    };
    // Example: show_format_bar is 1 but the floating format bar was closed, so shown_in is false
    // and the flag drops to 0 before the check rules read it.
    for (const auto& [flag, slot] : bar_flags) {
        QToolBar* bar = frame_.tool_bars[slot];
        if (bar && state.*flag == 1 && !shown_in(bar, frame_.window)) state.*flag = 0;
    }

    for (auto& [id, action] : actions_) {
        bool enabled = has_handler(canonical_id(id));
        const UpdateResult result = evaluate_update(id, state);
        // Enabled only with a handler and, when the rule has an enable predicate, only if it
        // holds. An empty checked value leaves the mark as it was.
        if (result.enabled) enabled = enabled && *result.enabled;
        action->setEnabled(enabled);
        if (result.checked) action->setChecked(*result.checked);
    }
    // These two toggles have no state flag; their marks are set after the rule loop, from widget
    // visibility.
    if (QAction* action = this->action(kCmdPresentationBar)) {
        action->setChecked(shown_in(frame_.tool_bars[kPresentationBar], frame_.window));
    }
    if (QAction* action = this->action(kCmdStatusBar)) {
        action->setChecked(shown_in(frame_.status_bar, frame_.window));
    }
}

bool CommandActions::dispatch(int id) {
    // A disabled action refuses even a shortcut's dispatch; an id with no action skips this check.
    if (QAction* action = this->action(id); action && !action->isEnabled()) return false;
    auto it = handlers_.find(canonical_id(id));
    if (it == handlers_.end()) return false;
    // The handler may replace itself or close the window: run a copy, and guard this object.
    const Handler handler = it->second;
    QPointer<CommandActions> self(this);
    handler(id);
    // If the handler deleted this object, return without touching members or emitting.
    if (!self) return true;
    // The actions are updated before the signal, so its receivers see the new states.
    update_actions();
    emit command_done(id);
    return true;
}

QAction* CommandActions::action(int id) const {
    auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

int CommandActions::shortcut_target(const QKeySequence& key) const {
    for (const auto& [shortcut, id] : shortcuts_) {
        // The first shortcut with an equal key wins.
        if (shortcut->key() == key) return id;
    }
    return 0;
}

void CommandActions::set_recent_file_text(int index, const QString& text) {
    if (index < 0 || index >= int(kRecentFileIds.size())) return;
    QAction* action = this->action(kRecentFileIds[size_t(index)]);
    // An index out of range, or an id this language has no action for, leaves everything
    // unchanged.
    if (!action) return;
    QString shown = text;
    // Doubling '&' stops a name like "A&B.txt" from showing as "AB.txt" with B as the mnemonic.
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    shown.replace(QLatin1Char('\t'), QLatin1Char(' '));  // a tab would start a key text
    action->setText(shown);
}

}  // namespace quorvel::app
