#include "prism/shaders/shader_library.h"

#include "prism/framebuffers/descriptor_set_builder.h"
#include "prism/render/descriptor_layouts.h"
#include "prism/shaders/effect_descriptor_sets.h"
#include "prism/shaders/pipeline_layout_builder.h"

namespace Prism {

namespace {

namespace ShaderStage = rhi::RenderShaderStageFlag;
using Kind = rhi::RenderDescriptorRangeType;

constexpr uint32_t kFbCommonCBSize = 36;
constexpr uint32_t kBoxFilterCBSize = 24;
constexpr uint32_t kTextureDecodeCBSize = 32;
constexpr uint32_t kTextureCopyCBSize = 16;
constexpr uint32_t kVideoInterfaceCBSize = 20;
constexpr uint32_t kFbChangesDrawCommonCBSize = 8;
constexpr uint32_t kRenderTargetCopyCBSize = 4;
constexpr uint32_t kBicubicCBSize = 16;
constexpr uint32_t kTextureCBSize = 16;
constexpr uint32_t kFbReinterpretCBSize = 52;
constexpr uint32_t kHistogramAverageCBSize = 20;
constexpr uint32_t kHistogramSetCBSize = 4;
constexpr uint32_t kLuminanceHistogramCBSize = 16;
constexpr uint32_t kRSPModifyCBSize = 4;
constexpr uint32_t kRSPProcessCBSize = 16;
constexpr uint32_t kRSPSmoothNormalCBSize = 8;
constexpr uint32_t kRSPVertexTestZCBSize = 24;
constexpr uint32_t kRSPWorldCBSize = 16;
constexpr uint32_t kClampClampSampler = 8;
constexpr uint32_t kBorderSampler = 9;

}  // namespace

struct ShaderLibrary::GraphicsState {
    rhi::RenderFormat colorFormat = rhi::RenderFormat::UNKNOWN;
    uint8_t writeMask = 0xF;
    bool writesDepth = false;
    // Source over destination by the source's alpha, which keeps the destination's own alpha
    // where the source is transparent.
    bool blendsOver = false;
    Multisampling multisampling;
};

void PipelineAndLayout::reset() {
    layout.reset();
    pipeline.reset();
}

ShaderLibrary::ShaderLibrary(bool highPrecisionColor, bool hardwareResolve)
    : highPrecisionColor(highPrecisionColor), hardwareResolve(hardwareResolve) {}

rhi::RenderFormat ShaderLibrary::colorFormat() const {
    return highPrecisionColor ? rhi::RenderFormat::R16G16B16A16_UNORM : rhi::RenderFormat::R8G8B8A8_UNORM;
}

std::unique_ptr<rhi::RenderShader> ShaderLibrary::createShader(ShaderId id) {
    const ShaderBytes bytes = shaderBytes(id, format_);
    return device_->createShader(bytes.data, bytes.size, embeddedShader(id).entryPoint, format_);
}

void ShaderLibrary::createCompute(PipelineAndLayout& member, ShaderId shader, PipelineLayoutBuilder& layout) {
    auto pipelineLayout = layout.create(device_);
    auto computeShader = createShader(shader);
    rhi::RenderComputePipelineDesc desc;
    desc.pipelineLayout = pipelineLayout.get();
    desc.computeShader = computeShader.get();
    keep(member, device_->createComputePipeline(desc), std::move(pipelineLayout));
}

void ShaderLibrary::createGraphics(PipelineAndLayout& member, const rhi::RenderShader* vertexShader,
                                   ShaderId pixelShader, PipelineLayoutBuilder& layout, const GraphicsState& state) {
    auto pipelineLayout = layout.create(device_);
    auto shader = createShader(pixelShader);
    rhi::RenderGraphicsPipelineDesc desc;
    desc.pipelineLayout = pipelineLayout.get();
    desc.vertexShader = vertexShader;
    desc.pixelShader = shader.get();
    desc.depthFunction =
        state.writesDepth ? rhi::RenderComparisonFunction::ALWAYS : rhi::RenderComparisonFunction::NEVER;
    desc.depthClipEnabled = true;
    desc.depthEnabled = state.writesDepth;
    desc.depthWriteEnabled = state.writesDepth;
    desc.depthTargetFormat = state.writesDepth ? rhi::RenderFormat::D32_FLOAT : rhi::RenderFormat::UNKNOWN;
    desc.multisampling = state.multisampling;
    desc.primitiveTopology = rhi::RenderPrimitiveTopology::TRIANGLE_LIST;
    desc.cullMode = rhi::RenderCullMode::NONE;
    desc.frontFace = rhi::RenderFrontFace::CLOCKWISE;
    desc.renderTargetFormat[0] = state.colorFormat;
    rhi::RenderBlendDesc& blend = desc.renderTargetBlend[0];
    blend.blendEnabled = state.blendsOver;
    blend.srcBlend = state.blendsOver ? rhi::RenderBlend::SRC_ALPHA : rhi::RenderBlend::ONE;
    blend.dstBlend = state.blendsOver ? rhi::RenderBlend::INV_SRC_ALPHA : rhi::RenderBlend::ZERO;
    blend.blendOp = rhi::RenderBlendOperation::ADD;
    blend.srcBlendAlpha = rhi::RenderBlend::ONE;
    blend.dstBlendAlpha = state.blendsOver ? rhi::RenderBlend::INV_SRC_ALPHA : rhi::RenderBlend::ZERO;
    blend.blendOpAlpha = rhi::RenderBlendOperation::ADD;
    blend.renderTargetWriteMask = state.writeMask;
    desc.renderTargetCount = 1;
    keep(member, device_->createGraphicsPipeline(desc), std::move(pipelineLayout));
}

void ShaderLibrary::keep(PipelineAndLayout& member, std::unique_ptr<rhi::RenderPipeline> pipeline,
                         std::unique_ptr<rhi::RenderPipelineLayout> layout) {
    if (pipeline == nullptr || !pipeline->isValid() || pipeline->getStatus() != 0) {
        ++failedPipelines_;
    }
    member.reset();
    member.pipeline = std::move(pipeline);
    member.layout = std::move(layout);
}

void ShaderLibrary::createMultisampledVariant(PipelineAndLayout& member, const rhi::RenderShader* vertexShader,
                                              const ShaderId (&variants)[3], PipelineLayoutBuilder& layout,
                                              const GraphicsState& state, uint32_t sampleCount) {
    switch (sampleCount) {
        case 2:
            createGraphics(member, vertexShader, variants[0], layout, state);
            break;
        case 4:
            createGraphics(member, vertexShader, variants[1], layout, state);
            break;
        case 8:
            createGraphics(member, vertexShader, variants[2], layout, state);
            break;
        default:
            member.reset();
            break;
    }
}

void ShaderLibrary::setup(rhi::RenderInterface* renderInterface, rhi::RenderDevice* device) {
    setupSamplers(renderInterface, device);
    setupPipelines();
}

void ShaderLibrary::setupSamplers(rhi::RenderInterface* renderInterface, rhi::RenderDevice* device) {
    device_ = device;
    format_ = renderInterface->getCapabilities().shaderFormat;
    nearestSamplers.create(device, rhi::RenderFilter::NEAREST, false);
    linearSamplers.create(device, rhi::RenderFilter::LINEAR, true);
    for (auto [sampler, filter] : {std::pair{&videoInterfaceNearestSampler, rhi::RenderFilter::NEAREST},
                                   std::pair{&videoInterfaceLinearSampler, rhi::RenderFilter::LINEAR}}) {
        rhi::RenderSamplerDesc desc = SamplerSet::describe(filter, false, kBorderSampler);
        desc.mipLODBias = 0.0f;
        *sampler = device->createSampler(desc);
    }
}

void ShaderLibrary::setupPipelines() {
    auto vertexShader = createShader(ShaderId::FullscreenVS);
    const rhi::RenderSampler* nearestClamp = nearestSamplers.sampler(kClampClampSampler);
    const rhi::RenderSampler* linearClamp = linearSamplers.sampler(kClampClampSampler);

    PipelineLayoutBuilder layout;
    layout.begin();
    layout.addPushConstant(kBicubicCBSize, ShaderStage::COMPUTE);
    layout.addDescriptorSet(SampledImagePairDescriptorSet(nullptr, nearestClamp));
    createCompute(bicubicScale, ShaderId::BicubicScaleCS, layout);

    layout.begin();
    layout.addPushConstant(kBoxFilterCBSize, ShaderStage::COMPUTE);
    layout.addDescriptorSet(ImagePairDescriptorSet(nullptr));
    createCompute(boxFilter, ShaderId::BoxFilterCS, layout);

    GraphicsState lighting;
    lighting.colorFormat = rhi::RenderFormat::R32G32B32A32_FLOAT;
    lighting.blendsOver = true;
    layout.begin();
    layout.addDescriptorSet(ComposeDescriptorSet(nullptr, linearClamp));
    createGraphics(compose, vertexShader.get(), ShaderId::ComposePS, layout, lighting);

    layout.begin();
    createCompute(idleWork, ShaderId::IdleWorkCS, layout);

    layout.begin();
    layout.addDescriptorSet(CounterDescriptorSet(nullptr));
    createCompute(changesClear, ShaderId::ChangesClearCS, layout);

    layout.begin();
    layout.addPushConstant(kFbCommonCBSize, ShaderStage::COMPUTE);
    layout.addDescriptorSet(RAMWriteDescriptorSet(nullptr));
    layout.addDescriptorSet(FramebufferChangeDescriptorSet(nullptr, Kind::READ_WRITE_TEXTURE, 0));
    createCompute(ramReadChanges, ShaderId::RamReadChangesCS, layout);
    createCompute(ramReadFull, ShaderId::RamReadFullCS, layout);

    layout.begin();
    layout.addPushConstant(kFbReinterpretCBSize, ShaderStage::COMPUTE);
    layout.addDescriptorSet(ReinterpretDescriptorSet(nullptr));
    createCompute(reinterpret, ShaderId::ReinterpretCS, layout);

    layout.begin();
    layout.addPushConstant(kFbCommonCBSize, ShaderStage::COMPUTE);
    layout.addDescriptorSet(ReadbackOutputDescriptorSet(nullptr));
    layout.addDescriptorSet(ReadbackInputDescriptorSet(nullptr));
    createCompute(ramWriteColor, ShaderId::RamWriteColorCS, layout);
    createCompute(ramWriteDepth, ShaderId::RamWriteDepthCS, layout);
    createCompute(ramWriteDepthMS, ShaderId::RamWriteDepthMSCS, layout);

    layout.begin();
    layout.addPushConstant(kTextureCBSize, ShaderStage::COMPUTE);
    layout.addDescriptorSet(SampledImagePairDescriptorSet(nullptr, nearestClamp));
    createCompute(textureFilter, ShaderId::TextureFilterCS, layout);

    layout.begin();
    layout.addPushConstant(kHistogramAverageCBSize, ShaderStage::COMPUTE);
    layout.addDescriptorSet(HistogramAverageDescriptorSet(nullptr));
    createCompute(histogramAverage, ShaderId::HistogramAverageCS, layout);

    layout.begin();
    layout.addDescriptorSet(HistogramClearDescriptorSet(nullptr));
    createCompute(histogramClear, ShaderId::HistogramClearCS, layout);

    layout.begin();
    layout.addPushConstant(kHistogramSetCBSize, ShaderStage::COMPUTE);
    layout.addDescriptorSet(HistogramSetDescriptorSet(nullptr));
    createCompute(histogramSet, ShaderId::HistogramSetCS, layout);

    layout.begin();
    layout.addPushConstant(kLuminanceHistogramCBSize, ShaderStage::COMPUTE);
    layout.addDescriptorSet(LuminanceHistogramDescriptorSet(nullptr));
    createCompute(luminanceHistogram, ShaderId::LuminanceHistogramCS, layout);

    layout.begin();
    layout.addPushConstant(kRSPModifyCBSize, ShaderStage::COMPUTE);
    layout.addDescriptorSet(RSPModifySet(nullptr));
    createCompute(rspModify, ShaderId::RspModifyCS, layout);

    layout.begin();
    layout.addPushConstant(kRSPProcessCBSize, ShaderStage::COMPUTE);
    layout.addDescriptorSet(RSPProcessSet(nullptr));
    createCompute(rspProcess, ShaderId::RspProcessCS, layout);

    layout.begin();
    layout.addPushConstant(kRSPSmoothNormalCBSize, ShaderStage::COMPUTE);
    layout.addDescriptorSet(RSPSmoothNormalSet(nullptr));
    createCompute(rspSmoothNormal, ShaderId::RspSmoothNormalCS, layout);

    // The single-sample and the multisampled depth image each have a layout of their own.
    for (auto [member, shader] : {std::pair{&rspVertexTestZ, ShaderId::RspVertexTestZCS},
                                  std::pair{&rspVertexTestZMS, ShaderId::RspVertexTestZMSCS}}) {
        layout.begin();
        layout.addPushConstant(kRSPVertexTestZCBSize, ShaderStage::COMPUTE);
        layout.addDescriptorSet(RSPVertexTestZSet(nullptr));
        layout.addDescriptorSet(FramebufferSet(nullptr));
        createCompute(*member, shader, layout);
    }

    layout.begin();
    layout.addPushConstant(kRSPWorldCBSize, ShaderStage::COMPUTE);
    layout.addDescriptorSet(RSPWorldSet(nullptr));
    createCompute(rspWorld, ShaderId::RspWorldCS, layout);

    GraphicsState colorTarget;
    colorTarget.colorFormat = colorFormat();
    layout.begin();
    layout.addPushConstant(kTextureCopyCBSize, ShaderStage::PIXEL);
    layout.addDescriptorSet(SingleTextureDescriptorSet(nullptr));
    createGraphics(textureCopy, vertexShader.get(), ShaderId::TextureCopyPS, layout, colorTarget);

    layout.begin();
    layout.addPushConstant(kTextureDecodeCBSize, ShaderStage::COMPUTE);
    layout.addDescriptorSet(ImagePairDescriptorSet(nullptr));
    createCompute(textureDecode, ShaderId::TextureDecodeCS, layout);

    GraphicsState presentation;
    presentation.colorFormat = rhi::RenderFormat::B8G8R8A8_UNORM;
    const struct {
        PipelineAndLayout& member;
        const rhi::RenderSampler* sampler;
        ShaderId shader;
    } presentationPipelines[] = {
        {videoInterfaceNearest, videoInterfaceNearestSampler.get(), ShaderId::VideoInterfacePS},
        {videoInterfaceLinear, videoInterfaceLinearSampler.get(), ShaderId::VideoInterfacePS},
        {videoInterfacePixelScaling, videoInterfaceLinearSampler.get(), ShaderId::VideoInterfacePixelScalingPS},
    };
    for (const auto& row : presentationPipelines) {
        layout.begin();
        layout.addPushConstant(kVideoInterfaceCBSize, ShaderStage::PIXEL);
        layout.addDescriptorSet(SampledTextureDescriptorSet(row.sampler, nullptr));
        createGraphics(row.member, vertexShader.get(), row.shader, layout, presentation);
    }
}

void ShaderLibrary::setupMultisamplingPipelines(rhi::RenderInterface* renderInterface, rhi::RenderDevice* device,
                                                const Multisampling& multisampling) {
    device_ = device;
    format_ = renderInterface->getCapabilities().shaderFormat;
    auto vertexShader = createShader(ShaderId::FullscreenVS);
    const bool multisampled = multisampling.sampleCount > 1;

    GraphicsState target;
    target.colorFormat = colorFormat();
    target.multisampling = multisampling;
    GraphicsState singleSample;
    singleSample.colorFormat = colorFormat();

    PipelineLayoutBuilder layout;
    if (device->getCapabilities().dualSourceBlending) {
        coverageRestore.reset();
    } else {
        GraphicsState alphaOnly = target;
        alphaOnly.writeMask = 0x8;
        layout.begin();
        layout.addDescriptorSet(SingleTextureDescriptorSet(nullptr));
        createGraphics(coverageRestore, vertexShader.get(),
                       multisampled ? ShaderId::CoverageRestoreMSPS : ShaderId::CoverageRestorePS, layout, alphaOnly);
    }

    GraphicsState depthTarget = target;
    depthTarget.writesDepth = true;
    for (bool depth : {false, true}) {
        layout.begin();
        layout.addPushConstant(kFbChangesDrawCommonCBSize, ShaderStage::PIXEL);
        layout.addDescriptorSet(FramebufferChangeDescriptorSet(nullptr, Kind::TEXTURE, 1));
        if (depth) {
            createGraphics(changesDrawDepth, vertexShader.get(), ShaderId::ChangesDrawDepthPS, layout, depthTarget);
        } else {
            createGraphics(changesDrawColor, vertexShader.get(), ShaderId::ChangesDrawColorPS, layout, target);
        }
    }

    GraphicsState singleSampleDepth = singleSample;
    singleSampleDepth.writesDepth = true;
    layout.begin();
    layout.addPushConstant(kRenderTargetCopyCBSize, ShaderStage::PIXEL);
    layout.addDescriptorSet(SingleTextureDescriptorSet(nullptr));
    createGraphics(depthToColor, vertexShader.get(), ShaderId::DepthToColorPS, layout, singleSample);
    createMultisampledVariant(depthToColorMS, vertexShader.get(),
                              {ShaderId::DepthToColorMS2PS, ShaderId::DepthToColorMS4PS, ShaderId::DepthToColorMS8PS},
                              layout, target, multisampling.sampleCount);
    createGraphics(colorToDepth, vertexShader.get(), ShaderId::ColorToDepthPS, layout, singleSampleDepth);
    createMultisampledVariant(colorToDepthMS, vertexShader.get(),
                              {ShaderId::ColorToDepthMS2PS, ShaderId::ColorToDepthMS4PS, ShaderId::ColorToDepthMS8PS},
                              layout, depthTarget, multisampling.sampleCount);

    GraphicsState blendedTarget = target;
    blendedTarget.blendsOver = true;
    layout.begin();
    layout.addDescriptorSet(PostProcessDescriptorSet(nullptr, linearSamplers.sampler(kClampClampSampler)));
    createGraphics(postProcess, vertexShader.get(), ShaderId::PostProcessPS, layout, blendedTarget);

    // Its texture arrays are variable-sized; a device without descriptor indexing cannot hold
    // them, and the pipeline stays empty there rather than half-made.
    if (device->getCapabilities().descriptorIndexing) {
        layout.begin();
        layout.addDescriptorSet(
            RasterMainSet(linearSamplers, nearestSamplers, device->getCapabilities().raytracing, nullptr));
        layout.addDescriptorSet(TextureArraySet(nullptr, TextureArraySet::kDeclaredCount));
        layout.addDescriptorSet(TextureArraySet(nullptr, TextureArraySet::kDeclaredCount));
        layout.addDescriptorSet(FramebufferSet(nullptr));
        createGraphics(gBufferRaster, vertexShader.get(), ShaderId::GBufferRasterPS, layout, blendedTarget);
    } else {
        gBufferRaster.reset();
    }

    // The resolve draws into a single-sample target; only its variant follows the sample count.
    layout.begin();
    layout.addPushConstant(kTextureCopyCBSize, ShaderStage::PIXEL);
    layout.addDescriptorSet(SingleTextureDescriptorSet(nullptr));
    createMultisampledVariant(resolve, vertexShader.get(),
                              {ShaderId::ResolveMS2PS, ShaderId::ResolveMS4PS, ShaderId::ResolveMS8PS}, layout,
                              singleSample, multisampling.sampleCount);
}

}  // namespace Prism
