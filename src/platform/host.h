#pragma once
// What the model and the painters ask of the window system: message boxes, the status line,
// the wait cursor. The application implements it with Qt; tests use RecordingHost.
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::platform {

/// Message box types, as the program's messages name them.
enum MessageType : int {
    MB_STOP = 16,           ///< stop sign, OK: failed reads, memory limits
    MB_STOP_OKCANCEL = 17,  ///< stop sign with OK and Cancel: failed deletion of a drawing object
    MB_EXCLAMATION = 48,    ///< exclamation mark, OK: failed drawing or interface call
};

/// Answers of a message box.
enum MessageAnswer : int { ID_OK = 1, ID_CANCEL = 2 };

class Host {
public:
    virtual ~Host() = default;
    /// Shows a modal message box; returns the button pressed (ID_OK, ID_CANCEL).
    virtual int message_box(std::u16string_view text, std::u16string_view caption, int type) = 0;
    /// Sets the first pane of the status bar (the message line).
    virtual void set_status_text(std::u16string_view text) = 0;
    /// Shows the busy cursor until the matching end; calls nest.
    virtual void begin_wait_cursor() = 0;
    virtual void end_wait_cursor() = 0;
};

/// Shows the wait cursor for the lifetime of the object.
class WaitCursor {
public:
    explicit WaitCursor(Host& host) : host_(host) { host_.begin_wait_cursor(); }
    ~WaitCursor() { host_.end_wait_cursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    Host& host_;
};

/// A host that records everything asked of it; the answer of every message box is `answer`.
class RecordingHost : public Host {
public:
    struct Message {
        std::u16string text;
        std::u16string caption;
        int type = 0;
    };

    int message_box(std::u16string_view text, std::u16string_view caption, int type) override {
        messages.push_back({std::u16string(text), std::u16string(caption), type});
        return answer;
    }
    void set_status_text(std::u16string_view text) override { status_texts.emplace_back(text); }
    void begin_wait_cursor() override {
        ++wait_depth;
        ++wait_count;
    }
    void end_wait_cursor() override { --wait_depth; }

    std::vector<Message> messages;
    std::vector<std::u16string> status_texts;
    int wait_depth = 0;  ///< open wait cursors now
    int wait_count = 0;  ///< wait cursors shown in all
    int answer = ID_OK;
};

}  // namespace quorvel::platform
