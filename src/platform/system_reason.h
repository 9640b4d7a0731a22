#pragma once
// Why a system call failed, in the words the C library has for it in the interface language, so
// that a message of ours in French, Italian or Spanish does not end in English.
#include <string>

namespace quorvel::platform {

/// The C library's text for the error number `error` (an errno value) in the interface language
/// (`LANGUE`), UTF-8: its translation where the system has that language's locale and the
/// library's messages for it, else its English text. Safe to call from any thread.
std::string system_reason(int error);

/// Reasons of ours, where no error number tells it, in the interface language (UTF-8).
enum class Reason {
    not_a_regular_file,  ///< a folder, a FIFO, a device
    read_only,           ///< a file its owner made read-only
    short_write,         ///< a write that took fewer bytes than given
    cannot_read,         ///< a read that failed; followed by the system's reason
};
/// The text of `reason`; `detail` (the system's reason of cannot_read) follows after the
/// language's colon.
std::string reason_text(Reason reason, const std::string& detail = {});

/// The locale names tried for an interface language, in order (the first one installed serves).
const char* const* reason_locale_names(int langue);

}  // namespace quorvel::platform
