#pragma once
// The state of the Caps Lock, Num Lock and Scroll Lock keys, for the status bar's indicators.

namespace quorvel::app {

struct LockKeys {
    bool known = false;  ///< false: the window system does not tell (the indicators stay blank)
    bool caps = false;
    bool num = false;
    bool scroll = false;
};

/// Asks the window system now. Only X11 tells; it is asked through the X library loaded at run
/// time, so the program needs no X development files and runs without X.
LockKeys read_lock_keys();

}  // namespace quorvel::app
