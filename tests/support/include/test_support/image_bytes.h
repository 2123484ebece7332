#pragma once
// The image builder's data as the cartridge holds it: big-endian halfwords, words and singles, and
// the things a minigame's data names (a 4-bit picture with its palette, an empty model, a
// one-channel animation, a sprite script, hit shapes).

#include "game/section03/contact_detection.h"
#include "test_support/cartridge.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace test_support::image_bytes {

inline std::vector<std::uint8_t> halves(const std::vector<std::int16_t>& values) {
    std::vector<std::uint8_t> bytes;
    for (const std::int16_t value : values) {
        bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(value) >> 8));
        bytes.push_back(static_cast<std::uint8_t>(value));
    }
    return bytes;
}

inline std::vector<std::uint8_t> words(const std::vector<std::uint32_t>& values) {
    std::vector<std::uint8_t> bytes;
    for (const std::uint32_t value : values) {
        append_u32(bytes, value);
    }
    return bytes;
}

inline std::vector<std::uint8_t> floats(const std::vector<float>& values) {
    std::vector<std::uint32_t> bits;
    for (const float value : values) {
        bits.push_back(std::bit_cast<std::uint32_t>(value));
    }
    return words(bits);
}

// A double as the code's data holds it: the high word first.
inline std::vector<std::uint8_t> double_bytes(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    return words({static_cast<std::uint32_t>(bits >> 32), static_cast<std::uint32_t>(bits)});
}

// Item `item`'s picture as the minigames draw theirs: an image block of kind 5 (4-bit texels and
// a palette of 16 colours), each colour and each texel its own, every colour but 0 opaque (colour 0
// is clear). `width` is even: two texels a byte.
inline std::vector<std::uint8_t> four_bit_picture(std::uint32_t item, std::uint32_t width, std::uint32_t height) {
    constexpr std::uint32_t kFourBitKind = 5;
    constexpr std::uint32_t kPaletteColours = 16;
    std::vector<std::uint8_t> block = words({kFourBitKind, kPaletteColours, width, height});
    std::vector<std::int16_t> palette{0};
    for (std::uint32_t c = 1; c < kPaletteColours; ++c) {
        const std::uint32_t red = (item * 7 + c * 11) & 0x1F;
        const std::uint32_t green = (item * 3 + c * 5) & 0x1F;
        const std::uint32_t blue = (item + c * 13) & 0x1F;
        palette.push_back(static_cast<std::int16_t>(red << 11 | green << 6 | blue << 1 | 1));
    }
    const std::vector<std::uint8_t> palette_bytes = halves(palette);
    block.insert(block.end(), palette_bytes.begin(), palette_bytes.end());
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; x += 2) {
            const auto texel = [&](std::uint32_t at) { return 1 + (at + y + item) % (kPaletteColours - 1); };
            block.push_back(static_cast<std::uint8_t>(texel(x) << 4 | texel(x + 1)));
        }
    }
    return block;
}

// A model without parts: the smallest block the model loader takes.
inline std::vector<std::uint8_t> empty_model() { return std::vector<std::uint8_t>(48, 0); }

// An animation of one channel that gives its length in frames: its header's node table (at
// 0x14), channel count (0x1A), channels (0x1C) and curves (0x24), each an offset from the item's
// start, then the channel, whose second word is the length.
inline std::vector<std::uint8_t> one_channel_animation(float length) {
    std::vector<std::uint8_t> bytes(0x70, 0);
    const auto put = [&](std::size_t at, const std::vector<std::uint8_t>& value) {
        std::copy(value.begin(), value.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    };
    put(0x14, words({0x50}));
    put(0x1A, halves({1}));
    put(0x1C, words({0x30}));
    put(0x24, words({0x50}));
    put(0x34, floats({length}));
    return bytes;
}

// A sprite script: its frame list and delay list, then its pixel and palette segments, which are
// ones no other list of the frame uses (a script of zeros would point segment 0 at a picture).
inline std::vector<std::uint8_t> sprite_script(std::uint32_t frames, std::uint32_t delays) {
    constexpr std::uint8_t kPixelSegment = 0x0A;
    constexpr std::uint8_t kPaletteSegment = 0x0B;
    std::vector<std::uint8_t> script = words({frames, delays});
    script.insert(script.end(), {kPixelSegment, kPaletteSegment, 0, 0});
    return script;
}

// A hit-shape list of one sphere `height` above the feet and `radius` wide, its bounds the same:
// the header, the sphere entry (no node), the end marker.
inline std::vector<std::uint8_t> one_sphere_hit_shapes(std::int16_t height, std::int16_t radius) {
    namespace s3 = game::section03;
    std::vector<std::uint8_t> shapes = halves({0, 0, height, 0, radius});
    shapes.resize(s3::velm_hit_shape_list::kSize, 0);
    const std::vector<std::uint8_t> sphere =
        halves({s3::velm_hit_sphere::kSphere, 0, height, 0, radius, s3::velm_hit_sphere::kNoNode});
    shapes.insert(shapes.end(), sphere.begin(), sphere.end());
    shapes.resize(s3::velm_hit_shape_list::kSize + s3::velm_hit_sphere::kSize, 0);
    const std::vector<std::uint8_t> end = halves({s3::velm_hit_sphere::kEnd});
    shapes.insert(shapes.end(), end.begin(), end.end());
    return shapes;
}

// An object's hit shapes as an asset: the game reads the list past the asset's 4-byte tag, which
// names the asset's kind to the resource viewer.
inline std::vector<std::uint8_t> hit_shape_asset(std::int16_t height, std::int16_t radius) {
    std::vector<std::uint8_t> asset{'H', 'I', 'T', 0};
    const std::vector<std::uint8_t> shapes = one_sphere_hit_shapes(height, radius);
    asset.insert(asset.end(), shapes.begin(), shapes.end());
    return asset;
}

}  // namespace test_support::image_bytes
