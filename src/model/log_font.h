#pragma once
// A font description as the settings store keeps it; the font objects made from it belong to
// the drawing layer.
#include <cstdint>

namespace quorvel::model {

inline constexpr int kFaceNameUnits = 32;  ///< face name: 31 characters and the terminator

struct LogFont {
    std::int32_t height = 0;       ///< cell height (> 0) or em height (< 0), device units
    std::int32_t width = 0;        ///< average character width, 0 = the face's own
    std::int32_t escapement = 0;   ///< tenths of a degree; always 0 here
    std::int32_t orientation = 0;  ///< tenths of a degree; always 0 here
    std::int32_t weight = 0;       ///< 400 normal, 700 bold
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strike_out = 0;
    std::uint8_t char_set = 0;
    std::uint8_t out_precision = 0;
    std::uint8_t clip_precision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitch_and_family = 0;
    char16_t face_name[kFaceNameUnits] = {};  ///< NUL-terminated
};

}  // namespace quorvel::model
