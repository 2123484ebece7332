#pragma once
// The records that pass between texture loads and the framebuffer manager: which framebuffer
// region a load read, which TMEM span it filled, and the framebuffer operations the State queues
// for the GPU. Plain data, so display-list interpretation can fill them without the GPU.

#include <xxhash.h>

#include <array>
#include <cstdint>

namespace Prism {

// The framebuffer region a texture load read; also the key of a framebuffer's tile-copy ids.
struct TileCopyRegion {
    uint32_t address = 0;
    uint8_t siz = 0;
    uint8_t fmt = 0;
    uint8_t padding[2] = {0, 0};
    uint32_t left = 0;
    uint32_t top = 0;
    uint32_t right = 0;
    uint32_t bottom = 0;
    uint32_t width = 0;
    uint32_t ditherMode = 0;

    bool usable() const { return top < bottom && left < right; }
    uint64_t hash() const { return XXH3_64bits(this, sizeof(*this)); }
    bool operator==(const TileCopyRegion&) const = default;
};
static_assert(sizeof(TileCopyRegion) == 32);

// A span of TMEM (8-byte words, end exclusive) that a load filled from a framebuffer.
struct TMEMRegion {
    uint32_t start = 0;
    uint32_t end = 0;
    TileCopyRegion region;
    uint64_t tileCopyId = 0;
    bool rendered = false;
};

// What a tile's TMEM span was loaded from: a tile copy (id 0 for none) with its size in the
// tile's pixels, and whether it must be reinterpreted or is drawn into in this frame.
struct TMEMTileCopyMatch {
    uint64_t tileCopyId = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t lineWidth = 0;
    uint8_t siz = 0;
    uint8_t fmt = 0;
    bool reinterpret = false;
    bool busy = false;
};

// A tile copy read under another pixel size or format, into a tile copy of its own.
struct ReinterpretParameters {
    uint8_t sourceSiz = 0;
    uint8_t sourceFmt = 0;
    uint64_t destinationId = 0;
    uint8_t destinationSiz = 0;
    uint8_t destinationFmt = 0;
    uint8_t copyFlag = 0;
    uint8_t secondFlag = 0;
    std::array<uint32_t, 2> firstParameters = {0, 0};
    std::array<uint32_t, 2> secondParameters = {0, 0};
    uint64_t paletteHash = 0;  // 0: no palette
    uint32_t paletteFormat = 0;
};

struct FramebufferOperation {
    enum Type : uint32_t { RAMChange = 1, TileCopy = 2, Reinterpret = 3 };
    uint32_t type = 0;
    uint32_t address = 0;
    uint64_t changeId = 0;
    uint64_t tileCopyId = 0;  // for a reinterpretation, its source
    TileCopyRegion region;
    ReinterpretParameters reinterpret;

    static FramebufferOperation makeTileCopy(uint64_t id, const TileCopyRegion& region) {
        FramebufferOperation operation;
        operation.type = TileCopy;
        operation.address = region.address;
        operation.tileCopyId = id;
        operation.region = region;
        return operation;
    }
};

}  // namespace Prism
