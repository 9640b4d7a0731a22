#pragma once
// What the mouse does on the chart: the hit test over the box rectangles of the last screen
// paint, the clicks (zoom about a point, new origin, person card), the Shift-drag pan and the
// name shown under the mouse. Points are client pixels; the document point adds the scroll
// position the view shows.
#include <cstdint>
#include <string>

namespace quorvel::model {

class ChartState;

struct MousePoint {
    std::int64_t x = 0;
    std::int64_t y = 0;
};

/// The buttons and keys held with a mouse event.
struct MouseKeys {
    bool ctrl = false;
    bool shift = false;
    bool left_button = false;
};

/// A box found by the hit test.
struct BoxHit {
    enum List { none, descendant, ancestor };
    List list = none;
    int index = 0;  ///< 1-based box index in its list
};

/// The first box whose stored rectangle holds `document` strictly inside: the descendant boxes
/// in order (hidden ones skipped), then the ancestor boxes. After a screen paint of the current
/// layout only the boxes that paint stored (those of its window, which it found through its box
/// index) are looked at; else every box.
BoxHit hit_test(const ChartState& state, MousePoint document);

/// What a click asks of the view after the state has been updated.
struct MouseAction {
    enum Kind { none, zoom_in, zoom_out, new_origin, person_card };
    Kind kind = none;
    int person = 0;  ///< new_origin, person_card
    bool operator==(const MouseAction&) const = default;
};

/// Left button down at `client` with the view scrolled to `scroll`: Ctrl makes the person under
/// the mouse the origin (the root shown becomes the previous origin), Shift anchors a drag, a
/// plain click zooms in keeping the clicked point under the mouse; when the zoom-in would be
/// refused, the plain click does nothing at all.
MouseAction left_button_down(ChartState& state, MouseKeys keys, MousePoint client, MousePoint scroll);

/// Right button down: Ctrl shows the person card of the box under the mouse, a plain click
/// zooms out.
MouseAction right_button_down(ChartState& state, MouseKeys keys, MousePoint client, MousePoint scroll);

/// Shift and the left button held while the mouse moves: moves the chart with the mouse (the
/// position stays at 0 or more) and sets the scroll range and position.
void drag_to(ChartState& state, MousePoint client);

/// The status text for the mouse at `client`: "surname given names" of the box under it
/// (at most 127 characters), or empty when there is none.
std::u16string name_under_mouse(const ChartState& state, MousePoint client, MousePoint scroll);

}  // namespace quorvel::model
