#pragma once
// Texture-memory loads turned into GPU textures on the "Prism Texture" thread: each batch copies
// the queued bytes into one-dimensional textures of raw bytes, decodes those that ask for it into
// RGBA images with a compute pass, and enters the results into the texture map. Renderer threads
// pin the cache with a lock counter while GPU work that samples its textures is in flight, so
// evicted textures are freed only when nothing can still use them.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "prism/framebuffers/command_worker.h"
#include "prism/framebuffers/descriptor_set_builder.h"
#include "prism/packs/file_system.h"
#include "prism/packs/replacement_database.h"
#include "prism/packs/replacement_map.h"
#include "prism/shaders/shader_library.h"
#include "prism/textures/texture_map.h"
#include "prism/textures/texture_upload_queue.h"

namespace Prism {

// One texture pack to load: a folder, or a zip archive with the folder inside it that is the
// pack's root (empty for the archive's root).
struct ReplacementDirectory {
    std::filesystem::path path;
    std::string folder;
};

struct TextureUpload {
    std::uint64_t hash = 0;
    std::uint64_t creationFrame = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t tlut = 0;
    TileDescriptor loadTile;
    std::vector<std::uint8_t> bytes;
    bool decodeTMEM = false;
};

class TextureCache final : public TextureUploadQueue {
public:
    static constexpr std::size_t kTmemBytes = 4096;

    TextureCache(CommandWorker* directWorker, CommandWorker* copyWorker, const ShaderLibrary* shaderLibrary);
    ~TextureCache() override;
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    void queueGPUUpload(std::uint64_t hash, std::uint64_t creationFrame, const std::uint8_t* bytes,
                        std::size_t byteCount, std::uint32_t width, std::uint32_t height, std::uint32_t tlut,
                        const TileDescriptor& loadTile, bool decodeTMEM) override;
    // Returns once every upload queued so far is in the texture map.
    void waitForUploads();

    void incrementLock();
    void decrementLock();

    CachedTexture* getTexture(std::uint32_t slot);
    // Textures evicted and waiting for the lock counter to return to 0.
    std::size_t evictedCount();
    bool evict(std::uint64_t currentFrame, std::vector<std::uint64_t>& evictedHashes);
    // Found and slot only.
    std::pair<bool, std::uint32_t> useTexture(std::uint64_t hash, std::uint64_t frame);
    TextureUse useTextureFull(std::uint64_t hash, std::uint64_t frame);
    // Under the map lock.
    void copyMapState(TextureMapSnapshot& snapshot);

    // The texture map's flag, flipped from a keyboard shortcut without the map lock.
    std::atomic<bool>& replacementsEnabled() { return replacementsEnabled_; }

    // Also known by the inspector's names: clearReplacements as unloadReplacements,
    // saveReplacementDatabase as writeReplacementDatabase, removeUnusedEntries as
    // dropUnusedDatabaseEntries, setDefaultShift and setDefaultOperation as setDatabaseDefaultShift
    // and setDatabaseDefaultOperation, getAverageStreamLoadTime as streamTimeAverage,
    // getReplacementMemory as poolUsage, tmemBytes as findTextureIndex with textureAt.
    //
    // Replaces every loaded pack with `directories`, later ones taking precedence. False, with no
    // pack loaded and a message on the error stream, when one of them cannot be opened. The packs'
    // preloads together take at most the replacement memory budget; the images beyond it load when
    // first used, as stalled ones do, and may be evicted.
    bool loadReplacementDirectories(const std::vector<ReplacementDirectory>& directories);
    bool loadReplacementDirectory(const ReplacementDirectory& directory);
    void clearReplacements();
    // Looks every texture of the map up again in the packs; with a filter, only where the hash in
    // a pack's hash version equals it.
    void checkReplacements(bool clearPending, std::optional<std::uint64_t> hashFilter);
    // Whether a pack lists exactly this hash.
    bool hasReplacement(std::uint64_t hash);
    void setReplacementMemoryBudget(std::uint64_t bytes);
    void getReplacementMemory(std::uint64_t& inUse, std::uint64_t& total, std::uint64_t& budget);
    // Microseconds per streamed file read, 0 before the first.
    std::uint64_t getAverageStreamLoadTime();
    // Returns once no stream request is queued or being loaded; `clearQueue` drops queued ones.
    void waitForStreamWorkers(bool clearQueue);

    // Editing the loaded pack, only while it is a single folder (else these do nothing or report
    // false). `relativePath` names a "dds" or "png" image inside the pack folder.
    bool editableReplacements();
    bool addReplacement(std::uint64_t hash, const std::string& relativePath, ReplacementShift shift);
    void setReplacementOperation(std::uint64_t hash, ReplacementOperation operation);
    void setReplacementShift(std::uint64_t hash, ReplacementShift shift);
    void setDefaultOperation(ReplacementOperation operation);
    void setDefaultShift(ReplacementShift shift);
    // Drops the entries that name no path and whose automatic path found no image.
    void removeUnusedEntries();
    // Writes the edited database into the pack folder, keeping the previous one as "prism.json.old".
    bool saveReplacementDatabase();
    // A copy of the edited database, for the inspector's lists.
    ReplacementDatabase replacementDatabase();
    // What the inspector's texture panel shows of one texture: whether the pack can be edited, its
    // folder, the database's hash version and the entry of the last loaded pack that replaces it.
    struct ReplacementView {
        bool singleDirectory = false;
        std::filesystem::path directory;
        std::uint32_t hashVersion = 0;
        std::optional<ReplacementResolvedPath> entry;
    };
    ReplacementView replacementView(std::uint64_t hash);
    // What the game editor's "Textures" tab shows of the loaded packs: each pack's path, in load
    // order (none when loading failed), whether they can be edited and the database's defaults.
    struct PackStatus {
        std::vector<std::filesystem::path> packs;
        bool singleDirectory = false;
        ReplacementShift defaultShift = ReplacementShift::Half;
        ReplacementOperation defaultOperation = ReplacementOperation::Stream;
    };
    PackStatus packStatus();
    // The texture-memory bytes the cached texture of `hash` was made from, the texture marked used
    // by `frame` as drawing it does; nothing when the cache does not hold it.
    std::optional<std::vector<std::uint8_t>> tmemBytes(std::uint64_t hash, std::uint64_t frame);

private:
    struct StreamRequest {
        std::uint32_t source = 0;
        std::string path;
        bool preload = false;
    };
    struct StreamResult {
        std::unique_ptr<CachedTexture> texture;
        std::uint32_t source = 0;
        std::string path;
        bool preloaded = false;
        std::uint64_t reserved = 0;  // replacement memory set aside for it until it is shown
        // Without a texture: refused for the budget, to be asked for again when next needed.
    };
    struct StreamWorker {
        std::unique_ptr<CommandWorker> worker;
        std::unique_ptr<rhi::RenderBuffer> uploadBuffer;
        std::thread thread;
    };
    struct ReplacementResult {
        std::uint64_t hash = 0;
        const CachedTexture* replacement = nullptr;
        bool shiftHalf = false;
        bool forceNearest = false;
        bool referenced = false;
    };
    struct LowMipTexture {
        std::unique_ptr<CachedTexture> texture;
        bool barrierIssued = false;
    };
    // One opened pack with what its database resolved.
    struct ReplacementSource {
        std::shared_ptr<FileSystem> fileSystem;  // shared with a stalled load in flight
        ReplacementResolvedMap resolvedPaths;
        std::uint32_t hashVersion = 0;
        std::unordered_set<std::string> streamRequested;
        std::unordered_multimap<std::string, ReplacementResolvedPath> waitingChecks;
    };
    // Forwards the texture map's counted references to the replacement map, and the memory in use
    // they leave to the hold the stream workers read.
    class ReplacementCounter final : public ReplacementReferences {
    public:
        explicit ReplacementCounter(TextureCache& cache) : cache_(cache) {}
        void reference(const CachedTexture* replacement) override {
            cache_.replacementMap_.reference(replacement);
            cache_.releaseReplacementMemory(0, cache_.replacementMap_.memoryInUse);
        }
        void release(const CachedTexture* replacement) override {
            cache_.replacementMap_.release(replacement);
            cache_.releaseReplacementMemory(0, cache_.replacementMap_.memoryInUse);
        }

    private:
        TextureCache& cache_;
    };

    struct OwnedReplacement {
        std::unique_ptr<CachedTexture> texture;
        bool evictable = false;
    };

    // Under the map lock: the database record replaced and the pack's resolved entry re-resolved.
    void updateReplacement(std::uint64_t hash, const ReplacementTexture& record);
    void startStreamWorkers();
    void stopStreamWorkers();
    void streamWorkerLoop(StreamWorker& worker);
    // Takes `bytes` of the preload allowance; false when none is left, and none left once they
    // exceed it.
    bool preloadAllowed(std::uint64_t bytes);
    void checkTexture(const CachedTexture& texture, std::uint64_t hash, std::vector<ReplacementResolvedPath>& checks,
                      std::optional<std::uint64_t> hashFilter) const;
    void queueAllChecks(bool clearPending, std::optional<std::uint64_t> hashFilter);
    bool openSources(const std::vector<ReplacementDirectory>& directories, std::vector<ReplacementSource>& opened);
    void readSourceDatabases(std::vector<ReplacementSource>& opened);
    // Under the map lock: registers the texture and returns the one now standing under its key.
    const CachedTexture* registerReplacement(std::unique_ptr<CachedTexture> texture, std::uint32_t source,
                                             const std::string& path, bool evictable);
    // Loads the image at once; the replacement memory set aside for it is added to `reserved`.
    const CachedTexture* loadStalled(const ReplacementResolvedPath& check,
                                     std::vector<rhi::RenderTextureBarrier>& barriers, std::uint64_t& reserved);
    // Sets `bytes` of replacement memory aside for an image about to be decoded and uploaded, so
    // that the replacements in use and those on their way stay within the budget; an image with
    // none before it may pass the budget alone. False, with the image refused on the error stream,
    // when it would take the memory past the budget.
    bool reserveReplacementMemory(const std::string& path, std::uint64_t bytes);
    // Gives back what was set aside; the map's memory in use taken as `inUse` when given.
    void releaseReplacementMemory(std::uint64_t bytes, std::optional<std::uint64_t> inUse = std::nullopt);
    // The stream results and checks not yet taken up dropped, with what they had set aside.
    void dropStreamResults();
    // The batch's stream results registered, its checks resolved and applied, then eviction.
    void resolveReplacements(std::vector<StreamResult> results, std::vector<ReplacementResolvedPath> checks);
    void submitReplacementBarriers(const std::vector<rhi::RenderTextureBarrier>& barriers);

    struct NewTexture {
        std::uint64_t hash;
        std::unique_ptr<CachedTexture> texture;
    };

    void uploadThreadLoop();
    void processBatch(const std::vector<TextureUpload>& batch, std::vector<StreamResult> results,
                      std::vector<ReplacementResolvedPath> checks);
    void growBatchResources(std::size_t count);
    void recordCopies(const std::vector<TextureUpload>& batch, std::vector<NewTexture>& created,
                      std::vector<rhi::RenderTextureBarrier>& directBarriers);
    void recordDecodes(const std::vector<TextureUpload>& batch, const std::vector<NewTexture>& created,
                       const std::vector<rhi::RenderTextureBarrier>& directBarriers);

    CommandWorker* directWorker_;
    CommandWorker* copyWorker_;
    const ShaderLibrary* shaderLibrary_;

    std::mutex uploadMutex_;
    std::vector<TextureUpload> uploadQueue_;
    std::condition_variable uploadQueueChanged_;
    std::condition_variable uploadsFinished_;

    std::mutex textureMapMutex_;
    TextureMap textureMap_;
    std::int32_t lockCounter_ = 0;
    std::atomic<bool> replacementsEnabled_{true};

    // The copy list records replacement loads for the loader, the editor and stalled checks;
    // taken after the map lock where both are held.
    std::mutex copyListMutex_;
    std::unique_ptr<rhi::RenderCommandList> copyCommandList_;
    std::unique_ptr<rhi::RenderCommandFence> copyCommandFence_;
    std::unique_ptr<rhi::RenderCommandSemaphore> copyToDirectSemaphore_;
    std::unique_ptr<rhi::RenderPool> uploadPool_;
    std::mutex uploadBufferMutex_;
    std::vector<std::unique_ptr<rhi::RenderBuffer>> tmemUploadBuffers_;
    std::vector<std::unique_ptr<ImagePairDescriptorSet>> decodeDescriptorSets_;

    // Replacements. Their textures are owned here; the replacement map counts their references.
    ReplacementMap replacementMap_;
    ReplacementCounter replacementCounter_{*this};
    std::unordered_map<const CachedTexture*, OwnedReplacement> replacementTextures_;
    std::unordered_map<std::string, LowMipTexture> lowMipTextures_;
    std::vector<ReplacementSource> sources_;
    // The replacement memory the slots reference, as the last batch left it, and what images on
    // their way have set aside, apart from the map lock: the stream workers never take that one.
    struct ReplacementMemoryHold {
        std::uint64_t inUse = 0;
        std::uint64_t reserved = 0;
        std::uint64_t budget = 0;
    };
    std::mutex replacementMemoryMutex_;
    ReplacementMemoryHold replacementMemoryHold_;  // under replacementMemoryMutex_
    std::vector<std::uint32_t> hashVersionsInUse_;
    std::vector<ReplacementDirectory> replacementDirectories_;
    ReplacementDatabase database_;
    bool singleDirectory_ = false;
    std::vector<ReplacementResolvedPath> replacementChecks_;  // under uploadMutex_
    std::vector<StreamResult> streamResults_;                 // under uploadMutex_
    bool replacementBatchRunning_ = false;                    // under uploadMutex_

    std::mutex streamMutex_;
    std::condition_variable streamChanged_;
    std::vector<StreamRequest> streamQueue_;
    // Bytes the preloads of the packs being loaded may still take (under streamMutex_).
    std::uint64_t preloadAllowance_ = 0;
    std::int32_t busyStreamWorkers_ = 0;
    std::atomic<bool> streamWorkersRunning_{false};
    std::vector<std::unique_ptr<StreamWorker>> streamWorkers_;
    std::mutex streamStatsMutex_;
    std::uint64_t streamLoadTimeTotal_ = 0;
    std::uint64_t streamLoadCount_ = 0;

    std::atomic<bool> uploadThreadRunning_{false};
    std::thread uploadThread_;
};

}  // namespace Prism
