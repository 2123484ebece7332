// Texture packs opened on the texture cache: each pack's database resolved against its files,
// its low-mip images uploaded, its preloads requested; and all of it unloaded again.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>

#include "prism/packs/file_system_directory.h"
#include "prism/packs/file_system_zip.h"
#include "prism/packs/low_mip_cache.h"
#include "prism/textures/replacement_upload.h"
#include "prism/textures/texture_cache.h"
#include "prism/textures/texture_hash.h"
#include "replacement_io.h"

namespace Prism {
namespace {

using namespace rhi;

constexpr const char* kDatabaseName = "prism.json";
constexpr const char* kLowMipCacheName = "prism-low-mip-cache.bin";

// A low-mip image is a texture of its own: on a device whose largest texture is smaller, it is
// refused as its full image is.
void dropEntriesBeyondTheDevice(const ReplacementLimits& limits,
                                std::unordered_map<std::string, LowMipEntry>& entries) {
    for (auto entry = entries.begin(); entry != entries.end();) {
        const std::string refusal = replacementEdgeRefusal(entry->second.width, entry->second.height, limits);
        if (refusal.empty()) {
            ++entry;
            continue;
        }
        reportRefusedReplacement(entry->first + " (low mip)", refusal);
        entry = entries.erase(entry);
    }
}

}  // namespace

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
        if (ReplacementDatabase database; readReplacementDatabase(*source.fileSystem, kDatabaseName, database) &&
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
            dropEntriesBeyondTheDevice(replacementLimits(*copyWorker_->device), entries);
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
        preloadAllowance_ = replacementMap_.memoryBudget > replacementMap_.memoryInUse
                                ? replacementMap_.memoryBudget - replacementMap_.memoryInUse
                                : 0;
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

void TextureCache::dropStreamResults() {
    std::uint64_t reserved = 0;
    {
        std::lock_guard lock(uploadMutex_);
        for (const StreamResult& result : streamResults_) {
            reserved += result.reserved;
        }
        streamResults_.clear();
        replacementChecks_.clear();
    }
    releaseReplacementMemory(reserved);
}

void TextureCache::clearReplacements() {
    waitForStreamWorkers(true);
    {
        std::lock_guard lock(streamStatsMutex_);
        streamLoadTimeTotal_ = 0;
        streamLoadCount_ = 0;
    }
    dropStreamResults();
    std::lock_guard lock(textureMapMutex_);
    // The upload thread may have queued requests after the first drain; it queues them only under
    // the map lock, so this second drain leaves no worker reading a source about to go.
    waitForStreamWorkers(true);
    dropStreamResults();
    textureMap_.clearReplacements();
    std::vector<ReplacementTextureRef> evicted;
    replacementMap_.clear(evicted);
    releaseReplacementMemory(0, 0);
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

bool TextureCache::hasReplacement(std::uint64_t hash) {
    std::lock_guard lock(textureMapMutex_);
    return std::any_of(sources_.begin(), sources_.end(),
                       [hash](const ReplacementSource& source) { return source.resolvedPaths.count(hash) != 0; });
}

void TextureCache::setReplacementMemoryBudget(std::uint64_t bytes) {
    std::lock_guard lock(textureMapMutex_);
    replacementMap_.memoryBudget = bytes;
    std::lock_guard holdLock(replacementMemoryMutex_);
    replacementMemoryHold_.budget = bytes;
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

}  // namespace Prism
