#pragma once
// The choice of a text table by interface language, shared by every dialog and command table.
#include "platform/language.h"

namespace quorvel::app {

/// The table of `langue` (1 English, 2 Italian); Spanish takes `spanish` when given, else French.
template <typename T>
const T& pick_texts(int langue, const T& french, const T& english, const T& italian, const T* spanish = nullptr) {
    switch (langue) {
        case platform::LANG_ENGLISH: return english;
        case platform::LANG_ITALIAN: return italian;
        case platform::LANG_SPANISH: return spanish ? *spanish : french;
        default: return french;
    }
}

}  // namespace quorvel::app
