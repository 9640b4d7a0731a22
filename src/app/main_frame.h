#pragma once
// The main window: the chart view in the middle, four tool bars docked in one row at the top
// (file, presentation, format, display; each can float or dock on any side), and the status bar
// with the message pane and the Caps Lock, Num Lock and Scroll Lock indicators.
#include <QMainWindow>
#include <array>

class QLabel;
class QToolBar;

namespace quorvel::app {

class CommandActions;
class CQuorvelView;

class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    /// Tool bars, in the order the frame creates them.
    enum Bar : int { kPresentation = 0, kFile = 1, kDisplay = 2, kFormat = 3 };

    /// Builds the frame for the interface language `langue` around `view` (which it takes).
    CMainFrame(int langue, CQuorvelView* view);
    ~CMainFrame() override;

    CQuorvelView* view() const { return view_; }
    /// The commands of the menus, tool bars and accelerators.
    CommandActions& commands() const { return *commands_; }
    QToolBar* tool_bar(Bar bar) const { return bars_[static_cast<std::size_t>(bar)]; }

    /// Shows `text` in the message pane until the next text.
    void set_message(const QString& text);
    /// The message pane's text now.
    QString message() const;
    /// The pane's text when nothing else is shown: "For help, press F1" in the language.
    static QString idle_message();

    /// The caption: the language's prefix ("Généalogie : "), followed by `path` when it is not
    /// empty, within 127 characters.
    void set_caption(const QString& path);
    /// The caption for the chart on screen: the prefix and the path of its file when the chart
    /// has a box, else the bare prefix. Follows every open, command and rebuild by the mouse.
    void show_chart_caption();

    /// Reads the lock keys again and updates the indicators.
    void refresh_lock_keys();

    /// Shows the recent files in the File menu.
    void show_recent_files();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void register_handlers();

    CQuorvelView* view_;
    CommandActions* commands_ = nullptr;
    std::array<QToolBar*, 4> bars_{};
    QLabel* message_ = nullptr;
    std::array<QLabel*, 3> indicators_{};
};

}  // namespace quorvel::app
