#pragma once
// The fixed-function state a raster pipeline needs for one shader description: whether the
// blender reads the framebuffer, the winding, depth clipping, the depth test and update, coverage
// accumulation and the colour precision.

#include <cstdint>

#include "prism/draw_call.h"

namespace Prism {

struct RasterPipelineSettings {
    bool framebufferBlend = false;
    bool counterClockwise = false;
    bool depthClamp = false;
    bool depthTest = false;
    bool depthWrite = false;
    bool coverageAccumulate = false;
    bool highPrecisionColor = false;
};

// Renderer flags of a description that the pipeline state reads.
namespace RasterFlags {
constexpr uint32_t kDepthClamp = 1u << 1;
constexpr uint32_t kCounterClockwise = 1u << 2;
constexpr uint32_t kNoFlatColor = 1u << 3;
constexpr uint32_t kHighPrecisionColor = 1u << 29;
}  // namespace RasterFlags

RasterPipelineSettings rasterPipelineSettings(const ShaderDescription& description);

// XXH3-64 with seed 0 over the description's twenty bytes: the cache's only key.
uint64_t shaderDescriptionHash(const ShaderDescription& description);

}  // namespace Prism
