#pragma once
// The binding tables that the raster pipelines, the texture arrays, the framebuffer set and the
// RSP compute shaders share. Without a device a layout is only a description, which pipeline
// layouts are built from; with one it is also a usable set.

#include <cstdint>
#include <vector>

#include "prism/framebuffers/descriptor_set_builder.h"

namespace Prism {

class SamplerSet;

// A layout whose descriptor index is kept per binding number.
class BindingTable : public DescriptorSetBuilder {
public:
    // The descriptor index of a binding; 0 for a binding the layout leaves out.
    uint32_t indexOf(uint32_t binding) const { return binding < indices_.size() ? indices_[binding] : 0; }

protected:
    // Adds bindings first..last, one range of one descriptor each, in ascending order.
    void addBindings(rhi::RenderDescriptorRangeType kind, uint32_t first, uint32_t last);
    void addSamplerBindings(uint32_t first, const SamplerSet& samplers);

private:
    void remember(uint32_t binding, uint32_t index);
    std::vector<uint32_t> indices_;
};

struct RSPModifySet : BindingTable {
    explicit RSPModifySet(rhi::RenderDevice* device);
};

struct RSPProcessSet : BindingTable {
    explicit RSPProcessSet(rhi::RenderDevice* device);
};

struct RSPWorldSet : BindingTable {
    explicit RSPWorldSet(rhi::RenderDevice* device);
};

struct RSPSmoothNormalSet : BindingTable {
    explicit RSPSmoothNormalSet(rhi::RenderDevice* device);
};

struct RSPVertexTestZSet : BindingTable {
    explicit RSPVertexTestZSet(rhi::RenderDevice* device);
};

// FramebufferParams, the colour target and the background depth.
struct FramebufferSet : BindingTable {
    explicit FramebufferSet(rhi::RenderDevice* device);
};

// 8192 textures declared at binding 0, of which capacity are usable.
struct TextureArraySet : BindingTable {
    TextureArraySet(rhi::RenderDevice* device, uint32_t capacity);
    static constexpr uint32_t kDeclaredCount = 8192;
    uint32_t capacity;
};

// Set 0 of the raster pipelines. Without ray tracing binding 26 is left out: the later bindings
// keep their numbers and their descriptor indices are one lower.
struct RasterMainSet : BindingTable {
    RasterMainSet(const SamplerSet& linearSamplers, const SamplerSet& nearestSamplers, bool raytracing,
                  rhi::RenderDevice* device);
};

}  // namespace Prism
