#include "app/quorvel_view.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPainter>
#include <QPaintEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <cmath>

#include "app/dialogs/nom_prenom.h"
#include "app/output_paint.h"
#include "model/gedcom_reader.h"
#include "model/layout.h"
#include "model/open_or_keep.h"
#include "model/recompute.h"
#include "model/texte.h"
#include "model/zoom.h"

namespace quorvel::app {

namespace {

QString to_qstring(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

std::u16string to_u16(const QString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
}

int clamp_to_int(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, INT_MAX));
}

// Counts a paint under way for as long as it lives.
class PaintScope {
public:
    explicit PaintScope(int& depth) : depth_(depth) { ++depth_; }
    ~PaintScope() { --depth_; }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;

private:
    int& depth_;
};

}  // namespace

// Counts a model operation under way for as long as it lives. A paint that came meanwhile
// showed the last picture: once the work is over the window paints what the model made.
class CQuorvelView::ProgressScope {
public:
    explicit ProgressScope(CQuorvelView& view) : view_(view) { ++view_.in_progress_; }
    ~ProgressScope() {
        if (--view_.in_progress_ != 0) return;
        if (view_.resize_deferred_) {
            // Taken from the event loop: the scope may end inside the model's work (a progress
            // text shown in the middle of a rebuild), which then goes on.
            view_.resize_deferred_ = false;
            CQuorvelView* view = &view_;
            QMetaObject::invokeMethod(view, [view] { view->take_client_size_when_idle(); }, Qt::QueuedConnection);
        }
        if (view_.paint_deferred_) {
            view_.paint_deferred_ = false;
            view_.viewport()->update();
        }
    }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

private:
    CQuorvelView& view_;
};

CQuorvelView::CQuorvelView(platform::Profile& profile, QWidget* parent)
    : QAbstractScrollArea(parent), recent_(profile) {
    state_ = std::make_unique<model::ChartState>(*this, profile);
    state_->view = this;
    state_->chooser = this;
    chooser_hook = default_chooser_hook;
    setFrameShape(QFrame::NoFrame);
    // Always there, so the window's size, which the chart is fitted to, is the same at every
    // zoom: each zoom step doubles the picture exactly and a click keeps its point.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setMouseTracking(true);  // the name under the mouse, without a button held
    setFocusPolicy(Qt::StrongFocus);
}

CQuorvelView::~CQuorvelView() {
    OnDestroy();
    state_->view = nullptr;
}

void CQuorvelView::OnDestroy() {
    if (state_) state_->on_destroy();
}

void CQuorvelView::OnInitialUpdate(const QString& path) {
    set_scroll_sizes(20, 20, 128, 128);
    if (path.isEmpty()) return;
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const int result = open_file(QFile::encodeName(absolute).toStdString());
    if (result != 0 && result != model::kChartKept) {
        emit file_opened(absolute, false);
        return;
    }
    const bool has_boxes = result == 0;
    if (has_boxes) {
        recent_.add(to_u16(absolute));
        emit recent_files_changed();
    }
    // The folder with its trailing separator, also when no chart was chosen.
    const QString folder = absolute.left(absolute.lastIndexOf(u'/') + 1);
    state_->profile.write_string("Settings", "open", to_u16(folder));
    emit file_opened(absolute, has_boxes);
}

int CQuorvelView::open_file(const std::string& absolute_path) {
    const ProgressScope progress(*this);
    const int result = model::open_or_keep(*state_, absolute_path);
    // The work is over: the message line goes back to its idle text.
    if (status_sink) status_sink(QString::fromUtf16(model::texte(model::kTextIdle)));
    invalidate();
    return result;
}

// ---- Host.

int CQuorvelView::message_box(std::u16string_view text, std::u16string_view caption, int type) {
    if (message_hook) return message_hook(text, caption, type);
    QMessageBox box(window());
    box.setWindowTitle(to_qstring(caption));
    box.setText(to_qstring(text));
    switch (type) {
        case platform::MB_STOP_OKCANCEL:
            box.setIcon(QMessageBox::Critical);
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case platform::MB_STOP:
            box.setIcon(QMessageBox::Critical);
            box.setStandardButtons(QMessageBox::Ok);
            break;
        default:
            box.setIcon(QMessageBox::Warning);
            box.setStandardButtons(QMessageBox::Ok);
            break;
    }
    // A message during a long read must be readable: the busy cursor is not the message's.
    if (wait_depth_ > 0) QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int answer = box.exec();
    if (wait_depth_ > 0) QApplication::restoreOverrideCursor();
    return answer == QMessageBox::Cancel ? platform::ID_CANCEL : platform::ID_OK;
}

platform::ChooserAnswer CQuorvelView::choose(model::PersonRecord* persons, int person_count) {
    if (chooser_hook) return chooser_hook(persons, person_count);
    // The choice is the user's, even in the middle of a read.
    if (wait_depth_ > 0) QApplication::setOverrideCursor(Qt::ArrowCursor);
    // The list is loaded once the dialog waits for the user: the message line is idle again. The
    // timer goes with this call, so it never fires into the work that follows the choice.
    QTimer list_loaded;
    list_loaded.setSingleShot(true);
    connect(&list_loaded, &QTimer::timeout, this, [this] {
        if (status_sink) status_sink(QString::fromUtf16(model::texte(model::kTextIdle)));
    });
    list_loaded.start(0);
    const platform::ChooserAnswer answer = run_person_chooser(window(), persons, person_count);
    if (wait_depth_ > 0) QApplication::restoreOverrideCursor();
    return answer;
}

void CQuorvelView::set_status_text(std::u16string_view text) {
    if (status_sink) status_sink(to_qstring(text));
    // The model reports progress from the middle of its work: let the window paint (the view
    // shows its last picture meanwhile) but take no user input until the work is done.
    if (!isVisible() || painting_) return;  // never a paint inside a paint
    const ProgressScope progress(*this);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void CQuorvelView::begin_wait_cursor() {
    ++wait_depth_;
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void CQuorvelView::end_wait_cursor() {
    if (wait_depth_ == 0) return;
    --wait_depth_;
    QApplication::restoreOverrideCursor();
}

// ---- ViewPort.

platform::ClientSize CQuorvelView::client_size() const {
    const qreal ratio = viewport()->devicePixelRatioF();
    return {static_cast<int>(std::lround(viewport()->width() * ratio)),
            static_cast<int>(std::lround(viewport()->height() * ratio))};
}

void CQuorvelView::set_scroll_sizes(std::int64_t total_width, std::int64_t total_height, int page_width,
                                    int page_height) {
    total_width_ = std::max<std::int64_t>(total_width, 0);
    total_height_ = std::max<std::int64_t>(total_height, 0);
    horizontalScrollBar()->setPageStep(std::max(page_width, 1));
    verticalScrollBar()->setPageStep(std::max(page_height, 1));
    // The framework's default line step: a tenth of the page.
    horizontalScrollBar()->setSingleStep(std::max(page_width / 10, 1));
    verticalScrollBar()->setSingleStep(std::max(page_height / 10, 1));
    update_scroll_bars();
}

void CQuorvelView::scroll_to_position(std::int64_t x, std::int64_t y) {
    horizontalScrollBar()->setValue(clamp_to_int(x));
    verticalScrollBar()->setValue(clamp_to_int(y));
    state_->scroll_x = horizontalScrollBar()->value();
    state_->scroll_y = verticalScrollBar()->value();
}

void CQuorvelView::invalidate() {
    dirty_ = true;
    viewport()->update();
}

void CQuorvelView::update_scroll_bars() {
    // Scroll bars count in device pixels; a range past what they can hold is clamped.
    const platform::ClientSize client = client_size();
    horizontalScrollBar()->setRange(0, clamp_to_int(total_width_ - client.width));
    verticalScrollBar()->setRange(0, clamp_to_int(total_height_ - client.height));
    state_->scroll_x = horizontalScrollBar()->value();
    state_->scroll_y = verticalScrollBar()->value();
}

// ---- Painting.

void CQuorvelView::render_picture(QSize device_size, qreal ratio) {
    picture_ = QImage(device_size, QImage::Format_RGB32);
    picture_.fill(Qt::white);
    const QScreen* screen = viewport()->screen();
    const double dpi = (screen ? screen->logicalDotsPerInchX() : 96.0) * ratio;
    picture_.setDotsPerMeterX(static_cast<int>(std::lround(dpi / 0.0254)));
    picture_.setDotsPerMeterY(static_cast<int>(std::lround(dpi / 0.0254)));
    render::PaintMessages messages(this);
    {
        const PaintScope painting(painting_);
        OnDraw(*state_, images_, picture_, messages);
    }
    // Shown after the paint: a message box inside it would paint the window again.
    if (!messages.empty()) {
        QMetaObject::invokeMethod(
            this,
            [this, pending = messages.pending()] {
                for (const auto& m : pending) message_box(m.text, m.caption, m.type);
            },
            Qt::QueuedConnection);
    }
}

void CQuorvelView::show_chart() {
    // Zoom 1 fits the chart to the window: nothing to scroll, whatever the range was before.
    if (state_->zoom <= 1) model::update_scroll_sizes(*state_);
    invalidate();
    name_after_paint_ = true;
    emit chart_changed();
}

void CQuorvelView::paintEvent(QPaintEvent* event) {
    const qreal ratio = viewport()->devicePixelRatioF();
    const platform::ClientSize client = client_size();
    const QSize device_size(client.width, client.height);
    // While the model is in the middle of its work the chart is not whole: show the last picture
    // and paint again when the work is over.
    if (dirty_ || picture_.size() != device_size) {
        if (in_progress()) {
            paint_deferred_ = true;
        } else {
            render_picture(device_size, ratio);
            dirty_ = false;
        }
    }
    // The boxes' rectangles are those of this paint: the name under the mouse is read from them.
    if (name_after_paint_ && !dirty_) {
        name_after_paint_ = false;
        if (viewport()->underMouse()) {
            const QPointF point = viewport()->mapFromGlobal(QCursor::pos());
            QMetaObject::invokeMethod(this, [this, point] { show_name_under_mouse(point); }, Qt::QueuedConnection);
        }
    }
    QPainter painter(viewport());
    picture_.setDevicePixelRatio(ratio);
    // A picture smaller than the window (the last one, while the model works) leaves a margin.
    if (picture_.isNull() || picture_.size() != device_size) painter.fillRect(event->rect(), Qt::white);
    if (!picture_.isNull()) painter.drawImage(QPointF(0, 0), picture_);
}

void CQuorvelView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    take_client_size_when_idle();
}

void CQuorvelView::take_client_size_when_idle() {
    // The chart is not whole while the model works: the size is taken once the work is over.
    if (in_progress()) {
        resize_deferred_ = true;
        return;
    }
    take_client_size();
}

void CQuorvelView::take_client_size() {
    // The chart is drawn to the window's size: the window stays on the part of the chart it
    // showed, and the mouse is over another part of the drawing.
    model::client_resized(*state_);
    update_scroll_bars();
    invalidate();
    name_after_paint_ = true;
}

void CQuorvelView::scrollContentsBy(int, int) {
    state_->scroll_x = horizontalScrollBar()->value();
    state_->scroll_y = verticalScrollBar()->value();
    invalidate();
    // Another part of the chart is under the mouse.
    name_after_paint_ = true;
}

}  // namespace quorvel::app
