// Texture packs on the texture cache: opening them, finding each texture's replacement, loading
// replacement images in the background or at once, and keeping replacement memory within budget.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <set>
#include <thread>

#include "prism/application/thread_utilities.h"
#include "prism/packs/file_system_directory.h"
#include "prism/packs/file_system_zip.h"
#include "prism/packs/low_mip_cache.h"
#include "prism/textures/replacement_upload.h"
#include "prism/textures/texture_cache.h"
#include "prism/textures/texture_hash.h"

namespace Prism {
namespace {

using namespace rhi;

constexpr const char* kDatabaseName = "prism.json";
constexpr const char* kLowMipCacheName = "prism-low-mip-cache.bin";

// The file's bytes, or nothing when it is missing, empty or cannot be read.
std::optional<std::vector<std::uint8_t>> readPackFile(FileSystem& fileSystem, const std::string& path) {
    const std::uint64_t size = fileSystem.fileSize(path);
    if (size == 0) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(size);
    if (!fileSystem.readFile(path, bytes.data(), bytes.size())) {
        return std::nullopt;
    }
    return bytes;
}

void submitAndWait(CommandWorker* worker, RenderCommandList* list, RenderCommandFence* fence) {
    const RenderCommandList* lists[] = {list};
    worker->commandQueue->executeCommandLists(lists, 1, nullptr, 0, nullptr, 0, fence);
    worker->commandQueue->waitForCommandFence(fence);
}

}  // namespace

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
        if (!request) {
            continue;
        }
        // Sources stay fixed while requests run: unloading drains the workers first.
        const Timestamp start = currentTimestamp();
        const auto bytes = readPackFile(*sources_[request->source].fileSystem, request->path);
        {
            std::lock_guard lock(streamStatsMutex_);
            streamLoadTimeTotal_ += static_cast<std::uint64_t>(elapsedMicroseconds(start));
            streamLoadCount_ += 1;
        }
        if (!bytes) {
            continue;
        }
        RenderCommandList* list = worker.worker->commandList.get();
        list->begin();
        auto texture =
            decodeAndUploadReplacement(worker.worker->device, list, bytes->data(), bytes->size(), worker.uploadBuffer);
        list->end();
        if (texture == nullptr) {
            continue;
        }
        worker.worker->execute();
        worker.worker->wait();
        {
            std::lock_guard lock(uploadMutex_);
            streamResults_.push_back({std::move(texture), request->source, request->path, request->preload});
        }
        uploadQueueChanged_.notify_all();
    }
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

bool TextureCache::loadReplacementDirectory(const ReplacementDirectory& directory) {
    return loadReplacementDirectories({directory});
}

bool TextureCache::openSources(const std::vector<ReplacementDirectory>& directories,
                               std::vector<ReplacementSource>& opened) {
    for (const ReplacementDirectory& directory : directories) {
        std::error_code error;
        ReplacementSource source;
        if (std::filesystem::is_regular_file(directory.path, error)) {
            source.fileSystem = FileSystemZip::create(directory.path, directory.folder);
            if (source.fileSystem == nullptr) {
                std::fprintf(stderr, "Failed to load file system as a pack for replacements.\n");
                return false;
            }
        } else if (std::filesystem::is_directory(directory.path, error)) {
            source.fileSystem = std::make_unique<FileSystemDirectory>(directory.path);
            singleDirectory_ = directories.size() == 1;
        } else {
            std::fprintf(stderr, "Failed to identify what type of filesystem the path is.\n");
            return false;
        }
        opened.push_back(std::move(source));
    }
    return true;
}

void TextureCache::readSourceDatabases(std::vector<ReplacementSource>& opened) {
    std::set<std::uint32_t> versions;
    std::uint64_t lowMipMemory = 0;
    std::vector<std::unique_ptr<RenderBuffer>> lowMipBuffers;
    std::lock_guard copyLock(copyListMutex_);
    copyCommandList_->begin();
    // The last source first: the low-mip reader keeps images it already has, so a later pack's win.
    for (std::size_t index = opened.size(); index-- > 0;) {
        ReplacementSource& source = opened[index];
        if (const auto bytes = readPackFile(*source.fileSystem, kDatabaseName)) {
            ReplacementDatabase database;
            if (parseReplacementDatabase(bytes->data(), bytes->size(), database) &&
                database.configuration.hashVersion < kTextureHashVersionCount) {
                try {
                    database.resolvePaths(*source.fileSystem, static_cast<std::uint32_t>(index), source.resolvedPaths,
                                          &source.streamRequested);
                } catch (const std::filesystem::filesystem_error& error) {
                    std::fprintf(stderr, "%s\n", error.what());
                    source.resolvedPaths.clear();
                    source.streamRequested.clear();
                }
                source.hashVersion = database.configuration.hashVersion;
                versions.insert(source.hashVersion);
                if (singleDirectory_) {
                    database_ = std::move(database);
                }
            }
        }
        if (const auto bytes = readPackFile(*source.fileSystem, kLowMipCacheName)) {
            std::unordered_set<std::string> known;
            for (const auto& [path, lowMip] : lowMipTextures_) {
                known.insert(path);
            }
            std::unordered_map<std::string, LowMipEntry> entries;
            if (!readLowMipCache(bytes->data(), bytes->size(), known, entries)) {
                std::fprintf(stderr, "Failed to load low mip cache.\n");
                continue;
            }
            RenderBufferDesc desc;
            desc.size = bytes->size();
            desc.heapType = RenderHeapType::UPLOAD;
            auto buffer = directWorker_->device->createBuffer(desc);
            std::memcpy(buffer->map(), bytes->data(), bytes->size());
            buffer->unmap();
            for (const auto& [path, entry] : entries) {
                lowMipTextures_[path] = {uploadLowMip(copyWorker_->device, copyCommandList_.get(), entry, *buffer)};
                lowMipMemory += entry.memorySize;
            }
            lowMipBuffers.push_back(std::move(buffer));
        }
    }
    copyCommandList_->end();
    if (!lowMipTextures_.empty()) {
        submitAndWait(copyWorker_, copyCommandList_.get(), copyCommandFence_.get());
        replacementMap_.memoryInUse += lowMipMemory;
        replacementMap_.totalMemory += lowMipMemory;
    }
    hashVersionsInUse_.assign(versions.begin(), versions.end());
}

bool TextureCache::loadReplacementDirectories(const std::vector<ReplacementDirectory>& directories) {
    clearReplacements();
    std::lock_guard lock(textureMapMutex_);
    // Only a single folder pack brings its database for editing.
    database_ = ReplacementDatabase{};
    replacementDirectories_ = directories;
    std::vector<ReplacementSource> opened;
    if (!openSources(directories, opened)) {
        singleDirectory_ = false;
        return false;
    }
    readSourceDatabases(opened);
    sources_ = std::move(opened);
    bool queued = false;
    {
        std::lock_guard streamLock(streamMutex_);
        for (std::uint32_t index = 0; index < sources_.size(); ++index) {
            for (const std::string& path : sources_[index].streamRequested) {
                streamQueue_.push_back({index, path, true});
                queued = true;
            }
        }
    }
    if (queued) {
        streamChanged_.notify_all();
        waitForStreamWorkers(false);
    }
    queueAllChecks(true, std::nullopt);
    return true;
}

void TextureCache::clearReplacements() {
    waitForStreamWorkers(true);
    {
        std::lock_guard lock(streamStatsMutex_);
        streamLoadTimeTotal_ = 0;
        streamLoadCount_ = 0;
    }
    {
        std::lock_guard lock(uploadMutex_);
        streamResults_.clear();
        replacementChecks_.clear();
    }
    std::lock_guard lock(textureMapMutex_);
    // The upload thread may have queued requests after the first drain; it queues them only under
    // the map lock, so this second drain leaves no worker reading a source about to go.
    waitForStreamWorkers(true);
    {
        std::lock_guard uploadLock(uploadMutex_);
        streamResults_.clear();
        replacementChecks_.clear();
    }
    textureMap_.clearReplacements();
    std::vector<ReplacementTextureRef> evicted;
    replacementMap_.clear(evicted);
    for (auto& [texture, owned] : replacementTextures_) {
        textureMap_.retire(std::move(owned.texture));
    }
    replacementTextures_.clear();
    for (auto& [path, lowMip] : lowMipTextures_) {
        textureMap_.retire(std::move(lowMip.texture));
    }
    lowMipTextures_.clear();
    sources_.clear();
    hashVersionsInUse_.clear();
    replacementDirectories_.clear();
    singleDirectory_ = false;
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

bool TextureCache::hasReplacement(std::uint64_t hash) {
    std::lock_guard lock(textureMapMutex_);
    return std::any_of(sources_.begin(), sources_.end(),
                       [hash](const ReplacementSource& source) { return source.resolvedPaths.count(hash) != 0; });
}

void TextureCache::setReplacementMemoryBudget(std::uint64_t bytes) {
    std::lock_guard lock(textureMapMutex_);
    replacementMap_.memoryBudget = bytes;
}

void TextureCache::getReplacementMemory(std::uint64_t& inUse, std::uint64_t& total, std::uint64_t& budget) {
    std::lock_guard lock(textureMapMutex_);
    inUse = replacementMap_.memoryInUse;
    total = replacementMap_.totalMemory;
    budget = replacementMap_.memoryBudget;
}

std::uint64_t TextureCache::getAverageStreamLoadTime() {
    std::lock_guard lock(streamStatsMutex_);
    return streamLoadCount_ == 0 ? 0 : streamLoadTimeTotal_ / streamLoadCount_;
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
                                               std::vector<RenderTextureBarrier>& barriers) {
    std::shared_ptr<FileSystem> pack;
    {
        // Read outside the map lock, with the pack kept alive should it be unloaded meanwhile.
        std::lock_guard lock(textureMapMutex_);
        if (check.directoryIndex >= sources_.size()) {
            return nullptr;
        }
        pack = sources_[check.directoryIndex].fileSystem;
    }
    const auto bytes = readPackFile(*pack, check.relativePath);
    if (!bytes) {
        return nullptr;
    }
    std::unique_ptr<CachedTexture> texture;
    {
        std::lock_guard copyLock(copyListMutex_);
        std::unique_ptr<RenderBuffer> uploadBuffer;
        copyCommandList_->begin();
        texture = decodeAndUploadReplacement(copyWorker_->device, copyCommandList_.get(), bytes->data(), bytes->size(),
                                             uploadBuffer);
        copyCommandList_->end();
        if (texture == nullptr) {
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
    {
        std::lock_guard lock(textureMapMutex_);
        for (StreamResult& result : results) {
            // Delivered for packs since unloaded.
            if (result.source >= sources_.size()) {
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
            replacement = loadStalled(check, barriers);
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
