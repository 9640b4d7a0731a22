#pragma once
// The failure messages of one paint. A message box shown inside a paint would re-enter the paint
// (the box repaints the window behind it), so every painter reports into this collector and the
// caller shows the messages once the paint has returned, each distinct one once.
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"

namespace quorvel::render {

inline constexpr char16_t kPaintCaption[] = u"quorvel";

/// A Host for the duration of one paint: message boxes are collected (answered ID_OK), status
/// texts and the wait cursor go straight to the real host, which may be null in tests.
class PaintMessages : public platform::Host {
  public:
    struct Message {
        std::u16string text;
        std::u16string caption;
        int type = 0;
        friend bool operator==(const Message&, const Message&) = default;
    };

    explicit PaintMessages(platform::Host* forward = nullptr) : forward_(forward) {}

    /// Collects a message; one equal in text, caption and type to an earlier one is dropped.
    void report(std::u16string_view text, std::u16string_view caption = kPaintCaption,
                int type = platform::MB_EXCLAMATION);

    /// The messages collected and not yet shown, in the order of their first report.
    const std::vector<Message>& pending() const { return pending_; }
    bool empty() const { return pending_.empty(); }

    /// Shows every pending message on `host` in order, then forgets them. Call after the paint.
    void flush(platform::Host& host);

    // ---- Host.
    int message_box(std::u16string_view text, std::u16string_view caption, int type) override;
    void set_status_text(std::u16string_view text) override;
    void begin_wait_cursor() override;
    void end_wait_cursor() override;

  private:
    platform::Host* forward_;
    std::vector<Message> pending_;
};

}  // namespace quorvel::render
