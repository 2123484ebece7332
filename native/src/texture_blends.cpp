#include "native/texture_blends.h"

#include "formats/texel_formats.h"
#include "native/median_cut.h"
#include "native/texture_images.h"
#include "runtime/guest_memory.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>

namespace velm::native_session {

namespace texture_blends {

constexpr std::uint32_t kBytePerTexel = 2;
constexpr std::size_t kComponents = 6;  // red, green, blue of A, then of B

bool mixable(GuestMemory mem, const NativeImageInfo& a, const NativeImageInfo& b) {
    return a.kind == b.kind && a.width == b.width && a.height == b.height && a.palette_bytes == b.palette_bytes &&
           native_texture_same_palette_word(mem.rdram(), a, b);
}

std::uint32_t mix(std::uint32_t a, std::uint32_t b, double x) {
    return static_cast<std::uint32_t>(std::round(a * (1.0 - x) + b * x));
}

std::uint64_t blend_bytes(std::uint8_t* rdram, const NativeImageInfo& a, const NativeImageInfo& b, double x) {
    const GuestMemory mem{rdram};
    const std::uint32_t texels = a.width * a.height;
    const std::uint32_t q = native_texture_arena_alloc(rdram, std::vector<std::uint32_t>((texels + 7) / 4, 0));
    if (q == 0)
        return 0;
    for (std::uint32_t i = 0; i < texels; ++i) {
        const std::uint8_t ta = mem.u8(a.pixel_address + i);
        const std::uint8_t tb = mem.u8(b.pixel_address + i);
        mem.set_u8(q + i, static_cast<std::uint8_t>(mix(ta >> 4, tb >> 4, x) << 4 | mix(ta & 15, tb & 15, x)));
    }
    return q;
}

std::array<std::uint8_t, 3> components(std::uint16_t c) {
    using Texel = formats::texel::Rgba5551;
    return {static_cast<std::uint8_t>(Texel::Red::get(c)), static_cast<std::uint8_t>(Texel::Green::get(c)),
            static_cast<std::uint8_t>(Texel::Blue::get(c))};
}

std::uint64_t blend_palettes(std::uint8_t* rdram, const NativeImageInfo& a, const NativeImageInfo& b, double x) {
    const std::uint32_t texels = a.width * a.height;
    std::map<std::vector<std::uint8_t>, std::uint64_t> counts;
    std::vector<std::vector<std::uint8_t>> keys(texels);
    for (std::uint32_t i = 0; i < texels; ++i) {
        const std::uint16_t ca = native_texture_texel_colour(rdram, a, i % a.width, i / a.width);
        const std::uint16_t cb = native_texture_texel_colour(rdram, b, i % a.width, i / a.width);
        if ((ca & 1) == 0 || (cb & 1) == 0)
            return 0;
        for (const std::uint16_t c : {ca, cb}) {
            for (const std::uint8_t v : components(c))
                keys[i].push_back(v);
        }
        ++counts[keys[i]];
    }
    std::vector<NativeColourSequence> sequences;
    for (const auto& [key, count] : counts)
        sequences.push_back({key, count});
    const auto boxes = native_median_cut(sequences, a.palette_count);
    // Each box's pair of colours, its count-weighted means rounded with halves up.
    std::vector<std::array<std::int64_t, kComponents>> pairs;
    for (const auto& box : boxes) {
        std::uint64_t total = 0;
        std::array<std::uint64_t, kComponents> sums{};
        for (const std::size_t s : box) {
            total += sequences[s].count;
            for (std::size_t c = 0; c < kComponents; ++c)
                sums[c] += sequences[s].components[c] * sequences[s].count;
        }
        std::array<std::int64_t, kComponents> pair{};
        for (std::size_t c = 0; c < kComponents; ++c)
            pair[c] =
                static_cast<std::int64_t>(std::floor(static_cast<double>(sums[c]) / static_cast<double>(total) + 0.5));
        pairs.push_back(pair);
    }
    const auto nearest = [&](const std::vector<std::uint8_t>& key) {
        std::size_t best = 0;
        std::int64_t best_distance = std::numeric_limits<std::int64_t>::max();
        for (std::size_t m = 0; m < pairs.size(); ++m) {
            std::int64_t d = 0;
            for (std::size_t c = 0; c < kComponents; ++c)
                d += (key[c] - pairs[m][c]) * (key[c] - pairs[m][c]);
            if (d < best_distance) {
                best_distance = d;
                best = m;
            }
        }
        return static_cast<std::uint8_t>(best);
    };
    const std::uint32_t bytes = (a.palette_bytes + texels / 2 + 7) & ~3u;
    const std::uint32_t q = bytes < 4 ? 0 : native_texture_arena_alloc(rdram, std::vector<std::uint32_t>(bytes / 4, 0));
    if (q == 0)
        return 0;
    const GuestMemory mem{rdram};
    for (std::uint32_t i = 0; i < a.palette_count; ++i) {
        const auto& p = pairs[std::min<std::size_t>(i, pairs.size() - 1)];
        std::uint32_t colour = 0;
        for (std::size_t c = 0; c < 3; ++c)
            colour = colour << 5 | static_cast<std::uint32_t>(std::round(p[3 + c] * x + p[c] * (1.0 - x)));
        mem.set_u16(q + 2 * i, static_cast<std::uint16_t>(colour * 2 + 1));
    }
    for (std::uint32_t j = 0; j < texels / 2; ++j)
        mem.set_u8(q + a.palette_bytes + j,
                   static_cast<std::uint8_t>(nearest(keys[2 * j]) << 4 | nearest(keys[2 * j + 1])));
    return std::uint64_t{q + a.palette_bytes} | std::uint64_t{q} << 32;
}

constexpr std::uint32_t kSharedColours = 16;
constexpr std::uint32_t kSharedPaletteBytes = 32;
constexpr std::size_t kMergedCacheSize = 16;
constexpr std::uint8_t kEndOfList = 255;

struct WeightedColour {
    double red, green, blue;
    double count;
};

double distance2(const WeightedColour& p, const WeightedColour& q) {
    return (p.red - q.red) * (p.red - q.red) + (p.green - q.green) * (p.green - q.green) +
           (p.blue - q.blue) * (p.blue - q.blue);
}

// Every texel colour of the images, merged pairwise at the least cost down to 16.
std::vector<std::uint16_t> merge_palette(std::uint8_t* rdram, const std::vector<NativeImageInfo>& images) {
    std::map<std::uint16_t, std::uint64_t> counts;
    for (const NativeImageInfo& image : images) {
        for (std::uint32_t y = 0; y < image.height; ++y) {
            for (std::uint32_t x = 0; x < image.width; ++x) {
                const std::uint16_t c = native_texture_texel_colour(rdram, image, x, y);
                if ((c & 1) == 0)
                    return {};
                ++counts[c];
            }
        }
    }
    std::vector<WeightedColour> entries;
    for (const auto& [c, n] : counts) {
        const auto v = components(c);
        entries.push_back({double(v[0]), double(v[1]), double(v[2]), static_cast<double>(n)});
    }
    while (entries.size() > kSharedColours) {
        std::size_t bj = 0, bk = 1;
        double best = std::numeric_limits<double>::infinity();
        for (std::size_t j = 0; j < entries.size(); ++j) {
            for (std::size_t k = j + 1; k < entries.size(); ++k) {
                const double nj = entries[j].count, nk = entries[k].count;
                const double cost = nj * nk / (nj + nk) * distance2(entries[j], entries[k]);
                if (cost < best) {
                    best = cost;
                    bj = j;
                    bk = k;
                }
            }
        }
        WeightedColour& j = entries[bj];
        const WeightedColour& k = entries[bk];
        const double n = j.count + k.count;
        j = {(j.red * j.count + k.red * k.count) / n, (j.green * j.count + k.green * k.count) / n,
             (j.blue * j.count + k.blue * k.count) / n, n};
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(bk));
    }
    std::vector<std::uint16_t> palette;
    for (const WeightedColour& e : entries) {
        palette.push_back(static_cast<std::uint16_t>(1 | static_cast<std::uint32_t>(std::round(e.red)) << 11 |
                                                     static_cast<std::uint32_t>(std::round(e.green)) << 6 |
                                                     static_cast<std::uint32_t>(std::round(e.blue)) << 1));
    }
    return palette;
}

// The animation's shared palette over its `frames` images: from the frame's cache, the merged cache, or made.
std::vector<std::uint16_t> shared_palette(std::uint8_t* rdram, const NativeImageInfo& a, std::uint32_t frame_list,
                                          std::uint32_t image_table, std::uint32_t frames) {
    auto& s = native_texture_frame_state_for_update();
    const auto key = std::pair{frame_list, image_table};
    if (const auto found = s.animation_palettes.find(key); found != s.animation_palettes.end())
        return found->second;
    const GuestMemory mem{rdram};
    if (!native_guest_range_valid(frame_list, std::uint64_t{frames} + 1) || mem.u8(frame_list + frames) != kEndOfList)
        return {};
    std::vector<NativeImageInfo> images;
    std::vector<std::uint64_t> hashes;
    for (std::uint32_t p = 0; p < frames; ++p) {
        const std::uint8_t n = mem.u8(frame_list + p);
        if (n == kEndOfList || !native_guest_range_valid(image_table + 2 * n, 2))
            return {};
        const NativeImageInfo image = native_texture_asset_image(rdram, mem.u16(image_table + 2 * n));
        if (!image.valid || image.kind != 5 || image.width != a.width || image.height != a.height ||
            image.palette_count != kSharedColours) {
            return {};
        }
        images.push_back(image);
        hashes.push_back(native_texture_image_hash(rdram, image));
    }
    std::vector<std::uint16_t> palette;
    if (const auto found = s.merged_palettes.find(hashes); found != s.merged_palettes.end()) {
        palette = found->second;
    } else {
        palette = merge_palette(rdram, images);
        if (palette.empty())
            return {};
        if (s.merged_palettes.size() >= kMergedCacheSize)
            s.merged_palettes.clear();
        s.merged_palettes.emplace(std::move(hashes), palette);
    }
    s.animation_palettes.emplace(key, palette);
    return palette;
}

// For each index of A and of B, the shared palette's entry nearest to their mix.
std::array<std::array<std::uint8_t, kSharedColours>, kSharedColours> mix_table(
    GuestMemory mem, const NativeImageInfo& a, const NativeImageInfo& b, const std::vector<std::uint16_t>& palette,
    double s) {
    std::array<std::array<std::uint8_t, kSharedColours>, kSharedColours> table{};
    for (std::uint32_t i = 0; i < kSharedColours; ++i) {
        const auto ca = components(mem.u16(a.palette_address + 2 * i));
        for (std::uint32_t k = 0; k < kSharedColours; ++k) {
            const auto cb = components(mem.u16(b.palette_address + 2 * k));
            double best = 1e100;
            for (std::size_t e = 0; e < palette.size(); ++e) {
                const auto ce = components(palette[e]);
                double d = 0.0;
                for (std::size_t c = 0; c < 3; ++c) {
                    const double target = s * cb[c] + (1.0 - s) * ca[c];
                    d += (target - ce[c]) * (target - ce[c]);
                }
                if (d < best) {
                    best = d;
                    table[i][k] = static_cast<std::uint8_t>(e);
                }
            }
        }
    }
    return table;
}

}  // namespace texture_blends

std::uint64_t native_texture_blend_pair(std::uint8_t* rdram, const NativeImageInfo& a, const NativeImageInfo& b,
                                        double x) {
    using namespace texture_blends;
    if (!mixable(GuestMemory{rdram}, a, b) || x <= 0.0)
        return 0;
    if (x >= 1.0)
        return std::uint64_t{b.pixel_address} | std::uint64_t{b.palette_address} << 32;
    const auto code = static_cast<std::uint32_t>(std::round(x * 65535.0));
    auto& cache = native_texture_frame_state_for_update().blends;
    const auto key = std::tuple{code, native_texture_image_hash(rdram, b), native_texture_image_hash(rdram, a)};
    if (const auto found = cache.find(key); found != cache.end())
        return found->second;
    const std::uint64_t result = a.kind == kBytePerTexel ? blend_bytes(rdram, a, b, x) : blend_palettes(rdram, a, b, x);
    if (result != 0)
        cache.emplace(key, result);
    return result;
}

std::uint64_t native_texture_shared_palette_blend(std::uint8_t* rdram, const NativeImageInfo& a,
                                                  const NativeImageInfo& b, std::uint32_t frame_list,
                                                  std::uint32_t image_table, std::uint32_t frames, double x) {
    using namespace texture_blends;
    if (a.kind != 5 || b.kind != 5 || a.width != b.width || a.height != b.height || a.palette_count != kSharedColours ||
        b.palette_count != kSharedColours || a.palette_bytes != kSharedPaletteBytes ||
        b.palette_bytes != kSharedPaletteBytes) {
        return 0;
    }
    const std::vector<std::uint16_t> palette = shared_palette(rdram, a, frame_list, image_table, frames);
    if (palette.empty())
        return 0;
    const double s = std::clamp(x, 0.0, 1.0);
    const auto code = static_cast<std::uint32_t>(std::round(s * 65535.0));
    auto& cache = native_texture_frame_state_for_update().blends;
    const auto key = std::tuple{code, native_texture_image_hash(rdram, b), native_texture_image_hash(rdram, a)};
    if (const auto found = cache.find(key); found != cache.end())
        return found->second;
    const GuestMemory mem{rdram};
    const auto table = mix_table(mem, a, b, palette, s);
    const std::uint32_t texel_bytes = a.width * a.height / 2;
    const std::uint32_t q = native_texture_arena_alloc(rdram, std::vector<std::uint32_t>((texel_bytes + 39) / 4, 0));
    if (q == 0)
        return 0;
    for (std::uint32_t i = 0; i < kSharedColours; ++i)
        mem.set_u16(q + 2 * i, palette[std::min<std::size_t>(i, palette.size() - 1)]);
    for (std::uint32_t n = 0; n < texel_bytes; ++n) {
        const std::uint8_t pa = mem.u8(a.pixel_address + n);
        const std::uint8_t pb = mem.u8(b.pixel_address + n);
        mem.set_u8(q + kSharedPaletteBytes + n,
                   static_cast<std::uint8_t>(table[pa >> 4][pb >> 4] << 4 | table[pa & 15][pb & 15]));
    }
    const std::uint64_t result = std::uint64_t{q + kSharedPaletteBytes} | std::uint64_t{q} << 32;
    cache.emplace(key, result);
    return result;
}

}  // namespace velm::native_session
