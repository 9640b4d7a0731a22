#pragma once
#include <cstdint>

#include "model/fill_style.h"

namespace quorvel::render::detail {

/// How a texture is drawn (render/textures.cpp).
enum class Recipe : std::uint8_t { paper, blotches, weave, wood, marble, granite, leather, speckle, clouds, ripples, brick, sheen };

/// One texture: its id, size, recipe, three colours (0x00BBGGRR), a scale (rings, threads,
/// cells, ... by recipe), an amount (contrast or turbulence by recipe) and a noise seed.
struct TextureRecipe {
    int id;
    int width;
    int height;
    Recipe recipe;
    model::ColorRef colour[3];
    int scale;
    double amount;
    std::uint32_t seed;
};

/// The recipe of texture `id`, null for an id that is not a texture.
const TextureRecipe* texture_recipe(int id);

}  // namespace quorvel::render::detail
