// The failure messages of one paint, shown after it.
#include "render/paint_messages.h"

#include <algorithm>

namespace quorvel::render {

void PaintMessages::report(std::u16string_view text, std::u16string_view caption, int type) {
    Message m{std::u16string(text), std::u16string(caption), type};
    // A failing call in a loop (a tile, a box) reports once per paint, not once per box.
    if (std::find(pending_.begin(), pending_.end(), m) != pending_.end()) return;
    pending_.push_back(std::move(m));
}

void PaintMessages::flush(platform::Host& host) {
    std::vector<Message> shown;
    shown.swap(pending_);
    for (const Message& m : shown) host.message_box(m.text, m.caption, m.type);
}

int PaintMessages::message_box(std::u16string_view text, std::u16string_view caption, int type) {
    report(text, caption, type);
    return platform::ID_OK;
}

void PaintMessages::set_status_text(std::u16string_view text) {
    if (forward_) forward_->set_status_text(text);
}

void PaintMessages::begin_wait_cursor() {
    if (forward_) forward_->begin_wait_cursor();
}

void PaintMessages::end_wait_cursor() {
    if (forward_) forward_->end_wait_cursor();
}

}  // namespace quorvel::render
