// Procedural textures. Every recipe works on coordinates u = x / width, v = y / height in [0, 1)
// and uses only functions with period 1 in both, so each picture tiles without seams.
#include "render/textures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "render/tables/texture_recipes.h"

namespace quorvel::render {

namespace {

using detail::Recipe;
using detail::TextureRecipe;

// One full turn, so sin and cos of kTau times an integer combination of u and v repeat exactly
// when u or v grows by 1.
constexpr double kTau = 2 * std::numbers::pi;

// Mixes the two cell indices and the seed into 32 scattered bits by multiplying with odd constants
// and alternating xor-shifts with multiplications; unsigned arithmetic wraps, so the overflow is
// defined.
std::uint32_t hash3(std::uint32_t a, std::uint32_t b, std::uint32_t seed) {
    std::uint32_t h = a * 0x8DA6B343u ^ b * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

double lattice(int ix, int iy, int cx, int cy, std::uint32_t seed) {
    // The double modulo also maps negative indices into 0..cx-1: with cx = 4, index -1 becomes 3
    // and index 4 becomes 0. This wrap is what makes every noise built on lattice periodic.
    ix = ((ix % cx) + cx) % cx;
    iy = ((iy % cy) + cy) % cy;
    // Dividing by 2^32 - 1 scales the hash into [0, 1], with both ends included.
    return hash3(static_cast<std::uint32_t>(ix), static_cast<std::uint32_t>(iy), seed) / 4294967295.0;
}

// Cubic ease with value 0 at 0 and 1 at 1 and zero slope at both ends, so cell borders show no
// creases; smooth(0.25) = 0.0625 x 2.5 = 0.15625.
double smooth(double t) { return t * t * (3 - 2 * t); }

// Value noise in [0, 1] with cx x cy cells over the unit square, periodic.
double noise(double u, double v, int cx, int cy, std::uint32_t seed) {
    // u and v become cell coordinates, and the four corner values are blended bilinearly with
    // smoothed fractions. With cx = 4 and u = 0.9, x = 3.6 and the cell is 3. Its right corner 4
    // wraps to 0, the same value seen at u = 0.
    const double x = u * cx, y = v * cy;
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    const double fx = smooth(x - ix), fy = smooth(y - iy);
    const double a = lattice(ix, iy, cx, cy, seed), b = lattice(ix + 1, iy, cx, cy, seed);
    const double c = lattice(ix, iy + 1, cx, cy, seed), d = lattice(ix + 1, iy + 1, cx, cy, seed);
    return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

// Fractal sum of `octaves` noises, each with twice the cells of the last, in [0, 1].
double fbm(double u, double v, int cx, int cy, int octaves, std::uint32_t seed) {
    double sum = 0, amp = 1, total = 0;
    for (int o = 0; o < octaves; ++o) {
        // Octave o shifts cx and cy left by o and offsets the seed by 97 x o, so the octaves do
        // not share a lattice.
        sum += amp * noise(u, v, cx << o, cy << o, seed + 97 * o);
        total += amp;
        amp *= 0.5;
    }
    // Dividing by the sum of the weights keeps the result in [0, 1]; with 4 octaves the total is 1
    // + 0.5 + 0.25 + 0.125 = 1.875.
    return sum / total;
}

// Distances to the nearest and second-nearest of one jittered point per cell (periodic).
void cells(double u, double v, int n, std::uint32_t seed, double& f1, double& f2) {
    const double x = u * n, y = v * n;
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    // 9 exceeds any distance in the 3 x 3 neighbourhood, which stays below 3, so the first two
    // points always replace it.
    f1 = f2 = 9;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int cx = ix + dx, cy = iy + dy;
            // Each cell holds one feature point, offset by lattice values with seed for x and seed
            // + 1 for y. Only the lookup is wrapped, not the position, so points across an edge
            // keep their true distance.
            const double px = cx + lattice(cx, cy, n, n, seed), py = cy + lattice(cx, cy, n, n, seed + 1);
            const double d = std::hypot(px - x, py - y);
            // Moving f1 into f2 before replacing it keeps f1 <= f2 as the smallest and second
            // smallest distances.
            if (d < f1) {
                f2 = f1;
                f1 = d;
            } else if (d < f2) {
                f2 = d;
            }
        }
}

// The channels are doubles so that mixes and shades may leave 0..255 until to_colour clamps them.
struct Rgb {
    double r, g, b;
};

Rgb rgb_of(model::ColorRef c) { return {double(c & 0xFF), double(c >> 8 & 0xFF), double(c >> 16 & 0xFF)}; }

Rgb mix(Rgb a, Rgb b, double t) {
    // Clamping t lets callers pass values above 1, such as lit in the weave, which then simply
    // give b.
    t = std::clamp(t, 0.0, 1.0);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb shade(Rgb a, double f) { return {a.r * f, a.g * f, a.b * f}; }

model::ColorRef to_colour(Rgb c) {
    // Rounds to the nearest integer before clamping: 255.6 becomes 256 and then 255, and -0.4
    // becomes 0.
    auto byte = [](double x) { return static_cast<unsigned>(std::clamp(std::lround(x), 0L, 255L)); };
    return byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16;
}

// Returns the colour at (u, v). w and h are the picture size in pixels, so fine noise can be sized
// to a pixel or two.
Rgb texel(const TextureRecipe& t, double u, double v, double w, double h) {
    const Rgb c0 = rgb_of(t.colour[0]), c1 = rgb_of(t.colour[1]), c2 = rgb_of(t.colour[2]);
    const std::uint32_t s = t.seed;
    // Grain has about 2 pixels per cell and is centred on 0, so shade(c, 1 + k x grain) brightens
    // and darkens equally.
    const double grain = noise(u, v, static_cast<int>(w / 2), static_cast<int>(h / 2), s + 7) - 0.5;
    switch (t.recipe) {
        case Recipe::paper: {
            const double cloud = fbm(u, v, 4, 4, 4, s);
            const double fibre = noise(u, v, static_cast<int>(w / 8), static_cast<int>(h / 2), s + 3);
            Rgb c = mix(c0, c1, cloud * t.amount);
            return shade(c, 1 + 0.05 * grain + 0.03 * (fibre - 0.5));
        }
        case Recipe::blotches: {
            const double m = fbm(u, v, 3, 3, 5, s);
            const double spots = std::pow(std::clamp((m - 0.35) * 2.2, 0.0, 1.0), 1.6);
            return shade(mix(c0, c1, spots * t.amount), 1 + 0.06 * grain);
        }
        case Recipe::weave: {
            const int threads = t.scale;
            const double x = u * threads, y = v * threads;
            const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
            // Crossings alternate like a checkerboard, choosing whether the c0 thread or the c1
            // thread lies on top in this cell.
            const bool warp_on_top = ((ix + iy) & 1) == 0;
            // Each sine is 0 at the cell edges and 1 in the middle, so threads shade toward c2 at
            // their borders.
            const double across = std::sin((x - ix) * std::numbers::pi), down = std::sin((y - iy) * std::numbers::pi);
            // Noise with a single cell in the other direction, sampled at 0, varies along one axis
            // only, so each thread keeps one tone over its length.
            const double thread_tone_x = noise(u, 0, threads, 1, s) - 0.5, thread_tone_y = noise(0, v, 1, threads, s + 1) - 0.5;
            const double lit = warp_on_top ? 0.55 + 0.45 * across + t.amount * thread_tone_x
                                           : 0.55 + 0.45 * down + t.amount * thread_tone_y;
            const Rgb base = warp_on_top ? c0 : c1;
            return shade(mix(shade(c2, 1.0), base, lit), 1 + 0.06 * grain);
        }
        case Recipe::wood: {
            // Growth rings across the board, bent gently by a slow noise; fine pores along it.
            const double bend = fbm(u, v, 2, 3, 3, s);
            const double ring = std::fmod(v * t.scale + t.amount * bend + 8.0, 1.0);
            // The fourth power narrows the dark part of each ring, while band gives a broad soft
            // variation; the two are mixed 25 to 75.
            const double late = std::pow(0.5 + 0.5 * std::cos(kTau * ring), 4);
            const double band = 0.5 + 0.5 * std::cos(kTau * ring);
            // For a 128-pixel picture this gives 9 cells across and 85 down, which stretches the
            // streaks along u.
            const double streak = noise(u, v, static_cast<int>(w / 16) + 1, static_cast<int>(h / 1.5), s + 9) - 0.5;
            return shade(mix(c0, c1, 0.25 * band + 0.75 * late), 1 + 0.10 * streak + 0.03 * grain);
        }
        case Recipe::marble: {
            const double turb = fbm(u, v, 3, 3, 5, s);
            // The wave runs diagonally with integer coefficients scale and scale - 1, so it stays
            // periodic while the turbulence displaces it.
            const double wave = std::sin(kTau * (u * t.scale + v * (t.scale - 1) + t.amount * turb));
            // The tenth power leaves veins only where the wave crosses zero: a wave of 0 gives 1,
            // and a wave of magnitude 0.2 gives 0.8^10, about 0.107.
            const double vein = std::pow(1 - std::abs(wave), 10);
            const double cloud = fbm(u, v, 4, 4, 3, s + 11);
            Rgb base = mix(c0, c2, cloud * 0.45);
            return shade(mix(base, c1, vein * 0.9), 1 + 0.03 * grain);
        }
        case Recipe::granite: {
            const double fine = noise(u, v, static_cast<int>(w / 3), static_cast<int>(h / 3), s);
            const double fine2 = noise(u, v, static_cast<int>(w / 2), static_cast<int>(h / 2), s + 1);
            const double cloud = fbm(u, v, 4, 4, 3, s + 2);
            Rgb c = mix(c0, shade(c0, 0.88), cloud);
            // Only fine noise above 0.72 adds flecks of c1, and a second noise below 0.22 adds
            // flecks of c2. The factor 4 brings a fleck near full colour at the extreme.
            if (fine > 0.72) c = mix(c, c1, (fine - 0.72) * 4 * t.amount);
            if (fine2 < 0.22) c = mix(c, c2, (0.22 - fine2) * 4 * t.amount);
            return shade(c, 1 + 0.05 * grain);
        }
        case Recipe::leather: {
            double f1, f2;
            cells(u, v, t.scale, s, f1, f2);
            // f2 - f1 is near 0 on the borders between cells, so creases become dark lines; the
            // factor 5 saturates at a difference of 0.2.
            const double crease = std::clamp((f2 - f1) * 5, 0.0, 1.0);
            const double cloud = fbm(u, v, 3, 3, 4, s + 3);
            const Rgb base = mix(c0, c1, cloud * t.amount);
            // Darkening grows with f1, the distance to the cell's own point, so each cell is
            // lighter toward its point.
            return shade(base, (0.78 + 0.22 * std::sqrt(crease)) * (1 + 0.05 * grain) * (1.04 - 0.15 * f1));
        }
        case Recipe::speckle: {
            const double big = fbm(u, v, 6, 6, 3, s);
            const double dots = noise(u, v, static_cast<int>(w / 2.5), static_cast<int>(h / 2.5), s + 1);
            Rgb c = mix(c0, c1, big * t.amount);
            // Dots above 0.7 blend toward c2 and come close to full c2 at 1, since 0.3 x 3.3 =
            // 0.99.
            if (dots > 0.7) c = mix(c, c2, (dots - 0.7) * 3.3);
            return shade(c, 1 + 0.07 * grain);
        }
        case Recipe::clouds: {
            const double m = fbm(u, v, 2, 2, 6, s);
            // Noise below 0.3 leaves pure c0; the ramp is full from m of about 0.86 upward.
            return mix(c0, c1, std::pow(std::clamp((m - 0.3) * 1.8, 0.0, 1.0), 1.3) * t.amount);
        }
        case Recipe::ripples: {
            const double turb = fbm(u, v, 3, 3, 4, s);
            // The bands vary with v only, and the twelfth power confines glints to the crests.
            const double wave = 0.5 + 0.5 * std::sin(kTau * (v * t.scale + t.amount * turb));
            const double glint = std::pow(wave, 12);
            return mix(mix(c0, c1, wave * 0.6), c2, glint * 0.7);
        }
        case Recipe::brick: {
            // scale rows with scale / 2 bricks per row; odd rows shift by half a brick.
            const int rows = t.scale, bricks = t.scale / 2;
            const double y = v * rows;
            const int row = static_cast<int>(std::floor(y));
            const double x = u * bricks + ((row & 1) ? 0.5 : 0.0);
            const int col = static_cast<int>(std::floor(x));
            const double fx = x - col, fy = y - row;
            const double mortar_x = 0.06, mortar_y = 0.12;
            // Mortar is a strip on the left and the top of each brick, 6 % of its width and 12 %
            // of its height.
            const bool mortar = fx < mortar_x || fy < mortar_y;
            // Shifted rows can reach col = bricks near u = 1, and the wrap gives that piece the
            // tone of the brick it continues at the left. With scale 8, row 1 and u = 0.95, x =
            // 4.3 and col is 4, which is looked up as brick 0.
            const double tone = lattice(((col % bricks) + bricks) % bricks, row, bricks, rows, s) - 0.5;
            const double wear = fbm(u, v, 6, 6, 3, s + 4) - 0.5;
            if (mortar) return shade(c2, 1 + 0.1 * grain);
            return shade(mix(c0, c1, 0.5 + tone * t.amount), 1 + 0.2 * wear + 0.08 * grain);
        }
        case Recipe::sheen: {
            const double fold = fbm(u, v, 2, 3, 3, s);
            // Integer coefficients 1 and 2 keep the diagonal light periodic.
            const double light = 0.5 + 0.5 * std::sin(kTau * (u + 2 * v + t.amount * fold));
            return shade(mix(c0, c1, std::pow(light, 1.5)), 1 + 0.02 * grain);
        }
    }
    // Reached only for a recipe value outside the enumeration.
    return c0;
}

}  // namespace

bool is_texture_id(int id) { return detail::texture_recipe(id) != nullptr; }

RgbPicture texture_picture(int id) {
    RgbPicture p;
    const TextureRecipe* t = detail::texture_recipe(id);
    // An unknown id returns the picture as default-constructed.
    if (!t) return p;
    p.width = t->width;
    p.height = t->height;
    // The pixel vector is sized before the parallel loop, so each thread writes only existing
    // elements of its own rows.
    p.pixels.resize(static_cast<std::size_t>(p.width) * p.height);
#pragma omp parallel for schedule(static)
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.pixels[static_cast<std::size_t>(y) * p.width + x] =
                to_colour(texel(*t, double(x) / p.width, double(y) / p.height, p.width, p.height));
    return p;
}

}  // namespace quorvel::render
