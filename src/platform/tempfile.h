#pragma once
#include <cstdio>

namespace quorvel::platform {

/// Opens an anonymous read/write binary stream that disappears when closed. It lives in memory
/// (memfd) so rereading a large snapshot costs no disk time; falls back to tmpfile().
/// Returns nullptr when neither works.
std::FILE* open_temporary_file();

}  // namespace quorvel::platform
