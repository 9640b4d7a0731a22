#pragma once
// A write past the file-size limit (ulimit -f) ends the process with SIGXFSZ unless the signal is
// ignored; ignored, the write fails with EFBIG instead, and is reported and cleaned up like any
// other failed write (the settings, a picture export, a print). Programs call this at start.
#include <csignal>

namespace quorvel::platform {

inline void fail_writes_past_file_size_limit() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace quorvel::platform
