#pragma once
// Every framebuffer record by its RDRAM address: which image an address range belongs to and which
// of overlapping ones was written last, whether the CPU changed an image behind the renderer's
// back, which spans of texture memory were loaded from an image, and which tile copy serves a
// load. Guest RAM ranges that come from display lists are checked before they are read.

#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "prism/framebuffers/framebuffer.h"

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
    uint64_t hash() const;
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

struct FramebufferOperation {
    enum Type : uint32_t { RAMChange = 1, TileCopy = 2, Reinterpret = 3 };
    uint32_t type = 0;
    uint32_t address = 0;
    uint64_t changeId = 0;
    uint64_t tileCopyId = 0;
    TileCopyRegion region;
};

// The GPU side of a tile copy: its size, so that copies of nearly the same size share a texture.
struct TileCopy {
    uint64_t id = 0;
    uint32_t textureWidth = 0;
    uint32_t textureHeight = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint64_t lastUsedWorkload = 0;
};

class FramebufferManager {
public:
    // Guest RAM is ramSize bytes from RDRAM address 0.
    explicit FramebufferManager(uint32_t ramSize = uint32_t(kGuestRamWindow));

    Framebuffer& get(uint32_t address, uint32_t siz, uint32_t width, uint32_t height);
    Framebuffer* find(uint32_t address);
    Framebuffer* findMostRecentOverlapping(uint32_t start, uint32_t end);
    void markOverlapping(const Framebuffer& framebuffer, uint32_t start, uint32_t end);
    uint64_t nextWriteTimestamp() { return ++writeTimestampCounter_; }
    void eraseFramebuffers(const std::vector<uint32_t>& addresses);
    size_t size() const { return framebuffers_.size(); }

    void clearTrackedFlags();
    void hashTrackedRAM(const uint8_t* rdram);
    void checkRAMChanges(const uint8_t* rdram, std::vector<Framebuffer*>& changed, bool update);
    // Stores the console-order bytes of every tracked range.
    void storeTrackedRAM(RDRAMCopyStore& store, const uint8_t* rdram, uint32_t copyId);
    void uploadRAMChanges(CommandWorker* worker, const std::vector<Framebuffer*>& changed, FramebufferChangePool& pool,
                          const uint8_t* rdram, bool applyThreshold, std::vector<FramebufferOperation>& operations,
                          std::vector<uint32_t>& eraseList, const ShaderLibrary& library);
    void resetForWorkload();
    uint64_t workloadCounter() const { return workloadCounter_; }

    void addTMEMRegion(uint32_t framebufferAddress, uint32_t tmemStart, uint32_t tmemSize, uint32_t tmemMask,
                       bool upperHalf, bool rendered, std::vector<TMEMRegion*>* newRegions);
    void clearTMEMRegion(uint32_t tmemStart, uint32_t tmemSize, uint32_t tmemMask);
    void clearTMEMRegionFlags();
    const std::list<TMEMRegion>& tmemRegions() const { return tmemRegions_; }

    static bool makeTileCopyRegion(const Framebuffer& framebuffer, uint32_t loadStart, uint32_t loadEnd,
                                   uint32_t lineWidth, uint32_t rows, TileCopyRegion& region);
    uint64_t findTileCopyId(uint32_t width, uint32_t height);
    static FramebufferOperation makeTileCopyOperation(uint64_t id, const TileCopyRegion& region);
    void clearTileCopies() { tileCopies_.clear(); }
    TileCopy* tileCopy(uint64_t id);

private:
    // The tracked bytes of the framebuffer, or an empty range when they leave guest RAM.
    std::span<const uint8_t> trackedRange(const uint8_t* rdram, const Framebuffer& framebuffer) const;
    void clearTMEMSpan(uint32_t start, uint32_t end);

    uint32_t ramSize_;
    std::unordered_map<uint32_t, std::unique_ptr<Framebuffer>> framebuffers_;
    std::unordered_map<uint64_t, TileCopy> tileCopies_;
    std::list<TMEMRegion> tmemRegions_;
    uint64_t workloadCounter_ = 0;
    uint64_t writeTimestampCounter_ = 0;
};

}  // namespace Prism
