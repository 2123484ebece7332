#include "prism/textures/texture_hash.h"

#define XXH_STATIC_LINKING_ONLY
#include <xxhash.h>

#include <algorithm>
#include <array>
#include <bit>

namespace Prism {
namespace {

constexpr std::uint32_t kTmemSize = 4096;
constexpr std::uint32_t kHalfTmem = 2048;
constexpr std::uint32_t kPaletteEntryBytes = 8;

// Feeds TMEM ranges into one streaming state and, for palette textures of the current rules,
// records which palette entries the fed texel bytes name.
class TmemHasher {
public:
    TmemHasher(const Tmem& tmem, bool trackPalette, bool fourBit)
        : tmem_(tmem), trackPalette_(trackPalette), fourBit_(fourBit) {
        XXH3_64bits_reset(&state_);
    }

    void range(std::uint32_t begin, std::uint32_t end) {
        if (end <= begin) {
            return;
        }
        XXH3_64bits_update(&state_, tmem_.data() + begin, end - begin);
        if (trackPalette_) {
            for (std::uint32_t i = begin; i < end; ++i) {
                markUsed(tmem_[i]);
            }
        }
    }

    // Palette bytes are not texels: they never mark usage.
    void paletteRange(std::uint32_t begin, std::uint32_t end) {
        XXH3_64bits_update(&state_, tmem_.data() + begin, end - begin);
    }

    template <typename T>
    void value(T v) {
        std::array<std::uint8_t, sizeof(T)> bytes;
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            bytes[i] = static_cast<std::uint8_t>(v >> (8 * i));
        }
        XXH3_64bits_update(&state_, bytes.data(), bytes.size());
    }

    const std::array<std::uint64_t, 4>& usage() const { return usage_; }
    std::uint64_t digest() const { return XXH3_64bits_digest(&state_); }

private:
    void markUsed(std::uint8_t b) {
        if (fourBit_) {
            usage_[0] |= (1ull << (b & 15)) | (1ull << (b >> 4));
        } else {
            usage_[b >> 6] |= 1ull << (b & 63);
        }
    }

    const Tmem& tmem_;
    bool trackPalette_;
    bool fourBit_;
    std::array<std::uint64_t, 4> usage_{};
    XXH3_state_t state_;
};

struct TexelLayout {
    std::uint32_t size;  // TMEM bytes considered
    std::uint32_t mask;
    std::uint32_t start;
    std::uint32_t stride;
    std::uint32_t rowBytes;
    std::uint32_t total;
};

// Offsets in [0, size) are walked; `base` shifts the whole walk to the upper half for RGBA32.
void hashContiguous(TmemHasher& hasher, const TexelLayout& layout, std::uint32_t base) {
    const std::uint32_t a = layout.start;
    const std::uint32_t t = layout.total;
    const std::uint32_t s = layout.size;
    if (std::uint64_t(a) + t > s) {
        hasher.range(base + a, base + s);
        hasher.range(base, base + std::min(t - (s - a), a));
    } else {
        hasher.range(base + a, base + a + t);
    }
}

void hashRows(TmemHasher& hasher, const TexelLayout& layout, std::uint16_t height, std::uint32_t version,
              std::uint32_t base) {
    for (std::uint32_t i = 0; i < height; ++i) {
        std::uint32_t o = (i * layout.stride + layout.start) & layout.mask;
        std::uint32_t n = layout.rowBytes;
        if (o + n > layout.size) {
            hasher.range(base + o, base + layout.size);
            const std::uint32_t previous = o;
            n = std::min(layout.rowBytes - (layout.size - previous), previous);
            o = 0;
        }
        if (i % 2 == 1 && version >= 4) {
            // Odd TMEM rows hold the two 32-bit halves of each 64-bit word exchanged.
            const std::uint32_t whole = n / 8 * 8;
            hasher.range(base + o, base + o + whole);
            o += whole;
            n -= whole;
            if (n > 4) {
                hasher.range(base + o, base + o + n - 4);
                hasher.range(base + o + 4, base + o + 8);
            } else if (n >= 1) {
                hasher.range(base + o + 4, base + o + 4 + n);
            }
        } else {
            hasher.range(base + o, base + o + n);
        }
    }
}

void hashPalette(TmemHasher& hasher, const TileDescriptor& tile, std::uint32_t version) {
    const bool fourBit = tile.siz == 0;
    const std::uint32_t p = kHalfTmem + (fourBit ? tile.palette * 128u : 0u);
    if (version < 5 || (fourBit && hasher.usage()[0] == 0xFFFF)) {
        hasher.paletteRange(p, p + (fourBit ? 128 : kHalfTmem));
        return;
    }
    const std::uint32_t words = fourBit ? 1 : 4;
    for (std::uint32_t index = 0; index < words; ++index) {
        const std::uint64_t w = hasher.usage()[index];
        if (w == ~0ull) {
            hasher.paletteRange(p + 512 * index, p + 512 * index + 512);
            continue;
        }
        for (std::uint64_t bits = w; bits != 0; bits &= bits - 1) {
            const std::uint32_t j = static_cast<std::uint32_t>(std::countr_zero(bits));
            const std::uint32_t entry = p + (64 * index + j) * kPaletteEntryBytes;
            hasher.paletteRange(entry, entry + kPaletteEntryBytes);
        }
    }
}

}  // namespace

std::uint64_t hashTMEM(const Tmem& tmem, const TileDescriptor& tile, std::uint16_t width, std::uint16_t height,
                       std::uint32_t tlut, std::uint32_t version) {
    const bool rgba32 = tile.siz == 3 && tile.fmt == 0;
    const bool half = rgba32 || (version >= 3 && tlut != 0);
    TexelLayout layout;
    layout.size = half ? kHalfTmem : kTmemSize;
    layout.mask = layout.size - 1;
    const std::uint32_t shift = rgba32 ? 2 : tile.siz;
    layout.rowBytes = std::max((std::uint32_t(width) << shift) >> 1, 1u);
    layout.stride = std::uint32_t(tile.line) * 8;
    layout.start = (std::uint32_t(tile.tmem) * 8) & layout.mask;
    layout.total = (std::uint32_t(height) - 1) * layout.stride + layout.rowBytes;

    TmemHasher hasher(tmem, version == 5 && tlut != 0, tile.siz == 0);
    const bool rows = version >= 2 && layout.stride > layout.rowBytes;
    const std::uint32_t halves = rgba32 ? 2 : 1;
    for (std::uint32_t h = 0; h < halves; ++h) {
        if (rows) {
            hashRows(hasher, layout, height, version, h * kHalfTmem);
        } else {
            hashContiguous(hasher, layout, h * kHalfTmem);
        }
    }
    if (tlut != 0) {
        hashPalette(hasher, tile, version);
    }
    hasher.value<std::uint16_t>(width);
    hasher.value<std::uint16_t>(height);
    hasher.value<std::uint32_t>(tlut);
    hasher.value<std::uint16_t>(tile.line);
    hasher.value<std::uint8_t>(tile.siz);
    hasher.value<std::uint8_t>(tile.fmt);
    return hasher.digest();
}

std::uint64_t hashReplacementKey(std::uint32_t sourceIndex, std::string_view relativePath) {
    XXH3_state_t state;
    XXH3_64bits_reset(&state);
    const std::array<std::uint8_t, 4> index{
        static_cast<std::uint8_t>(sourceIndex), static_cast<std::uint8_t>(sourceIndex >> 8),
        static_cast<std::uint8_t>(sourceIndex >> 16), static_cast<std::uint8_t>(sourceIndex >> 24)};
    XXH3_64bits_update(&state, index.data(), index.size());
    XXH3_64bits_update(&state, relativePath.data(), relativePath.size());
    return XXH3_64bits_digest(&state);
}

}  // namespace Prism
