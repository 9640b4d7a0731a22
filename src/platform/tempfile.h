#pragma once
#include <cstdio>

namespace quorvel::platform {

/// Opens an anonymous read/write binary stream that disappears when closed. It lives in the
/// process's own memory (huge pages where the system gives them) so writing and rereading a large
/// snapshot costs no disk time; falls back to a memfd, then to tmpfile(). Writing past the end
/// extends it (a gap reads as zeros); rewriting from the start never truncates. Only the
/// fallbacks have a descriptor (fileno); returns nullptr when nothing works.
std::FILE* open_temporary_file();

}  // namespace quorvel::platform
