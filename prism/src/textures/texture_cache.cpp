#include "prism/textures/texture_cache.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "prism/application/thread_utilities.h"

namespace Prism {
namespace {

using namespace rhi;

// Process-wide, so GPU debuggers show every texture the process made under its own name.
std::atomic<std::uint64_t> tmemTextureCounter{0};
std::atomic<std::uint64_t> rgbaTextureCounter{0};

// The decode shader's push constants; address and line in 64-bit TMEM words, the look-up type as
// the top two bits of the tile's TLUT mode (2 RGBA16, 3 IA16).
struct TextureDecodeConstants {
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t fmt;
    std::uint32_t siz;
    std::uint32_t address;
    std::uint32_t line;
    std::uint32_t tlut;
    std::uint32_t palette;
};

RenderTextureDesc textureDesc(RenderTextureDimension dimension, std::uint32_t width, std::uint32_t height,
                              RenderFormat format, RenderTextureFlags flags) {
    RenderTextureDesc desc;
    desc.dimension = dimension;
    desc.width = width;
    desc.height = height;
    desc.depth = 1;
    desc.mipLevels = 1;
    desc.arraySize = 1;
    desc.format = format;
    desc.flags = flags;
    return desc;
}

}  // namespace

TextureCache::TextureCache(CommandWorker* directWorker, CommandWorker* copyWorker, const ShaderLibrary* shaderLibrary)
    : directWorker_(directWorker),
      copyWorker_(copyWorker),
      shaderLibrary_(shaderLibrary),
      textureMap_(&replacementCounter_) {
    copyCommandList_ = copyWorker_->commandQueue->createCommandList();
    copyCommandFence_ = copyWorker_->device->createCommandFence();
    copyToDirectSemaphore_ = directWorker_->device->createCommandSemaphore();
    RenderPoolDesc pool;
    pool.heapType = RenderHeapType::UPLOAD;
    pool.useLinearAlgorithm = true;
    pool.allowOnlyBuffers = true;
    uploadPool_ = directWorker_->device->createPool(pool);
    // Set before the thread starts so a destructor that runs at once still stops it.
    uploadThreadRunning_ = true;
    uploadThread_ = std::thread([this] { uploadThreadLoop(); });
    startStreamWorkers();
}

TextureCache::~TextureCache() {
    // Stream workers hand their textures to the upload thread: they stop first.
    stopStreamWorkers();
    {
        std::lock_guard lock(uploadMutex_);
        uploadThreadRunning_ = false;
    }
    uploadQueueChanged_.notify_all();
    uploadThread_.join();
    decodeDescriptorSets_.clear();
    tmemUploadBuffers_.clear();
    uploadPool_.reset();
    copyToDirectSemaphore_.reset();
    copyCommandFence_.reset();
    copyCommandList_.reset();
}

void TextureCache::queueGPUUpload(std::uint64_t hash, std::uint64_t creationFrame, const std::uint8_t* bytes,
                                  std::size_t byteCount, std::uint32_t width, std::uint32_t height, std::uint32_t tlut,
                                  const TileDescriptor& loadTile, bool decodeTMEM) {
    TextureUpload upload;
    upload.hash = hash;
    upload.creationFrame = creationFrame;
    upload.width = width;
    upload.height = height;
    upload.tlut = tlut;
    upload.loadTile = loadTile;
    upload.decodeTMEM = decodeTMEM;
    if (bytes != nullptr) {
        upload.bytes.assign(bytes, bytes + std::min(byteCount, kTmemBytes));
    }
    {
        std::lock_guard lock(uploadMutex_);
        uploadQueue_.push_back(std::move(upload));
    }
    uploadQueueChanged_.notify_all();
}

void TextureCache::waitForUploads() {
    std::unique_lock lock(uploadMutex_);
    uploadsFinished_.wait(lock, [this] {
        return uploadQueue_.empty() && streamResults_.empty() && replacementChecks_.empty() &&
               !replacementBatchRunning_;
    });
}

void TextureCache::incrementLock() {
    std::lock_guard lock(textureMapMutex_);
    ++lockCounter_;
}

void TextureCache::decrementLock() {
    std::vector<std::unique_ptr<CachedTexture>> freed;
    {
        std::lock_guard lock(textureMapMutex_);
        if (--lockCounter_ == 0) {
            freed = textureMap_.takeEvicted();
        }
    }
    // The GPU objects are released outside the lock: nothing can reach them any more.
}

CachedTexture* TextureCache::getTexture(std::uint32_t slot) {
    std::lock_guard lock(textureMapMutex_);
    return textureMap_.texture(slot);
}

std::size_t TextureCache::evictedCount() {
    std::lock_guard lock(textureMapMutex_);
    return textureMap_.evictedCount();
}

bool TextureCache::evict(std::uint64_t currentFrame, std::vector<std::uint64_t>& evictedHashes) {
    std::lock_guard lock(textureMapMutex_);
    return textureMap_.evict(currentFrame, evictedHashes);
}

std::pair<bool, std::uint32_t> TextureCache::useTexture(std::uint64_t hash, std::uint64_t frame) {
    const TextureUse use = useTextureFull(hash, frame);
    return {use.found, use.slot};
}

TextureUse TextureCache::useTextureFull(std::uint64_t hash, std::uint64_t frame) {
    std::lock_guard lock(textureMapMutex_);
    textureMap_.replacementsEnabled = replacementsEnabled_.load(std::memory_order_relaxed);
    return textureMap_.useTexture(hash, frame);
}

std::optional<std::vector<std::uint8_t>> TextureCache::tmemBytes(std::uint64_t hash, std::uint64_t frame) {
    std::lock_guard lock(textureMapMutex_);
    const TextureUse use = textureMap_.useTexture(hash, frame);
    const CachedTexture* texture = use.found ? textureMap_.texture(use.slot) : nullptr;
    if (texture == nullptr) {
        return std::nullopt;
    }
    return texture->bytesTMEM;
}

void TextureCache::copyMapState(TextureMapSnapshot& snapshot) {
    std::lock_guard lock(textureMapMutex_);
    textureMap_.copyTo(snapshot);
    snapshot.replacementsEnabled = replacementsEnabled_.load(std::memory_order_relaxed);
}

void TextureCache::uploadThreadLoop() {
    setCurrentThreadName("Prism Texture");
    while (uploadThreadRunning_) {
        std::vector<TextureUpload> batch;
        std::vector<StreamResult> results;
        std::vector<ReplacementResolvedPath> checks;
        {
            std::unique_lock lock(uploadMutex_);
            uploadQueueChanged_.wait(lock, [this] {
                return !uploadThreadRunning_ || !uploadQueue_.empty() || !streamResults_.empty() ||
                       !replacementChecks_.empty();
            });
            // Uploads still queued when the cache goes are discarded with it.
            if (!uploadThreadRunning_) {
                break;
            }
            batch = uploadQueue_;
            results = std::move(streamResults_);
            streamResults_.clear();
            checks = std::move(replacementChecks_);
            replacementChecks_.clear();
            replacementBatchRunning_ = true;
        }
        processBatch(batch, std::move(results), std::move(checks));
        {
            std::lock_guard lock(uploadMutex_);
            // Entries queued while the batch ran stay for the next one.
            uploadQueue_.erase(uploadQueue_.begin(), uploadQueue_.begin() + std::ptrdiff_t(batch.size()));
            replacementBatchRunning_ = false;
        }
        uploadsFinished_.notify_all();
    }
}

void TextureCache::growBatchResources(std::size_t count) {
    std::lock_guard lock(uploadBufferMutex_);
    while (tmemUploadBuffers_.size() < count) {
        RenderBufferDesc desc;
        desc.size = kTmemBytes;
        desc.heapType = RenderHeapType::UPLOAD;
        tmemUploadBuffers_.push_back(uploadPool_->createBuffer(desc));
    }
    while (decodeDescriptorSets_.size() < count) {
        decodeDescriptorSets_.push_back(std::make_unique<ImagePairDescriptorSet>(directWorker_->device));
    }
}

void TextureCache::recordCopies(const std::vector<TextureUpload>& batch, std::vector<NewTexture>& created,
                                std::vector<RenderTextureBarrier>& directBarriers) {
    RenderCommandList* list = copyWorker_->commandList.get();
    list->begin();
    std::vector<RenderTextureBarrier> copyBarriers;
    for (std::size_t i = 0; i < batch.size(); ++i) {
        const TextureUpload& upload = batch[i];
        auto texture = std::make_unique<CachedTexture>();
        texture->creationFrame = upload.creationFrame;
        texture->format = RenderFormat::R8_UINT;
        texture->width = upload.width;
        texture->height = upload.height;
        texture->tlut = upload.tlut;
        texture->loadTile = upload.loadTile;
        texture->decodeTMEM = upload.decodeTMEM;
        texture->bytesTMEM = upload.bytes;
        const auto byteCount = static_cast<std::uint32_t>(std::max<std::size_t>(upload.bytes.size(), 1));
        texture->tmem = copyWorker_->device->createTexture(
            textureDesc(RenderTextureDimension::TEXTURE_1D, byteCount, 1, RenderFormat::R8_UINT, 0));
        texture->tmem->setName("Texture Cache TMEM #" + std::to_string(tmemTextureCounter++));
        if (!upload.bytes.empty()) {
            RenderBuffer& buffer = *tmemUploadBuffers_[i];
            std::memcpy(buffer.map(), upload.bytes.data(), upload.bytes.size());
            buffer.unmap();
        }
        copyBarriers.push_back({texture->tmem.get(), RenderTextureLayout::COPY_DEST});
        created.push_back({upload.hash, std::move(texture)});
    }
    list->barriers(RenderBarrierStage::COPY, nullptr, 0, copyBarriers.data(), std::uint32_t(copyBarriers.size()));
    for (std::size_t i = 0; i < batch.size(); ++i) {
        const TextureUpload& upload = batch[i];
        CachedTexture& texture = *created[i].texture;
        if (!upload.bytes.empty()) {
            const auto count = static_cast<std::uint32_t>(upload.bytes.size());
            list->copyTextureRegion(RenderTextureCopyLocation::Subresource(texture.tmem.get()),
                                    RenderTextureCopyLocation::PlacedFootprint(
                                        tmemUploadBuffers_[i].get(), RenderFormat::R8_UINT, count, 1, 1, count));
        }
        directBarriers.push_back({texture.tmem.get(), RenderTextureLayout::SHADER_READ});
        // A texture without bytes has nothing to decode.
        if (upload.decodeTMEM && !upload.bytes.empty()) {
            texture.format = RenderFormat::R8G8B8A8_UNORM;
            texture.texture = directWorker_->device->createTexture(textureDesc(
                RenderTextureDimension::TEXTURE_2D, upload.width, upload.height, RenderFormat::R8G8B8A8_UNORM,
                RenderTextureFlag::STORAGE | RenderTextureFlag::UNORDERED_ACCESS));
            texture.texture->setName("Texture Cache RGBA32 #" + std::to_string(rgbaTextureCounter++));
            ImagePairDescriptorSet& set = *decodeDescriptorSets_[i];
            set.set()->setTexture(set.input, texture.tmem.get(), RenderTextureLayout::SHADER_READ);
            set.set()->setTexture(set.output, texture.texture.get(), RenderTextureLayout::GENERAL);
            directBarriers.push_back({texture.texture.get(), RenderTextureLayout::GENERAL});
        }
    }
    list->end();
    RenderCommandSemaphore* signal = copyToDirectSemaphore_.get();
    const RenderCommandList* lists[] = {list};
    copyWorker_->commandQueue->executeCommandLists(lists, 1, nullptr, 0, &signal, 1, nullptr);
}

void TextureCache::recordDecodes(const std::vector<TextureUpload>& batch, const std::vector<NewTexture>& created,
                                 const std::vector<RenderTextureBarrier>& directBarriers) {
    RenderCommandList* list = directWorker_->commandList.get();
    list->begin();
    list->barriers(RenderBarrierStage::GRAPHICS | RenderBarrierStage::COMPUTE, nullptr, 0, directBarriers.data(),
                   std::uint32_t(directBarriers.size()));
    std::vector<RenderTextureBarrier> readBarriers;
    for (std::size_t i = 0; i < batch.size(); ++i) {
        const CachedTexture& texture = *created[i].texture;
        if (texture.texture == nullptr) {
            continue;
        }
        const TileDescriptor& tile = texture.loadTile;
        const TextureDecodeConstants constants{texture.width, texture.height, tile.fmt,           tile.siz,
                                               tile.tmem,     tile.line,      texture.tlut >> 14, tile.palette};
        list->setPipeline(shaderLibrary_->textureDecode.pipeline.get());
        list->setComputePipelineLayout(shaderLibrary_->textureDecode.layout.get());
        list->setComputePushConstants(0, &constants);
        list->setComputeDescriptorSet(decodeDescriptorSets_[i]->set(), 0);
        list->dispatch((texture.width + 7) / 8, (texture.height + 7) / 8, 1);
        readBarriers.push_back({texture.texture.get(), RenderTextureLayout::SHADER_READ});
    }
    if (!readBarriers.empty()) {
        list->barriers(RenderBarrierStage::GRAPHICS | RenderBarrierStage::COMPUTE, nullptr, 0, readBarriers.data(),
                       std::uint32_t(readBarriers.size()));
    }
    list->end();
    RenderCommandSemaphore* wait = copyToDirectSemaphore_.get();
    const RenderCommandList* lists[] = {list};
    directWorker_->commandQueue->executeCommandLists(lists, 1, &wait, 1, nullptr, 0, directWorker_->commandFence.get());
    directWorker_->commandQueue->waitForCommandFence(directWorker_->commandFence.get());
}

void TextureCache::processBatch(const std::vector<TextureUpload>& batch, std::vector<StreamResult> results,
                                std::vector<ReplacementResolvedPath> checks) {
    if (!batch.empty()) {
        growBatchResources(batch.size());
        std::vector<NewTexture> created;
        std::vector<RenderTextureBarrier> directBarriers;
        recordCopies(batch, created, directBarriers);
        recordDecodes(batch, created, directBarriers);
        std::lock_guard lock(textureMapMutex_);
        for (NewTexture& entry : created) {
            checkTexture(*entry.texture, entry.hash, checks, std::nullopt);
            const std::uint64_t frame = entry.texture->creationFrame;
            textureMap_.add(entry.hash, frame, std::move(entry.texture));
        }
    }
    if (!results.empty() || !checks.empty()) {
        resolveReplacements(std::move(results), std::move(checks));
    }
}

}  // namespace Prism
