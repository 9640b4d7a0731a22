#include "app/main_frame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include "app/chart_commands.h"
#include "app/command_actions.h"
#include "app/dialog_commands.h"
#include "app/dialogs/about.h"
#include "app/fill_commands.h"
#include "app/help_commands.h"
#include "app/lock_keys.h"
#include "app/output_commands.h"
#include "app/person_commands.h"
#include "app/quorvel_view.h"
#include "app/text_dialog_commands.h"
#include "model/texte.h"
#include "platform/language.h"

namespace quorvel::app {

namespace {

constexpr std::array<const char*, 4> kBarNames{"presentation_bar", "file_bar", "display_bar", "format_bar"};

// Texts of the lock-key indicators, from the French string table (the only one that has them).
constexpr std::array<const char*, 3> kIndicatorTexts{"MAJ", "NUM", "DEF"};

// Texte keys of the caption prefix and of the idle message.
constexpr int kCaptionKey = 24;
constexpr int kIdleKey = 37;
constexpr int kCaptionLimit = 127;

}  // namespace

CMainFrame::CMainFrame(int langue, CQuorvelView* view) : view_(view) {
    setCentralWidget(view_);
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);

    // The commands fill the bars and give them their captions.
    for (std::size_t i = 0; i < bars_.size(); ++i) {
        auto* bar = new QToolBar(this);
        bar->setObjectName(QString::fromLatin1(kBarNames[i]));
        bar->setAllowedAreas(Qt::AllToolBarAreas);
        bar->setMovable(true);
        bar->setFloatable(true);
        bar->setIconSize(QSize(16, 16));
        bars_[i] = bar;
    }
    // One row at the top, left to right: file, presentation, format, display.
    for (Bar bar : {kFile, kPresentation, kFormat, kDisplay}) addToolBar(Qt::TopToolBarArea, tool_bar(bar));

    QStatusBar* status = statusBar();
    message_ = new QLabel(idle_message(), status);
    message_->setMinimumWidth(1);
    status->addWidget(message_, 1);
    for (std::size_t i = 0; i < indicators_.size(); ++i) {
        auto* label = new QLabel(status);
        const QString text = QString::fromLatin1(kIndicatorTexts[i]);
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(text) + 12);
        label->setAlignment(Qt::AlignCenter);
        label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        status->addPermanentWidget(label);
        indicators_[i] = label;
    }
    // After a menu prompt the message pane goes back to the idle text.
    connect(status, &QStatusBar::messageChanged, this, [this](const QString& text) {
        if (text.isEmpty()) set_message(idle_message());
    });

    // The menus and the buttons, with the bar captions of the language.
    commands_ = new CommandActions(language_of(langue),
                                   FrameWidgets{this, menuBar(), {bars_[0], bars_[1], bars_[2], bars_[3]}, status},
                                   this);
    register_handlers();
    show_recent_files();
    connect(view_, &CQuorvelView::recent_files_changed, this, &CMainFrame::show_recent_files);
    // Whatever may have changed the chart, one path shows it: the view's scroll range, picture
    // and message line, then the caption and the commands' states.
    connect(commands_, &CommandActions::command_done, view_, &CQuorvelView::show_chart);
    connect(view_, &CQuorvelView::file_opened, view_, &CQuorvelView::show_chart);
    connect(view_, &CQuorvelView::chart_changed, this, [this] {
        commands_->update_actions();
        show_chart_caption();
    });

    view_->status_sink = [this](const QString& text) { set_message(text); };
    qApp->installEventFilter(this);
    refresh_lock_keys();
    set_caption(QString());
}

CMainFrame::~CMainFrame() {
    qApp->removeEventFilter(this);
    view_->status_sink = nullptr;
}

void CMainFrame::register_handlers() {
    commands_->set_handler(kCmdExit, [this](int) { close(); });
    commands_->set_handler(kCmdAbout, [this](int) {
        about box(this);
        box.exec();
    });
    commands_->set_handler(kCmdAppAbout, [this](int) {
        CAboutDlg box(this);
        box.exec();
    });
    register_chart_commands(*commands_, *view_);
    register_text_dialog_commands(*commands_, *view_);
    register_dialog_commands(*commands_, *view_);
    register_help_commands(*commands_, *view_);
    register_person_commands(*commands_, *view_);
    register_output_commands(*commands_, *view_);
    register_fill_commands(*commands_, *view_);
    commands_->register_bar_toggles(view_->state());
    commands_->attach_state(&view_->state());
}

void CMainFrame::show_recent_files() {
    const RecentFiles& recent = view_->recent_files();
    for (int i = 0; i < RecentFiles::kCount; ++i)
        commands_->set_recent_file_text(i, QString::fromStdU16String(recent.entry(i)));
}

void CMainFrame::set_message(const QString& text) {
    // The pane is one line: the reader's progress texts end with a line break, which would lift
    // the text above the line every other text sits on.
    QString line = text;
    while (line.endsWith(u'\n') || line.endsWith(u'\r')) line.chop(1);
    line.replace(u'\n', u' ');
    line.replace(u'\r', u' ');
    message_->setText(line);
    // Shown at once, also from the middle of a long read.
    message_->repaint();
}

QString CMainFrame::message() const { return message_->text(); }

QString CMainFrame::idle_message() {
    return QString::fromUtf16(model::texte(kIdleKey));
}

void CMainFrame::set_caption(const QString& path) {
    QString caption = QString::fromUtf16(model::texte(kCaptionKey)) + path;
    // A long path keeps its end, where the file name is.
    if (caption.size() > kCaptionLimit) caption = QStringLiteral("...") + caption.right(kCaptionLimit - 3);
    setWindowTitle(caption);
}

void CMainFrame::show_chart_caption() {
    const model::ChartState& state = view_->state();
    const bool shown = state.desc_count != 0 || state.asc_count != 0;
    set_caption(shown ? QFile::decodeName(QByteArray::fromStdString(state.gedcom_path)) : QString());
}

void CMainFrame::refresh_lock_keys() {
    const LockKeys keys = read_lock_keys();
    const std::array<bool, 3> on{keys.caps, keys.num, keys.scroll};
    for (std::size_t i = 0; i < indicators_.size(); ++i)
        indicators_[i]->setText(keys.known && on[i] ? QString::fromLatin1(kIndicatorTexts[i]) : QString());
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // A read or a rebuild under way still uses the tables the view would free.
    if (view_->in_progress()) {
        event->ignore();
        return;
    }
    view_->OnDestroy();
    event->accept();
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ApplicationActivate:
            // The lock state changes after the key has been handled: ask once the queue is empty.
            QTimer::singleShot(0, this, &CMainFrame::refresh_lock_keys);
            break;
        default:
            break;
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace quorvel::app
