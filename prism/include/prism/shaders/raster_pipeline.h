#pragma once
// Raster pipelines: the fixed-function state of an RDP draw around a raster vertex and pixel
// program, and the pipeline layout every raster program shares.

#include <memory>

#include "prism/framebuffers/descriptor_set_builder.h"
#include "prism/shaders/multisampling.h"
#include "rhi/render_interface.h"

namespace Prism {

class ShaderLibrary;

struct RasterPipelineParams {
    rhi::RenderDevice* device = nullptr;
    const rhi::RenderPipelineLayout* pipelineLayout = nullptr;
    const rhi::RenderShader* vertexShader = nullptr;
    const rhi::RenderShader* pixelShader = nullptr;
    bool framebufferBlend = false;
    bool counterClockwise = false;
    bool depthClamp = false;
    bool depthTest = false;
    bool depthWrite = false;
    bool coverageAccumulate = false;
    bool highPrecisionColor = false;
    Multisampling multisampling;
};

// Position, texture coordinate and colour, one slot each, advancing per vertex.
constexpr uint32_t kRasterInputCount = 3;
extern const rhi::RenderInputSlot kRasterInputSlots[kRasterInputCount];
extern const rhi::RenderInputElement kRasterInputElements[kRasterInputCount];

// With dual-source blending one colour target whose second source is the blend weight; without
// it a second target of the same format receives the coverage alpha.
std::unique_ptr<rhi::RenderPipeline> createRasterPipeline(const RasterPipelineParams& params);

// The texture arrays of the raster programs on a device without descriptor indexing: a fixed
// kBoundedTextureSlots textures at binding 0.
struct BoundedTextureArraySet : DescriptorSetBuilder {
    explicit BoundedTextureArraySet(rhi::RenderDevice* device);
};

// 32 bytes of push constants for both stages; the main set, the textures, the TMEM images and
// the framebuffer set. The texture arrays are variable-sized where the device has descriptor
// indexing, else bounded.
std::unique_ptr<rhi::RenderPipelineLayout> createRasterPipelineLayout(rhi::RenderDevice* device,
                                                                      const ShaderLibrary& library);

}  // namespace Prism
