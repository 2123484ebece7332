#include "prism/shaders/raster_shader.h"

#include <cstdio>
#include <vector>
#include "formats/other_mode.h"

#include "platform/thread_scratch.h"
#include "prism/shaders/raster_pipeline.h"
#include "prism/shaders/raster_pipeline_settings.h"
#include "prism/shaders/spirv_optimizer.h"

namespace Prism {

namespace {

bool parseModule(SpirvShader& shader, RasterShaderId id) {
    const std::span<const uint32_t> words = rasterShaderSpirv(id);
    return shader.parse(words.data(), words.size_bytes());
}

// The optimised words live per thread: a compile worker reuses them for every shader it
// specialises and shares them with no one.
struct SpecialisationBuffers {
    std::vector<uint32_t> vertexWords;
    std::vector<uint32_t> pixelWords;
};

std::unique_ptr<rhi::RenderShader> createShader(rhi::RenderDevice* device, const std::vector<uint32_t>& words,
                                                const char* entryPoint) {
    return device->createShader(words.data(), words.size() * sizeof(uint32_t), entryPoint,
                                rhi::RenderShaderFormat::SPIRV);
}

}  // namespace

bool RasterSpecialisationModules::parse(const RasterPixelTarget& target) {
    parsed_ = false;
    for (const bool flat : {false, true}) {
        if (!parseModule(vertex_[flat], specialisationVertexShader(flat))) {
            return false;
        }
        for (const bool primitiveDepth : {false, true}) {
            for (const bool multisampled : {false, true}) {
                RasterPixelTarget variant = target;
                variant.multisampled = multisampled;
                if (!parseModule(pixel_[flat][primitiveDepth][multisampled],
                                 specialisationPixelShader(flat, primitiveDepth, variant))) {
                    return false;
                }
            }
        }
    }
    parsed_ = true;
    return true;
}

bool usesPrimitiveDepth(const ShaderDescription& description) {
    return formats::gbi::OtherModeLow{description.omL}.depth_source() ==
           formats::gbi::other_mode_l::kDepthSourcePrimitive;
}

bool specialiseRasterPrograms(const ShaderDescription& description, const RasterSpecialisationModules& modules,
                              bool multisampled, std::vector<uint32_t>& vertexWords,
                              std::vector<uint32_t>& pixelWords) {
    if (!modules.parsed()) {
        return false;
    }
    const bool flatColor = (description.flags & RasterFlags::kNoFlatColor) == 0;
    const SpecConstant constants[5] = {{0, {description.omL}},
                                       {1, {description.omH}},
                                       {2, {description.ccL}},
                                       {3, {description.ccH}},
                                       {4, {description.flags}}};
    return SpirvOptimizer::optimize(modules.vertex(flatColor), constants, 5, vertexWords, true) &&
           SpirvOptimizer::optimize(modules.pixel(flatColor, usesPrimitiveDepth(description), multisampled), constants,
                                    5, pixelWords, true);
}

RasterShader::RasterShader(const ShaderDescription& description, const RasterShaderContext& context)
    : description(description) {
    // Only SPIR-V can be specialised here: DXIL would need the DirectX shader compiler and its
    // linker, which this platform does not have.
    if (context.shaderFormat != rhi::RenderShaderFormat::SPIRV) {
        return;
    }
    thread_local platform::ThreadScratch<SpecialisationBuffers> buffersPerThread;
    SpecialisationBuffers& buffers = buffersPerThread.get();
    const bool optimised =
        context.modules != nullptr &&
        specialiseRasterPrograms(description, *context.modules, context.multisampling.sampleCount >= 2,
                                 buffers.vertexWords, buffers.pixelWords);
    if (!optimised) {
        fprintf(stderr, "Raster shader optimization failed; retaining ubershader.\n");
        return;
    }
    const std::unique_ptr<rhi::RenderShader> vertexShader = createShader(context.device, buffers.vertexWords, "VSMain");
    const std::unique_ptr<rhi::RenderShader> pixelShader = createShader(context.device, buffers.pixelWords, "PSMain");

    const RasterPipelineSettings settings = rasterPipelineSettings(description);
    RasterPipelineParams params;
    params.device = context.device;
    params.pipelineLayout = context.pipelineLayout;
    params.vertexShader = vertexShader.get();
    params.pixelShader = pixelShader.get();
    params.framebufferBlend = settings.framebufferBlend;
    params.counterClockwise = settings.counterClockwise;
    params.depthClamp = settings.depthClamp;
    params.depthTest = settings.depthTest;
    params.depthWrite = settings.depthWrite;
    params.coverageAccumulate = settings.coverageAccumulate;
    params.highPrecisionColor = settings.highPrecisionColor;
    params.multisampling = context.multisampling;
    pipeline = createRasterPipeline(params);
}

}  // namespace Prism
