#pragma once
// Every framebuffer record by its RDRAM address: which image an address range belongs to and which
// of overlapping ones was written last, whether the CPU changed an image behind the renderer's
// back, which spans of texture memory were loaded from an image, and which tile copy serves a
// load. Guest RAM ranges that come from display lists are checked before they are read.

#include <cstdint>
#include <list>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "prism/framebuffers/framebuffer.h"
#include "prism/framebuffers/render_target_manager.h"
#include "prism/framebuffers/tile_copy_records.h"
#include "prism/textures/texture_cache.h"

namespace Prism {

// A region of a render target copied at the target's resolution into a texture that draws sample
// instead of the texture decoded from RAM. Copies are reused by size across workloads.
struct TileCopy {
    static constexpr uint32_t kMaxSize = 16384;
    uint64_t id = 0;
    std::unique_ptr<rhi::RenderTexture> texture;
    std::unique_ptr<rhi::RenderFramebuffer> framebuffer;
    uint32_t textureWidth = 0;
    uint32_t textureHeight = 0;
    uint32_t address = 0;
    uint32_t left = 0;
    uint32_t top = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint64_t lastUsedWorkload = 0;
    uint8_t copyFlag = 1;
    std::array<uint32_t, 2> firstParameters = {0, 0};
    std::array<uint32_t, 2> secondParameters = {0xFFFFFFFFu, 0xFFFFFFFFu};
    std::array<uint32_t, 2> ditherOffset = {0, 0};
    uint32_t ditherMode = 0;
    float sampleScale = 1.0f;
    bool reloadColor = false;
    bool reloadDepth = false;
    bool newTexture = false;
    bool skip = false;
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
    // For a manager that keeps records beside the renderer's own (the display-list side's): what
    // RAM holds now is the renderer's, written back, not a change the game made. Its hash and its
    // bytes are remembered, of every image drawn this frame, or of every image overlapping
    // [start, end) drawn this frame or not; a later check compares with them.
    void rememberTrackedRAM(const uint8_t* rdram);
    void rememberRAMOverlapping(const uint8_t* rdram, uint32_t start, uint32_t end);
    void checkRAMChanges(const uint8_t* rdram, std::vector<Framebuffer*>& changed, bool update);
    // Stores the console-order bytes of every tracked range.
    void storeTrackedRAM(RDRAMCopyStore& store, const uint8_t* rdram, uint32_t copyId);
    void uploadRAMChanges(CommandWorker* worker, const std::vector<Framebuffer*>& changed, FramebufferChangePool& pool,
                          const uint8_t* rdram, bool applyThreshold, std::vector<FramebufferOperation>& operations,
                          std::vector<uint32_t>& eraseList, const ShaderLibrary& library);
    // The display list's RAM check: every tracked image's bytes are kept in `copies` under
    // `copyId` (the workload side brings rows into its targets from there); the images whose bytes
    // changed since they were last hashed are uploaded into `pool`, compared with the bytes last
    // remembered of them, each appended to `operations` as a RAM-change operation, or, rewritten
    // for a quarter of their bytes or more (or never remembered), forgotten here and appended to
    // `erasures`. Records its work on the worker and waits for it.
    void checkAndUploadRAMChanges(CommandWorker* worker, RDRAMCopyStore& copies, uint32_t copyId,
                                  FramebufferChangePool& pool, const uint8_t* rdram, const ShaderLibrary& library,
                                  std::vector<FramebufferOperation>& operations, std::vector<uint32_t>& erasures);
    // A screen update's: when the image at `address`, of that width and pixel size, had its bytes
    // changed by the CPU since they were last hashed, its hash is stored and its change uploaded
    // into `pool` as the RAM-change operation of `operations`, and the result is true. False with
    // `operations` empty otherwise, also for an image the CPU replaced for a quarter or more.
    bool uploadDisplayedRAMChange(CommandWorker* worker, uint32_t address, uint32_t width, uint8_t siz,
                                  FramebufferChangePool& pool, const uint8_t* rdram, const ShaderLibrary& library,
                                  std::vector<FramebufferOperation>& operations);
    void resetForWorkload();
    uint64_t workloadCounter() const { return workloadCounter_; }

    void addTMEMRegion(uint32_t framebufferAddress, uint32_t tmemStart, uint32_t tmemSize, uint32_t tmemMask,
                       bool upperHalf, bool rendered, std::vector<TMEMRegion*>* newRegions);
    void clearTMEMRegion(uint32_t tmemStart, uint32_t tmemSize, uint32_t tmemMask);
    void clearTMEMRegionFlags();
    const std::list<TMEMRegion>& tmemRegions() const { return tmemRegions_; }
    // For a tile reading TMEM [start, end) with the load's line width in pixels, siz and fmt.
    TMEMTileCopyMatch findTMEMTileCopy(uint32_t start, uint32_t end, uint32_t lineWidth, uint32_t siz, uint32_t fmt,
                                       bool checkPalette, uint32_t palette) const;

    static bool makeTileCopyRegion(const Framebuffer& framebuffer, uint32_t loadStart, uint32_t loadEnd,
                                   uint32_t lineWidth, uint32_t rows, TileCopyRegion& region);
    uint64_t findTileCopyId(uint32_t width, uint32_t height);
    static FramebufferOperation makeTileCopyOperation(uint64_t id, const TileCopyRegion& region);
    static FramebufferOperation makeReinterpretOperation(uint64_t sourceId, const ReinterpretParameters& parameters);
    void clearTileCopies() { tileCopies_.clear(); }
    TileCopy* tileCopy(uint64_t id);

    // Grows the tile copies' textures and the source framebuffers' render targets for the resolution
    // scale; every target grown is added to `resized`. Reinterpretations size their destinations.
    void prepareOperations(CommandWorker* worker, const std::vector<FramebufferOperation>& operations,
                           std::array<float, 2> scale, RenderTargetManager& targets, std::set<RenderTarget*>& resized);
    // RAM changes are drawn into their render targets, then tile copies are drawn from theirs, then
    // reinterpretations are dispatched. Tile copies whose source target was grown are first refilled
    // from the RAM copy `copyId`. Palettes are looked up in `textureCache` as used in `currentFrame`;
    // the caller holds the cache's lock count until the recorded work has finished.
    void performOperations(CommandWorker* worker, FramebufferChangePool& pool, const RDRAMCopyStore& store,
                           const ShaderLibrary& library, const std::vector<FramebufferOperation>& operations,
                           RenderTargetManager& targets, uint32_t copyId, TextureCache* textureCache = nullptr,
                           uint64_t currentFrame = 0);
    // Once per workload, before the operations are prepared: the pooled descriptor sets of the
    // reinterpretations are free again.
    void resetReinterpretSets() { reinterpretSetsUsed_ = 0; }

private:
    struct TileCopyDraw {
        RenderTarget* source;
        TileCopy* copy;
        float left, top, width, height;
    };
    struct ReinterpretCB {
        uint32_t resolution[2];
        float sampleScale;
        uint32_t sourceSiz;
        uint32_t sourceFmt;
        uint32_t destinationSiz;
        uint32_t destinationFmt;
        uint32_t tlutFormat;
        uint32_t ditherPattern;
        uint32_t ditherRandomSeed;
        uint32_t ditherOffset[2];
        uint32_t usesHDR;
    };
    struct ReinterpretDispatch {
        TileCopy* source;
        TileCopy* destination;
        ReinterpretCB constants;
        ReinterpretDescriptorSet* set;
    };
    void prepareTileCopy(CommandWorker* worker, const FramebufferOperation& operation, std::array<float, 2> scale,
                         RenderTargetManager& targets, std::set<RenderTarget*>& resized);
    void prepareReinterpretation(CommandWorker* worker, const FramebufferOperation& operation, bool highPrecision);
    void performReinterpretation(CommandWorker* worker, const FramebufferOperation& operation, bool highPrecision,
                                 TextureCache* textureCache, uint64_t currentFrame,
                                 std::vector<ReinterpretDispatch>& dispatches, std::vector<TileCopy*>& discards);
    // Creates the texture (and, when asked, the framebuffer) of a tile copy, replacing a smaller one.
    static void ensureTileCopyTexture(rhi::RenderDevice* device, TileCopy& copy, bool highPrecision,
                                      bool withFramebuffer);
    rhi::RenderTexture* dummyPalette(CommandWorker* worker);
    void recordTileCopyDraws(rhi::RenderCommandList* list, const ShaderLibrary& library,
                             const std::vector<TileCopyDraw>& draws);
    void recordReinterpretDispatches(rhi::RenderCommandList* list, const ShaderLibrary& library,
                                     const std::vector<ReinterpretDispatch>& dispatches);
    void performTileCopy(CommandWorker* worker, const RDRAMCopyStore& store, const ShaderLibrary& library,
                         const FramebufferOperation& operation, RenderTargetManager& targets, uint32_t copyId,
                         std::vector<TileCopyDraw>& draws, std::vector<TileCopy*>& discards);
    void reloadTarget(CommandWorker* worker, const RDRAMCopyStore& store, const ShaderLibrary& library,
                      Framebuffer& framebuffer, RenderTarget& target, uint32_t copyId);
    // The tracked bytes of the framebuffer, or an empty range when they leave guest RAM.
    std::span<const uint8_t> trackedRange(const uint8_t* rdram, const Framebuffer& framebuffer) const;
    void rememberRAM(const uint8_t* rdram, Framebuffer& framebuffer);
    // uploadRAMChanges, each image first given its remembered bytes as the transfer it is compared
    // with; inside one worker scope.
    void uploadAgainstKnownRAM(CommandWorker* worker, const std::vector<Framebuffer*>& changed,
                               FramebufferChangePool& pool, const uint8_t* rdram, const ShaderLibrary& library,
                               std::vector<FramebufferOperation>& operations, std::vector<uint32_t>& erasures);
    void clearTMEMSpan(uint32_t start, uint32_t end);
    bool renderedOverlap(uint32_t start, uint32_t end) const;

    uint32_t ramSize_;
    std::unordered_map<uint32_t, std::unique_ptr<Framebuffer>> framebuffers_;
    std::unordered_map<uint64_t, TileCopy> tileCopies_;
    std::list<TMEMRegion> tmemRegions_;
    FramebufferChangePool changePool_;
    uint64_t workloadCounter_ = 0;
    uint64_t writeTimestampCounter_ = 0;
    std::vector<std::unique_ptr<ReinterpretDescriptorSet>> reinterpretSets_;
    uint32_t reinterpretSetsUsed_ = 0;
    std::unique_ptr<rhi::RenderTexture> dummyPalette_;
};

}  // namespace Prism
