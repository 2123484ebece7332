#pragma once
// Texture-memory loads turned into GPU textures on the "Prism Texture" thread: each batch copies
// the queued bytes into one-dimensional textures of raw bytes, decodes those that ask for it into
// RGBA images with a compute pass, and enters the results into the texture map. Renderer threads
// pin the cache with a lock counter while GPU work that samples its textures is in flight, so
// evicted textures are freed only when nothing can still use them.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "prism/framebuffers/command_worker.h"
#include "prism/framebuffers/descriptor_set_builder.h"
#include "prism/shaders/shader_library.h"
#include "prism/textures/texture_map.h"
#include "prism/textures/texture_upload_queue.h"

namespace Prism {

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

    TextureCache(CommandWorker* directWorker, CommandWorker* copyWorker, const ShaderLibrary* shaderLibrary,
                 ReplacementReferences* replacementReferences = nullptr);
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

private:
    struct NewTexture {
        std::uint64_t hash;
        std::unique_ptr<CachedTexture> texture;
    };

    void uploadThreadLoop();
    void processBatch(const std::vector<TextureUpload>& batch);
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

    std::unique_ptr<rhi::RenderCommandList> copyCommandList_;
    std::unique_ptr<rhi::RenderCommandFence> copyCommandFence_;
    std::unique_ptr<rhi::RenderCommandSemaphore> copyToDirectSemaphore_;
    std::unique_ptr<rhi::RenderPool> uploadPool_;
    std::mutex uploadBufferMutex_;
    std::vector<std::unique_ptr<rhi::RenderBuffer>> tmemUploadBuffers_;
    std::vector<std::unique_ptr<ImagePairDescriptorSet>> decodeDescriptorSets_;

    std::atomic<bool> uploadThreadRunning_{false};
    std::thread uploadThread_;
};

}  // namespace Prism
