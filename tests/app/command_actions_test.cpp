// The Qt side of the commands, per language: the built menu bar, tool bars and keys follow the
// tables; handlers decide what is enabled; the update rules reach the shared actions.
#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/command_actions.h"
#include "model/chart_state.h"
#include "platform/host.h"

namespace quorvel::app {
namespace {

// The four languages every per-language test walks through; each pass builds its own Frame, so no
// actions or bars carry over from one language to the next.
constexpr Language kLanguages[] = {Language::french, Language::english, Language::italian, Language::spanish};

// A main window with one empty tool bar per slot, handed to CommandActions, which fills the menu
// bar, the bars and the status bar for one language. The bars must exist before CommandActions is
// built, because FrameWidgets receives them as pointers.
struct Frame {
    explicit Frame(Language language) {
        // Each bar starts with an empty title; the tests later expect the table's caption there,
        // so CommandActions must set it.
        for (auto& bar : bars) bar = window.addToolBar(QString());
        actions = std::make_unique<CommandActions>(
            language, FrameWidgets{&window, window.menuBar(), bars, window.statusBar()});
    }
    // Separators give 0, the same value the tables use for a separator in a bar's button list, so
    // a bar's actions compare directly with that list. Any other action's id is read from its
    // data.
    int id_of(QAction* action) const { return action->isSeparator() ? 0 : action->data().toInt(); }

    QMainWindow window;
    // Indexed by the slot constants such as kFileBar, kDisplayBar and kPresentationBar.
    std::array<QToolBar*, kToolBarCount> bars{};
    // Declared last, so it is destroyed first, before the window that owns the widgets it points
    // to.
    std::unique_ptr<CommandActions> actions;
};

// One flattened menu entry, in the same depth, id and text form as a table MenuRow, so a built
// menu and its table compare with a single ==.
struct Row {
    int depth;
    int id;
    std::string text;
    // The defaulted comparison checks depth, id and text member by member.
    bool operator==(const Row&) const = default;
};

// Flattens a menu depth-first: a submenu gives a kPopup row with its title, followed by its own
// entries one level deeper. This matches the order in which the tables list their rows.
void walk(const Frame& frame, QMenu* menu, int depth, std::vector<Row>& rows) {
    for (QAction* action : menu->actions()) {
        // The submenu test comes first, because a submenu's action is not a separator and holds no
        // command id in its data.
        if (action->menu()) {
            rows.push_back({depth, kPopup, action->text().toStdString()});
            walk(frame, action->menu(), depth + 1, rows);
        } else if (action->isSeparator()) {
            // Separator rows carry empty text, as in the tables.
            rows.push_back({depth, kSeparator, ""});
        } else {
            rows.push_back({depth, frame.id_of(action), action->text().toStdString()});
        }
    }
}

// Installs a handler for every command under its French id. With calls left null the handlers do
// nothing, but they still enable their actions, which later tests rely on. When calls is given, it
// must outlive every trigger.
void register_all(CommandActions& actions, std::vector<int>* calls = nullptr) {
    for (const CommandIds& command : command_ids()) {
        // The handler receives the id that was actually sent, which can be another language's id
        // for the same command.
        actions.set_handler(command.french, [calls](int id) {
            if (calls) calls->push_back(id);
        });
    }
}

// Rebuilds each language's menu bar as rows and compares it with the table. Then checks each bar's
// buttons, icons, tooltips and caption, and finally that no action holds a shortcut.
TEST(CommandActions, MenusAndToolBarsFollowTheTables) {
    for (Language language : kLanguages) {
        SCOPED_TRACE(int(language));
        Frame frame(language);
        const LanguageTables& tables = tables_for(language);

        std::vector<Row> built;
        // Every top-level entry must be a popup. It becomes a depth 0 row and its contents start
        // at depth 1, the depth numbering the tables use.
        for (QAction* top : frame.window.menuBar()->actions()) {
            ASSERT_NE(top->menu(), nullptr);
            built.push_back({0, kPopup, top->text().toStdString()});
            walk(frame, top->menu(), 1, built);
        }
        std::vector<Row> expected;
        for (const MenuRow& row : tables.menu) expected.push_back({row.depth, row.id, std::string(row.text)});
        EXPECT_EQ(built, expected);
        // Five top-level menus, the same count as the five titles checked in the table test.
        EXPECT_EQ(frame.window.menuBar()->actions().size(), 5);

        for (int slot = 0; slot < kToolBarCount; ++slot) {
            std::vector<int> ids;
            for (QAction* action : frame.bars[slot]->actions()) {
                ids.push_back(frame.id_of(action));
                if (!action->isSeparator()) {
                    // One action per id: a button and its menu item are the same object.
                    EXPECT_EQ(action, frame.actions->action(frame.id_of(action)));
                    // Every real button needs an icon and a tooltip, or it would show blank on the
                    // bar.
                    EXPECT_FALSE(action->icon().isNull()) << frame.id_of(action);
                    EXPECT_FALSE(action->toolTip().isEmpty()) << frame.id_of(action);
                    // Tooltips must come without the '&' mnemonic markers that the menu texts
                    // carry.
                    EXPECT_FALSE(action->toolTip().contains(QLatin1Char('&')));
                }
            }
            // The bar's ids, with separators as 0, must equal the table's button list in the same
            // order.
            EXPECT_EQ(ids, std::vector<int>(tables.tool_bars[slot].buttons.begin(),
                                            tables.tool_bars[slot].buttons.end()));
            EXPECT_EQ(frame.bars[slot]->windowTitle().toStdString(), tables.tool_bars[slot].caption);
        }
        // Keys are window shortcuts: no action carries one, so menus show only their own key text.
        for (const auto& [id, action] : frame.actions->actions()) {
            EXPECT_TRUE(action->shortcut().isEmpty()) << id;
        }
    }
}

TEST(CommandActions, ToolBarsPerLanguage) {
    struct Case {
        Language language;
        std::array<int, kToolBarCount> sizes;  // buttons and separators per bar
        // Expected id of the display bar's last action.
        int last_display_button;
        // Expected id of the presentation bar's first action; 0 skips that check.
        int first_presentation_button;
    };
    const Case cases[] = {
        {Language::french, {17, 8, 5, 3}, 57664, 32895},
        {Language::english, {17, 8, 5, 3}, 32972, 32986},
        {Language::italian, {8, 8, 5, 3}, 33062, 32940},  // the English file bar's buttons
        {Language::spanish, {0, 8, 5, 3}, 33062, 0},      // no presentation bar resource
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.language));
        Frame frame(c.language);
        for (int slot = 0; slot < kToolBarCount; ++slot) {
            EXPECT_EQ(frame.bars[slot]->actions().size(), c.sizes[slot]) << slot;
        }
        EXPECT_EQ(frame.id_of(frame.bars[kDisplayBar]->actions().back()), c.last_display_button);
        // The check is skipped for the case with 0, because front() needs a list that is not
        // empty.
        if (c.first_presentation_button != 0) {
            QAction* first = frame.bars[kPresentationBar]->actions().front();
            EXPECT_EQ(frame.id_of(first), c.first_presentation_button);
        }
    }
}

TEST(CommandActions, AcceleratorsPerLanguage) {
    // Each key pairs with the id at the same position in every expected list; for example, Italian
    // F1 gives 33085 where the others give 32810.
    const char* keys[] = {"F1", "F2", "F3", "PgUp", "PgDown", "Ctrl+O", "Ctrl+P"};
    const std::map<Language, std::vector<int>> expected = {
        {Language::french, {32810, 32844, 32917, 32773, 32774, 57601, 57607}},
        {Language::english, {32810, 32844, 32941, 32773, 32774, 57601, 57607}},
        {Language::italian, {33085, 32844, 33051, 33059, 33060, 33050, 57607}},
        {Language::spanish, {32810, 32844, 32917, 32773, 32774, 57601, 57607}},
    };
    for (const auto& [language, ids] : expected) {
        Frame frame(language);
        for (size_t i = 0; i < ids.size(); ++i) {
            // shortcut_target maps a key sequence to the id that the window shortcut sends.
            // QKeySequence parses the portable text form, such as "Ctrl+O".
            EXPECT_EQ(frame.actions->shortcut_target(QKeySequence(QString::fromLatin1(keys[i]))), ids[i])
                << int(language) << " " << keys[i];
        }
    }
}

// The keys shown in the menus work in every language: each sends its language's id of the
// command the French table gives it.
TEST(CommandActions, KeysSendTheirIdsInEveryLanguage) {
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        // The French id names the command, whatever language's id the key sends.
        int french;  // the command, by its French id
    };
    const Key keys[] = {
        {Qt::Key_F1, Qt::NoModifier, 32810},     {Qt::Key_F2, Qt::NoModifier, 32844},
        {Qt::Key_F3, Qt::NoModifier, 32917},     {Qt::Key_PageUp, Qt::NoModifier, 32773},
        {Qt::Key_PageDown, Qt::NoModifier, 32774}, {Qt::Key_O, Qt::ControlModifier, 57601},
        {Qt::Key_P, Qt::ControlModifier, 57607},
    };
    const std::map<Language, std::vector<int>> sent = {
        {Language::french, {32810, 32844, 32917, 32773, 32774, 57601, 57607}},
        // The French help id, not the English menu's; F3 the English menu's.
        {Language::english, {32810, 32844, 32941, 32773, 32774, 57601, 57607}},
        {Language::italian, {33085, 32844, 33051, 33059, 33060, 33050, 57607}},
        {Language::spanish, {32810, 32844, 32917, 32773, 32774, 57601, 57607}},
    };
    // Unlike the lookup test above, this one sends real key events through the window and records
    // which id reaches the handler.
    for (const auto& [language, ids] : sent) {
        Frame frame(language);
        std::vector<int> calls;
        register_all(*frame.actions, &calls);
        // Window shortcuts fire only for the active window, so the window must be shown and
        // activated. A failed wait ends the test, since the keys would go nowhere.
        frame.window.show();
        frame.window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame.window));
        for (std::size_t i = 0; i < std::size(keys); ++i) {
            calls.clear();
            QTest::keyClick(&frame.window, keys[i].key, keys[i].modifiers);
            // Exactly one call is required: none means the shortcut did not fire, and two would
            // mean one key reached two actions.
            ASSERT_EQ(calls.size(), 1u) << int(language) << " key " << keys[i].key;
            EXPECT_EQ(calls[0], ids[i]) << int(language) << " key " << keys[i].key;
            // canonical_id maps a language's id back to the French one; Italian F1 sends 33085,
            // which must map to 32810.
            EXPECT_EQ(canonical_id(calls[0]), keys[i].french) << int(language) << " key " << keys[i].key;
        }
    }
}

TEST(CommandActions, HandlersEnableEveryIdOfTheirCommand) {
    Frame frame(Language::italian);
    CommandActions& actions = *frame.actions;
    // Nothing handled yet: only the frame's own toggles work.
    for (const auto& [id, action] : actions.actions()) {
        // In the Italian frame, only kCmdPresentationBar and kCmdStatusBar are enabled before any
        // handler is set.
        EXPECT_EQ(action->isEnabled(), id == kCmdPresentationBar || id == kCmdStatusBar) << id;
    }
    std::vector<int> calls;
    // One handler for kCmdOpen enables every Italian id of that command: 33050 and 32940.
    actions.set_handler(kCmdOpen, [&calls](int id) { calls.push_back(id); });
    EXPECT_TRUE(actions.action(33050)->isEnabled());  // menu and file bar
    EXPECT_TRUE(actions.action(32940)->isEnabled());  // English id on the presentation bar
    actions.action(32940)->trigger();
    actions.action(33050)->trigger();
    // Each trigger passes its own id to the shared handler, in the order the triggers happened.
    EXPECT_EQ(calls, (std::vector<int>{32940, 33050}));

    register_all(actions);
    EXPECT_TRUE(actions.action(33056)->isEnabled());  // print
    // 33054, 33057 and 33062 belong to no command, so they stay disabled even once every command
    // is handled, and dispatch returns false for them.
    for (int orphan : {33054, 33057, 33062}) EXPECT_FALSE(actions.action(orphan)->isEnabled()) << orphan;
    EXPECT_FALSE(actions.dispatch(33054));

    // An empty function removes the handler and disables the command's actions again.
    actions.set_handler(kCmdOpen, {});
    EXPECT_FALSE(actions.action(33050)->isEnabled());
}

TEST(CommandActions, UpdateRulesReachTheActions) {
    platform::RecordingHost host;
    model::ChartState state(host);
    Frame frame(Language::french);
    CommandActions& actions = *frame.actions;
    register_all(actions);
    // The settings are made before attach_state, which applies the update rules at once.
    state.setprenom = 1;
    state.setnaissance = 1;
    state.zoom = 1;
    actions.attach_state(&state);

    EXPECT_TRUE(actions.action(32892)->isChecked());
    EXPECT_FALSE(actions.action(32776)->isChecked());
    EXPECT_TRUE(actions.action(32777)->isChecked());  // shown pressed on the presentation bar
    EXPECT_TRUE(frame.bars[kPresentationBar]->actions().contains(actions.action(32777)));
    EXPECT_FALSE(actions.action(32774)->isEnabled());  // menu zoom out
    EXPECT_TRUE(actions.action(32951)->isEnabled());   // the bar's English zoom out has no rule
    EXPECT_FALSE(actions.action(32917)->isEnabled());  // no chart: no new origin
    EXPECT_FALSE(actions.action(32918)->isEnabled());

    // A command brings the states up to date once it has run.
    actions.set_handler(32892, [&state](int) { state.setprenom = 3; });
    // Triggering runs the handler and then the rules again, so setprenom 3 moves the check mark
    // from 32892 to 32891.
    actions.action(32892)->trigger();
    EXPECT_FALSE(actions.action(32892)->isChecked());
    EXPECT_TRUE(actions.action(32891)->isChecked());

    // A disabled tree-type item keeps its check mark.
    state.tree_type = 2;
    // With tree_type 2 and three ancestor boxes, 32929 is enabled and checked.
    state.asc_count = 3;
    // The state was changed directly and not through a command, so the rules are re-run by hand.
    actions.update_actions();
    EXPECT_TRUE(actions.action(32929)->isChecked());
    state.asc_count = 1;
    state.tree_type = 3;
    actions.update_actions();
    // With one ancestor box, 32929 is disabled, yet tree_type 3 still checks it, together with
    // 32930.
    EXPECT_FALSE(actions.action(32929)->isEnabled());
    EXPECT_TRUE(actions.action(32929)->isChecked());
    EXPECT_TRUE(actions.action(32930)->isChecked());
    // Detaches the state before the test's locals are destroyed.
    actions.attach_state(nullptr);
}

TEST(CommandActions, BarTogglesFollowFlagsAndCloseBoxes) {
    platform::RecordingHost host;
    model::ChartState state(host);
    Frame frame(Language::english);
    CommandActions& actions = *frame.actions;
    // register_bar_toggles binds the bar menu items to the state's show flags; attach_state then
    // checks 32984 because the file bar flag starts on.
    actions.register_bar_toggles(state);
    actions.attach_state(&state);
    EXPECT_TRUE(actions.action(32984)->isChecked());

    actions.action(32984)->trigger();  // "&File Bar"
    // The trigger clears the flag, hides the bar and unchecks the item; the second trigger undoes
    // all three.
    EXPECT_EQ(state.show_file_bar, 0);
    EXPECT_TRUE(frame.bars[kFileBar]->isHidden());
    EXPECT_FALSE(actions.action(32984)->isChecked());
    actions.action(32984)->trigger();
    EXPECT_EQ(state.show_file_bar, 1);
    EXPECT_FALSE(frame.bars[kFileBar]->isHidden());

    // The close box of a floating bar hides it behind the flag's back.
    frame.bars[kDisplayBar]->hide();
    // update_actions reads the bar's visibility back into show_display_bar, so the flag and the
    // 32992 check follow a bar hidden from outside.
    actions.update_actions();
    EXPECT_EQ(state.show_display_bar, 0);
    EXPECT_FALSE(actions.action(32992)->isChecked());

    // The framework's toggle works on the presentation bar, not on the others.
    actions.action(kCmdPresentationBar)->trigger();
    EXPECT_TRUE(frame.bars[kPresentationBar]->isHidden());
    // Only the presentation bar hides; the file bar is untouched.
    EXPECT_FALSE(frame.bars[kFileBar]->isHidden());
    EXPECT_FALSE(actions.action(kCmdPresentationBar)->isChecked());
    // The status bar toggle hides the window's own status bar and unchecks its item.
    actions.action(kCmdStatusBar)->trigger();
    EXPECT_TRUE(frame.window.statusBar()->isHidden());
    EXPECT_FALSE(actions.action(kCmdStatusBar)->isChecked());
    actions.attach_state(nullptr);
}

TEST(CommandActions, RecentFileTextsAreShownAsGiven) {
    Frame frame(Language::french);
    // An empty recent-file slot shows "- ".
    EXPECT_EQ(frame.actions->action(32793)->text(), QStringLiteral("- "));
    frame.actions->set_recent_file_text(0, QStringLiteral("/home/a&b/tree.ged"));
    frame.actions->set_recent_file_text(3, QStringLiteral("/x.ged"));
    // The '&' is doubled so Qt shows it as written and not as a mnemonic. Slot 0 is 32793 and slot
    // 3 is 32792, so the ids do not rise with the slot.
    EXPECT_EQ(frame.actions->action(32793)->text(), QStringLiteral("/home/a&&b/tree.ged"));
    EXPECT_EQ(frame.actions->action(32792)->text(), QStringLiteral("/x.ged"));
}

}  // namespace
}  // namespace quorvel::app
