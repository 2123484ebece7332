#include "native/texture_blends.h"

#include "native/median_cut.h"
#include "native/texture_images.h"
#include "runtime/guest_memory.h"

#include <cmath>
#include <limits>
#include <map>

namespace velm::native_session {

namespace texture_blends {

constexpr std::uint32_t kBytePerTexel = 2;
constexpr std::size_t kComponents = 6;  // red, green, blue of A, then of B

bool mixable(GuestMemory mem, const NativeImageInfo& a, const NativeImageInfo& b) {
    return a.kind == b.kind && a.width == b.width && a.height == b.height && a.palette_bytes == b.palette_bytes &&
           mem.u16(a.block_address + 4) == mem.u16(b.block_address + 4);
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
    return {static_cast<std::uint8_t>((c >> 11) & 31), static_cast<std::uint8_t>((c >> 6) & 31),
            static_cast<std::uint8_t>((c >> 1) & 31)};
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

}  // namespace velm::native_session
