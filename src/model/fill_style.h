#pragma once
// How a surface is filled: the persisted description of the person-box fill and of the drawing
// background. The bitmaps made from it live in the rendering layer.
#include <cstdint>

namespace quorvel::model {

/// A colour 0x00BBGGRR: red in the low byte.
using ColorRef = std::uint32_t;  // the same type as platform::ColorRef

/// FillStyle::type_couleur, and the kind argument of the fill-bitmap maker.
enum FillKind : std::uint8_t {
    FILL_PLAIN = 0,     ///< plain colour
    FILL_GRADIENT = 1,  ///< two-colour gradient
    FILL_TEXTURE = 2,   ///< texture bitmap `texture`
    FILL_PATTERN = 3,   ///< pattern `motif`
    FILL_PICTURE = 4,   ///< picture file `fichier`
    FILL_RESOURCE = 5,  ///< bitmap by id (flags); never stored in a FillStyle
};

/// FillStyle::type_degrade.
enum GradientShape : std::uint8_t {
    GRADIENT_HORIZONTAL = 0,  ///< horizontal bands
    GRADIENT_VERTICAL = 1,    ///< vertical bands
    GRADIENT_TOP_LEFT = 2,    ///< diagonal from the top-left corner
    GRADIENT_TOP_RIGHT = 3,   ///< diagonal from the top-right corner
    GRADIENT_CORNER = 4,      ///< from a corner
    GRADIENT_CENTRE = 5,      ///< concentric frames from the centre
};

inline constexpr std::uint32_t kBrushSolid = 0;  ///< LogBrush::style of every fill
inline constexpr std::uint32_t kFillHatch = 3;   ///< LogBrush::hatch of every fill

/// A brush description; only `color` is stored in the profile.
struct LogBrush {
    std::uint32_t style = kBrushSolid;
    ColorRef color = 0;
    std::uintptr_t hatch = kFillHatch;
};

inline constexpr int kFillFileUnits = 128;  ///< fichier: 127 characters and the terminator

struct FillStyle {
    std::uint8_t type_couleur = FILL_PLAIN;    ///< FillKind
    std::uint8_t type_degrade = 0;             ///< GradientShape
    std::uint8_t variante = 0;                 ///< gradient variant 0..3
    std::uint8_t texture = 0;                  ///< texture bitmap id: 162 or 167..195
    std::uint8_t motif = 0;                    ///< pattern number 0..39
    ColorRef couleur = 0;                      ///< second colour: gradient end, pattern foreground
    LogBrush brush;                            ///< brush.color: plain colour, gradient start, pattern background
    char16_t fichier[kFillFileUnits] = {};     ///< picture path for FILL_PICTURE; emptied when unreadable
};

}  // namespace quorvel::model
