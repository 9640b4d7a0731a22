#pragma once
// The description of a font, field for field as the program stores it in its settings and hands it
// to the drawing layer. A plain value: the font objects themselves belong to a Dc.
#include <cstdint>

namespace quorvel::platform {

/// Font weights in use (any value 1..1000 is accepted; 0 means normal).
enum FontWeight : std::int32_t { FW_DONTCARE = 0, FW_NORMAL = 400, FW_BOLD = 700 };

struct LogFont {
    /// > 0: cell height (ascent + descent) in device units; < 0: em height (cell minus internal
    /// leading); 0: a default size.
    std::int32_t height = 0;
    std::int32_t width = 0;        ///< average character width in device units; 0 = the face's own
    std::int32_t escapement = 0;   ///< tenths of a degree; the painters always use 0
    std::int32_t orientation = 0;  ///< tenths of a degree; the painters always use 0
    std::int32_t weight = FW_DONTCARE;
    std::uint8_t italic = 0;      ///< non-zero: italic
    std::uint8_t underline = 0;   ///< non-zero: underlined
    std::uint8_t strike_out = 0;  ///< non-zero: struck out
    std::uint8_t char_set = 0;
    std::uint8_t out_precision = 0;
    std::uint8_t clip_precision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitch_and_family = 0;
    char16_t face_name[32] = {};  ///< zero-terminated; empty = the default face
    friend bool operator==(const LogFont&, const LogFont&) = default;
};

}  // namespace quorvel::platform
