// The main window around a chart: what a cancelled choice, a file that cannot be opened and the
// end of the work leave on screen (chart, caption, commands, message line, recent files).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStatusBar>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWheelEvent>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/command_actions.h"
#include "app/command_table.h"
#include "app/main_frame.h"
#include "app/quorvel_app.h"
#include "app/quorvel_view.h"
#include "model/chart_state.h"
#include "model/descendant_filter.h"
#include "model/layout.h"
#include "model/view_commands.h"
#include "model/zoom.h"
#include "model/mouse.h"
#include "model/texte.h"
#include "model/tree_compute.h"
#include "platform/host.h"
#include "platform/system_reason.h"
#include "test_paths.h"

using namespace quorvel::app;
namespace platform = quorvel::platform;
namespace model = quorvel::model;

namespace {

const QString kSample = QString::fromStdString(std::string(QUORVEL_SOURCE_DIR) + "/resources/sample/quorvel-sample.ged");
const QString kIdle = QStringLiteral("Pour l'aide, appuyer sur F1");

template <typename T>
std::string bytes_of(const T* block, int count) {
    if (block == nullptr || count < 0) return {};
    return std::string(reinterpret_cast<const char*>(block), sizeof(T) * (static_cast<std::size_t>(count) + 1));
}

// What the user sees of the window and what the chart is drawn and rebuilt from.
struct WindowState {
    std::string persons, copy, desc, asc;
    std::vector<int> values;
    QString caption;
    std::map<int, std::pair<bool, bool>> actions;  // id -> enabled, checked
    std::vector<std::u16string> recent;
    QImage picture;
    bool operator==(const WindowState&) const = default;
};

WindowState window_state(CQuorvelApp& app) {
    CQuorvelView& view = *app.view();
    view.viewport()->repaint();
    const model::ChartState& st = view.state();
    WindowState w{bytes_of(st.persons, st.person_count),
                  bytes_of(st.persons_copy, st.copy_count),
                  bytes_of(st.desc_boxes, st.desc_count),
                  bytes_of(st.asc_boxes, st.asc_count),
                  {st.desc_count, st.asc_count, st.origin, st.asc_root, st.tree_type, st.previous_origin},
                  app.frame()->windowTitle(),
                  {},
                  {},
                  view.picture()};
    app.frame()->commands().update_actions();
    for (const auto& [id, action] : app.frame()->commands().actions())
        w.actions[id] = {action->isEnabled(), action->isChecked()};
    for (int i = 0; i < RecentFiles::kCount; ++i) w.recent.push_back(view.recent_files().entry(i));
    return w;
}

// Each test starts from an empty profile, in French.
class ChartWindow : public testing::Test {
protected:
    void SetUp() override {
        QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).removeRecursively();
        QFile::remove(qEnvironmentVariable("XDG_CONFIG_DIRS") + "/tamsord/quorvel.conf");
    }

    // Starts the program on `file`, recording its messages instead of showing them.
    void start(CQuorvelApp& app, const QString& file) {
        app.message_hook = [this](std::u16string_view text, std::u16string_view, int) {
            messages.emplace_back(text);
            return platform::ID_OK;
        };
        ASSERT_TRUE(app.InitInstance({QStringLiteral("quorvel"), file}));
        ASSERT_GT(app.view()->state().desc_count, 1);
    }

    std::vector<std::u16string> messages;
};

// F3 opens the chooser; closed without a choice it leaves everything as it was, as the open
// dialog's Cancel does.
TEST_F(ChartWindow, TheChooserOfANewOriginClosedLeavesTheWindowAsItWas) {
    struct Case {
        const char* what;
        int command;
        int previous_origin;
    };
    for (const Case& c : {Case{"a previous origin to go back to", kCmdNewOrigin, 2},
                          Case{"nothing to go back to", kCmdNewOrigin, 0}}) {
        CQuorvelApp app;
        start(app, kSample);
        CQuorvelView& view = *app.view();
        view.state().previous_origin = c.previous_origin;
        const WindowState before = window_state(app);
        EXPECT_EQ(before.caption, QStringLiteral("Généalogie : ") + kSample) << c.what;
        int asked = 0;
        view.chooser_hook = [&](model::PersonRecord* persons, int) {
            ++asked;
            EXPECT_NE(persons, view.state().persons) << c.what;  // the chart's table is not touched
            return platform::ChooserAnswer{};
        };
        ASSERT_TRUE(app.frame()->commands().dispatch(c.command)) << c.what;
        EXPECT_EQ(asked, 1) << c.what;
        EXPECT_TRUE(window_state(app) == before) << c.what;
        EXPECT_EQ(app.frame()->message(), kIdle) << c.what;
        // F3 is still there, and F2 still goes back.
        EXPECT_TRUE(app.frame()->commands().action(kCmdNewOrigin)->isEnabled()) << c.what;
        EXPECT_TRUE(messages.empty()) << c.what;
    }
}

// The real chooser: its list is loaded when it shows, so the message line is idle while it waits;
// Escape closes it and the chart stays.
TEST_F(ChartWindow, EscapeInTheRealChooserKeepsTheChartAndTheMessageLineIsIdleMeanwhile) {
    CQuorvelApp app;
    start(app, kSample);
    CQuorvelView& view = *app.view();
    const WindowState before = window_state(app);
    view.chooser_hook = nullptr;
    QString while_open;
    bool shown = false;
    QObject waiting;  // no look is left pending after the test
    std::function<void()> look = [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            QTimer::singleShot(5, &waiting, look);
            return;
        }
        // Once the events queued while it opened have run, as the user would see it.
        QTimer::singleShot(0, dialog, [&, dialog] {
            shown = true;
            while_open = app.frame()->message();
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
    };
    QTimer::singleShot(0, &waiting, look);
    ASSERT_TRUE(app.frame()->commands().dispatch(kCmdNewOrigin));
    ASSERT_TRUE(shown);
    EXPECT_EQ(while_open, kIdle);
    EXPECT_TRUE(window_state(app) == before);
    EXPECT_EQ(app.frame()->message(), kIdle);
}

// After a new origin is chosen and the chart rebuilt, the progress texts are gone.
TEST_F(ChartWindow, ARebuildEndsWithTheIdleText) {
    CQuorvelApp app;
    start(app, kSample);
    std::vector<QString> texts;
    CQuorvelView& view = *app.view();
    const auto frame_sink = view.status_sink;
    view.status_sink = [&](const QString& text) {
        texts.push_back(text);
        frame_sink(text);
    };
    for (int command : {kCmdNewOrigin, 32930 /* ancestors and descendants */}) {
        texts.clear();
        ASSERT_TRUE(app.frame()->commands().dispatch(command)) << command;
        EXPECT_NE(std::find(texts.begin(), texts.end(), QStringLiteral("Calcul de l'arbre")), texts.end()) << command;
        EXPECT_EQ(app.frame()->message(), kIdle) << command;
    }
    EXPECT_TRUE(messages.empty());
}

// A file that cannot be opened, from the recent files or the open dialog: the message names it
// and the reason, and the chart on screen, its caption and the list stay as they were.
TEST_F(ChartWindow, AFileThatCannotBeOpenedIsNamedWithItsReasonAndTheChartStays) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath("pipe.ged");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString locked = dir.filePath("locked.ged");
    ASSERT_TRUE(QFile::copy(kSample, locked));
    ASSERT_EQ(chmod(QFile::encodeName(locked).constData(), 0), 0);
    const QString gone = dir.filePath("deleted.ged");
    struct Case {
        QString path;
        int error;  // 0: not a regular file
    };
    const Case cases[] = {
        {gone, ENOENT},
        {dir.path() + "/folder.ged", EISDIR},
        {fifo, 0},
        {locked, EACCES},
    };
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.ged"));
    for (const bool from_recent : {true, false}) {
        for (const Case& c : cases) {
            if (c.path == locked && geteuid() == 0) continue;  // the superuser reads any file
            const std::string shown = c.path.toStdString() + (from_recent ? " (recent)" : " (open)");
            messages.clear();
            CQuorvelApp app;
            start(app, kSample);
            CQuorvelView& view = *app.view();
            if (from_recent) {
                // The file was opened once, then went away: it is second in the list.
                view.recent_files().add(c.path.toStdU16String());
                view.recent_files().add(kSample.toStdU16String());
                app.frame()->show_recent_files();
            } else {
                view.open_file_hook = [&c](const QString&) { return c.path; };
            }
            view.state().previous_origin = 3;
            const WindowState before = window_state(app);
            ASSERT_TRUE(app.frame()->commands().dispatch(from_recent ? 32790 : kCmdOpen)) << shown;
            ASSERT_EQ(messages.size(), 1u) << shown;
            // The system's words in the interface language.
            const QString reason = QString::fromStdString(
                c.error == 0 ? platform::reason_text(platform::Reason::not_a_regular_file) : platform::system_reason(c.error));
            EXPECT_EQ(QString::fromStdU16String(messages[0]).toStdString(),
                      ("lireged : openCL : 137\n" + c.path + "\n" + reason).toStdString())
                << shown;
            EXPECT_TRUE(window_state(app) == before) << shown;
            EXPECT_EQ(app.frame()->message(), kIdle) << shown;
        }
    }
}

// The caption names the file whose chart is shown, however it was opened, and only then.
TEST_F(ChartWindow, TheCaptionNamesTheFileOfTheChartOnScreen) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QFile::copy(kSample, dir.filePath("family.ged")));
    const QString family = dir.filePath("family.ged");
    CQuorvelApp app;
    start(app, kSample);
    EXPECT_EQ(app.frame()->windowTitle(), QStringLiteral("Généalogie : ") + kSample);
    CQuorvelView& view = *app.view();

    // Another file by the open dialog, then the first one again from the list.
    view.open_file_hook = [&](const QString&) { return family; };
    ASSERT_TRUE(app.frame()->commands().dispatch(kCmdOpen));
    EXPECT_EQ(app.frame()->windowTitle(), QStringLiteral("Généalogie : ") + family);
    ASSERT_TRUE(app.frame()->commands().dispatch(32790));
    EXPECT_EQ(app.frame()->windowTitle(), QStringLiteral("Généalogie : ") + kSample);

    // No person chosen for a file just opened: the chart before stays, with its caption.
    view.chooser_hook = [](model::PersonRecord*, int) { return platform::ChooserAnswer{}; };
    ASSERT_TRUE(app.frame()->commands().dispatch(kCmdOpen));
    EXPECT_GT(view.state().desc_count, 1);
    EXPECT_EQ(app.frame()->windowTitle(), QStringLiteral("Généalogie : ") + kSample);
    EXPECT_TRUE(messages.empty());
}

namespace {

const QString kKennedy = QString::fromStdString(quorvel::test::gedcom_dir() + "/kennedy.ged");
const QString kBourbon = QString::fromStdString(quorvel::test::gedcom_dir() + "/bourbon.ged");

// The first person's surname of the table a chooser is given.
QString first_surname(const model::PersonRecord* persons, int count) {
    for (int i = 1; i <= count; ++i) {
        if (persons[i].surname[0] != 0) return QString::fromUtf16(persons[i].surname);
    }
    return {};
}

}  // namespace

// Another file opened, and its chooser closed without a choice, by the open dialog or the recent
// files: the chart, its file, the caption, the previous origin, the filter and the list stay as
// they were, and the commands then work on that chart and its file.
TEST_F(ChartWindow, TheChooserOfAFileJustOpenedClosedLeavesTheChartBeforeAsItWas) {
    struct Case {
        const char* what;
        int command;
        bool filtered;
    };
    for (const Case& c : {Case{"open dialog", kCmdOpen, false}, Case{"open dialog, filtered chart", kCmdOpen, true},
                          Case{"second recent file", 32790, false}, Case{"first recent file", 32793, true}}) {
        CQuorvelApp app;
        start(app, kKennedy);
        CQuorvelView& view = *app.view();
        model::ChartState& st = view.state();
        // A chart some commands away from the one first chosen: another type, a previous origin.
        ASSERT_TRUE(app.frame()->commands().dispatch(32930)) << c.what;
        st.previous_origin = st.desc_boxes[st.desc_count].person;
        if (c.filtered) {
            st.filter_root[0] = 2;
            model::apply_descendant_filter(st);
            model::layout_tree(st);
            view.invalidate();
        }
        view.recent_files().add(kBourbon.toStdU16String());
        view.recent_files().add(kKennedy.toStdU16String());
        app.frame()->show_recent_files();
        const WindowState before = window_state(app);
        const std::string kennedy_path = st.gedcom_path;
        const int kennedy_count = st.person_count;
        const QString kennedy_first = first_surname(st.persons, st.person_count);

        view.open_file_hook = [](const QString&) { return kBourbon; };
        QString offered;
        view.chooser_hook = [&](model::PersonRecord* persons, int count) {
            offered = first_surname(persons, count);
            return platform::ChooserAnswer{};
        };
        ASSERT_TRUE(app.frame()->commands().dispatch(c.command)) << c.what;
        if (c.command != 32793) {  // else the same file again
            EXPECT_NE(offered, kennedy_first) << c.what << ": the chooser was not given the new file";
        }
        const WindowState after = window_state(app);
        EXPECT_TRUE(after.copy == before.copy && after.desc == before.desc && after.asc == before.asc) << c.what;
        EXPECT_EQ(after.values, before.values) << c.what;
        EXPECT_EQ(after.caption, before.caption) << c.what;
        EXPECT_TRUE(after.actions == before.actions) << c.what;
        EXPECT_EQ(after.recent, before.recent) << c.what;
        EXPECT_TRUE(after.picture == before.picture) << c.what;
        EXPECT_EQ(st.gedcom_path, kennedy_path) << c.what;
        EXPECT_EQ(st.person_count, kennedy_count) << c.what;

        // The commands work on that chart and its file: the choosers of a new origin and of the
        // previous representation with none to go back to are given its persons, another chart
        // type is made from them.
        offered.clear();
        ASSERT_TRUE(app.frame()->commands().dispatch(kCmdNewOrigin)) << c.what;
        EXPECT_EQ(offered, kennedy_first) << c.what;
        ASSERT_TRUE(app.frame()->commands().dispatch(32928)) << c.what;
        EXPECT_GT(st.desc_count, 1) << c.what;
        EXPECT_EQ(app.frame()->windowTitle(), before.caption) << c.what;
        offered.clear();
        st.previous_origin = 0;
        EXPECT_EQ(model::carry_out(st, model::previous_representation(st)), 0) << c.what;
        EXPECT_EQ(offered, kennedy_first) << c.what;
        EXPECT_TRUE(messages.empty()) << c.what;
    }
}

// With no chart before, a file whose chooser is closed leaves the window empty, and nothing
// refers to that file: no caption, no list entry, no person to rebuild a chart from.
TEST_F(ChartWindow, TheChooserOfTheFirstFileClosedLeavesNothingOfIt) {
    CQuorvelApp app;
    app.message_hook = [this](std::u16string_view text, std::u16string_view, int) {
        messages.emplace_back(text);
        return platform::ID_OK;
    };
    ASSERT_TRUE(app.InitInstance({QStringLiteral("quorvel")}));
    CQuorvelView& view = *app.view();
    int asked = 0;
    view.chooser_hook = [&](model::PersonRecord*, int) {
        ++asked;
        return platform::ChooserAnswer{};
    };
    view.open_file_hook = [](const QString&) { return kBourbon; };
    ASSERT_TRUE(app.frame()->commands().dispatch(kCmdOpen));
    EXPECT_EQ(asked, 1);
    const model::ChartState& st = view.state();
    EXPECT_EQ(st.desc_count + st.asc_count, 0);
    EXPECT_EQ(st.person_count, 0);
    EXPECT_TRUE(st.gedcom_path.empty());
    EXPECT_EQ(st.cache_file, nullptr);
    EXPECT_EQ(app.frame()->windowTitle(), QStringLiteral("Généalogie : "));
    EXPECT_EQ(view.recent_files().entry(0), u"-");
    // "Représentation précédente" then has no file to offer persons from.
    model::ChartState& state = view.state();
    EXPECT_EQ(state.rejoue(0), 0);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(messages.empty());
}

// One file is listed once, whichever way its path was written when it was opened.
TEST_F(ChartWindow, TheRecentFilesNeverListOneFileTwice) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath("sub"));
    ASSERT_TRUE(QFile::copy(kSample, dir.filePath("family.ged")));
    const QString family = QDir::cleanPath(dir.filePath("family.ged"));
    const QString other = dir.filePath("other.ged");
    ASSERT_TRUE(QFile::copy(kSample, other));
    {
        CQuorvelApp first;
        start(first, family);
    }
    {
        // The same file on the command line, written otherwise, from another folder.
        const QString previous = QDir::currentPath();
        QDir::setCurrent(dir.filePath("sub"));
        CQuorvelApp second;
        start(second, QStringLiteral("../sub/.//../family.ged"));
        QDir::setCurrent(previous);
        EXPECT_EQ(second.frame()->windowTitle(), QStringLiteral("Généalogie : ") + family);
        // Another file, then the first again through the open dialog.
        second.view()->open_file_hook = [&](const QString&) { return other; };
        ASSERT_TRUE(second.frame()->commands().dispatch(kCmdOpen));
        second.view()->open_file_hook = [&](const QString&) { return dir.path() + "/./family.ged"; };
        ASSERT_TRUE(second.frame()->commands().dispatch(kCmdOpen));
    }
    CQuorvelApp third;
    start(third, family);
    const RecentFiles& recent = third.view()->recent_files();
    EXPECT_EQ(QString::fromStdU16String(recent.entry(0)), family);
    EXPECT_EQ(QString::fromStdU16String(recent.entry(1)), other);
    EXPECT_EQ(recent.entry(2), u"-");
    EXPECT_EQ(third.frame()->commands().action(32791)->text(), QStringLiteral("-"));
    EXPECT_TRUE(messages.empty());
}

}  // namespace

namespace {

// What the window shows of the chart: the view's part of the window's own picture.
QImage on_screen(CQuorvelView& view) {
    QWidget* viewport = view.viewport();
    const QPoint at = viewport->mapTo(viewport->window(), QPoint(0, 0));
    return viewport->screen()
        ->grabWindow(viewport->window()->winId(), at.x(), at.y(), viewport->width(), viewport->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Lets the window do what it has queued (repaints, posted commands).
void settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// Calls f(box, centre) for each box drawn on the window with its centre there, in client pixels.
template <typename F>
void for_each_box_on_the_window(const CQuorvelView& view, F f) {
    const model::ChartState& st = view.state();
    const QPoint scroll(view.horizontalScrollBar()->value(), view.verticalScrollBar()->value());
    for (int list = 0; list < 2; ++list) {
        const model::TreeBox* boxes = list == 0 ? st.desc_boxes : st.asc_boxes;
        const int count = list == 0 ? st.desc_count : st.asc_count;
        for (int i = 1; i <= count; ++i) {
            const model::TreeBox& b = boxes[i];
            if (b.right - b.left < 4 || b.bottom - b.top < 4) continue;
            const QPoint centre(static_cast<int>((b.left + b.right) / 2 - scroll.x()),
                                static_cast<int>((b.top + b.bottom) / 2 - scroll.y()));
            if (view.viewport()->rect().contains(centre)) f(b, centre);
        }
    }
}

// A box of the chart on screen answers the mouse at its centre.
bool some_box_answers_the_mouse(const CQuorvelView& view) {
    const model::MousePoint scroll{view.horizontalScrollBar()->value(), view.verticalScrollBar()->value()};
    bool answers = false;
    for_each_box_on_the_window(view, [&](const model::TreeBox&, QPoint centre) {
        answers = answers || !model::name_under_mouse(view.state(), {centre.x(), centre.y()}, scroll).empty();
    });
    return answers;
}

}  // namespace

// Every command that changes the chart, sent by its tool-bar button: the window shows at once
// what a fresh paint of the new chart shows, and the new boxes answer the mouse.
TEST_F(ChartWindow, EveryToolBarCommandShowsTheChartItMade) {
    // Louis has parents, uncles and children, so every chart type can be asked for.
    const auto chooser = CQuorvelView::default_chooser_hook;
    CQuorvelView::default_chooser_hook = [](model::PersonRecord*, int) {
        return platform::ChooserAnswer{true, 11, model::TREE_BOTH};
    };
    CQuorvelApp app;
    start(app, kSample);
    CQuorvelView::default_chooser_hook = chooser;
    CQuorvelView& view = *app.view();
    CommandActions& commands = app.frame()->commands();
    // A message pane that waits for the next paint like the rest of the window, as it does on
    // a real screen: the window then paints while the model is still at work.
    QString message;
    view.status_sink = [&message](const QString& text) { message = text; };
    settle();

    struct Button {
        CMainFrame::Bar bar;
        int id;
        bool changes_chart;  // the picture must differ from the one before
    };
    const Button buttons[] = {
        // Chart types: ancestors, siblings, uncles and aunts, descendants, both.
        {CMainFrame::kPresentation, 32929, true}, {CMainFrame::kPresentation, 32933, true},
        {CMainFrame::kPresentation, 32932, true}, {CMainFrame::kPresentation, 32928, true},
        {CMainFrame::kPresentation, 32930, true},
        // Display options, each on and off again.
        {CMainFrame::kPresentation, 32849, true}, {CMainFrame::kPresentation, 32849, true},
        {CMainFrame::kPresentation, 32777, true}, {CMainFrame::kPresentation, 32777, true},
        {CMainFrame::kPresentation, 32778, false}, {CMainFrame::kPresentation, 32778, false},
        {CMainFrame::kPresentation, 32779, true}, {CMainFrame::kPresentation, 32779, true},
        {CMainFrame::kPresentation, 32855, true}, {CMainFrame::kPresentation, 32855, true},
        {CMainFrame::kPresentation, 32852, false}, {CMainFrame::kPresentation, 32852, false},
        {CMainFrame::kPresentation, 32816, true}, {CMainFrame::kPresentation, 32816, true},
        {CMainFrame::kFormat, 32850, false}, {CMainFrame::kFormat, 32850, false},
        // Zoom in, out, the whole chart.
        {CMainFrame::kDisplay, 32950, true}, {CMainFrame::kDisplay, 32951, true},
        {CMainFrame::kDisplay, 32950, true}, {CMainFrame::kDisplay, 32970, true},
    };
    for (const Button& b : buttons) {
        QAction* action = commands.action(b.id);
        ASSERT_NE(action, nullptr) << b.id;
        ASSERT_TRUE(action->isEnabled()) << b.id;
        QWidget* button = app.frame()->tool_bar(b.bar)->widgetForAction(action);
        ASSERT_NE(button, nullptr) << b.id;
        const QImage before = on_screen(view);
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
        const QImage shown = on_screen(view);
        if (b.changes_chart) {
            EXPECT_FALSE(shown == before) << b.id << ": the picture did not change";
        }
        EXPECT_TRUE(some_box_answers_the_mouse(view)) << b.id;
        view.invalidate();
        view.viewport()->repaint();
        EXPECT_TRUE(shown == on_screen(view)) << b.id << ": the window does not show the chart";
    }
    EXPECT_TRUE(messages.empty());
}

// The reader's progress texts end with a line break: the message pane shows them on the one line
// where the idle text stands, not lifted above it.
TEST_F(ChartWindow, TheProgressOfAReadStandsOnTheMessageLine) {
    CQuorvelApp app;
    start(app, kSample);
    CMainFrame& frame = *app.frame();
    QLabel* pane = nullptr;
    for (QLabel* label : frame.statusBar()->findChildren<QLabel*>()) {
        if (label->text() == frame.message()) pane = label;
    }
    ASSERT_NE(pane, nullptr);
    const int idle_height = pane->sizeHint().height();
    for (int key : {7, 8}) {  // lines read, pass 1 and pass 2
        const QString progress = QString::fromUtf16(model::texte(key)) + QStringLiteral("50000\n");
        frame.set_message(progress);
        EXPECT_EQ(frame.message(), progress.trimmed()) << key;
        EXPECT_EQ(pane->sizeHint().height(), idle_height) << key;
    }
}

// At zoom 1 the chart fits the window: a smaller window has nothing to scroll, at once.
TEST_F(ChartWindow, AtZoomOneAShrunkWindowHasNothingToScroll) {
    CQuorvelApp app;
    start(app, kSample);
    CQuorvelView& view = *app.view();
    app.frame()->resize(1200, 900);
    settle();
    ASSERT_EQ(view.state().zoom, 1);
    ASSERT_EQ(view.horizontalScrollBar()->maximum(), 0);
    app.frame()->resize(700, 500);
    settle();
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 0);
    // Zoomed in, the range is the zoomed chart's, whatever the window's size.
    ASSERT_TRUE(app.frame()->commands().dispatch(kCmdZoomIn));
    EXPECT_GT(view.horizontalScrollBar()->maximum() + view.verticalScrollBar()->maximum(), 0);
}

namespace {

// Who the mouse names at points all over the window, as the status line shows it.
std::vector<std::u16string> names_over_the_window(const CQuorvelView& view) {
    const model::MousePoint scroll{view.horizontalScrollBar()->value(), view.verticalScrollBar()->value()};
    std::vector<std::u16string> names;
    for (int y = 5; y < view.viewport()->height(); y += 15)
        for (int x = 5; x < view.viewport()->width(); x += 15) names.push_back(model::name_under_mouse(view.state(), {x, y}, scroll));
    return names;
}

bool someone_is_named(const std::vector<std::u16string>& names) {
    return std::any_of(names.begin(), names.end(), [](const std::u16string& n) { return !n.empty(); });
}

// The drawn box nearest the window's centre, and where its centre is on the window.
struct ShownBox {
    const model::TreeBox* box = nullptr;
    QPoint centre;
};
ShownBox box_nearest(const CQuorvelView& view, QPoint middle) {
    ShownBox best;
    int best_distance = INT_MAX;
    for_each_box_on_the_window(view, [&](const model::TreeBox& b, QPoint centre) {
        const int d = (centre - middle).manhattanLength();
        if (d < best_distance) best_distance = d, best = {&b, centre};
    });
    return best;
}
ShownBox box_nearest_the_centre(const CQuorvelView& view) {
    return box_nearest(view, QPoint(view.viewport()->width() / 2, view.viewport()->height() / 2));
}

// Clicks the box nearest the window's centre until the zoom is refused; returns the clicks made.
int click_zoom_to_the_deepest(CQuorvelView& view) {
    for (int clicks = 0; clicks < 40; ++clicks) {
        if (model::zoom_in_refused(view.state())) return clicks;
        const ShownBox shown = box_nearest_the_centre(view);
        if (shown.box == nullptr) return -1;
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, shown.centre);
        settle();
        view.viewport()->repaint();
    }
    return -1;
}

}  // namespace

// A click on a box at the deepest zoom: the zoom is refused, and the click changes nothing the
// user sees or points at.
TEST_F(ChartWindow, AClickWhoseZoomIsRefusedChangesNothing) {
    CQuorvelApp app;
    start(app, kSample);
    CQuorvelView& view = *app.view();
    QString message;
    view.status_sink = [&message](const QString& text) { message = text; };
    app.frame()->resize(1000, 800);
    settle();
    ASSERT_GT(click_zoom_to_the_deepest(view), 1);
    const model::ChartState& st = view.state();
    const ShownBox shown = box_nearest_the_centre(view);
    ASSERT_NE(shown.box, nullptr);
    QTest::mouseMove(view.viewport(), shown.centre);
    settle();
    const QString named = message;
    ASSERT_NE(named, kIdle);
    const std::int64_t zoom = st.zoom, x = st.scroll_x, y = st.scroll_y;
    const QPoint bars(view.horizontalScrollBar()->value(), view.verticalScrollBar()->value());
    const QImage picture = on_screen(view);
    const std::vector<std::u16string> names = names_over_the_window(view);
    ASSERT_TRUE(someone_is_named(names));

    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, shown.centre);
    settle();
    view.viewport()->repaint();
    EXPECT_EQ(st.zoom, zoom);
    EXPECT_EQ(st.scroll_x, x);
    EXPECT_EQ(st.scroll_y, y);
    EXPECT_EQ(QPoint(view.horizontalScrollBar()->value(), view.verticalScrollBar()->value()), bars);
    EXPECT_TRUE(on_screen(view) == picture) << "the picture changed";
    EXPECT_EQ(names_over_the_window(view), names);
    QTest::mouseMove(view.viewport(), shown.centre + QPoint(1, 0));
    settle();
    EXPECT_EQ(message, named);
}

// A rebuild at the deepest zoom lowers the zoom: the window stays on the part of the chart it
// showed. A smaller file opened there is shown too, at the zoom kept across files.
TEST_F(ChartWindow, ARebuildAtADeepZoomShowsThePartOfTheChartShownBefore) {
    CQuorvelApp app;
    start(app, kSample);
    CQuorvelView& view = *app.view();
    app.frame()->resize(1000, 800);
    settle();
    ASSERT_GT(click_zoom_to_the_deepest(view), 1);
    const model::ChartState& st = view.state();
    const QPoint middle(view.viewport()->width() / 2, view.viewport()->height() / 2);
    const model::MousePoint scroll{view.horizontalScrollBar()->value(), view.verticalScrollBar()->value()};
    const std::u16string in_the_middle = model::name_under_mouse(st, {middle.x(), middle.y()}, scroll);
    ASSERT_FALSE(in_the_middle.empty());
    const std::int64_t deepest = st.zoom;
    // The biological-parents option, on and off again: two rebuilds of the same chart.
    for (int k = 0; k < 2; ++k) {
        ASSERT_TRUE(app.frame()->commands().dispatch(32996));
        settle();
        view.viewport()->repaint();
    }
    ASSERT_LT(st.zoom, deepest) << "the layout kept the zoom: nothing to follow";
    const model::MousePoint now{view.horizontalScrollBar()->value(), view.verticalScrollBar()->value()};
    EXPECT_EQ(model::name_under_mouse(st, {middle.x(), middle.y()}, now), in_the_middle);

    // A larger chart, deep in its far corner, where the scroll bars reach past its boxes: a
    // rebuild there, then the sample again.
    ASSERT_EQ(view.open_file(kKennedy.toStdString()), 0);
    settle();
    click_zoom_to_the_deepest(view);
    view.scroll_to_position(INT32_MAX, INT32_MAX);
    settle();
    view.viewport()->repaint();
    ASSERT_GT(st.zoom, 2);
    ASSERT_FALSE(someone_is_named(names_over_the_window(view)));
    ASSERT_TRUE(app.frame()->commands().dispatch(32996));
    settle();
    view.viewport()->repaint();
    EXPECT_TRUE(someone_is_named(names_over_the_window(view)));
    view.scroll_to_position(INT32_MAX, INT32_MAX);
    settle();
    ASSERT_EQ(view.open_file(kSample.toStdString()), 0);
    settle();
    view.viewport()->repaint();
    EXPECT_GT(st.zoom, 1);  // kept, as far as the new chart allows
    EXPECT_TRUE(someone_is_named(names_over_the_window(view)));
}

namespace {

// The window's chart is painted and the events it queued (the name under the mouse after a
// paint) have run.
void paint_and_settle(CQuorvelView& view) {
    settle();
    view.viewport()->repaint();
    settle();
}

std::u16string name_at(const CQuorvelView& view, QPoint client) {
    const model::MousePoint scroll{view.horizontalScrollBar()->value(), view.verticalScrollBar()->value()};
    return model::name_under_mouse(view.state(), {client.x(), client.y()}, scroll);
}

// The mouse moves to `client` (from a pixel beside it: a move to where it is is no move).
void point_at(CQuorvelView& view, QPoint client) {
    QTest::mouseMove(view.viewport(), client + QPoint(client.x() > 0 ? -1 : 1, 0));
    QTest::mouseMove(view.viewport(), client);
    settle();
}

QPoint middle_of(const CQuorvelView& view) { return {view.viewport()->width() / 2, view.viewport()->height() / 2}; }

}  // namespace

// At the deepest zoom the drawing is fitted to the window: a new size draws it at another scale.
// The window goes on showing the person at its centre, and a window over no box comes onto the
// chart, as after a rebuild.
TEST_F(ChartWindow, AWindowOfANewSizeStaysOnTheChart) {
    CQuorvelApp app;
    start(app, kSample);
    CQuorvelView& view = *app.view();
    app.frame()->resize(520, 380);
    paint_and_settle(view);
    ASSERT_GT(click_zoom_to_the_deepest(view), 1);
    const std::int64_t deepest = view.state().zoom;
    const std::u16string centre = name_at(view, middle_of(view));
    ASSERT_FALSE(centre.empty());
    for (const QSize size : {QSize(1600, 1000), QSize(1600, 380), QSize(520, 1000), QSize(520, 380)}) {
        app.frame()->resize(size);
        paint_and_settle(view);
        EXPECT_EQ(view.state().zoom, deepest) << size.width() << " x " << size.height();
        EXPECT_EQ(name_at(view, middle_of(view)), centre) << size.width() << " x " << size.height();
    }
    // Off the chart, in the corner the scroll bars reach: a new size brings a box to the window.
    for (const QSize size : {QSize(1600, 1000), QSize(520, 380)}) {
        view.scroll_to_position(INT32_MAX, INT32_MAX);
        paint_and_settle(view);
        ASSERT_FALSE(someone_is_named(names_over_the_window(view)));
        app.frame()->resize(size);
        paint_and_settle(view);
        EXPECT_TRUE(someone_is_named(names_over_the_window(view))) << size.width() << " x " << size.height();
    }
    // A new size while a rebuild is under way (the window paints and takes events between its
    // steps) is taken once the rebuild is over.
    ASSERT_GE(click_zoom_to_the_deepest(view), 0);
    const std::u16string middle = name_at(view, middle_of(view));
    ASSERT_FALSE(middle.empty());
    const auto frame_sink = view.status_sink;
    int resized = 0;
    view.status_sink = [&](const QString& text) {
        // As the window system sends it: an event the progress text lets through.
        if (text == QStringLiteral("Calcul de l'arbre") && resized++ == 0)
            QTimer::singleShot(0, app.frame(), [&app] { app.frame()->resize(1600, 1000); });
        frame_sink(text);
    };
    // The biological-parents option, on and off again: two rebuilds of the same chart.
    for (int k = 0; k < 2; ++k) {
        ASSERT_TRUE(app.frame()->commands().dispatch(32996));
        paint_and_settle(view);
    }
    view.status_sink = frame_sink;
    ASSERT_GT(resized, 0);
    EXPECT_EQ(view.state().scroll_client.width, view.client_size().width);
    EXPECT_EQ(name_at(view, middle_of(view)), middle);
    EXPECT_TRUE(messages.empty());
}

// The message line names who is under the mouse now: after a scroll by the wheel, the scroll
// bar or the keys, and after a new window size, as a move of the mouse to the same place would.
TEST_F(ChartWindow, TheNameUnderTheMouseFollowsAScrollAndANewSize) {
    CQuorvelApp app;
    start(app, kSample);
    CQuorvelView& view = *app.view();
    app.frame()->resize(1000, 800);
    paint_and_settle(view);
    for (int k = 0; k < 3; ++k) {
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, box_nearest_the_centre(view).centre);
        paint_and_settle(view);
    }
    ASSERT_EQ(view.state().zoom, 8);
    const QPoint start(view.horizontalScrollBar()->value(), view.verticalScrollBar()->value());
    enum Way { wheel, scroll_bar, keys, new_size };
    for (const Way way : {wheel, scroll_bar, keys, new_size}) {
        SCOPED_TRACE(way);
        app.frame()->resize(1000, 800);
        view.scroll_to_position(start.x(), start.y());
        paint_and_settle(view);
        // The mouse on a box away from the window's centre, which a new size keeps in place.
        const ShownBox shown = box_nearest(view, middle_of(view) / 2);
        ASSERT_NE(shown.box, nullptr);
        point_at(view, shown.centre);
        const QString named = app.frame()->message();
        ASSERT_NE(named, kIdle);
        const int step = view.viewport()->height() / 2;
        switch (way) {
            case wheel:
                // One notch at a time: a scroll bar moves at most a page per wheel event.
                while (view.verticalScrollBar()->value() < start.y() + step) {
                    QWheelEvent event(QPointF(shown.centre), QPointF(view.viewport()->mapToGlobal(shown.centre)),
                                      QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                    QApplication::sendEvent(view.viewport(), &event);
                }
                break;
            case scroll_bar: view.verticalScrollBar()->setValue(view.verticalScrollBar()->value() + step); break;
            case keys:
                for (int k = 0; k < step / view.verticalScrollBar()->singleStep(); ++k) QTest::keyClick(&view, Qt::Key_Down);
                break;
            case new_size: app.frame()->resize(700, 500); break;
        }
        paint_and_settle(view);
        const std::u16string now = name_at(view, shown.centre);
        ASSERT_NE(QString::fromStdU16String(now).toStdString(), named.toStdString())
            << "the box under the mouse did not change; scroll " << view.verticalScrollBar()->value() << " from "
            << start.y() << ", step " << step;
        const QString after = app.frame()->message();
        EXPECT_EQ(after.toStdString(), (now.empty() ? kIdle : QString::fromStdU16String(now)).toStdString());
        // What the mouse says when it moves there.
        point_at(view, shown.centre);
        EXPECT_EQ(app.frame()->message().toStdString(), after.toStdString());
    }
    EXPECT_TRUE(messages.empty());
}
