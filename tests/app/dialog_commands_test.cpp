// The dialog commands on a real chart: what each dialog is given, which result counts, the
// values written and the layout or rebuild that follows, the documented cancels included.
#include "app/dialog_commands.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/command_actions.h"
#include "app/dialogs/cadre.h"
#include "app/dialogs/casevide.h"
#include "app/dialogs/epaisseur.h"
#include "app/dialogs/generation.h"
#include "app/dialogs/implexe.h"
#include "app/dialogs/interval.h"
#include "app/dialogs/proprect.h"
#include "app/quorvel_view.h"
#include "model/tree_compute.h"
#include "model/view_commands.h"
#include "platform/host.h"
#include "platform/profile.h"

using namespace quorvel::app;
namespace model = quorvel::model;
namespace platform = quorvel::platform;

namespace {

// The sample's path is built from the QUORVEL_SOURCE_DIR macro, so these tests read the file from
// the source tree.
const std::string kSample = std::string(QUORVEL_SOURCE_DIR) + "/resources/sample/quorvel-sample.ged";
// open_ancestors rebuilds around this person, and its check that asc_count exceeds 3 relies on
// these ancestors being present.
constexpr int kGrandchild = 31;  // has parents and grandparents in the sample

// Fixture with a shown view, a window whose menu bar, toolbars and status bar back the command
// actions, and a dialog runner that replaces showing each dialog: the runner plays `user`, then
// accepts or rejects according to `ok`.
struct Commands {
    platform::MemoryProfile profile;
    // The profile is declared before the view, so it is built first and destroyed last.
    CQuorvelView view{profile};
    QMainWindow window;
    // One toolbar per slot; the constructor fills every slot before CommandActions receives the
    // array.
    std::array<QToolBar*, kToolBarCount> bars{};
    std::unique_ptr<CommandActions> actions;
    std::function<void(QDialog&)> user;  // what the user does in the dialog before closing it
    bool ok = true;                      // then OK, else Cancel (Escape)

    Commands() {
        // Every message is answered with ID_OK, so no message box can stop a command.
        view.message_hook = [](std::u16string_view, std::u16string_view, int) { return platform::ID_OK; };
        view.resize(800, 600);
        view.show();
        for (auto& bar : bars) bar = window.addToolBar(QString());
        actions = std::make_unique<CommandActions>(Language::french,
                                                   FrameWidgets{&window, window.menuBar(), bars, window.statusBar()});
        // The dialog commands must be registered before any dispatch in run() can reach them.
        register_dialog_commands(*actions, view);
        // The runner captures `this`, which is why the destructor resets it to empty.
        set_dialog_runner([this](QDialog& dialog) {
            if (user) user(dialog);
            if (ok) dialog.accept();
            else dialog.reject();
            // It returns the dialog's own result, not `ok`, so a dialog that refuses accept()
            // reports its own result.
            return dialog.result();
        });
    }
    // Without this reset, a later test's dialog would call into this destroyed fixture.
    ~Commands() { set_dialog_runner({}); }

    model::ChartState& state() { return view.state(); }
    // The sample as an ancestor chart of a grandchild.
    void open_ancestors() {
        // An ASSERT in this helper returns only from the helper; the calling test keeps running
        // after a failure, recorded as fatal.
        ASSERT_EQ(view.open_file(kSample), 0);
        state().tree_type = model::TREE_ANCESTORS;
        ASSERT_EQ(model::carry_out(state(), {model::Followup::rebuild, kGrandchild}), 0);
        // More than three boxes ensures that the later "fewer boxes after rebuild" comparisons can
        // actually fail.
        ASSERT_GT(state().asc_count, 3);
    }
    // Runs command `id` with `act` on its dialog of type D, then OK or Cancel; returns the writes.
    template <typename D>
    std::vector<std::string> run(int id, bool confirm, std::function<void(D&)> act = {}) {
        ok = confirm;
        bool seen = false;
        // The runner sees a plain QDialog; the cast confirms that the command opened a D before
        // `act` may touch its fields.
        user = [&](QDialog& dialog) {
            auto* d = dynamic_cast<D*>(&dialog);
            seen = d != nullptr;
            if (d && act) act(*d);
        };
        // Clearing and enabling the record means only this command's writes come back.
        profile.writes.clear();
        profile.record_writes = true;
        EXPECT_TRUE(actions->dispatch(id));
        EXPECT_TRUE(seen) << id;
        std::vector<std::string> names;
        // Each write becomes "name=number", for example "interval=300".
        for (const auto& w : profile.writes) names.push_back(w.name + "=" + std::to_string(w.number));
        return names;
    }
};

using Writes = std::vector<std::string>;

}  // namespace

TEST(DialogCommands, SpacingIsTakenBackWhateverClosedTheDialogAndLaysOut) {
    Commands c;
    c.open_ancestors();
    c.state().interval = 1;
    // The extent is taken before the command so that a wider layout afterwards shows it ran again.
    const double extent = c.state().pos_max - c.state().pos_min;
    EXPECT_EQ(c.run<CW_INTERVAL>(kCmdInterval, true, [](CW_INTERVAL& d) {
        EXPECT_EQ(d.field()->text(), QStringLiteral("1"));
        d.field()->set_text(QStringLiteral("300"));
    }),
              Writes{"interval=300"});
    EXPECT_EQ(c.state().interval, 300);
    EXPECT_GT(c.state().pos_max - c.state().pos_min, extent);  // laid out again

    // With both bounds at 0, any positive extent after the cancel proves that a layout happened.
    c.state().pos_max = c.state().pos_min = 0;
    // English id; a cancel writes the value unchanged and still lays out.
    EXPECT_EQ(c.run<CW_INTERVAL>(32954, false, [](CW_INTERVAL& d) { d.field()->set_text(QStringLiteral("5")); }),
              Writes{"interval=300"});
    EXPECT_GT(c.state().pos_max - c.state().pos_min, 0);
}

// With larg 55 the field shows 55 / 10 = 5, and a cancel writes 5 * 10 = 50; with OK on "16" it
// writes 160.
TEST(DialogCommands, FrameRatioCancelledCutsTheWidthToTens) {
    Commands c;
    c.state().larg = 55;
    EXPECT_EQ(c.run<cadre>(kCmdFrameRatio, false,
                           [](cadre& d) { EXPECT_EQ(d.field()->text(), QStringLiteral("5")); }),
              Writes{"larg=50"});
    EXPECT_EQ(c.state().larg, 50);
    EXPECT_EQ(c.run<cadre>(33080, true, [](cadre& d) { d.field()->set_text(QStringLiteral("16")); }),
              Writes{"larg=160"});
}

TEST(DialogCommands, LinesAreWrittenOnlyOnOk) {
    Commands c;
    // Under Cancel the typed 9 is dropped and the pen width stays 2.
    c.state().largeur_pen = 2;
    EXPECT_TRUE(c.run<epaisseur>(kCmdLines, false, [](epaisseur& d) { d.pen_width()->set_text(QStringLiteral("9")); }).empty());
    EXPECT_EQ(c.state().largeur_pen, 2);
    // 0x00FF00 appears in the writes as its decimal value, 65280.
    c.state().color_pen = 0x00FF00;
    EXPECT_EQ(c.run<epaisseur>(33063, true, [](epaisseur& d) { d.pen_width()->set_text(QStringLiteral("9")); }),
              (Writes{"largeur_pen=9", "color_pen=65280", "color_sex=1", "rectangle_rond=0", "m_haut_elip=10",
                      "m_larg_elip=10"}));
}

TEST(DialogCommands, GenerationsRebuildTheAncestorsEvenWhenCancelled) {
    Commands c;
    c.open_ancestors();
    const int boxes = c.state().asc_count;
    // The cancelled run still writes m_gene=2 and rebuilds with it, so fewer boxes than the full
    // chart is expected.
    c.state().m_generations.m_gene = 2;  // kept by the dialog itself only after OK
    EXPECT_EQ(c.run<m_generation>(kCmdGenerations, false,
                                  [](m_generation& d) { d.ancestors()->set_text(QStringLiteral("1")); }),
              (Writes{"m_gene=2", "m_gened=16"}));
    EXPECT_LT(c.state().asc_count, boxes);  // rebuilt with two generations
    EXPECT_EQ(c.run<m_generation>(kCmdGenerations, true,
                                  [](m_generation& d) { d.ancestors()->set_text(QStringLiteral("1")); }),
              (Writes{"m_gene=1", "m_gened=16"}));
    // With OK on "1", the rebuild keeps a single ancestor box.
    EXPECT_EQ(c.state().asc_count, 1);
}

TEST(DialogCommands, EmptyBoxesCancelledWriteNothing) {
    Commands c;
    c.open_ancestors();
    const int boxes = c.state().asc_count;
    EXPECT_TRUE(c.run<casevide>(kCmdEmptyBoxes, false, [](casevide& d) {
        d.ancestor_generations()->set_text(QStringLiteral("2"));
    }).empty());
    // The cancel leaves m_nag at 0, although "2" was typed.
    EXPECT_EQ(c.state().m_casevide.m_nag, 0u);
    // OK writes all three fields in this order; only m_nag takes the typed 2.
    EXPECT_EQ(c.run<casevide>(32983, true,
                              [](casevide& d) { d.ancestor_generations()->set_text(QStringLiteral("2")); }),
              (Writes{"m_casevide.m_ngd=0", "m_casevide.m_ndg=1", "m_casevide.m_nag=2"}));
    EXPECT_GT(c.state().asc_count, boxes);  // rebuilt with empty ancestors
}

TEST(DialogCommands, ImplexEscapedKeepsTheColourChosen) {
    Commands c;
    // Every colour request answers 0x0000FF, which the writes show as 255.
    set_colour_hook([](std::uint32_t) { return std::optional<std::uint32_t>(0x0000FF); });
    c.state().m_implexe = {2, 0x00FF00};
    // Escape drops the style clicked (type stays 2) but keeps the colour picked through the
    // swatch.
    EXPECT_EQ(c.run<implexe>(kCmdImplex, false,
                             [](implexe& d) {
                                 d.style_button(4)->click();
                                 d.swatch_button()->click();
                             }),
              (Writes{"m_implexe.m_type=2", "m_implexe.couleur=255"}));
    EXPECT_EQ(c.run<implexe>(kCmdImplex, true, [](implexe& d) { d.style_button(4)->click(); }),
              (Writes{"m_implexe.m_type=4", "m_implexe.couleur=255"}));
    // The global hook is reset so that later tests do not get this fixed colour.
    set_colour_hook({});
}

TEST(DialogCommands, BoxContentsWriteTheChangedBoxesAndLayOut) {
    Commands c;
    c.open_ancestors();
    c.state().setsosa = 0;
    c.state().pos_max = c.state().pos_min = 0;
    // OK with no change writes nothing, yet the layout still runs: the zeroed bounds become a
    // positive extent.
    EXPECT_TRUE(c.run<proprect>(kCmdBoxContents, true).empty());
    EXPECT_GT(c.state().pos_max - c.state().pos_min, 0);  // laid out although nothing changed
    // Clicking box 1147 and cancelling writes nothing; the same click with OK writes setsosa=1.
    EXPECT_TRUE(c.run<proprect>(kCmdBoxContents, false, [](proprect& d) { d.check_box(1147)->click(); }).empty());
    EXPECT_EQ(c.run<proprect>(33072, true, [](proprect& d) { d.check_box(1147)->click(); }), Writes{"setsosa=1"});
    EXPECT_EQ(c.state().setsosa, 1);
}
