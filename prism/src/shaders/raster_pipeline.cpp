#include "prism/shaders/raster_pipeline.h"

#include "prism/render/descriptor_layouts.h"
#include "prism/shaders/pipeline_layout_builder.h"
#include "prism/shaders/raster_shaders.h"
#include "prism/shaders/shader_library.h"

namespace Prism {

namespace {

using rhi::RenderBlend;
using rhi::RenderBlendOperation;
using rhi::RenderFormat;

constexpr uint8_t kWriteRGB = 0x7;
constexpr uint8_t kWriteA = 0x8;
constexpr uint32_t kRasterPushConstantBytes = 32;

rhi::RenderBlendDesc replacingBlend(uint8_t writeMask) {
    rhi::RenderBlendDesc blend;
    blend.srcBlend = RenderBlend::ONE;
    blend.dstBlend = RenderBlend::ZERO;
    blend.blendOp = RenderBlendOperation::ADD;
    blend.srcBlendAlpha = RenderBlend::ONE;
    blend.dstBlendAlpha = RenderBlend::ZERO;
    blend.blendOpAlpha = RenderBlendOperation::ADD;
    blend.renderTargetWriteMask = writeMask;
    return blend;
}

}  // namespace

const rhi::RenderInputSlot kRasterInputSlots[kRasterInputCount] = {
    {0, 16, rhi::RenderInputSlotClassification::PER_VERTEX_DATA},
    {1, 8, rhi::RenderInputSlotClassification::PER_VERTEX_DATA},
    {2, 16, rhi::RenderInputSlotClassification::PER_VERTEX_DATA},
};
const rhi::RenderInputElement kRasterInputElements[kRasterInputCount] = {
    {"POSITION", 0, 0, RenderFormat::R32G32B32A32_FLOAT, 0, 0},
    {"TEXCOORD", 0, 1, RenderFormat::R32G32_FLOAT, 1, 0},
    {"COLOR", 0, 2, RenderFormat::R32G32B32A32_FLOAT, 2, 0},
};

std::unique_ptr<rhi::RenderPipeline> createRasterPipeline(const RasterPipelineParams& params) {
    rhi::RenderGraphicsPipelineDesc desc;
    desc.pipelineLayout = params.pipelineLayout;
    desc.vertexShader = params.vertexShader;
    desc.pixelShader = params.pixelShader;
    desc.inputSlots = kRasterInputSlots;
    desc.inputSlotsCount = kRasterInputCount;
    desc.inputElements = kRasterInputElements;
    desc.inputElementsCount = kRasterInputCount;
    desc.primitiveTopology = rhi::RenderPrimitiveTopology::TRIANGLE_LIST;
    desc.cullMode = rhi::RenderCullMode::NONE;
    desc.frontFace =
        params.counterClockwise ? rhi::RenderFrontFace::COUNTER_CLOCKWISE : rhi::RenderFrontFace::CLOCKWISE;
    desc.depthClipEnabled = !params.depthClamp;
    desc.depthEnabled = params.depthTest || params.depthWrite;
    desc.depthFunction = params.depthTest ? rhi::RenderComparisonFunction::LESS : rhi::RenderComparisonFunction::ALWAYS;
    desc.depthWriteEnabled = params.depthWrite;
    desc.depthTargetFormat = RenderFormat::D32_FLOAT;
    const RenderFormat color =
        params.highPrecisionColor ? RenderFormat::R16G16B16A16_UNORM : RenderFormat::R8G8B8A8_UNORM;
    desc.multisampling = params.multisampling;

    if (params.device->getCapabilities().dualSourceBlending) {
        desc.renderTargetCount = 1;
        desc.renderTargetFormat[0] = color;
        rhi::RenderBlendDesc& blend = desc.renderTargetBlend[0];
        blend = replacingBlend(kWriteRGB | kWriteA);
        if (params.framebufferBlend) {
            blend.blendEnabled = true;
            blend.srcBlend = RenderBlend::SRC1_ALPHA;
            blend.dstBlend = RenderBlend::INV_SRC1_ALPHA;
        }
        if (params.coverageAccumulate) {
            blend.blendEnabled = true;
            blend.dstBlendAlpha = RenderBlend::ONE;
        }
    } else {
        desc.renderTargetCount = 2;
        desc.renderTargetFormat[0] = color;
        desc.renderTargetFormat[1] = color;
        rhi::RenderBlendDesc& target = desc.renderTargetBlend[0];
        target = replacingBlend(kWriteRGB);
        if (params.framebufferBlend) {
            target.blendEnabled = true;
            target.srcBlend = RenderBlend::SRC_ALPHA;
            target.dstBlend = RenderBlend::INV_SRC_ALPHA;
        }
        rhi::RenderBlendDesc& coverage = desc.renderTargetBlend[1];
        coverage = replacingBlend(kWriteA);
        coverage.blendEnabled = params.coverageAccumulate;
        coverage.dstBlendAlpha = params.coverageAccumulate ? RenderBlend::ONE : RenderBlend::ZERO;
    }
    return params.device->createGraphicsPipeline(desc);
}

BoundedTextureArraySet::BoundedTextureArraySet(rhi::RenderDevice* device) {
    begin();
    addRange(rhi::RenderDescriptorRangeType::TEXTURE, 0, kBoundedTextureSlots);
    end(device);
}

std::unique_ptr<rhi::RenderPipelineLayout> createRasterPipelineLayout(rhi::RenderDevice* device,
                                                                      const ShaderLibrary& library) {
    const RasterMainSet main(library.linearSamplers, library.nearestSamplers, device->getCapabilities().raytracing,
                             nullptr);
    const TextureArraySet variableTextures(nullptr, TextureArraySet::kDeclaredCount);
    const BoundedTextureArraySet boundedTextures(nullptr);
    const DescriptorSetBuilder& textures = device->getCapabilities().descriptorIndexing
                                               ? static_cast<const DescriptorSetBuilder&>(variableTextures)
                                               : boundedTextures;
    const FramebufferSet framebuffer(nullptr);
    PipelineLayoutBuilder builder;
    builder.begin();
    builder.addPushConstant(kRasterPushConstantBytes,
                            rhi::RenderShaderStageFlag::VERTEX | rhi::RenderShaderStageFlag::PIXEL);
    builder.addDescriptorSet(main);
    builder.addDescriptorSet(textures);
    builder.addDescriptorSet(textures);
    builder.addDescriptorSet(framebuffer);
    rhi::RenderPipelineLayoutDesc desc = builder.end();
    desc.allowInputLayout = true;
    return device->createPipelineLayout(desc);
}

}  // namespace Prism
