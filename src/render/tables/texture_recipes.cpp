/*
 * Holds the fixed table of procedural texture recipes and finds one by texture id. Each entry
 * gives the picture size, the recipe kind, three colours packed by rgb, a scale and an amount
 * whose meaning depends on the recipe, and its own noise seed. Twenty-three entries are 128 x 128
 * and the last seven have other sizes. texture_recipe scans the table and returns a pointer into
 * it, which stays valid for the whole run because the table is a namespace-scope constant.
 */
#include "render/tables/texture_recipes.h"

#include <array>

namespace quorvel::render::detail {

namespace {

// Puts red in the low byte, green in the next and blue in the third, giving 0x00BBGGRR: rgb(246,
// 240, 226) is 0xE2F0F6. A component above 255 would spill into the next byte, but every table
// entry stays within 0..255.
constexpr model::ColorRef rgb(unsigned r, unsigned g, unsigned b) { return r | g << 8 | b << 16; }

// clang-format off
constexpr std::array<TextureRecipe, 30> kRecipes = {{
    {162, 128, 128, Recipe::paper,    {rgb(246, 240, 226), rgb(226, 214, 188), 0}, 0, 0.8, 11},            // cream paper
    {167, 128, 128, Recipe::blotches, {rgb(238, 222, 184), rgb(196, 162, 108), 0}, 0, 0.9, 12},            // parchment
    {168, 128, 128, Recipe::weave,    {rgb(222, 214, 196), rgb(210, 200, 180), rgb(150, 140, 120)}, 32, 0.12, 13},  // linen
    {169, 128, 128, Recipe::weave,    {rgb(200, 186, 150), rgb(188, 172, 136), rgb(120, 104, 76)}, 16, 0.15, 14},  // canvas
    {170, 128, 128, Recipe::wood,     {rgb(222, 184, 135), rgb(160, 110, 62), 0}, 7, 1.2, 15},            // light oak
    {171, 128, 128, Recipe::wood,     {rgb(132, 86, 52), rgb(70, 40, 22), 0}, 9, 1.4, 16},                // walnut
    {172, 128, 128, Recipe::marble,   {rgb(238, 236, 232), rgb(120, 118, 122), rgb(214, 212, 210)}, 2, 2.2, 17},  // white marble
    {173, 128, 128, Recipe::marble,   {rgb(40, 96, 72), rgb(210, 230, 214), rgb(24, 64, 48)}, 2, 2.6, 18},        // green marble
    {174, 128, 128, Recipe::granite,  {rgb(196, 150, 140), rgb(80, 60, 60), rgb(240, 226, 220)}, 0, 1.0, 19},      // pink granite
    {175, 128, 128, Recipe::granite,  {rgb(160, 160, 156), rgb(70, 70, 70), rgb(220, 220, 216)}, 0, 1.0, 20},      // grey stone
    {176, 128, 128, Recipe::blotches, {rgb(218, 190, 140), rgb(186, 140, 90), 0}, 0, 0.7, 21},                     // sandstone
    {177, 128, 128, Recipe::leather,  {rgb(140, 84, 44), rgb(100, 56, 28), 0}, 10, 0.8, 22},             // brown leather
    {178, 128, 128, Recipe::leather,  {rgb(60, 44, 36), rgb(30, 22, 18), 0}, 14, 0.7, 23},               // black leather
    {179, 128, 128, Recipe::speckle,  {rgb(196, 150, 96), rgb(168, 118, 70), rgb(110, 70, 36)}, 0, 0.8, 24},       // cork
    {180, 128, 128, Recipe::weave,    {rgb(70, 100, 150), rgb(200, 206, 216), rgb(30, 44, 70)}, 32, 0.15, 25},     // denim
    {181, 128, 128, Recipe::sheen,    {rgb(90, 120, 190), rgb(190, 210, 245), 0}, 0, 0.6, 26},            // blue silk
    {182, 128, 128, Recipe::sheen,    {rgb(110, 14, 30), rgb(190, 50, 70), 0}, 0, 0.8, 27},              // red velvet
    {183, 128, 128, Recipe::granite,  {rgb(84, 92, 100), rgb(50, 56, 62), rgb(120, 128, 136)}, 0, 0.6, 28},       // slate
    {184, 128, 128, Recipe::speckle,  {rgb(236, 216, 170), rgb(214, 188, 136), rgb(170, 140, 96)}, 0, 0.6, 29},    // sand
    {185, 128, 128, Recipe::clouds,   {rgb(120, 170, 230), rgb(250, 250, 252), 0}, 0, 1.0, 30},          // sky with clouds
    {186, 128, 128, Recipe::ripples,  {rgb(30, 90, 140), rgb(70, 150, 190), rgb(220, 240, 250)}, 6, 1.4, 31},      // water
    {187, 128, 128, Recipe::speckle,  {rgb(232, 228, 216), rgb(214, 208, 194), rgb(150, 140, 120)}, 0, 0.5, 32},   // recycled paper
    {188, 128, 128, Recipe::weave,    {rgb(176, 142, 92), rgb(160, 126, 80), rgb(70, 52, 30)}, 12, 0.25, 33},      // burlap
    {189, 135, 135, Recipe::marble,   {rgb(34, 32, 36), rgb(200, 196, 190), rgb(60, 58, 64)}, 3, 2.0, 34},         // black marble
    {190, 135, 131, Recipe::wood,     {rgb(156, 68, 42), rgb(92, 32, 18), 0}, 8, 1.0, 35},               // mahogany
    {191, 125, 124, Recipe::blotches, {rgb(196, 110, 70), rgb(160, 80, 50), 0}, 0, 0.8, 36},             // terracotta
    {192, 140, 124, Recipe::speckle,  {rgb(96, 128, 60), rgb(60, 96, 40), rgb(150, 170, 90)}, 0, 0.9, 37},         // moss
    {193, 144, 109, Recipe::brick,    {rgb(170, 80, 56), rgb(130, 56, 40), rgb(200, 192, 176)}, 8, 0.5, 38},       // brick
    {194, 148, 148, Recipe::paper,    {rgb(250, 248, 240), rgb(232, 228, 212), 0}, 0, 0.6, 39},          // rice paper
    {195, 135, 135, Recipe::marble,   {rgb(226, 190, 184), rgb(150, 96, 96), rgb(244, 220, 214)}, 2, 2.4, 40},     // rose marble
}};
// clang-format on

}  // namespace

// Linear search over the 30 entries, where the first match wins. The ids in the table are all
// distinct: 162, then 167 to 195, so 163 to 166 have no recipe.
const TextureRecipe* texture_recipe(int id) {
    for (const auto& r : kRecipes)
        if (r.id == id) return &r;
    // Any id not in the table, such as 163 or a negative one, gives null, which is how callers
    // tell texture ids from other ids.
    return nullptr;
}

}  // namespace quorvel::render::detail
