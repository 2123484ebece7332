#include "prism/shaders/raster_pipeline_settings.h"

#include "formats/other_mode.h"

#include <xxhash.h>

namespace Prism {

namespace {

namespace mode_h = formats::gbi::other_mode_h;
namespace mode_l = formats::gbi::other_mode_l;

// A cycle reads the framebuffer where its P or M is the memory colour under a weight that is not
// zero.
bool readsMemory(const formats::gbi::BlenderCycle& in) {
    return (in.p == mode_l::kBlendMemoryColor && in.a != mode_l::kBlendZero) ||
           (in.m == mode_l::kBlendMemoryColor && in.b != mode_l::kBlendZero);
}

}  // namespace

RasterPipelineSettings rasterPipelineSettings(const ShaderDescription& description) {
    const formats::gbi::OtherModeLow low{description.omL};
    const uint32_t cycle = formats::gbi::OtherModeHigh{description.omH}.cycle_type();
    const bool copy = cycle == mode_h::kCycleCopy;
    const formats::gbi::BlenderCycle blend0 = low.blender(0), blend1 = low.blender(1);
    const bool forceBlend = low.force_blend() != 0;
    const bool cycle0ReadsMemory = readsMemory(blend0);
    const bool cycle1ReadsMemory = readsMemory(blend1);

    RasterPipelineSettings settings;
    if (cycle == mode_h::kCycleOne)
        settings.framebufferBlend = forceBlend ? cycle0ReadsMemory : blend0.p == mode_l::kBlendMemoryColor;
    else if (cycle == mode_h::kCycleTwo)
        settings.framebufferBlend = forceBlend ? (cycle1ReadsMemory || cycle0ReadsMemory)
                                               : (blend1.p == mode_l::kBlendMemoryColor || cycle0ReadsMemory);
    settings.framebufferBlend = settings.framebufferBlend && !copy && cycle != mode_h::kCycleFill;
    settings.counterClockwise = !copy && (description.flags & RasterFlags::kCounterClockwise) != 0;
    settings.depthClamp = (description.flags & RasterFlags::kDepthClamp) != 0;
    settings.depthTest = !copy && low.depth_compare() != 0 && low.depth_mode() != mode_l::kDepthDecal;
    settings.depthWrite = !copy && low.depth_update() != 0;
    // Coverage wrap and save add to the coverage already there.
    const uint32_t coverage = low.coverage_destination();
    settings.coverageAccumulate = coverage == mode_l::kCoverageWrap || coverage == mode_l::kCoverageSave;
    settings.highPrecisionColor = (description.flags & RasterFlags::kHighPrecisionColor) != 0;
    return settings;
}

uint64_t shaderDescriptionHash(const ShaderDescription& description) {
    static_assert(sizeof(ShaderDescription) == 20);
    const uint32_t words[5] = {description.ccL, description.ccH, description.omL, description.omH, description.flags};
    return XXH3_64bits(words, sizeof(words));
}

}  // namespace Prism
