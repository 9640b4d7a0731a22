// The mouse on the chart: hit test, clicks and pan.
#include "model/mouse.h"

#include <algorithm>
#include <limits>

#include "model/chart_state.h"
#include "model/layout.h"
#include "model/zoom.h"

namespace quorvel::model {

namespace {

bool inside(const TreeBox& box, MousePoint p) {
    return box.left < p.x && p.x < box.right && box.top < p.y && p.y < box.bottom;
}

MousePoint document_point(MousePoint client, MousePoint scroll) { return {client.x + scroll.x, client.y + scroll.y}; }

// The horizontal scroll position is 32-bit: at the deepest zoom a doubled position passes it.
int to_scroll_x(std::int64_t x) {
    return static_cast<int>(std::clamp<std::int64_t>(x, 0, std::numeric_limits<int>::max()));
}

template <std::size_t N>
std::u16string text_of(const char16_t (&field)[N]) {
    std::size_t n = 0;
    while (n < N && field[n] != 0) ++n;
    return std::u16string(field, n);
}

constexpr std::size_t kStatusLimit = 127;

}  // namespace

BoxHit hit_test(const ChartState& state, MousePoint document) {
    if (state.rects_listed_serial != 0 && state.rects_listed_serial == state.layout_serial) {
        // Only the boxes the last screen paint stored can hold the point: the first hit of the
        // walk below is the lowest descendant box hit, else the lowest ancestor box hit.
        int desc = 0, asc = 0;
        for (const MouseRect& r : state.mouse_rects) {
            if (!(r.left < document.x && document.x < r.right && r.top < document.y && document.y < r.bottom)) continue;
            const int k = r.box;
            if (k > 0 && k <= state.desc_count && state.desc_boxes) {
                const TreeBox& box = state.desc_boxes[k];
                if ((desc == 0 || k < desc) && box.hidden == 0 && inside(box, document)) desc = k;
            } else if (k < 0 && -k <= state.asc_count && state.asc_boxes) {
                if ((asc == 0 || -k < asc) && inside(state.asc_boxes[-k], document)) asc = -k;
            }
        }
        if (desc != 0) return {BoxHit::descendant, desc};
        if (asc != 0) return {BoxHit::ancestor, asc};
        return {};
    }
    for (int i = 1; i <= state.desc_count && state.desc_boxes; ++i) {
        const TreeBox& box = state.desc_boxes[i];
        if (box.hidden == 0 && inside(box, document)) return {BoxHit::descendant, i};
    }
    for (int i = 1; i <= state.asc_count && state.asc_boxes; ++i)
        if (inside(state.asc_boxes[i], document)) return {BoxHit::ancestor, i};
    return {};
}

MouseAction left_button_down(ChartState& state, MouseKeys keys, MousePoint client, MousePoint scroll) {
    if (keys.ctrl) {
        const BoxHit hit = hit_test(state, document_point(client, scroll));
        if (hit.list == BoxHit::descendant) {
            const TreeBox& box = state.desc_boxes[hit.index];
            // A childless person of a descendants chart would give the same one-box chart.
            if (box.child_count == 0 && state.tree_type == 1) return {};
            state.previous_origin = state.desc_boxes[1].person;
            return {MouseAction::new_origin, box.person};
        }
        if (hit.list == BoxHit::ancestor) {
            const TreeBox& box = state.asc_boxes[hit.index];
            if (box.father == 0 && box.mother == 0 && state.tree_type != 3) return {};
            state.previous_origin = state.asc_boxes[1].person;
            return {MouseAction::new_origin, box.person};
        }
        return {};
    }
    if (keys.shift) {
        state.drag_x = static_cast<int>(client.x);
        state.drag_y = static_cast<int>(client.y);
        return {};
    }
    // A zoom that will be refused changes nothing: the position stored here is the one the
    // window paints from.
    if (zoom_in_refused(state)) return {};
    // After the doubling the clicked document point is at 2 x (client + scroll); put it back
    // under the mouse.
    state.scroll_x = to_scroll_x(client.x + 2 * scroll.x);
    state.scroll_y = client.y + 2 * scroll.y;
    return {MouseAction::zoom_in, 0};
}

MouseAction right_button_down(ChartState& state, MouseKeys keys, MousePoint client, MousePoint scroll) {
    if (keys.ctrl) {
        const BoxHit hit = hit_test(state, document_point(client, scroll));
        if (hit.list == BoxHit::descendant) {
            if ((state.tree_type & 1) == 0) return {};
            return {MouseAction::person_card, state.desc_boxes[hit.index].person};
        }
        if (hit.list == BoxHit::ancestor) return {MouseAction::person_card, state.asc_boxes[hit.index].person};
        return {};
    }
    if (state.zoom <= 1) return {};
    if (state.zoom == 2) {
        state.scroll_x = 0;
        state.scroll_y = 0;
    } else {
        state.scroll_x = to_scroll_x(scroll.x / 2 - client.x);
        state.scroll_y = std::max<std::int64_t>(0, scroll.y / 2 - client.y);
    }
    return {MouseAction::zoom_out, 0};
}

void drag_to(ChartState& state, MousePoint client) {
    state.scroll_x = to_scroll_x(std::int64_t{state.scroll_x} + state.drag_x - client.x);
    state.drag_x = static_cast<int>(client.x);
    state.scroll_y = std::max<std::int64_t>(0, state.scroll_y + state.drag_y - client.y);
    state.drag_y = static_cast<int>(client.y);
    update_scroll_sizes(state);
}

std::u16string name_under_mouse(const ChartState& state, MousePoint client, MousePoint scroll) {
    const BoxHit hit = hit_test(state, document_point(client, scroll));
    if (hit.list == BoxHit::none || state.persons_copy == nullptr) return {};
    const TreeBox& box = hit.list == BoxHit::descendant ? state.desc_boxes[hit.index] : state.asc_boxes[hit.index];
    const PersonRecord& person = state.persons_copy[box.person];
    std::u16string text = text_of(person.surname) + u" " + text_of(person.given_names);
    if (text.size() > kStatusLimit) text.resize(kStatusLimit);
    return text;
}

}  // namespace quorvel::model
