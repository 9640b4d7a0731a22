// The command tables as data: every id resolves to one command, the four menus agree in shape,
// the texts and keys that are easy to get wrong are right, and the update rules decide check
// marks and enabled states as the settings say.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_table.h"
#include "model/chart_state.h"
#include "platform/host.h"

namespace quorvel::app {
namespace {

// The same four languages, for the table checks.
constexpr Language kLanguages[] = {Language::french, Language::english, Language::italian, Language::spanish};

// Collects command ids in menu order, keeping positive ids only; rows with an id of 0 or below are
// skipped.
std::vector<int> menu_ids(const LanguageTables& tables) {
    std::vector<int> ids;
    for (const MenuRow& row : tables.menu) {
        if (row.id > 0) ids.push_back(row.id);
    }
    return ids;
}

// The menu's shape: depth and kind of every row, command rows as their canonical id.
std::vector<std::pair<int, int>> menu_shape(const LanguageTables& tables) {
    std::vector<std::pair<int, int>> shape;
    for (const MenuRow& row : tables.menu) {
        if (row.id == 32925) continue;  // the marriage colour, missing from the English menu
        // Canonical ids let menus that use different language ids compare equal, while ids of 0 or
        // below stay as they are, so markers still compare by kind.
        shape.emplace_back(row.depth, row.id > 0 ? canonical_id(row.id) : row.id);
    }
    return shape;
}

// Builds an id-to-command map from the three id columns, checks that no id belongs to two
// commands, then checks that each id a language's menu, bars or keys use resolves to a known
// command.
TEST(CommandTable, EveryIdNamesExactlyOneCommand) {
    std::map<int, int> owner;  // id -> canonical id
    for (const CommandIds& command : command_ids()) {
        // There is no Spanish column; Spanish uses the French ids, as the next test asserts.
        for (int id : {command.french, command.english, command.italian}) {
            // 0 means the command has no id in that language.
            if (id == 0) continue;
            // emplace inserts only when the id is new; a repeat passes only if it names the same
            // command again.
            auto [it, inserted] = owner.emplace(id, command.french);
            EXPECT_TRUE(inserted || it->second == command.french) << "id " << id << " in two commands";
        }
    }
    for (Language language : kLanguages) {
        const LanguageTables& tables = tables_for(language);
        std::vector<int> used = menu_ids(tables);
        for (const auto& bar : tables.tool_bars) {
            for (int id : bar.buttons) {
                if (id != 0) used.push_back(id);
            }
        }
        for (const Accelerator& accelerator : tables.accelerators) used.push_back(accelerator.id);
        for (int id : used) {
            if (id == 33054 || id == 33057 || id == 33062) continue;  // Italian buttons handled nowhere
            // An id that names no command maps to itself, as 33054 shows below, so it is missing
            // from the map and fails here unless it is one of the skipped ids.
            EXPECT_TRUE(owner.count(canonical_id(id))) << "language " << int(language) << " id " << id;
        }
        const std::vector<int> ids = menu_ids(tables);
        // The set is smaller than the list only if some id appears twice.
        EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), ids.size())
            << "an id twice in menu " << int(language);
    }
    // Several ids can collapse onto one command; both 33056 and 57608 resolve to 57607.
    EXPECT_EQ(canonical_id(33056), 57607);  // Italian print button
    EXPECT_EQ(canonical_id(57608), 57607);
    EXPECT_EQ(canonical_id(32950), 32773);  // the French display bar sends English zoom ids
    EXPECT_EQ(canonical_id(33054), 33054);  // handled nowhere: its own command
}

TEST(CommandTable, FourMenusHaveOneShape) {
    const auto french = menu_shape(tables_for(Language::french));
    for (Language language : kLanguages) {
        // The loop includes French itself, which matches trivially.
        EXPECT_EQ(menu_shape(tables_for(language)), french) << "language " << int(language);
    }
    // Spanish uses the French ids throughout.
    EXPECT_EQ(menu_ids(tables_for(Language::spanish)), menu_ids(tables_for(Language::french)));
    const auto english = menu_ids(tables_for(Language::english));
    // 32925 is absent from the English menu and appears once in the Italian one; menu_shape drops
    // it so the shapes still compare.
    EXPECT_EQ(std::count(english.begin(), english.end(), 32925), 0);
    const auto italian = menu_ids(tables_for(Language::italian));
    EXPECT_EQ(std::count(italian.begin(), italian.end(), 32925), 1);
}

// Exact menu strings, including '&' mnemonics, the tab before the key text and spacing as written,
// plus the menu titles per language.
TEST(CommandTable, TextsAndKeysAsShown) {
    struct Case {
        Language language;
        int id;
        const char* text;
    };
    const Case cases[] = {
        {Language::french, 57601, "&Ouvrir...\tCtrl+O"},
        {Language::french, 32778, "&Décés"},
        {Language::french, 32996, "Parent bilogique"},
        {Language::french, 32810, "A&ide  \tF1"},
        {Language::french, 32839, "&A propos de quorvel..."},
        {Language::english, 32940, "&Open..\tCtrl+O"},
        {Language::english, 32988, "Iniitial"},
        {Language::english, 32986, "Text propriety"},
        {Language::english, 32972, "&Help \tF1"},
        {Language::english, 32985, "&Titre"},
        {Language::italian, 57606, "Configuration dell'impressione"},
        {Language::italian, 33066, "Con cousinage optimiser"},
        {Language::italian, 33083, "Verificate la disponibilità d'aggiornamento"},
        {Language::spanish, 32917, "&Elección de nueva persona "},
        {Language::spanish, 32930, "Descenso Descenso +"},
        {Language::spanish, 32850, "&Establece la policía"},
        {Language::spanish, 32810, "Ayuda  \tF1"},
    };
    for (const Case& c : cases) {
        // The loop keeps the last match; since menu ids are unique, as checked above, there is
        // only one.
        const MenuRow* found = nullptr;
        for (const MenuRow& row : tables_for(c.language).menu) {
            if (row.id == c.id) found = &row;
        }
        ASSERT_NE(found, nullptr) << c.id;
        EXPECT_EQ(found->text, c.text) << c.id;
    }
    // Menu titles, where Spanish keeps the French Display title.
    const std::map<Language, std::vector<std::string>> titles = {
        {Language::french, {"&Fichier", "&Présentation", "&Format", "&Affichage", "&?"}},
        {Language::english, {"&File", "&Presentation", "&Format", "&Display", "&?"}},
        {Language::italian, {"&File", "&Presentazione", "&Formato", "&Visualizzazione", "&?"}},
        {Language::spanish, {"&Archivo", "&Presentación", "&Formato", "&Affichage", "&?"}},
    };
    for (const auto& [language, expected] : titles) {
        std::vector<std::string> actual;
        for (const MenuRow& row : tables_for(language).menu) {
            // Rows at depth 0 are the menu titles, in order.
            if (row.depth == 0) actual.emplace_back(row.text);
        }
        EXPECT_EQ(actual, expected) << int(language);
    }
}

TEST(CommandTable, ToolBarIconsExistInTheResource) {
    // QUORVEL_SOURCE_DIR is joined to the path as a string literal at compile time.
    std::ifstream qrc_file(QUORVEL_SOURCE_DIR "/resources/icons/icons.qrc");
    std::stringstream qrc;
    // The whole qrc is read once; if the file is missing the text is empty and every lookup below
    // fails.
    qrc << qrc_file.rdbuf();
    for (Language language : kLanguages) {
        for (const auto& bar : tables_for(language).tool_bars) {
            for (int id : bar.buttons) {
                if (id == 0) continue;
                const std::string icon(icon_for(id));
                ASSERT_FALSE(icon.empty()) << "button " << id << " has no icon";
                // Each icon must be listed in the qrc and also exist on disk, so a listed but
                // absent file fails too.
                EXPECT_NE(qrc.str().find("<file>" + icon + ".svg</file>"), std::string::npos) << icon;
                const std::string path = QUORVEL_SOURCE_DIR "/resources/icons/" + icon + ".svg";
                EXPECT_TRUE(std::ifstream(path).good()) << icon;
            }
        }
    }
}

// ---- Update rules.

struct RuleCase {
    const char* name;
    // Captureless lambdas in the table convert to this function pointer.
    void (*setup)(model::ChartState&);
    int id;
    std::optional<bool> enabled;  // empty: the rule leaves it alone
    std::optional<bool> checked;
};

// Each case starts from a new ChartState, so any setting the setup leaves alone keeps its default.
// Several cases set the same value and check the French, English and Italian ids, because some ids
// have a rule and others have none.
const RuleCase kRuleCases[] = {
    {"initial, French", [](model::ChartState& s) { s.setprenom = 1; }, 32892, {}, true},
    {"initial off for first name", [](model::ChartState& s) { s.setprenom = 2; }, 32892, {}, false},
    {"first name, English", [](model::ChartState& s) { s.setprenom = 2; }, 33012, {}, true},
    {"first name, Italian", [](model::ChartState& s) { s.setprenom = 2; }, 33073, {}, true},
    {"all given names", [](model::ChartState& s) { s.setprenom = 3; }, 32987, {}, true},
    {"birth year only at 1", [](model::ChartState& s) { s.setnaissance = 2; }, 32777, {}, false},
    {"birth place button", [](model::ChartState& s) { s.lieu = 1; }, 32953, {}, true},
    {"department flags, Italian", [](model::ChartState& s) { s.drapeau = 3; }, 33075, {}, true},
    {"country flags off at 2", [](model::ChartState& s) { s.drapeau = 2; }, 32981, {}, false},
    {"sort by death", [](model::ChartState& s) { s.tri = 2; }, 33026, {}, true},
    {"optimised cousins", [](model::ChartState& s) { s.setcousin = 1; }, 33066, {}, true},
    {"no cousinage", [](model::ChartState& s) { s.setcousin = 0; }, 32846, {}, true},
    {"capitals, English", [](model::ChartState& s) { s.maj = 0; }, 33016, {}, false},
    {"closed file bar", [](model::ChartState& s) { s.show_file_bar = 0; }, 33090, {}, false},
    {"ancestors need two ancestor boxes",
     [](model::ChartState& s) {
         s.asc_count = 1;
         // One ancestor box leaves the ancestor item disabled; with two, the next case is enabled
         // and checked.
         s.tree_type = 2;
     },
     33021, false, {}},
    {"ancestors enabled and checked",
     [](model::ChartState& s) {
         s.asc_count = 2;
         s.tree_type = 2;
     },
     32929, true, true},
    {"brothers and sisters, English",
     [](model::ChartState& s) {
         s.asc_count = 5;
         s.tree_type = 7;
     },
     33024, true, true},
    {"uncles unchecked for siblings",
     [](model::ChartState& s) {
         s.asc_count = 5;
         s.tree_type = 7;
     },
     32932, true, false},
    {"both types never disabled", [](model::ChartState& s) { s.tree_type = 3; }, 33022, {}, true},
    {"descendants without an ancestor part",
     [](model::ChartState& s) {
         s.asc_boxes[1].child_count = 2;  // stale: the count says the list is empty
         s.desc_count = 3;
     },
     32928, false, {}},
    {"descendants when the root has a child",
     [](model::ChartState& s) {
         // The same child count, now with one ancestor box, enables and checks 33020 for tree_type
         // 1.
         s.asc_boxes[1].child_count = 2;
         s.asc_count = 1;
         s.tree_type = 1;
     },
     33020, true, true},
    {"descendants when the root has none",
     [](model::ChartState& s) {
         s.asc_boxes[1].child_count = 0;
         s.asc_count = 2;
     },
     32928, false, {}},
    {"new origin with no chart", [](model::ChartState&) {}, 32941, false, {}},
    {"new origin with a descendant box", [](model::ChartState& s) { s.desc_count = 1; }, 33051, true, {}},
    {"previous origin unknown", [](model::ChartState&) {}, 32918, false, {}},
    {"previous origin known", [](model::ChartState& s) { s.previous_origin = 7; }, 32918, true, {}},
    {"English previous has no rule", [](model::ChartState&) {}, 32997, {}, {}},
    {"filter needs two boxes", [](model::ChartState& s) { s.desc_count = 1; }, 32888, false, {}},
    {"export with two ancestor boxes", [](model::ChartState& s) { s.asc_count = 2; }, 32815, true, {}},
    {"English export has no rule", [](model::ChartState&) {}, 32946, {}, {}},
    {"zoom out at the whole chart", [](model::ChartState& s) { s.zoom = 1; }, 32774, false, {}},
    {"zoom out when zoomed", [](model::ChartState& s) { s.zoom = 4; }, 32774, true, {}},
    {"English zoom out has no rule", [](model::ChartState& s) { s.zoom = 1; }, 32951, {}, {}},
    {"Italian zoom out has no rule", [](model::ChartState& s) { s.zoom = 1; }, 33060, {}, {}},
};

// Compares the whole optionals, so a rule that sets a field the case expects left alone fails as
// well.
TEST(UpdateRules, SettingsDecideChecksAndEnabling) {
    for (const RuleCase& c : kRuleCases) {
        platform::RecordingHost host;
        model::ChartState state(host);
        c.setup(state);
        const UpdateResult result = evaluate_update(c.id, state);
        // Each case uses a fresh host and state; evaluate_update returns optional enabled and
        // checked values for one id.
        EXPECT_EQ(result.enabled, c.enabled) << c.name;
        EXPECT_EQ(result.checked, c.checked) << c.name;
    }
}

}  // namespace
}  // namespace quorvel::app
