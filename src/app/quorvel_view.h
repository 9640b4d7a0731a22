#pragma once
// The chart view: a scroll area over the chart that owns the chart state and answers the model's
// ports with Qt (message boxes, the status line, the wait cursor, the scroll range and repaints).
// The chart is drawn at the screen's device pixels: every size the model sees (client size,
// scroll range and position) is in device pixels, so a high-density screen gets a sharp chart.
#include <QAbstractScrollArea>
#include <QImage>
#include <functional>
#include <memory>
#include <string>

#include "app/recent_files.h"
#include "model/chart_state.h"
#include "model/mouse.h"
#include "platform/chooser.h"
#include "platform/host.h"
#include "platform/profile.h"
#include "platform/view_port.h"
#include "render/image.h"

namespace quorvel::app {

class CQuorvelView : public QAbstractScrollArea,
                     public platform::Host,
                     public platform::ViewPort,
                     public platform::PersonChooser {
    Q_OBJECT

public:
    /// Builds the chart state from `profile` (which must outlive the view): every setting, the
    /// tables, the recent-file list.
    explicit CQuorvelView(platform::Profile& profile, QWidget* parent = nullptr);
    ~CQuorvelView() override;

    model::ChartState& state() { return *state_; }
    const model::ChartState& state() const { return *state_; }
    RecentFiles& recent_files() { return recent_; }

    /// The first scroll sizes, then the file named on the command line when there is one:
    /// `path` is made absolute, opened as a new chart and, when its chart has boxes, put at the
    /// top of the recent files; its folder becomes "open". A file that cannot be read has been
    /// reported by the reader and leaves the view empty.
    void OnInitialUpdate(const QString& path);

    /// Opens `absolute_path` as a new chart with the origin to be chosen. Returns 0 when its
    /// chart is shown; otherwise the chart shown before stays with its file, and the result of
    /// model::open_or_keep says why (model::kChartKept: no person was chosen).
    int open_file(const std::string& absolute_path);

    /// File-Open: the open dialog (folder "open", help box); nothing changes until a file has
    /// been chosen.
    void on_file_open();
    /// A recent-file command (its id, 32793 first .. 32792 fourth).
    void open_recent(int id);

    /// The window is going away: frees the person table and the box lists and closes the
    /// snapshot stream. Safe to call twice.
    void OnDestroy();

    /// The one way a chart that may have changed reaches the screen, whatever changed it (a
    /// command from a menu, a button or a key, a click on a box, an open): at zoom 1 the scroll
    /// range of zoom 1 for the window as it is now, a repaint (made once the model's work is
    /// over), the name under the mouse from the new boxes, then chart_changed.
    void show_chart();

    /// True while the model reports progress (a read or a rebuild is under way): the view then
    /// shows its last picture and handlers must not touch the chart.
    bool in_progress() const { return in_progress_ > 0; }

    // ---- Host.
    int message_box(std::u16string_view text, std::u16string_view caption, int type) override;
    void set_status_text(std::u16string_view text) override;
    void begin_wait_cursor() override;
    void end_wait_cursor() override;

    // ---- ViewPort (device pixels).
    platform::ClientSize client_size() const override;
    void set_scroll_sizes(std::int64_t total_width, std::int64_t total_height, int page_width,
                          int page_height) override;
    void scroll_to_position(std::int64_t x, std::int64_t y) override;
    void invalidate() override;

    // ---- PersonChooser: the chooser dialog, owned by the main window while it runs.
    platform::ChooserAnswer choose(model::PersonRecord* persons, int person_count) override;
    using ChooserHook = std::function<platform::ChooserAnswer(model::PersonRecord* persons, int person_count)>;
    /// Answers instead of the chooser dialog; empty: the dialog.
    ChooserHook chooser_hook;
    /// What each new view takes as its chooser_hook (test programs answer without a window).
    static inline ChooserHook default_chooser_hook;

    /// Replaces the message box (tests answer without a window); empty: a real message box.
    std::function<int(std::u16string_view text, std::u16string_view caption, int type)> message_hook;
    /// Where status texts go (the frame's message pane).
    std::function<void(const QString&)> status_sink;

    /// Runs a command as if it had been chosen (the view posts its zoom commands through it).
    std::function<void(int id)> post_command;
    /// Shows the card of a person (Ctrl + right click); empty: nothing happens.
    std::function<void(int person)> person_card_hook;
    /// Picks the file for File-Open; empty: the open dialog. Returns an empty string on cancel.
    std::function<QString(const QString& folder)> open_file_hook;

    /// The last picture painted, device pixels (tests).
    const QImage& picture() const { return picture_; }

signals:
    /// A file was opened (or failed to open): the caption and the recent files may have changed.
    void file_opened(const QString& path, bool has_boxes);
    /// The recent-file list changed.
    void recent_files_changed();
    /// The chart may have changed (show_chart): the caption and the commands' states follow it.
    void chart_changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    class ProgressScope;

    void update_scroll_bars();
    /// The window's size now, for the chart, its scroll range and the name under the mouse;
    /// while the model works, once its work is over.
    void take_client_size_when_idle();
    void take_client_size();
    /// Opens `path` and says so (file_opened); the list and "open" are the caller's. Returns
    /// open_file's result.
    int open_and_report(const QString& path);
    /// The scroll position now and a client point, device pixels.
    model::MousePoint scroll_position() const;
    model::MousePoint device_point(const QPointF& point) const;
    void render_picture(QSize device_size, qreal ratio);
    /// The message line for the mouse at `point` (client, logical pixels).
    void show_name_under_mouse(const QPointF& point);

    std::unique_ptr<model::ChartState> state_;
    RecentFiles recent_;
    std::int64_t total_width_ = 0;  // scrollable size, device pixels
    std::int64_t total_height_ = 0;
    render::ChartImages images_;  // fill and flag bitmaps kept between paints
    QImage picture_;     // the chart as last painted
    bool dirty_ = true;  // the picture must be painted again
    int in_progress_ = 0;
    bool paint_deferred_ = false;  // a paint came while the model worked
    bool resize_deferred_ = false;  // so did a new size
    bool name_after_paint_ = false;  // the boxes changed: name the one under the mouse once painted
    int painting_ = 0;  // a paint is under way
    int wait_depth_ = 0;
    bool size_all_ = false;  // the size-all cursor is shown while Shift is held
};

}  // namespace quorvel::app
