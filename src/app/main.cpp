// Quorvel: reads a GEDCOM genealogy file and draws its family-tree chart.
#include <QApplication>
#include <QIcon>

#include "app/quorvel_app.h"
#include "platform/write_errors.h"
#include "platform/openmp_threads.h"

int main(int argc, char** argv) {
    quorvel::platform::fail_writes_past_file_size_limit();
    // The interface language is decided before anything else, from the machine-wide settings.
    quorvel::app::CQuorvelApp the_app;
    // While memory is there for their stacks (a chart that fills memory must not need new threads).
    quorvel::platform::start_openmp_threads();

    QApplication qt(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("tamsord"));
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    QApplication::setApplicationVersion(QStringLiteral("3.7"));
    QApplication::setDesktopFileName(QStringLiteral("quorvel"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/quorvel/quorvel.svg")));

    if (!the_app.InitInstance(QApplication::arguments())) return 1;
    return the_app.ExitInstance(QApplication::exec());
}
