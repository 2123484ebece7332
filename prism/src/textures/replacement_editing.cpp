// Building a texture pack while playing: the inspector picks images for textures, changes load
// operations and shifts, drops entries that find no image and saves the database. Only a single
// folder pack can be edited; with anything else loaded every edit does nothing.

#include <algorithm>

#include "prism/packs/replacement_saving.h"
#include "prism/textures/replacement_upload.h"
#include "prism/textures/texture_cache.h"
#include "replacement_io.h"

namespace Prism {

bool TextureCache::addReplacement(std::uint64_t hash, const std::string& relativePath, ReplacementShift shift) {
    // The copy list and source 0 are borrowed below: nobody else may be using them.
    waitForStreamWorkers(false);
    waitForUploads();
    std::lock_guard lock(textureMapMutex_);
    if (!singleDirectory_ || sources_.empty()) {
        return false;
    }
    std::string path = relativePath;
    std::replace(path.begin(), path.end(), '\\', '/');
    const auto bytes = readReplacementImage(*sources_[0].fileSystem, path, replacementLimits(*copyWorker_->device));
    if (!bytes) {
        return false;
    }
    std::unique_ptr<CachedTexture> created;
    if (replacementMap_.get(0, path) == nullptr) {
        std::lock_guard copyLock(copyListMutex_);
        std::unique_ptr<rhi::RenderBuffer> uploadBuffer;
        copyCommandList_->begin();
        std::string refusal;
        created = decodeAndUploadReplacement(copyWorker_->device, copyCommandList_.get(), bytes->data(), bytes->size(),
                                             uploadBuffer, refusal);
        copyCommandList_->end();
        if (created == nullptr) {
            reportRefusedReplacement(path, refusal);
            return false;
        }
        submitAndWait(copyWorker_, copyCommandList_.get(), copyCommandFence_.get());
    }

    ReplacementTexture record;
    record.path = removeKnownExtension(path);
    record.hashes.prism = hashToString(hash);
    record.shift = shift;
    database_.addReplacement(record);
    ReplacementResolvedPath resolved;
    resolved.hash = hash;
    resolved.relativePath = path;
    resolved.resolvedOperation = database_.resolveOperation(record.path, record.operation);
    resolved.textureOperation = ReplacementOperation::Auto;
    resolved.resolvedShift = database_.resolveShift(record.path, shift);
    resolved.textureShift = shift;
    resolved.forceNearestFiltering = database_.configuration.forceNearestFiltering;
    sources_[0].resolvedPaths[hash] = resolved;
    {
        std::lock_guard uploadLock(uploadMutex_);
        if (created != nullptr) {
            // The upload thread registers the texture and applies the check in its next batch.
            streamResults_.push_back({std::move(created), 0, path, false});
            sources_[0].waitingChecks.emplace(path, resolved);
        } else {
            replacementChecks_.push_back(resolved);
        }
    }
    uploadQueueChanged_.notify_all();
    return true;
}

void TextureCache::setReplacementOperation(std::uint64_t hash, ReplacementOperation operation) {
    std::lock_guard lock(textureMapMutex_);
    ReplacementTexture record = database_.getReplacement(hash);
    if (singleDirectory_ && !record.hashes.prism.empty()) {
        record.operation = operation;
        updateReplacement(hash, record);
    }
}

void TextureCache::setReplacementShift(std::uint64_t hash, ReplacementShift shift) {
    std::lock_guard lock(textureMapMutex_);
    ReplacementTexture record = database_.getReplacement(hash);
    if (singleDirectory_ && !record.hashes.prism.empty()) {
        record.shift = shift;
        updateReplacement(hash, record);
    }
}

void TextureCache::updateReplacement(std::uint64_t hash, const ReplacementTexture& record) {
    database_.addReplacement(record);
    ReplacementResolvedMap& resolvedPaths = sources_[0].resolvedPaths;
    const auto found = resolvedPaths.find(hash);
    if (found != resolvedPaths.end()) {
        ReplacementResolvedPath& entry = found->second;
        entry.textureOperation = record.operation;
        entry.textureShift = record.shift;
        entry.resolvedOperation = database_.resolveOperation(entry.relativePath, record.operation);
        entry.resolvedShift = database_.resolveShift(entry.relativePath, record.shift);
    }
    queueAllChecks(false, hash);
}

void TextureCache::setDefaultOperation(ReplacementOperation operation) {
    std::lock_guard lock(textureMapMutex_);
    if (singleDirectory_ && !sources_.empty()) {
        database_.configuration.defaultOperation = operation;
        database_.resolveOperations(sources_[0].resolvedPaths);
        queueAllChecks(false, std::nullopt);
    }
}

void TextureCache::setDefaultShift(ReplacementShift shift) {
    std::lock_guard lock(textureMapMutex_);
    if (singleDirectory_ && !sources_.empty()) {
        database_.configuration.defaultShift = shift;
        database_.resolveShifts(sources_[0].resolvedPaths);
        queueAllChecks(false, std::nullopt);
    }
}

void TextureCache::removeUnusedEntries() {
    std::lock_guard lock(textureMapMutex_);
    if (!singleDirectory_ || sources_.empty()) {
        return;
    }
    const ReplacementResolvedMap& resolvedPaths = sources_[0].resolvedPaths;
    std::vector<ReplacementTexture> kept;
    for (ReplacementTexture& texture : database_.textures) {
        const auto found = resolvedPaths.find(stringToHash(texture.hashes.prism));
        if (!texture.path.empty() || (found != resolvedPaths.end() && !found->second.relativePath.empty())) {
            kept.push_back(std::move(texture));
        }
    }
    database_.textures = std::move(kept);
    database_.buildHashMap();
}

bool TextureCache::saveReplacementDatabase() {
    std::lock_guard lock(textureMapMutex_);
    if (!singleDirectory_ || replacementDirectories_.size() != 1) {
        return false;
    }
    return Prism::saveReplacementDatabase(replacementDirectories_[0].path, database_);
}

ReplacementDatabase TextureCache::replacementDatabase() {
    std::lock_guard lock(textureMapMutex_);
    return database_;
}

TextureCache::ReplacementView TextureCache::replacementView(std::uint64_t hash) {
    std::lock_guard lock(textureMapMutex_);
    ReplacementView view;
    view.singleDirectory = singleDirectory_;
    if (singleDirectory_ && replacementDirectories_.size() == 1) {
        view.directory = replacementDirectories_[0].path;
    }
    view.hashVersion = database_.configuration.hashVersion;
    for (auto source = sources_.rbegin(); source != sources_.rend(); ++source) {
        const auto found = source->resolvedPaths.find(hash);
        if (found != source->resolvedPaths.end()) {
            view.entry = found->second;
            break;
        }
    }
    return view;
}

TextureCache::PackStatus TextureCache::packStatus() {
    std::lock_guard lock(textureMapMutex_);
    PackStatus status;
    if (!sources_.empty()) {
        for (const ReplacementDirectory& directory : replacementDirectories_) {
            status.packs.push_back(directory.path);
        }
    }
    status.singleDirectory = singleDirectory_;
    status.defaultShift = database_.configuration.defaultShift;
    status.defaultOperation = database_.configuration.defaultOperation;
    return status;
}

bool TextureCache::editableReplacements() {
    std::lock_guard lock(textureMapMutex_);
    return singleDirectory_;
}

}  // namespace Prism
