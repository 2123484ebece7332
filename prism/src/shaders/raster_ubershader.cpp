#include "prism/shaders/raster_ubershader.h"

#include <algorithm>

#include "prism/shaders/shader_library.h"

namespace Prism {

namespace {

std::unique_ptr<rhi::RenderShader> createRasterShader(rhi::RenderDevice* device, RasterShaderId id,
                                                      const char* entryPoint) {
    const std::span<const uint32_t> words = rasterShaderSpirv(id);
    return device->createShader(words.data(), words.size_bytes(), entryPoint, rhi::RenderShaderFormat::SPIRV);
}

bool created(const std::unique_ptr<rhi::RenderPipeline>& pipeline) {
    return pipeline != nullptr && pipeline->isValid() && pipeline->getStatus() == 0;
}

}  // namespace

RasterUbershader::RasterUbershader(rhi::RenderDevice* device, rhi::RenderShaderFormat shaderFormat,
                                   const Multisampling& multisampling, const ShaderLibrary& library,
                                   uint32_t pipelineThreadCount)
    : shaderFormat(shaderFormat),
      device_(device),
      multisampling_(multisampling),
      highPrecisionColor_(library.highPrecisionColor) {
    const rhi::RenderDeviceCapabilities& capabilities = device->getCapabilities();
    target_.dualSourceBlending = capabilities.dualSourceBlending;
    target_.boundedTextures = !capabilities.descriptorIndexing;
    target_.multisampled = multisampling.sampleCount > 1;
    // Only SPIR-V is embedded in this build; any other format leaves every pipeline missing, which
    // waitForPipelines reports.
    if (shaderFormat != rhi::RenderShaderFormat::SPIRV) {
        return;
    }
    vertexShader_ = createRasterShader(device, RasterShaderId::UberVS, "VSMain");
    pixelShader_ = createRasterShader(device, ubershaderPixelShader(target_), "PSMain");
    pipelineLayout = createRasterPipelineLayout(device, library);

    const uint32_t threadCount = std::max(pipelineThreadCount, 1u);
    workerLists_.resize(std::min(threadCount, kVariantCount));
    for (uint32_t k = 0; k < kVariantCount; k++) {
        workerLists_[k % threadCount].push_back(k);
    }
    for (uint32_t i = 0; i < workerLists_.size(); i++) {
        threads_.emplace_back([this, i] { createVariants(i); });
    }

    const rhi::RenderFormat colorFormat = library.colorFormat();
    postBlendNoiseAdd =
        createPostBlend(RasterShaderId::PostBlendNoiseAddPS, rhi::RenderBlendOperation::ADD, colorFormat);
    postBlendNoiseSubtract =
        createPostBlend(RasterShaderId::PostBlendNoiseSubtractPS, rhi::RenderBlendOperation::REV_SUBTRACT, colorFormat);
    postBlendNoiseNegativeSubtract = createPostBlend(RasterShaderId::PostBlendNoiseNegativeSubtractPS,
                                                     rhi::RenderBlendOperation::REV_SUBTRACT, colorFormat);
}

RasterUbershader::~RasterUbershader() { waitForPipelines(); }

RasterPipelineParams RasterUbershader::variantParams(uint32_t variant) const {
    RasterPipelineParams params;
    params.device = device_;
    params.pipelineLayout = pipelineLayout.get();
    params.vertexShader = vertexShader_.get();
    params.pixelShader = pixelShader_.get();
    params.framebufferBlend = true;
    params.counterClockwise = false;
    params.depthClamp = true;
    params.depthTest = (variant & 1) != 0;
    params.depthWrite = (variant & 2) != 0;
    params.coverageAccumulate = (variant & 4) != 0;
    params.highPrecisionColor = highPrecisionColor_;
    params.multisampling = multisampling_;
    return params;
}

void RasterUbershader::createVariants(uint32_t list) {
    // Variant 0 goes first, alone: the driver's first pipeline of a layout and a shader pair is
    // the one that pays for their set-up, which the other threads then share.
    if (list != 0) {
        std::unique_lock lock(mutex_);
        firstCreated_.wait(lock, [this] { return firstPipelineCreated_; });
    }
    for (const uint32_t variant : workerLists_[list]) {
        if (variant == 0) {
            std::unique_lock lock(mutex_);
            records_[0] = {std::this_thread::get_id(), nextOrder_.fetch_add(1)};
            pipelines[0] = createRasterPipeline(variantParams(0));
            firstPipelineCreated_ = true;
            lock.unlock();
            firstCreated_.notify_all();
            continue;
        }
        records_[variant] = {std::this_thread::get_id(), nextOrder_.fetch_add(1)};
        pipelines[variant] = createRasterPipeline(variantParams(variant));
    }
}

std::unique_ptr<rhi::RenderPipeline> RasterUbershader::createPostBlend(RasterShaderId pixelShader,
                                                                       rhi::RenderBlendOperation op,
                                                                       rhi::RenderFormat colorFormat) {
    const std::unique_ptr<rhi::RenderShader> shader = createRasterShader(device_, pixelShader, "PSMain");
    rhi::RenderGraphicsPipelineDesc desc;
    desc.pipelineLayout = pipelineLayout.get();
    desc.vertexShader = vertexShader_.get();
    desc.pixelShader = shader.get();
    desc.inputSlots = kRasterInputSlots;
    desc.inputSlotsCount = kRasterInputCount;
    desc.inputElements = kRasterInputElements;
    desc.inputElementsCount = kRasterInputCount;
    desc.primitiveTopology = rhi::RenderPrimitiveTopology::TRIANGLE_LIST;
    desc.cullMode = rhi::RenderCullMode::NONE;
    desc.depthEnabled = false;
    desc.depthTargetFormat = rhi::RenderFormat::D32_FLOAT;
    desc.multisampling = multisampling_;
    desc.renderTargetCount = 1;
    desc.renderTargetFormat[0] = colorFormat;
    rhi::RenderBlendDesc& blend = desc.renderTargetBlend[0];
    blend.blendEnabled = true;
    blend.srcBlend = rhi::RenderBlend::ONE;
    blend.dstBlend = rhi::RenderBlend::ONE;
    blend.blendOp = op;
    blend.srcBlendAlpha = rhi::RenderBlend::ZERO;
    blend.dstBlendAlpha = rhi::RenderBlend::ONE;
    blend.blendOpAlpha = rhi::RenderBlendOperation::ADD;
    blend.renderTargetWriteMask = 0xF;
    if (!target_.dualSourceBlending) {
        desc.renderTargetCount = 2;
        desc.renderTargetFormat[1] = colorFormat;
        desc.renderTargetBlend[1].renderTargetWriteMask = 0;
    }
    return device_->createGraphicsPipeline(desc);
}

bool RasterUbershader::waitForPipelines() {
    if (pipelinesWaited_) {
        return pipelinesReady_;
    }
    for (std::thread& thread : threads_) {
        thread.join();
    }
    threads_.clear();
    pipelinesWaited_ = true;
    pipelinesReady_ = std::all_of(pipelines.begin(), pipelines.end(), created) && created(postBlendNoiseAdd) &&
                      created(postBlendNoiseSubtract) && created(postBlendNoiseNegativeSubtract);
    workerLists_.clear();
    vertexShader_.reset();
    pixelShader_.reset();
    return pipelinesReady_;
}

}  // namespace Prism
