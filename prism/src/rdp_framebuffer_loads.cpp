// Texture loads that read an image the GPU drew. The RDRAM bytes of such an image are stale until
// render-to-RAM catches up, so the framebuffer side is told which TMEM span came from which image
// region; a GPU copy of that region then stands in for the texture.

#include "load_geometry.h"
#include "prism/rdp.h"
#include "prism/state.h"

#include <xxhash.h>

#include <algorithm>
#include <vector>

namespace Prism {

namespace {

constexpr std::uint32_t kMaxRegionWords = 512;

// Texels per TMEM row of a tile, the row length its framebuffer region is measured in.
std::uint32_t rowTexels(const TileDescriptor& tile, bool rgba32) {
    return static_cast<std::uint32_t>(tile.line) << (4 - tile.siz + (rgba32 ? 1 : 0));
}

// A tile load of the given coordinates through `tile` as it stands.
LoadGeometry tileLoadGeometry(TileDescriptor tile, const ImageRecord& image, std::uint16_t uls, std::uint16_t ult,
                              std::uint16_t lrs, std::uint16_t lrt) {
    tile.uls = uls;
    tile.ult = ult;
    tile.lrs = lrs;
    tile.lrt = lrt;
    return rectangleGeometry(tile, image, false);
}

// The geometry reads a non-empty range that RDRAM addresses can name.
bool readsRange(const LoadGeometry& g) {
    return g.rows > 0 && g.source >= 0 && g.end > g.source && g.end <= std::int64_t{0xFFFFFFFF};
}

}  // namespace

void recordFramebufferSource(RDP& rdp, State& state, LoadType type, const TileDescriptor& tile, const LoadGeometry& g) {
    if (state.framebufferLookup() == nullptr || !readsRange(g)) {
        return;
    }
    const std::uint64_t rowsBefore = static_cast<std::uint64_t>(g.rows - 1) * tile.line;
    std::uint64_t words = 0;
    std::uint32_t lineWidth = 0;
    std::uint32_t rows = 0;
    switch (type) {
        case LoadType::Tile:
            words = (rowsBefore * 8 + std::uint64_t{g.units} * (g.rgba32 ? 4 : 8)) >> 3;
            lineWidth = rowTexels(tile, g.rgba32);
            rows = static_cast<std::uint32_t>(g.rows);
            break;
        case LoadType::Block:
            words = g.rgba32 ? g.units / 2 : g.units;
            break;
        case LoadType::TLUT:
            words = (rowsBefore * 32 + std::uint64_t{g.units} * (g.rgba32 ? 1 : 2)) >> 3;
            break;
    }
    const std::uint32_t mask = g.rgba32 ? 255 : 511;
    // More words than TMEM holds overwrite all of it once.
    const auto clamped = static_cast<std::uint32_t>(std::min<std::uint64_t>(words, mask + 1));
    state.framebufferLookup()->clearTMEMRegion(tile.tmem, clamped, mask);
    rdp.checkLoadFromFramebuffer(tile.tmem, clamped, mask, static_cast<std::uint32_t>(g.source),
                                 static_cast<std::uint32_t>(g.end), lineWidth, rows, g.rgba32, type != LoadType::TLUT);
}

void RDP::checkLoadFromFramebuffer(std::uint32_t tmemAddress, std::uint32_t words, std::uint32_t mask,
                                   std::uint32_t start, std::uint32_t end, std::uint32_t lineWidth, std::uint32_t rows,
                                   bool rgba32, bool tileCopy) {
    FramebufferLookup* lookup = state_.framebufferLookup();
    if (lookup == nullptr || !state_.emulator().copyWithGPU) {
        return;
    }
    const auto image = lookup->findMostRecentOverlapping(start, end);
    if (!image) {
        return;
    }
    TileCopyRegion region;
    const bool copied = tileCopy && lookup->makeTileCopyRegion(image->address, start, end, lineWidth, rows, region);
    const bool overlapsImage = start < image->end && image->address < end;
    lookup->insertTMEMRegion(image->address, tmemAddress, std::min(words, kMaxRegionWords), mask, rgba32, overlapsImage,
                             copied ? &pendingTileCopies_ : nullptr);
    if (!copied) {
        return;
    }
    const std::uint64_t key = region.hash();
    std::uint64_t id = lookup->cachedTileCopyId(image->address, key);
    if (id == 0) {
        id = lookup->findTileCopyId(region.right - region.left, region.bottom - region.top);
        state_.pendingFramebufferOperations().push_back(FramebufferOperation::makeTileCopy(id, region));
        lookup->cacheTileCopyId(image->address, key, id);
    }
    for (TMEMRegion* record : pendingTileCopies_) {
        record->region = region;
        record->tileCopyId = id;
    }
    // The records belong to the framebuffer side, which may drop them at any later point.
    pendingTileCopies_.clear();
}

bool RDP::tileLoadFromFramebuffer(std::uint8_t tile, std::uint16_t uls, std::uint16_t ult, std::uint16_t lrs,
                                  std::uint16_t lrt) {
    FramebufferLookup* lookup = state_.framebufferLookup();
    if (lrs < uls || lookup == nullptr || !state_.emulator().copyWithGPU) {
        return false;
    }
    const TileDescriptor& descriptor = tiles_[tile & 7];
    const LoadGeometry g = tileLoadGeometry(descriptor, textureImage_, uls, ult, lrs, lrt);
    if (!readsRange(g)) {
        return false;
    }
    const auto start = static_cast<std::uint32_t>(g.source), end = static_cast<std::uint32_t>(g.end);
    checkImageOverlap(start, end);
    const auto image = lookup->findMostRecentOverlapping(start, end);
    TileCopyRegion region;
    return image && lookup->makeTileCopyRegion(image->address, start, end, rowTexels(descriptor, g.rgba32),
                                               static_cast<std::uint32_t>(g.rows), region);
}

bool RDP::tileLoadHasReplacement(std::uint8_t tile, std::uint16_t uls, std::uint16_t ult, std::uint16_t lrs,
                                 std::uint16_t lrt, std::uint8_t a, std::uint8_t b, std::uint16_t c, std::uint16_t d,
                                 std::uint64_t& hash) {
    if (uls > lrs) {
        return false;
    }
    const LoadGeometry g = tileLoadGeometry(tiles_[tile & 7], textureImage_, uls, ult, lrs, lrt);
    if (!readsRange(g)) {
        return false;
    }
    const auto size = static_cast<std::uint32_t>(g.end - g.source);
    const auto guest = state_.fromRDRAM(static_cast<std::uint32_t>(g.source), size);
    if (!guest) {
        return false;  // bytes outside guest RAM are never hashed
    }
    const GuestMemory memory = state_.memory();
    std::vector<std::uint8_t> bytes(size + 6);
    for (std::uint32_t k = 0; k < size; ++k) {
        bytes[k] = memory.u8(*guest + k);
    }
    const std::array<std::uint8_t, 6> extra{a,
                                            b,
                                            static_cast<std::uint8_t>(c & 0xFF),
                                            static_cast<std::uint8_t>(c >> 8),
                                            static_cast<std::uint8_t>(d & 0xFF),
                                            static_cast<std::uint8_t>(d >> 8)};
    std::copy(extra.begin(), extra.end(), bytes.begin() + size);
    hash = XXH3_64bits(bytes.data(), bytes.size());
    return state_.hasReplacement(hash);
}

}  // namespace Prism
