#pragma once
// A descriptor set described range by range. Each range's first descriptor index is the running
// descriptor count before it; descriptor writes take that index, not the binding number.

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "rhi/render_interface.h"

namespace Prism {

class DescriptorSetBuilder {
public:
    // Holders are kept through pointers to the builder.
    virtual ~DescriptorSetBuilder() = default;

    void begin();
    uint32_t addKind2Range(uint32_t binding, uint32_t count = 1);
    uint32_t addKind3Range(uint32_t binding, uint32_t count = 1);
    uint32_t addKind4Range(uint32_t binding, uint32_t count = 1);
    uint32_t addKind5Range(uint32_t binding, uint32_t count = 1);
    uint32_t addKind7Range(uint32_t binding, uint32_t count = 1);
    uint32_t addKind8Range(uint32_t binding, uint32_t count = 1);
    uint32_t addRange(rhi::RenderDescriptorRangeType kind, uint32_t binding, uint32_t count = 1);
    // A sampler range whose samplers are fixed in the layout; the array is copied and kept here.
    uint32_t addImmutableSamplers(uint32_t binding, const rhi::RenderSampler* const* samplers, uint32_t count);
    // Closes the description; a variable count above 0 makes the last range variable-sized with
    // that many usable descriptors. With a device the set itself is created.
    void end(rhi::RenderDevice* device, uint32_t variableCount = 0);

    const rhi::RenderDescriptorSetDesc& description() const { return description_; }
    const std::vector<rhi::RenderDescriptorRange>& ranges() const { return ranges_; }
    rhi::RenderDescriptorSet* set() const { return set_.get(); }
    bool isOpen() const { return open_; }

private:
    std::vector<rhi::RenderDescriptorRange> ranges_;
    std::deque<std::vector<const rhi::RenderSampler*>> samplerArrays_;
    rhi::RenderDescriptorSetDesc description_;
    bool open_ = false;
    uint32_t nextIndex_ = 0;
    std::unique_ptr<rhi::RenderDescriptorSet> set_;
};

// Sampling one render target or texture.
struct SingleTextureDescriptorSet : DescriptorSetBuilder {
    explicit SingleTextureDescriptorSet(rhi::RenderDevice* device);
    uint32_t texture;
};

// Compute passes from one texture into another.
struct ImagePairDescriptorSet : DescriptorSetBuilder {
    explicit ImagePairDescriptorSet(rhi::RenderDevice* device);
    uint32_t input;
    uint32_t output;
};

// The 4-byte difference counter of a RAM upload.
struct CounterDescriptorSet : DescriptorSetBuilder {
    explicit CounterDescriptorSet(rhi::RenderDevice* device);
    uint32_t counter;
};

// Decoding uploaded RAM bytes.
struct RAMWriteDescriptorSet : DescriptorSetBuilder {
    explicit RAMWriteDescriptorSet(rhi::RenderDevice* device);
    uint32_t currentRAM;
    uint32_t previousRAM;
    uint32_t counter;
};

// Encoded pixels written into a readback buffer.
struct ReadbackOutputDescriptorSet : DescriptorSetBuilder {
    explicit ReadbackOutputDescriptorSet(rhi::RenderDevice* device);
    uint32_t output;
};

// A render target read for readback.
struct ReadbackInputDescriptorSet : DescriptorSetBuilder {
    explicit ReadbackInputDescriptorSet(rhi::RenderDevice* device);
    uint32_t input;
};

// Tile reinterpretation.
struct ReinterpretDescriptorSet : DescriptorSetBuilder {
    explicit ReinterpretDescriptorSet(rhi::RenderDevice* device);
    uint32_t source;
    uint32_t palette;
    uint32_t destination;
};

// A framebuffer change's textures: colour, depth (both the change's pixel texture) and the mask.
// Kind 4 for the read set drawn from, kind 5 for the write set decoded into.
struct FramebufferChangeDescriptorSet : DescriptorSetBuilder {
    FramebufferChangeDescriptorSet(rhi::RenderDevice* device, rhi::RenderDescriptorRangeType kind,
                                   uint32_t firstBinding);
    uint32_t color;
    uint32_t depth;
    uint32_t mask;
};

}  // namespace Prism
