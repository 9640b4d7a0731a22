// The shell's tests run Qt without a display, with the per-user settings and the machine-wide
// configuration in folders of their own, so no test reads or writes the user's, and with a
// chooser that answers by itself.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QTemporaryDir>
#include <optional>

#include "app/quorvel_view.h"
#include "test_chooser.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // A death-test child is this program started again, and may end without unwinding (std::exit,
    // _exit): it takes its parent's folders, which the parent removes.
    std::optional<QTemporaryDir> home;
    QByteArray folder = qgetenv("QUORVEL_TEST_HOME");
    if (folder.isEmpty()) {
        home.emplace();
        if (!home->isValid()) return 1;
        folder = home->path().toUtf8();
        qputenv("QUORVEL_TEST_HOME", folder);
    }
    qputenv("XDG_CONFIG_HOME", folder + "/config");
    qputenv("XDG_CONFIG_DIRS", folder + "/xdg");
    qputenv("XDG_RUNTIME_DIR", folder);
    QApplication app(argc, argv);
    // Nobody answers a dialog here: every view answers the tree computation like this unless a
    // test says otherwise.
    quorvel::app::CQuorvelView::default_chooser_hook = quorvel::test::most_descendants;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
