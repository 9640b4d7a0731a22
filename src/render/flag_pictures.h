#pragma once
// The pictures behind flag ids: country flags from the Debian 16x11 flag set, regions and
// departments shown with their country's picture (or their own where the set has one), and the
// plain-red ids as a red picture.
#include <cstdint>
#include <string>

#include "render/textures.h"

namespace quorvel::render {

/// Folder of the flag set: <folder>/<name>.png.
inline constexpr const char* kFlagPictureFolder = "/usr/share/flags/countries/16x11";

/// The country flag id that a region, province, state or department flag id belongs to; the id
/// itself for a country id; 0 for an id that no table knows.
std::uint16_t flag_country(int flag_id);

/// The picture of `flag_id`. A country or region id whose picture file cannot be read gets a
/// neutral grey picture, so a known place never shows an empty flag. Returns false (and leaves
/// `out` empty) for an id with no picture at all.
bool flag_picture(int flag_id, RgbPicture& out);

}  // namespace quorvel::render
