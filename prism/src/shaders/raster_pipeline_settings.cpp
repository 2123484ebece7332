#include "prism/shaders/raster_pipeline_settings.h"

#include <xxhash.h>

namespace Prism {

namespace {

constexpr uint32_t kCycleCopy = 2;
constexpr uint32_t kCycleFill = 3;
// Blender inputs: 1 of P or M is the framebuffer colour, 3 of A or B is zero.
constexpr uint32_t kMemoryColor = 1;
constexpr uint32_t kZero = 3;

}  // namespace

RasterPipelineSettings rasterPipelineSettings(const ShaderDescription& description) {
    const uint32_t omL = description.omL;
    const uint32_t cycle = (description.omH >> 20) & 3;
    const bool copy = cycle == kCycleCopy;
    const uint32_t b = omL >> 16;
    const uint32_t p0 = (b >> 14) & 3, p1 = (b >> 12) & 3, a0 = (b >> 10) & 3, a1 = (b >> 8) & 3;
    const uint32_t m0 = (b >> 6) & 3, m1 = (b >> 4) & 3, b0 = (b >> 2) & 3, b1 = b & 3;
    const bool forceBlend = (omL & (1u << 14)) != 0;
    const bool cycle0ReadsMemory = (p0 == kMemoryColor && a0 != kZero) || (m0 == kMemoryColor && b0 != kZero);
    const bool cycle1ReadsMemory = (p1 == kMemoryColor && a1 != kZero) || (m1 == kMemoryColor && b1 != kZero);

    RasterPipelineSettings settings;
    if (cycle == 0)
        settings.framebufferBlend = forceBlend ? cycle0ReadsMemory : p0 == kMemoryColor;
    else if (cycle == 1)
        settings.framebufferBlend =
            forceBlend ? (cycle1ReadsMemory || cycle0ReadsMemory) : (p1 == kMemoryColor || cycle0ReadsMemory);
    settings.framebufferBlend = settings.framebufferBlend && !copy && cycle != kCycleFill;
    settings.counterClockwise = !copy && (description.flags & RasterFlags::kCounterClockwise) != 0;
    settings.depthClamp = (description.flags & RasterFlags::kDepthClamp) != 0;
    settings.depthTest = !copy && (omL & 0x10) != 0 && (omL & 0xC00) != 0xC00;
    settings.depthWrite = !copy && (omL & 0x20) != 0;
    settings.coverageAccumulate = (omL & 0x300) == 0x100 || (omL & 0x300) == 0x300;
    settings.highPrecisionColor = (description.flags & RasterFlags::kHighPrecisionColor) != 0;
    return settings;
}

uint64_t shaderDescriptionHash(const ShaderDescription& description) {
    static_assert(sizeof(ShaderDescription) == 20);
    const uint32_t words[5] = {description.ccL, description.ccH, description.omL, description.omH, description.flags};
    return XXH3_64bits(words, sizeof(words));
}

}  // namespace Prism
