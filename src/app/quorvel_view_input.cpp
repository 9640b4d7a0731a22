// The chart view's mouse and keys: zoom about a point, new origin, person card, Shift-drag pan
// and the name under the mouse. The model decides; the view converts points and carries out.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <cmath>

#include "app/command_table.h"
#include "app/quorvel_view.h"
#include "model/texte.h"
#include "model/view_commands.h"

namespace quorvel::app {

namespace {

// Key of the status text shown when no name is under the mouse; show_name_under_mouse falls back
// to it whenever name_under_mouse returns an empty string.
constexpr int kIdleTextKey = 37;  // "For help, press F1"

// Packs Ctrl, Shift and the held left button into the model's MouseKeys in that order; buttons()
// is the set held during the event, and for a press it already includes the button just pressed.
model::MouseKeys keys_of(const QMouseEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers();
    return {mods.testFlag(Qt::ControlModifier), mods.testFlag(Qt::ShiftModifier),
            event->buttons().testFlag(Qt::LeftButton)};
}

}  // namespace

// The current scroll offsets, passed to the model with each viewport point so it can place that
// point on the chart.
model::MousePoint CQuorvelView::scroll_position() const {
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

// Turns a logical viewport position into device pixels, rounded to the nearest: at ratio 1.5 the
// point (10.3, 4) becomes (15, 6).
model::MousePoint CQuorvelView::device_point(const QPointF& point) const {
    const qreal ratio = viewport()->devicePixelRatioF();
    return {std::llround(point.x() * ratio), std::llround(point.y() * ratio)};
}

// Clicks are ignored while in_progress() holds, and only the left and right buttons reach the
// model, which returns one action for the view to carry out.
void CQuorvelView::mousePressEvent(QMouseEvent* event) {
    if (in_progress()) return;
    const model::MouseKeys keys = keys_of(event);
    const model::MousePoint point = device_point(event->position());
    model::MouseAction action;
    if (event->button() == Qt::LeftButton) action = model::left_button_down(*state_, keys, point, scroll_position());
    else if (event->button() == Qt::RightButton) action = model::right_button_down(*state_, keys, point, scroll_position());
    else return;
    switch (action.kind) {
        case model::MouseAction::none: break;
        case model::MouseAction::zoom_in:
        case model::MouseAction::zoom_out: {
            // Only the two zoom cases reach here, so any kind other than zoom_in maps to the
            // zoom-out command.
            const int id = action.kind == model::MouseAction::zoom_in ? kCmdZoomIn : kCmdZoomOut;
            // Posted like a menu command, after this click has been handled.
            if (post_command) QMetaObject::invokeMethod(this, [this, id] { post_command(id); }, Qt::QueuedConnection);
            break;
        }
        case model::MouseAction::new_origin:
            // The model rebuilds first, so that show_chart then shows the rebuilt chart rather
            // than the old one.
            model::carry_out(*state_, {model::Followup::rebuild, action.person});
            show_chart();
            break;
        case model::MouseAction::person_card:
            // Without a hook the card click does nothing.
            if (person_card_hook) person_card_hook(action.person);
            break;
    }
}

// The cursor is set before the in_progress check, so it follows Shift even while work is running;
// a Shift+left drag pans, and any other move updates the name in the status bar.
void CQuorvelView::mouseMoveEvent(QMouseEvent* event) {
    const model::MouseKeys keys = keys_of(event);
    // The modifiers of every move keep size_all_ in step with Shift, even when its key events went
    // elsewhere.
    if (keys.shift && !size_all_) {
        size_all_ = true;
        viewport()->setCursor(Qt::SizeAllCursor);
    } else if (!keys.shift && size_all_) {
        size_all_ = false;  // Shift was let go outside the window
        viewport()->unsetCursor();
    }
    if (in_progress()) return;
    if (keys.shift && keys.left_button) {
        // The drag takes only the device point, with no scroll position, and the name under the
        // mouse is not updated while panning.
        model::drag_to(*state_, device_point(event->position()));
        return;
    }
    show_name_under_mouse(event->position());
}

void CQuorvelView::show_name_under_mouse(const QPointF& point) {
    if (in_progress()) return;
    // An empty name means nothing under the mouse, and the idle text is shown instead; nothing is
    // shown when no status_sink is set.
    const std::u16string name = model::name_under_mouse(*state_, device_point(point), scroll_position());
    if (status_sink)
        status_sink(name.empty() ? QString::fromUtf16(model::texte(kIdleTextKey)) : QString::fromStdU16String(name));
}

// size_all_ sets the cursor only once while Shift auto-repeats; the base class still gets every
// key, so scrolling keys keep working.
void CQuorvelView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Shift && !size_all_) {
        size_all_ = true;
        viewport()->setCursor(Qt::SizeAllCursor);
    }
    QAbstractScrollArea::keyPressEvent(event);
}

// Restores the default cursor only if a Shift press or move set it.
void CQuorvelView::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Shift && size_all_) {
        size_all_ = false;
        viewport()->unsetCursor();
    }
    QAbstractScrollArea::keyReleaseEvent(event);
}

}  // namespace quorvel::app
