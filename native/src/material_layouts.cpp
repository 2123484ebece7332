#include "native/material_layouts.h"

#include "formats/texel_formats.h"
#include "native/median_cut.h"
#include "native/texture_images.h"
#include "native/texture_shifts.h"
#include "runtime/guest_memory.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace velm::native_session {

namespace material_layouts {

constexpr std::uint8_t kEndOfList = 255;
constexpr std::uint32_t kLongestList = 254;
constexpr std::size_t kMostImages = 64;
constexpr std::uint32_t kMostColours = 16;
constexpr std::size_t kLayoutCacheSize = 16;
constexpr std::uint32_t kPaletted = 5;

bool same_form(GuestMemory mem, const NativeImageInfo& a, const NativeImageInfo& b) {
    return a.width == b.width && a.height == b.height && a.palette_bytes == b.palette_bytes &&
           native_texture_same_palette_word(mem.rdram(), a, b);
}

// The distinct images of the flip-book and the image of each position.
bool scan(std::uint8_t* rdram, std::uint32_t frames, std::uint32_t delays, std::uint32_t images,
          std::vector<NativeImageInfo>& distinct, std::vector<std::int32_t>& positions) {
    const GuestMemory mem{rdram};
    for (std::uint32_t p = 0;; ++p) {
        if (!native_guest_range_valid(frames + p, 1) || !native_guest_range_valid(delays + p, 1))
            return false;
        const std::uint8_t n = mem.u8(frames + p);
        if (n == kEndOfList)
            return true;
        if (p == kLongestList || mem.u8(delays + p) == 0 || !native_guest_range_valid(images + 2 * n, 2))
            return false;
        const NativeImageInfo image = native_texture_asset_image(rdram, mem.s16(images + 2 * n));
        if (!image.valid || image.kind != kPaletted || (!distinct.empty() && !same_form(mem, distinct[0], image)))
            return false;
        const auto found = std::find_if(distinct.begin(), distinct.end(), [&](const NativeImageInfo& d) {
            return d.block_address == image.block_address;
        });
        if (found == distinct.end()) {
            if (distinct.size() == kMostImages)
                return false;
            distinct.push_back(image);
        }
        positions.push_back(static_cast<std::int32_t>(
            std::find_if(distinct.begin(), distinct.end(),
                         [&](const NativeImageInfo& d) { return d.block_address == image.block_address; }) -
            distinct.begin()));
    }
}

std::shared_ptr<const MaterialLayout> build(std::uint8_t* rdram, const std::vector<NativeImageInfo>& images) {
    std::uint32_t d = kMostColours;
    for (const NativeImageInfo& image : images)
        d = std::min(d, image.palette_count);
    const std::uint32_t width = images[0].width;
    const std::uint32_t texels = width * images[0].height;
    std::map<std::vector<std::uint8_t>, std::uint64_t> counts;
    std::vector<std::vector<std::uint8_t>> texel_sequences(texels);
    for (std::uint32_t i = 0; i < texels; ++i) {
        for (const NativeImageInfo& image : images) {
            const std::uint16_t c = native_texture_texel_colour(rdram, image, i % width, i / width);
            using Texel = formats::texel::Rgba5551;
            if (Texel::Alpha::get(c) == 0)
                return nullptr;
            texel_sequences[i].push_back(static_cast<std::uint8_t>(Texel::Red::get(c)));
            texel_sequences[i].push_back(static_cast<std::uint8_t>(Texel::Green::get(c)));
            texel_sequences[i].push_back(static_cast<std::uint8_t>(Texel::Blue::get(c)));
        }
        ++counts[texel_sequences[i]];
    }
    std::vector<NativeColourSequence> sequences;
    for (const auto& [components, count] : counts)
        sequences.push_back({components, count});
    const auto boxes = native_median_cut(sequences, d);
    auto layout = std::make_shared<MaterialLayout>();
    layout->palette_count = d;
    layout->palettes.assign(images.size(), std::vector<double>(3 * d, 0.0));
    std::vector<std::uint8_t> box_of(sequences.size());
    for (std::size_t m = 0; m < boxes.size(); ++m) {
        std::uint64_t total = 0;
        for (const std::size_t s : boxes[m]) {
            box_of[s] = static_cast<std::uint8_t>(m);
            total += sequences[s].count;
        }
        for (std::size_t g = 0; g < images.size(); ++g) {
            for (std::size_t c = 0; c < 3; ++c) {
                double sum = 0.0;
                for (const std::size_t s : boxes[m])
                    sum += static_cast<double>(sequences[s].components[3 * g + c]) *
                           static_cast<double>(sequences[s].count);
                layout->palettes[g][3 * m + c] = sum / static_cast<double>(total);
            }
        }
    }
    for (const std::vector<std::uint8_t>& sequence : texel_sequences) {
        const auto at = std::lower_bound(
            sequences.begin(), sequences.end(), sequence,
            [](const NativeColourSequence& s, const std::vector<std::uint8_t>& v) { return s.components < v; });
        layout->indices.push_back(box_of[static_cast<std::size_t>(at - sequences.begin())]);
    }
    return layout;
}

std::uint16_t mixed_colour(const MaterialLayout& layout, std::size_t a, std::size_t b, std::size_t i, double e) {
    std::uint32_t colour = 1;
    const std::uint32_t shifts[] = {11, 6, 1};
    for (std::size_t c = 0; c < 3; ++c) {
        const double v = native_material_lerp(layout.palettes[a][3 * i + c], layout.palettes[b][3 * i + c], e);
        colour |= static_cast<std::uint32_t>(std::round(v)) << shifts[c];
    }
    return static_cast<std::uint16_t>(colour);
}

}  // namespace material_layouts

double native_material_lerp(double a, double b, double e) {
    if ((a <= 0.0 && b >= 0.0) || (a >= 0.0 && b <= 0.0))
        return a * (1.0 - e) + b * e;
    if (e == 1.0)
        return b;
    const double x = std::fma(e, b - a, a);
    return b > a ? std::min(x, b) : std::max(x, b);
}

NativeLayoutEntry native_material_build_layout(std::uint8_t* rdram, std::uint32_t frame_list, std::uint32_t delay_list,
                                               std::uint32_t image_table) {
    using namespace material_layouts;
    std::vector<NativeImageInfo> images;
    NativeLayoutEntry entry;
    if (!scan(rdram, frame_list, delay_list, image_table, images, entry.image_of_position) || images.size() < 2)
        return {};
    const auto& positions = entry.image_of_position;
    for (std::size_t p = 0; p < positions.size(); ++p) {
        const std::int32_t i = positions[p];
        const std::int32_t j = positions[(p + 1) % positions.size()];
        if (i == j)
            continue;
        const NativeTextureShift shift = native_texture_frame_shift(rdram, images[i], images[j]);
        if (shift.found && (shift.dx != 0 || shift.dy != 0))
            return {};
    }
    std::vector<std::uint64_t> key;
    for (const NativeImageInfo& image : images)
        key.push_back(native_texture_image_hash(rdram, image));
    auto& cache = native_texture_frame_state_for_update().material_layouts;
    if (const auto found = cache.find(key); found != cache.end()) {
        entry.layout = found->second;
        entry.valid = 1;
        return entry;
    }
    entry.layout = build(rdram, images);
    if (entry.layout == nullptr)
        return {};
    if (cache.size() >= kLayoutCacheSize)
        cache.clear();
    cache.emplace(std::move(key), entry.layout);
    entry.valid = 1;
    return entry;
}

std::uint64_t native_material_layout_palette(std::uint8_t* rdram, const NativeLayoutEntry& entry, std::uint32_t k,
                                             double x, std::uint32_t palette_bytes) {
    const std::size_t n = entry.image_of_position.size();
    if (!entry.valid || k >= n)
        return 0;
    const auto a = static_cast<std::uint32_t>(entry.image_of_position[k]);
    const auto b = static_cast<std::uint32_t>(entry.image_of_position[(k + 1) % n]);
    const double e = std::clamp(x, 0.0, 1.0);
    const auto code = static_cast<std::uint32_t>(std::round(e * 65535.0));
    auto& cache = native_texture_frame_state_for_update().layout_palettes;
    const NativeLayoutPaletteKey key{entry.layout.get(), a, b, code};
    if (const auto found = cache.find(key); found != cache.end())
        return found->second;
    const MaterialLayout& layout = *entry.layout;
    const std::size_t bytes = (layout.indices.size() / 2 + palette_bytes + 7) & ~std::size_t{3};
    const std::uint32_t g = native_texture_arena_alloc(rdram, std::vector<std::uint32_t>(bytes / 4, 0));
    if (g == 0)
        return 0;
    const GuestMemory mem{rdram};
    for (std::uint32_t i = 0; i < layout.palette_count; ++i)
        mem.set_u16(g + 2 * i, material_layouts::mixed_colour(layout, a, b, i, e));
    for (std::size_t j = 0; 2 * j + 1 < layout.indices.size(); ++j) {
        mem.set_u8(g + palette_bytes + static_cast<std::uint32_t>(j),
                   static_cast<std::uint8_t>(layout.indices[2 * j] << 4 | layout.indices[2 * j + 1]));
    }
    const std::uint64_t result = std::uint64_t{g + palette_bytes} | std::uint64_t{g} << 32;
    cache.emplace(key, result);
    return result;
}

}  // namespace velm::native_session
