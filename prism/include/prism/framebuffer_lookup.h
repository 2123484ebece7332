#pragma once
// What display-list interpretation asks of the renderer's framebuffer records when a texture load
// may read an image the GPU drew, and of its texture cache when a texture may be replaced. The
// renderer sets both on the State; without them no load is sourced from a framebuffer and no
// texture has a replacement.

#include "prism/framebuffers/tile_copy_records.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace Prism {

struct FramebufferPair;

class FramebufferLookup {
public:
    // A framebuffer's RDRAM bytes [address, end).
    struct Image {
        std::uint32_t address = 0;
        std::uint32_t end = 0;
    };

    virtual ~FramebufferLookup() = default;

    // The most recently written framebuffer whose bytes overlap [start, end).
    virtual std::optional<Image> findMostRecentOverlapping(std::uint32_t start, std::uint32_t end) = 0;
    // The region of the framebuffer at `image` that a load of [start, end) reads, when the load is
    // row-aligned to it.
    virtual bool makeTileCopyRegion(std::uint32_t image, std::uint32_t start, std::uint32_t end,
                                    std::uint32_t lineWidth, std::uint32_t rows, TileCopyRegion& region) = 0;
    // TMEM word spans a new load overwrites stop being sourced from framebuffers.
    virtual void clearTMEMRegion(std::uint32_t tmemStart, std::uint32_t words, std::uint32_t mask) = 0;
    // Records a TMEM span as loaded from the framebuffer at `image`; the records made are put into
    // `pending` (emptied first) so the caller can give them their tile copy.
    virtual void insertTMEMRegion(std::uint32_t image, std::uint32_t tmemStart, std::uint32_t words, std::uint32_t mask,
                                  bool rgba32, bool overlapsImage, std::vector<TMEMRegion*>* pending) = 0;
    // The tile copy this workload already made of a region of the framebuffer at `image` (by the
    // region's hash), 0 when there is none.
    virtual std::uint64_t cachedTileCopyId(std::uint32_t image, std::uint64_t regionHash) = 0;
    virtual void cacheTileCopyId(std::uint32_t image, std::uint64_t regionHash, std::uint64_t id) = 0;
    // A tile-copy slot of about that size not yet used this workload.
    virtual std::uint64_t findTileCopyId(std::uint32_t width, std::uint32_t height) = 0;
    // The tile copy that holds what a tile samples from TMEM words [start, end), read with rows of
    // `lineWidth` texels in `siz` and `fmt`; its busy flag tells that the span (or, with
    // `checkPalette`, the palette) was loaded from an image still being drawn.
    virtual TMEMTileCopyMatch findTileCopy(std::uint32_t start, std::uint32_t end, std::uint32_t lineWidth,
                                           std::uint32_t siz, std::uint32_t fmt, bool checkPalette,
                                           std::uint32_t palette) = 0;
    // A pair that drew ended: the records of its colour image (and of its depth image when it used
    // depth) are made or grown to the rows it drew and stamped as written last, so that later
    // loads from those bytes are served by the GPU's pixels; the records its bytes overlap count
    // as overwritten. Sets the pair's changed flags, and needsSync when either is set.
    virtual void recordPairWrites(FramebufferPair& pair) = 0;
};

// True when the texture cache holds a replacement for the texture of that hash.
using ReplacementQuery = std::function<bool(std::uint64_t hash)>;

}  // namespace Prism
