#include "prism/render/descriptor_layouts.h"

#include "prism/shaders/sampler_set.h"

namespace Prism {

using Kind = rhi::RenderDescriptorRangeType;

void BindingTable::remember(uint32_t binding, uint32_t index) {
    if (indices_.size() <= binding) {
        indices_.resize(binding + 1, 0);
    }
    indices_[binding] = index;
}

void BindingTable::addBindings(Kind kind, uint32_t first, uint32_t last) {
    for (uint32_t binding = first; binding <= last; binding++) {
        remember(binding, addRange(kind, binding));
    }
}

// The raster shaders sample with the nine wrap, mirror and clamp pairs; the border pair is the
// presentation's.
constexpr uint32_t kRasterSamplerCount = 9;

void BindingTable::addSamplerBindings(uint32_t first, const SamplerSet& samplers) {
    for (uint32_t i = 0; i < kRasterSamplerCount; i++) {
        const rhi::RenderSampler* sampler = samplers.sampler(i);
        remember(first + i, addImmutableSamplers(first + i, &sampler, 1));
    }
}

RSPModifySet::RSPModifySet(rhi::RenderDevice* device) {
    begin();
    addBindings(Kind::FORMATTED_BUFFER, 1, 1);
    addBindings(Kind::READ_WRITE_STRUCTURED_BUFFER, 2, 2);
    end(device);
}

RSPProcessSet::RSPProcessSet(rhi::RenderDevice* device) {
    begin();
    addBindings(Kind::FORMATTED_BUFFER, 1, 12);
    addBindings(Kind::STRUCTURED_BUFFER, 13, 18);
    addBindings(Kind::READ_WRITE_STRUCTURED_BUFFER, 19, 21);
    end(device);
}

RSPWorldSet::RSPWorldSet(rhi::RenderDevice* device) {
    begin();
    addBindings(Kind::FORMATTED_BUFFER, 1, 4);
    addBindings(Kind::STRUCTURED_BUFFER, 5, 7);
    addBindings(Kind::READ_WRITE_STRUCTURED_BUFFER, 8, 10);
    end(device);
}

RSPSmoothNormalSet::RSPSmoothNormalSet(rhi::RenderDevice* device) {
    begin();
    addBindings(Kind::STRUCTURED_BUFFER, 1, 3);
    addBindings(Kind::READ_WRITE_STRUCTURED_BUFFER, 4, 4);
    end(device);
}

RSPVertexTestZSet::RSPVertexTestZSet(rhi::RenderDevice* device) {
    begin();
    addBindings(Kind::STRUCTURED_BUFFER, 1, 2);
    addBindings(Kind::READ_WRITE_STRUCTURED_BUFFER, 3, 3);
    end(device);
}

FramebufferSet::FramebufferSet(rhi::RenderDevice* device) {
    begin();
    addBindings(Kind::CONSTANT_BUFFER, 0, 0);
    addBindings(Kind::TEXTURE, 1, 2);
    end(device);
}

TextureArraySet::TextureArraySet(rhi::RenderDevice* device, uint32_t capacity) : capacity(capacity) {
    begin();
    addRange(Kind::TEXTURE, 0, kDeclaredCount);
    end(device, capacity);
}

RasterMainSet::RasterMainSet(const SamplerSet& linearSamplers, const SamplerSet& nearestSamplers, bool raytracing,
                             rhi::RenderDevice* device) {
    begin();
    addBindings(Kind::CONSTANT_BUFFER, 1, 1);
    addBindings(Kind::STRUCTURED_BUFFER, 2, 6);
    addSamplerBindings(7, linearSamplers);
    addSamplerBindings(16, nearestSamplers);
    addBindings(Kind::CONSTANT_BUFFER, 25, 25);
    if (raytracing) {
        addBindings(Kind::ACCELERATION_STRUCTURE, 26, 26);
    }
    addBindings(Kind::BYTE_ADDRESS_BUFFER, 27, 35);
    addBindings(Kind::STRUCTURED_BUFFER, 36, 40);
    addBindings(Kind::READ_WRITE_FORMATTED_BUFFER, 41, 44);
    addBindings(Kind::READ_WRITE_TEXTURE, 45, 66);
    addBindings(Kind::TEXTURE, 67, 67);
    end(device);
}

}  // namespace Prism
