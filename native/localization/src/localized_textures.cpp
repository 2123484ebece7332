#include "localization/localized_textures.h"

#include "json_file.h"
#include "json_integers.h"
#include "localization/asset_file_names.h"
#include "localization/game_resource.h"

#include <algorithm>
#include <stdexcept>

namespace velm::localization {

namespace localized_textures {

constexpr std::uint8_t kFormat4Bit = 5;
constexpr std::uint8_t kFormat8Bit = 6;
constexpr std::uint32_t kMaxWidth = 512;
constexpr std::uint32_t kMaxHeight = 256;
constexpr std::uint32_t kMaxPalette4Bit = 32;
constexpr std::uint32_t kMaxPalette8Bit = 512;
constexpr std::uint32_t kPictureTail = 32;
constexpr std::uint32_t kMaxColours = 256;
constexpr std::uint32_t kResourceHeader = 16;

std::uint32_t be(const std::vector<std::uint8_t>& bytes, std::size_t at, int count) {
    std::uint32_t v = 0;
    for (int i = 0; i < count; ++i)
        v = v << 8 | bytes[at + i];
    return v;
}

std::uint16_t rgba5551(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    return static_cast<std::uint16_t>((r >> 3) << 11 | (g >> 3) << 6 | (b >> 3) << 1 | (a >> 7));
}

// The Japanese image's colour of pixel i, through the record's palette.
std::uint16_t original_colour(const LocalizedTextureRecord& record, std::uint32_t i) {
    const std::size_t pixels = record.palette_bytes;
    std::uint32_t index = 0;
    // data holds each 4-byte group reversed; undo that for the byte the pixel lies in.
    const auto byte_at = [&](std::size_t at) { return record.data[at ^ 3]; };
    if (record.format == 1) {
        index = byte_at(pixels + i);
    } else {
        const std::uint8_t pair = byte_at(pixels + i / 2);
        index = (i & 1) == 0 ? pair >> 4 : pair & 15u;
    }
    if (2 * index + 1 >= record.palette.size())
        return 0;
    return static_cast<std::uint16_t>(record.palette[2 * index] << 8 | record.palette[2 * index + 1]);
}

bool inside_some_region(const LocalizedTextureRecord& record, std::uint32_t px, std::uint32_t py) {
    if (record.regions.empty())
        return true;
    return std::any_of(record.regions.begin(), record.regions.end(), [&](const TextureRegion& r) {
        return r.x <= px && px < r.x + r.width && r.y <= py && py < r.y + r.height;
    });
}

std::uint32_t channel_distance(std::uint16_t a, std::uint16_t b) {
    if ((a & 1) != (b & 1))
        return 100000;
    std::uint32_t sum = 0;
    for (int shift : {11, 6, 1}) {
        const int d = static_cast<int>((a >> shift) & 31) - static_cast<int>((b >> shift) & 31);
        sum += static_cast<std::uint32_t>(d * d);
    }
    return sum;
}

std::vector<std::uint8_t> material_pixels(const LocalizedTextureRecord& record,
                                          const std::vector<std::uint16_t>& colours) {
    const std::uint32_t entries = static_cast<std::uint32_t>(record.palette.size() / 2);
    std::vector<std::uint8_t> indices;
    for (const std::uint16_t colour : colours) {
        std::uint32_t best = 0;
        std::uint32_t best_distance = UINT32_MAX;
        for (std::uint32_t e = 0; e < entries; ++e) {
            const auto entry = static_cast<std::uint16_t>(record.palette[2 * e] << 8 | record.palette[2 * e + 1]);
            const std::uint32_t d = channel_distance(colour, entry);
            if (d < best_distance) {
                best_distance = d;
                best = e;
            }
        }
        indices.push_back(static_cast<std::uint8_t>(best));
    }
    std::vector<std::uint8_t> out;
    if (record.format == 1) {
        out = indices;
    } else {
        for (std::size_t i = 0; i < indices.size(); i += 2) {
            out.push_back(static_cast<std::uint8_t>(indices[i] << 4 | (indices[i + 1] & 15u)));
        }
    }
    out.resize(out.size() + kPictureTail, 0);
    return out;
}

void read_entry(const nlohmann::json& element, std::span<const std::uint8_t> cartridge,
                LocalizedTextureTables& tables) {
    if (!element.is_object())
        throw std::runtime_error("an entry must be an object");
    const std::string file = element.at("file").get<std::string>();
    const std::uint32_t offset = json_member_u32(element, "record");
    if (!asset_file_name_is_plain(file))
        return;
    const std::vector<std::uint8_t> resource = native_read_texture_resource(cartridge, offset);
    const std::uint8_t format = resource[3];
    const std::uint32_t colours = be(resource, 6, 2);
    const std::uint32_t width = be(resource, 8, 4);
    const std::uint32_t height = be(resource, 12, 4);
    const std::uint32_t palette_bytes = (2 * colours + 7) & ~7u;
    if (format != kFormat4Bit && format != kFormat8Bit)
        return;
    if (width == 0 || width > kMaxWidth || height == 0 || height > kMaxHeight)
        return;
    if (palette_bytes == 0 || palette_bytes > (format == kFormat4Bit ? kMaxPalette4Bit : kMaxPalette8Bit))
        return;
    // Two 4-bit pixels share a byte: an odd count would leave the last pixel's byte unchecked.
    if (format == kFormat4Bit && (width * height) % 2 != 0)
        return;
    const std::uint32_t pixel_bytes = format == kFormat8Bit ? width * height : width * height / 2;
    if (resource.size() < kResourceHeader + palette_bytes + pixel_bytes)
        return;

    LocalizedTextureRecord record;
    record.width = width;
    record.height = height;
    record.format = format == kFormat8Bit ? 1 : 0;
    record.palette_bytes = palette_bytes;
    record.file = file;
    record.material = element.contains("material") && element.at("material").get<bool>();
    if (element.contains("regions")) {
        const nlohmann::json& regions = element.at("regions");
        if (!regions.is_array() || regions.size() > kMaxTextureRegions) {
            throw std::runtime_error("\"regions\" must be an array of at most " + std::to_string(kMaxTextureRegions));
        }
        for (const auto& r : regions) {
            if (!r.is_array() || r.size() != 4)
                throw std::runtime_error("a region is four numbers");
            const TextureRegion region{json_u32(r[0], "regions"), json_u32(r[1], "regions"), json_u32(r[2], "regions"),
                                       json_u32(r[3], "regions")};
            if (region.width == 0 || region.height == 0 || std::uint64_t{region.x} + region.width > width ||
                std::uint64_t{region.y} + region.height > height) {
                return;
            }
            record.regions.push_back(region);
        }
    }
    if ((palette_bytes + pixel_bytes) % 4 != 0)
        return;
    record.palette.assign(resource.begin() + kResourceHeader, resource.begin() + kResourceHeader + palette_bytes);
    record.data.assign(resource.begin() + kResourceHeader,
                       resource.begin() + kResourceHeader + palette_bytes + pixel_bytes);
    for (std::size_t i = 0; i < record.data.size(); i += 4)
        std::reverse(record.data.begin() + i, record.data.begin() + i + 4);
    const auto index = static_cast<std::uint32_t>(tables.records.size());
    tables.keys[texture_key(width, height, record.format)].push_back(index);
    tables.records.push_back(std::move(record));
}

}  // namespace localized_textures

LocalizedTextureTables& localized_texture_tables() {
    static LocalizedTextureTables tables;
    return tables;
}

void native_texture_index_load(const std::filesystem::path& folder, std::span<const std::uint8_t> cartridge) {
    auto& tables = localized_texture_tables();
    tables = {};
    const auto file = folder / "texture_index.json";
    if (!std::filesystem::exists(file))
        return;
    try {
        const nlohmann::json document = native_read_json_file(file);
        const nlohmann::json& entries = document.at("entries");
        if (!entries.is_array() || entries.size() > kMaxTextureEntries) {
            throw std::runtime_error("\"entries\" must be an array of at most " + std::to_string(kMaxTextureEntries));
        }
        for (const auto& element : entries)
            localized_textures::read_entry(element, cartridge, tables);
    } catch (const std::exception& error) {
        tables = {};
        throw std::runtime_error("texture_index.json: " + std::string(error.what()));
    }
}

LocalizedTextureImage localized_picture(const LocalizedTextureRecord& record, std::span<const std::uint8_t> rgba) {
    using namespace localized_textures;
    const std::uint32_t count = record.width * record.height;
    if (rgba.size() != std::size_t{count} * 4)
        return {};
    std::vector<std::uint16_t> colours(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t px = i % record.width;
        const std::uint32_t py = i / record.width;
        colours[i] = inside_some_region(record, px, py)
                         ? rgba5551(rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2], rgba[4 * i + 3])
                         : original_colour(record, i);
    }
    LocalizedTextureImage image;
    std::vector<std::uint16_t> palette{0x0000};
    std::unordered_map<std::uint16_t, std::uint8_t> index_of{{0x0000, 0}};
    image.pixels.assign(std::size_t{record.width} * (record.height + 1) + kPictureTail, 0);
    for (std::uint32_t i = 0; i < count; ++i) {
        // Every transparent colour is the one transparent entry 0.
        const std::uint16_t colour = (colours[i] & 1) == 0 ? 0 : colours[i];
        auto found = index_of.find(colour);
        if (found == index_of.end()) {
            if (palette.size() == kMaxColours)
                return {};
            found = index_of.emplace(colour, static_cast<std::uint8_t>(palette.size())).first;
            palette.push_back(colour);
        }
        image.pixels[i] = found->second;
    }
    image.palette.assign(kLocalizedPaletteBytes, 0);
    for (std::size_t e = 0; e < palette.size(); ++e) {
        image.palette[2 * e] = static_cast<std::uint8_t>(palette[e] >> 8);
        image.palette[2 * e + 1] = static_cast<std::uint8_t>(palette[e] & 0xFF);
    }
    if (record.material)
        image.material_pixels = material_pixels(record, colours);
    return image;
}

}  // namespace velm::localization
