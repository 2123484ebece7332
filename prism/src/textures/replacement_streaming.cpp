// Replacements found and loaded on the texture cache: the stream workers read and upload images
// in the background, the upload thread looks textures up in the packs, loads stalled images at
// once, hands slots their replacements and evicts to the memory budget.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "prism/application/thread_utilities.h"
#include "prism/textures/replacement_upload.h"
#include "prism/textures/texture_cache.h"
#include "prism/textures/texture_hash.h"
#include "replacement_io.h"

namespace Prism {

using namespace rhi;

void TextureCache::startStreamWorkers() {
    const unsigned count = std::max(1u, std::thread::hardware_concurrency() / 4);
    streamWorkersRunning_ = true;
    // Each worker counts as busy until it first waits, so a wait right after start-up still
    // sees a worker that has taken a request.
    busyStreamWorkers_ = static_cast<std::int32_t>(count);
    for (unsigned i = 0; i < count; ++i) {
        auto worker = std::make_unique<StreamWorker>();
        worker->worker =
            std::make_unique<CommandWorker>(directWorker_->device, "Prism Stream Worker", RenderCommandListType::COPY);
        StreamWorker& running = *worker;
        streamWorkers_.push_back(std::move(worker));
        running.thread = std::thread([this, &running] { streamWorkerLoop(running); });
    }
}

void TextureCache::stopStreamWorkers() {
    waitForStreamWorkers(true);
    {
        std::lock_guard lock(streamMutex_);
        streamWorkersRunning_ = false;
    }
    streamChanged_.notify_all();
    for (auto& worker : streamWorkers_) {
        worker->thread.join();
    }
    streamWorkers_.clear();
}

void TextureCache::streamWorkerLoop(StreamWorker& worker) {
    setCurrentThreadName("Prism Stream");
    setCurrentThreadPriority(ThreadPriority::Low);
    while (streamWorkersRunning_) {
        std::optional<StreamRequest> request;
        {
            std::unique_lock lock(streamMutex_);
            --busyStreamWorkers_;
            streamChanged_.wait(lock, [this] { return !streamWorkersRunning_ || !streamQueue_.empty(); });
            ++busyStreamWorkers_;
            // The newest request first: it is the texture the game shows now.
            if (!streamQueue_.empty()) {
                request = std::move(streamQueue_.back());
                streamQueue_.pop_back();
            }
        }
        if (!request || (request->preload && !preloadAllowed(0))) {
            continue;
        }
        // Sources stay fixed while requests run: unloading drains the workers first.
        const Timestamp start = currentTimestamp();
        std::uint64_t uploadSize = 0;
        const auto bytes = readReplacementImage(*sources_[request->source].fileSystem, request->path,
                                                replacementLimits(*worker.worker->device), &uploadSize);
        {
            std::lock_guard lock(streamStatsMutex_);
            streamLoadTimeTotal_ += static_cast<std::uint64_t>(elapsedMicroseconds(start));
            streamLoadCount_ += 1;
        }
        if (!bytes) {
            continue;
        }
        // Preloads keep to their own allowance of the budget.
        const std::uint64_t reserved = request->preload ? 0 : uploadSize;
        if (!request->preload && !reserveReplacementMemory(request->path, reserved)) {
            {
                std::lock_guard lock(uploadMutex_);
                streamResults_.push_back({nullptr, request->source, request->path, false, 0});
            }
            uploadQueueChanged_.notify_all();
            continue;
        }
        RenderCommandList* list = worker.worker->commandList.get();
        list->begin();
        std::string refusal;
        auto texture = decodeAndUploadReplacement(worker.worker->device, list, bytes->data(), bytes->size(),
                                                  worker.uploadBuffer, refusal);
        list->end();
        if (texture == nullptr) {
            reportRefusedReplacement(request->path, refusal);
        }
        if (texture == nullptr || (request->preload && !preloadAllowed(texture->memorySize))) {
            worker.uploadBuffer.reset();
            releaseReplacementMemory(reserved);
            continue;
        }
        worker.worker->execute();
        worker.worker->wait();
        // The copy has run: the image's bytes need not stay in memory twice.
        worker.uploadBuffer.reset();
        {
            std::lock_guard lock(uploadMutex_);
            streamResults_.push_back({std::move(texture), request->source, request->path, request->preload, reserved});
        }
        uploadQueueChanged_.notify_all();
    }
}

bool TextureCache::reserveReplacementMemory(const std::string& path, std::uint64_t bytes) {
    std::lock_guard lock(replacementMemoryMutex_);
    ReplacementMemoryHold& hold = replacementMemoryHold_;
    const std::uint64_t held = hold.inUse + hold.reserved;
    const std::uint64_t budget = hold.budget;
    if (held != 0 && (held > budget || bytes > budget - held)) {
        char reason[200];
        std::snprintf(reason, sizeof reason,
                      "its %llu bytes would take replacement memory past its budget of %llu bytes, with %llu in "
                      "use or loading; the game's own texture is shown",
                      static_cast<unsigned long long>(bytes), static_cast<unsigned long long>(budget),
                      static_cast<unsigned long long>(held));
        reportRefusedReplacement(path, reason);
        return false;
    }
    hold.reserved += bytes;
    return true;
}

void TextureCache::releaseReplacementMemory(std::uint64_t bytes, std::optional<std::uint64_t> inUse) {
    std::lock_guard lock(replacementMemoryMutex_);
    replacementMemoryHold_.reserved -= bytes;
    if (inUse) {
        replacementMemoryHold_.inUse = *inUse;
    }
}

bool TextureCache::preloadAllowed(std::uint64_t bytes) {
    std::lock_guard lock(streamMutex_);
    if (preloadAllowance_ == 0) {
        return false;
    }
    if (bytes > preloadAllowance_) {
        std::fprintf(stderr,
                     "Texture packs preload more than the replacement memory budget; the rest load when used.\n");
        preloadAllowance_ = 0;
        return false;
    }
    preloadAllowance_ -= bytes;
    return true;
}

void TextureCache::waitForStreamWorkers(bool clearQueue) {
    if (clearQueue) {
        std::lock_guard lock(streamMutex_);
        streamQueue_.clear();
    }
    while (true) {
        {
            std::lock_guard lock(streamMutex_);
            if (streamQueue_.empty() && busyStreamWorkers_ <= 0) {
                return;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void TextureCache::checkTexture(const CachedTexture& texture, std::uint64_t hash,
                                std::vector<ReplacementResolvedPath>& checks,
                                std::optional<std::uint64_t> hashFilter) const {
    std::uint64_t versionHashes[kTextureHashVersionCount];
    std::fill(std::begin(versionHashes), std::end(versionHashes), hash);
    if (texture.decodeTMEM && !texture.bytesTMEM.empty()) {
        Tmem tmem{};
        std::copy_n(texture.bytesTMEM.begin(), std::min(texture.bytesTMEM.size(), tmem.size()), tmem.begin());
        for (const std::uint32_t version : hashVersionsInUse_) {
            if (version < kCurrentTextureHashVersion) {
                versionHashes[version] =
                    hashTMEM(tmem, texture.loadTile, static_cast<std::uint16_t>(texture.width),
                             static_cast<std::uint16_t>(std::max(texture.height, 1u)), texture.tlut, version);
            }
        }
    }
    for (std::size_t index = sources_.size(); index-- > 0;) {
        const ReplacementSource& source = sources_[index];
        const std::uint64_t sourceHash = versionHashes[source.hashVersion];
        if (hashFilter && *hashFilter != sourceHash) {
            continue;
        }
        const auto found = source.resolvedPaths.find(sourceHash);
        if (found != source.resolvedPaths.end()) {
            ReplacementResolvedPath check = found->second;
            check.hash = hash;
            checks.push_back(std::move(check));
            return;
        }
    }
}

void TextureCache::queueAllChecks(bool clearPending, std::optional<std::uint64_t> hashFilter) {
    {
        std::lock_guard lock(uploadMutex_);
        if (clearPending) {
            replacementChecks_.clear();
        }
        for (std::uint32_t slot = 0; slot < textureMap_.slotCount(); ++slot) {
            if (const CachedTexture* texture = textureMap_.texture(slot)) {
                checkTexture(*texture, textureMap_.hashOf(slot), replacementChecks_, hashFilter);
            }
        }
    }
    uploadQueueChanged_.notify_all();
}

void TextureCache::checkReplacements(bool clearPending, std::optional<std::uint64_t> hashFilter) {
    std::lock_guard lock(textureMapMutex_);
    queueAllChecks(clearPending, hashFilter);
}

const CachedTexture* TextureCache::registerReplacement(std::unique_ptr<CachedTexture> texture, std::uint32_t source,
                                                       const std::string& path, bool evictable) {
    std::vector<ReplacementTextureRef> duplicates;
    const ReplacementTextureRef kept =
        replacementMap_.add({texture.get(), texture->memorySize}, source, path, evictable, duplicates);
    if (duplicates.empty()) {
        const CachedTexture* key = texture.get();
        replacementTextures_.emplace(key, OwnedReplacement{std::move(texture), evictable});
    }
    // A duplicate was never handed to a slot or to the GPU beyond its finished copy: it goes now.
    return static_cast<const CachedTexture*>(kept.texture);
}

const CachedTexture* TextureCache::loadStalled(const ReplacementResolvedPath& check,
                                               std::vector<RenderTextureBarrier>& barriers, std::uint64_t& reserved) {
    std::shared_ptr<FileSystem> pack;
    {
        // Read outside the map lock, with the pack kept alive should it be unloaded meanwhile.
        std::lock_guard lock(textureMapMutex_);
        if (check.directoryIndex >= sources_.size()) {
            return nullptr;
        }
        pack = sources_[check.directoryIndex].fileSystem;
    }
    std::uint64_t uploadSize = 0;
    const auto bytes =
        readReplacementImage(*pack, check.relativePath, replacementLimits(*copyWorker_->device), &uploadSize);
    if (!bytes || !reserveReplacementMemory(check.relativePath, uploadSize)) {
        return nullptr;
    }
    // Set aside until the batch has handed its replacements to their slots.
    reserved += uploadSize;
    std::unique_ptr<CachedTexture> texture;
    {
        std::lock_guard copyLock(copyListMutex_);
        std::unique_ptr<RenderBuffer> uploadBuffer;
        copyCommandList_->begin();
        std::string refusal;
        texture = decodeAndUploadReplacement(copyWorker_->device, copyCommandList_.get(), bytes->data(), bytes->size(),
                                             uploadBuffer, refusal);
        copyCommandList_->end();
        if (texture == nullptr) {
            reportRefusedReplacement(check.relativePath, refusal);
            return nullptr;
        }
        submitAndWait(copyWorker_, copyCommandList_.get(), copyCommandFence_.get());
    }
    RenderTexture* gpuTexture = texture->texture.get();
    std::lock_guard lock(textureMapMutex_);
    if (sources_.size() <= check.directoryIndex || sources_[check.directoryIndex].fileSystem != pack) {
        return nullptr;
    }
    const CachedTexture* kept = registerReplacement(std::move(texture), check.directoryIndex, check.relativePath, true);
    if (kept->texture.get() == gpuTexture) {
        barriers.push_back({gpuTexture, RenderTextureLayout::SHADER_READ});
    }
    return kept;
}

void TextureCache::resolveReplacements(std::vector<StreamResult> results, std::vector<ReplacementResolvedPath> checks) {
    std::vector<RenderTextureBarrier> barriers;
    std::vector<ReplacementResolvedPath> batchChecks;
    std::uint64_t reserved = 0;
    {
        std::lock_guard lock(textureMapMutex_);
        for (StreamResult& result : results) {
            reserved += result.reserved;
            // Delivered for packs since unloaded.
            if (result.source >= sources_.size()) {
                continue;
            }
            if (result.texture == nullptr) {
                sources_[result.source].streamRequested.erase(result.path);
                continue;
            }
            RenderTexture* gpuTexture = result.texture->texture.get();
            const std::uint64_t size = result.texture->memorySize;
            const CachedTexture* kept =
                registerReplacement(std::move(result.texture), result.source, result.path, !result.preloaded);
            // A texture already loaded under the key keeps it; the checks waiting for the path
            // take that one.
            if (kept->texture.get() == gpuTexture) {
                if (result.preloaded) {
                    replacementMap_.memoryInUse += size;
                    replacementMap_.totalMemory += size;
                }
                barriers.push_back({gpuTexture, RenderTextureLayout::SHADER_READ});
            }
            auto& waiting = sources_[result.source].waitingChecks;
            const auto [first, last] = waiting.equal_range(result.path);
            for (auto it = first; it != last; ++it) {
                batchChecks.push_back(std::move(it->second));
            }
            waiting.erase(first, last);
        }
    }
    batchChecks.insert(batchChecks.end(), std::make_move_iterator(checks.begin()),
                       std::make_move_iterator(checks.end()));

    std::vector<ReplacementResult> replaced;
    for (const ReplacementResolvedPath& check : batchChecks) {
        const CachedTexture* replacement = nullptr;
        bool interim = false;
        {
            std::lock_guard lock(textureMapMutex_);
            // Taken before the packs were unloaded.
            if (check.directoryIndex >= sources_.size()) {
                continue;
            }
            replacement =
                static_cast<const CachedTexture*>(replacementMap_.get(check.directoryIndex, check.relativePath));
            if (replacement == nullptr && check.resolvedOperation == ReplacementOperation::Stream) {
                const auto lowMip = lowMipTextures_.find(check.relativePath);
                if (lowMip != lowMipTextures_.end()) {
                    replacement = lowMip->second.texture.get();
                    interim = true;
                    if (!lowMip->second.barrierIssued) {
                        barriers.push_back({lowMip->second.texture->texture.get(), RenderTextureLayout::SHADER_READ});
                        lowMip->second.barrierIssued = true;
                    }
                }
                ReplacementSource& source = sources_[check.directoryIndex];
                if (source.streamRequested.insert(check.relativePath).second) {
                    {
                        std::lock_guard streamLock(streamMutex_);
                        streamQueue_.push_back({check.directoryIndex, check.relativePath, false});
                    }
                    streamChanged_.notify_one();
                }
                source.waitingChecks.emplace(check.relativePath, check);
            }
        }
        if (replacement == nullptr && check.resolvedOperation != ReplacementOperation::Stream) {
            replacement = loadStalled(check, barriers, reserved);
        }
        if (replacement == nullptr) {
            continue;
        }
        std::lock_guard lock(textureMapMutex_);
        const auto owned = replacementTextures_.find(replacement);
        const bool evictable = owned != replacementTextures_.end() && owned->second.evictable;
        replaced.push_back({check.hash, replacement, check.resolvedShift == ReplacementShift::Half,
                            check.forceNearestFiltering, evictable && !interim});
    }

    submitReplacementBarriers(barriers);
    std::lock_guard lock(textureMapMutex_);
    for (const ReplacementResult& result : replaced) {
        textureMap_.replace(result.hash, result.replacement, result.shiftHalf, result.forceNearest, result.referenced);
    }
    std::vector<ReplacementTextureRef> evicted;
    std::vector<std::pair<std::uint32_t, std::string>> evictedPaths;
    replacementMap_.evictToBudget(evicted, evictedPaths);
    for (const auto& [source, path] : evictedPaths) {
        sources_[source].streamRequested.erase(path);
    }
    for (const ReplacementTextureRef& texture : evicted) {
        const auto owned = replacementTextures_.find(static_cast<const CachedTexture*>(texture.texture));
        if (owned != replacementTextures_.end()) {
            textureMap_.retire(std::move(owned->second.texture));
            replacementTextures_.erase(owned);
        }
    }
    // What the slots now reference is in use; what the batch set aside is free again.
    releaseReplacementMemory(reserved, replacementMap_.memoryInUse);
}

void TextureCache::submitReplacementBarriers(const std::vector<RenderTextureBarrier>& barriers) {
    if (barriers.empty()) {
        return;
    }
    RenderCommandList* list = directWorker_->commandList.get();
    list->begin();
    list->barriers(RenderBarrierStage::GRAPHICS | RenderBarrierStage::COMPUTE, nullptr, 0, barriers.data(),
                   static_cast<std::uint32_t>(barriers.size()));
    list->end();
    directWorker_->execute();
    directWorker_->wait();
}

}  // namespace Prism
