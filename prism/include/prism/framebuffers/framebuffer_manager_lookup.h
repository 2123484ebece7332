#pragma once
// The framebuffer manager as display-list interpretation consults it while recording loads.

#include "prism/framebuffer_lookup.h"
#include "prism/framebuffers/framebuffer_manager.h"

namespace Prism {

class FramebufferManagerLookup final : public FramebufferLookup {
public:
    explicit FramebufferManagerLookup(FramebufferManager& manager) : manager_(manager) {}

    std::optional<Image> findMostRecentOverlapping(uint32_t start, uint32_t end) override;
    bool makeTileCopyRegion(uint32_t image, uint32_t start, uint32_t end, uint32_t lineWidth, uint32_t rows,
                            TileCopyRegion& region) override;
    void clearTMEMRegion(uint32_t tmemStart, uint32_t words, uint32_t mask) override;
    void insertTMEMRegion(uint32_t image, uint32_t tmemStart, uint32_t words, uint32_t mask, bool rgba32,
                          bool overlapsImage, std::vector<TMEMRegion*>* pending) override;
    uint64_t cachedTileCopyId(uint32_t image, uint64_t regionHash) override;
    void cacheTileCopyId(uint32_t image, uint64_t regionHash, uint64_t id) override;
    uint64_t findTileCopyId(uint32_t width, uint32_t height) override;
    TMEMTileCopyMatch findTileCopy(uint32_t start, uint32_t end, uint32_t lineWidth, uint32_t siz, uint32_t fmt,
                                   bool checkPalette, uint32_t palette) override;
    void recordPairWrites(FramebufferPair& pair) override;

private:
    // The image's tile-copy ids, emptied when they were made for other pixels: in an earlier
    // workload (whose ids name other copies now) or before the image was last written.
    std::unordered_map<uint64_t, uint64_t>* currentTileCopyIds(uint32_t image);
    // The first `columns` pixels of every row of the record written at `timestamp` in `fmt`.
    void markWritten(Framebuffer& framebuffer, uint32_t columns, uint8_t fmt, uint64_t timestamp);

    FramebufferManager& manager_;
};

}  // namespace Prism
