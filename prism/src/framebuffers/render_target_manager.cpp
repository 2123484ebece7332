#include "prism/framebuffers/render_target_manager.h"

#include <xxhash.h>

namespace Prism {

uint64_t RenderTargetKey::hash() const { return XXH3_64bits(this, sizeof(*this)); }

uint64_t RenderFramebufferKey::hash() const { return XXH3_64bits(this, sizeof(*this)); }

RenderTarget* RenderTargetManager::get(const RenderTargetKey& key, bool skipOverrides) {
    const uint64_t h = key.hash();
    if (!skipOverrides) {
        auto found = overrides_.find(h);
        if (found != overrides_.end()) {
            return found->second;
        }
    }
    std::unique_ptr<RenderTarget>& target = targets_[h];
    if (target == nullptr) {
        target = std::make_unique<RenderTarget>(key.address, key.kind, multisampling_, highPrecisionColor_);
    }
    return target.get();
}

void RenderTargetManager::setOverride(const RenderTargetKey& key, RenderTarget* target) {
    overrides_[key.hash()] = target;
}

void RenderTargetManager::removeOverride(const RenderTargetKey& key) { overrides_.erase(key.hash()); }

void RenderTargetManager::destroyTargets() {
    overrides_.clear();
    targets_.clear();
}

RenderFramebufferEntry& RenderFramebufferCache::get(const RenderFramebufferKey& key, RenderTarget* color,
                                                    RenderTarget* depth) {
    RenderFramebufferEntry& entry = entries_[key.hash()];
    // Each owner of a cache drops the entries of the targets it grows, but a target grown through
    // another cache (the render-to-RAM pass and the workload thread keep one each) has new
    // textures: its entries are made again.
    const bool current = entry.colorTarget == color && entry.depthTarget == depth &&
                         entry.colorGeneration == (color != nullptr ? color->generation : 0) &&
                         entry.depthGeneration == (depth != nullptr ? depth->generation : 0);
    if ((entry.colorTarget != nullptr || entry.depthTarget != nullptr) && current) {
        return entry;
    }
    entry.key = key;
    entry.colorTarget = color;
    entry.depthTarget = depth;
    entry.colorGeneration = color != nullptr ? color->generation : 0;
    entry.depthGeneration = depth != nullptr ? depth->generation : 0;
    const rhi::RenderTexture* colors[2] = {};
    uint32_t colorCount = 0;
    if (color != nullptr) {
        colors[colorCount++] = color->texture.get();
        if (color->coverageTexture != nullptr) {
            colors[colorCount++] = color->coverageTexture.get();
        }
    }
    for (int readOnly = 0; readOnly < (depth != nullptr ? 2 : 1); readOnly++) {
        rhi::RenderFramebufferDesc desc;
        desc.colorAttachments = colorCount > 0 ? colors : nullptr;
        desc.colorAttachmentsCount = colorCount;
        desc.depthAttachment = depth != nullptr ? depth->texture.get() : nullptr;
        desc.depthAttachmentReadOnly = readOnly == 1;
        entry.framebuffers[readOnly] = device_->createFramebuffer(desc);
    }
    return entry;
}

void RenderFramebufferCache::removeTarget(const RenderTarget* target) {
    std::erase_if(entries_, [target](const auto& item) {
        return item.second.colorTarget == target || item.second.depthTarget == target;
    });
}

}  // namespace Prism
