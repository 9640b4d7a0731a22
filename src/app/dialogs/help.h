#pragma once
// The help viewer: our HTML help pages in a browser that runs no scripts, with Back, Forward,
// Home and Quit. Links to other sites open in the system's web browser.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <QUrl>

class QPushButton;
class QTextBrowser;

namespace quorvel::app {

/// The folder of the pages of `langue` inside a help folder: "en" (1), "it" (2), else "fr".
QString help_language_folder(int langue);

/// The help folders tried, in order: the machine-wide value "HELP_PATH" when it is set, then the
/// data folder installed with the program (share/quorvel/help beside the program's folder, then
/// the system's data folders).
QStringList help_folders();

/// The first page of the help in `langue`: <folder>/<language>/quorvel.htm in the first help
/// folder that has it, read again at every call; empty when no folder has it.
QString find_help_page(int langue);

/// Our online help, for a program whose pages are not installed: English for 1, else French.
QUrl online_help_url(int langue);

class HELP : public QDialog {
    Q_OBJECT

public:
    /// Finds the help page and shows it; without one, opens the online help in the system's
    /// browser and shows nothing.
    HELP(int langue, QWidget* parent);

    QTextBrowser* browser() const { return browser_; }
    /// The page Home goes to: the first page shown (empty when none was found).
    QUrl home() const { return home_; }

    /// Follows a link of the page shown: our pages in the viewer, anything else outside.
    void follow(const QUrl& link);
    void go_back();
    void go_forward();
    void go_home();

private:
    int langue_;
    QUrl home_;
    QTextBrowser* browser_;
    QPushButton* back_;
    QPushButton* forward_;
};

}  // namespace quorvel::app
