#pragma once
// The process-wide interface language. The application sets it once at start from the
// machine-wide configuration; texts built in code read it.

namespace quorvel::platform {

/// Values of `LANGUE`: 1 English, 2 Italian, 3 Spanish, anything else French.
enum InterfaceLanguage : int { LANG_FRENCH = 0, LANG_ENGLISH = 1, LANG_ITALIAN = 2, LANG_SPANISH = 3 };

/// The interface language code; French until the application says otherwise.
inline int LANGUE = LANG_FRENCH;

}  // namespace quorvel::platform
