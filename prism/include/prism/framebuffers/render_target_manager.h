#pragma once
// Render targets found by the framebuffer they stand for, and the device framebuffers that bind
// a colour and a depth target together, found by the pair. Both maps are keyed by the XXH3-64
// hash of the key's bytes alone.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "prism/framebuffers/render_target.h"

namespace Prism {

struct RenderTargetKey {
    uint32_t address = 0;
    uint32_t width = 0;
    uint32_t siz = 0;
    uint32_t kind = 0;  // 1 colour, 2 depth
    uint64_t hash() const;
};
static_assert(sizeof(RenderTargetKey) == 16);

class RenderTargetManager {
public:
    // Never null: a key seen for the first time gets an empty target.
    RenderTarget* get(const RenderTargetKey& key, bool skipOverrides = false);
    void setOverride(const RenderTargetKey& key, RenderTarget* target);
    void removeOverride(const RenderTargetKey& key);
    void clearOverrides() { overrides_.clear(); }
    // Destroys every target, and with them the overrides that may name one; the settings for new
    // targets stay, so the targets made afterwards still match the pipelines built for them.
    void destroyTargets();
    // For targets created from now on; existing ones keep theirs.
    void setMultisampling(const Multisampling& multisampling) { multisampling_ = multisampling; }
    const Multisampling& multisampling() const { return multisampling_; }
    void setHighPrecisionColor(bool flag) { highPrecisionColor_ = flag; }
    bool highPrecisionColor() const { return highPrecisionColor_; }

private:
    std::unordered_map<uint64_t, std::unique_ptr<RenderTarget>> targets_;
    std::unordered_map<uint64_t, RenderTarget*> overrides_;
    Multisampling multisampling_;
    bool highPrecisionColor_ = false;
};

struct RenderFramebufferKey {
    RenderTargetKey color;  // all zero without a colour target
    RenderTargetKey depth;  // all zero without a depth target
    uint32_t frameValue = 0;
    uint64_t hash() const;
};
static_assert(sizeof(RenderFramebufferKey) == 36);

struct RenderFramebufferEntry {
    RenderFramebufferKey key;
    RenderTarget* colorTarget = nullptr;
    RenderTarget* depthTarget = nullptr;
    // 0 with writable depth, 1 with read-only depth (only with a depth target).
    std::unique_ptr<rhi::RenderFramebuffer> framebuffers[2];
    uint64_t colorGeneration = 0;
    uint64_t depthGeneration = 0;
};

class RenderFramebufferCache {
public:
    explicit RenderFramebufferCache(rhi::RenderDevice* device) : device_(device) {}
    RenderFramebufferEntry& get(const RenderFramebufferKey& key, RenderTarget* color, RenderTarget* depth);
    // Drops every entry that binds the target, as its textures are about to be recreated.
    void removeTarget(const RenderTarget* target);

private:
    rhi::RenderDevice* device_;
    std::unordered_map<uint64_t, RenderFramebufferEntry> entries_;
};

}  // namespace Prism
