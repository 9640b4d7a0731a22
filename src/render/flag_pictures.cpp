#include "render/flag_pictures.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "model/country_flags.h"
#include "model/region_flags.h"
#include "model/tables/region_tables.h"
#include "render/image_freeimage.h"

namespace quorvel::render {

namespace {

using detail::FiPtr;

constexpr int kFlagWidth = 16, kFlagHeight = 11;

// Ids of the set that are a plain red field.
constexpr std::uint16_t kPlainRed[] = {224, 225, 257, 289, 376};

// Ids that no country table yields a picture name for, with the picture that stands for them:
// the tables' Myanmar id and the former Yugoslavia (shown as its successor state's flag).
struct Alias {
    std::uint16_t flag;
    std::string_view name;
};
constexpr Alias kAliases[] = {{427, "cs"}, {461, "mm"}};

// Region, province, state and department ids, each with its country, from the model's tables.
const std::unordered_map<std::uint16_t, std::uint16_t>& region_countries() {
    static const auto map = [] {
        std::unordered_map<std::uint16_t, std::uint16_t> m;
        for (const auto& table : model::tables::region_key_tables()) {
            for (const auto& key : table.keys) m.emplace(key.flag, table.country);
            for (const auto& key : table.fallback) m.emplace(key.flag, table.country);
        }
        for (int d = 1; d < 96; ++d) {
            if (model::tables::kDepartmentFlags[d]) m.emplace(model::tables::kDepartmentFlags[d], model::kFranceFlag);
            if (model::tables::kDepartmentRegions[d]) m.emplace(model::tables::kDepartmentRegions[d], model::kFranceFlag);
        }
        for (const auto& o : model::tables::kOverseasDepartments) m.emplace(o.flag, model::kFranceFlag);
        return m;
    }();
    return map;
}

std::string_view picture_name(int flag_id) {
    for (const auto& a : kAliases)
        if (a.flag == flag_id) return a.name;
    return model::country_flag_iso2(flag_id);
}

RgbPicture plain(model::ColorRef fill, model::ColorRef border) {
    RgbPicture p{kFlagWidth, kFlagHeight, std::vector<model::ColorRef>(kFlagWidth * kFlagHeight, fill)};
    if (border != fill)
        for (int y = 0; y < kFlagHeight; ++y)
            for (int x = 0; x < kFlagWidth; ++x)
                if (x == 0 || y == 0 || x == kFlagWidth - 1 || y == kFlagHeight - 1) p.pixels[y * kFlagWidth + x] = border;
    return p;
}

bool load_png(std::string_view name, RgbPicture& out) {
    const std::string path = std::string(kFlagPictureFolder) + "/" + std::string(name) + ".png";
    detail::FreeImageUse use;
    FiPtr picture{FreeImage_Load(FIF_PNG, path.c_str(), 0)};
    if (!picture) return false;
    FiPtr rgb{FreeImage_ConvertTo24Bits(picture.get())};
    if (!rgb) return false;
    const int w = static_cast<int>(FreeImage_GetWidth(rgb.get())), h = static_cast<int>(FreeImage_GetHeight(rgb.get()));
    if (w < 1 || h < 1 || w > 1024 || h > 1024) return false;
    const std::size_t pitch = FreeImage_GetPitch(rgb.get());
    const std::uint8_t* bits = FreeImage_GetBits(rgb.get());
    out.width = w;
    out.height = h;
    out.pixels.resize(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = bits + static_cast<std::size_t>(h - 1 - y) * pitch;  // stored bottom row first
        for (int x = 0; x < w; ++x)
            out.pixels[static_cast<std::size_t>(y) * w + x] = row[x * 3 + 2] | row[x * 3 + 1] << 8 | row[x * 3] << 16;
    }
    return true;
}

}  // namespace

std::uint16_t flag_country(int flag_id) {
    if (flag_id <= 0 || flag_id > 0xFFFF) return 0;
    if (!model::country_flag_iso2(flag_id).empty() &&
        region_countries().find(static_cast<std::uint16_t>(flag_id)) == region_countries().end())
        return static_cast<std::uint16_t>(flag_id);
    for (const auto& a : kAliases)
        if (a.flag == flag_id) return a.flag;
    const auto it = region_countries().find(static_cast<std::uint16_t>(flag_id));
    return it == region_countries().end() ? 0 : it->second;
}

bool flag_picture(int flag_id, RgbPicture& out) {
    out = RgbPicture{};
    if (std::find(std::begin(kPlainRed), std::end(kPlainRed), flag_id) != std::end(kPlainRed)) {
        out = plain(0x000000FF, 0x000000FF);
        return true;
    }
    // A region with its own picture in the set (Scotland, Wales, Catalonia) shows it.
    if (const auto own = picture_name(flag_id); !own.empty() && load_png(own, out)) return true;
    const std::uint16_t country = flag_country(flag_id);
    if (country == 0) {
        // Countries whose picture name is known but whose file is missing still count as known.
        if (picture_name(flag_id).empty()) return false;
    } else if (country != flag_id) {
        if (const auto name = picture_name(country); !name.empty() && load_png(name, out)) return true;
    }
    out = plain(0x00E0E0E0, 0x00A0A0A0);
    return true;
}

}  // namespace quorvel::render
