#include "prism/shaders/raster_ubershader.h"

#include <algorithm>

#include "prism/application/thread_utilities.h"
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
      highPrecisionColor_(library.highPrecisionColor),
      colorFormat_(library.colorFormat()) {
    const rhi::RenderDeviceCapabilities& capabilities = device->getCapabilities();
    target_.dualSourceBlending = capabilities.dualSourceBlending;
    target_.boundedTextures = !capabilities.descriptorIndexing;
    target_.multisampled = multisampling.sampleCount > 1;
    // Only SPIR-V is embedded in this build; any other format leaves every pipeline missing, which
    // waitForPipelines reports.
    if (shaderFormat != rhi::RenderShaderFormat::SPIRV) {
        jobs_.fill(JobState::Built);
        for (std::atomic<bool>& built : built_) {
            built.store(true);
        }
        firstPipelineCreated_ = true;
        return;
    }
    vertexShader_ = createRasterShader(device, RasterShaderId::UberVS, "VSMain");
    pixelShader_ = createRasterShader(device, ubershaderPixelShader(target_), "PSMain");
    pipelineLayout = createRasterPipelineLayout(device, library);

    // Without pipeline threads each pipeline is built by the first that asks for it, in no set
    // order, and waitForPipelines builds the rest.
    if (pipelineThreadCount == 0) {
        firstPipelineCreated_ = true;
        return;
    }
    workerLists_.resize(std::min(pipelineThreadCount, kVariantCount));
    for (uint32_t k = 0; k < kVariantCount; k++) {
        workerLists_[k % pipelineThreadCount].push_back(k);
    }
    workerLists_.back().push_back(kPostBlendJob);
    for (uint32_t i = 0; i < workerLists_.size(); i++) {
        threads_.emplace_back([this, i] { runPipelineThread(i); });
    }
}

RasterUbershader::~RasterUbershader() {
    // Nothing draws with it any more: what no thread has started is left unbuilt, and only the
    // builds under way are waited for.
    {
        std::lock_guard lock(mutex_);
        for (JobState& job : jobs_) {
            job = job == JobState::Waiting ? JobState::Built : job;
        }
        firstPipelineCreated_ = true;
    }
    jobsChanged_.notify_all();
    waitForPipelines();
}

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

void RasterUbershader::runPipelineThread(uint32_t list) {
    // The first frames draw with their specialised programs while the ubershader is being built
    // (see FramebufferRenderer::choosePipelines): all of it is built in the background, behind
    // the set-up, the first frames and the game. Named, so that a fault report does not show the
    // name of the thread that started it.
    setCurrentThreadName("Prism Pipeline");
    setCurrentThreadPriority(ThreadPriority::Lowest);
    for (const uint32_t job : workerLists_[list]) {
        claimAndBuild(job);
    }
}

void RasterUbershader::claimAndBuild(uint32_t job) {
    {
        std::unique_lock lock(mutex_);
        // Variant 0 goes first, alone: the driver's first pipeline of a layout and a shader pair
        // is the one that pays for their set-up, which every later one then shares.
        if (job != 0) {
            jobsChanged_.wait(lock, [this] { return firstPipelineCreated_; });
        }
        if (jobs_[job] != JobState::Waiting) {
            return;
        }
        jobs_[job] = JobState::Building;
    }
    build(job);
    {
        std::lock_guard lock(mutex_);
        jobs_[job] = JobState::Built;
        built_[job].store(true, std::memory_order_release);
        firstPipelineCreated_ = firstPipelineCreated_ || job == 0;
    }
    jobsChanged_.notify_all();
}

void RasterUbershader::build(uint32_t job) {
    if (job == kPostBlendJob) {
        postBlendNoiseAdd = createPostBlend(RasterShaderId::PostBlendNoiseAddPS, rhi::RenderBlendOperation::ADD);
        postBlendNoiseSubtract =
            createPostBlend(RasterShaderId::PostBlendNoiseSubtractPS, rhi::RenderBlendOperation::REV_SUBTRACT);
        postBlendNoiseNegativeSubtract =
            createPostBlend(RasterShaderId::PostBlendNoiseNegativeSubtractPS, rhi::RenderBlendOperation::REV_SUBTRACT);
        return;
    }
    records_[job] = {std::this_thread::get_id(), nextOrder_.fetch_add(1)};
    pipelines[job] = createRasterPipeline(variantParams(job));
}

void RasterUbershader::waitForJob(uint32_t job) {
    if (built_[job].load(std::memory_order_acquire)) {
        return;
    }
    claimAndBuild(job);
    std::unique_lock lock(mutex_);
    jobsChanged_.wait(lock, [&] { return jobs_[job] == JobState::Built; });
}

rhi::RenderPipeline* RasterUbershader::pipeline(uint32_t variant) {
    waitForJob(variant);
    return pipelines[variant].get();
}

RasterUbershader::PostBlendPipelines RasterUbershader::postBlendPipelines() {
    waitForJob(kPostBlendJob);
    return {postBlendNoiseAdd.get(), postBlendNoiseSubtract.get(), postBlendNoiseNegativeSubtract.get()};
}

std::unique_ptr<rhi::RenderPipeline> RasterUbershader::createPostBlend(RasterShaderId pixelShader,
                                                                       rhi::RenderBlendOperation op) {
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
    desc.renderTargetFormat[0] = colorFormat_;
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
        desc.renderTargetFormat[1] = colorFormat_;
        desc.renderTargetBlend[1].renderTargetWriteMask = 0;
    }
    return device_->createGraphicsPipeline(desc);
}

bool RasterUbershader::pipelinesBuilt() const {
    return std::all_of(built_.begin(), built_.end(),
                       [](const std::atomic<bool>& built) { return built.load(std::memory_order_acquire); });
}

bool RasterUbershader::waitForPipelines() {
    if (pipelinesWaited_) {
        return pipelinesReady_;
    }
    for (std::thread& thread : threads_) {
        thread.join();
    }
    threads_.clear();
    for (uint32_t job = 0; job < kJobCount; job++) {
        claimAndBuild(job);
    }
    // A job its thread found taken may still be building on the thread that asked for it.
    {
        std::unique_lock lock(mutex_);
        jobsChanged_.wait(lock, [this] {
            return std::all_of(jobs_.begin(), jobs_.end(), [](JobState job) { return job == JobState::Built; });
        });
    }
    pipelinesWaited_ = true;
    pipelinesReady_ = std::all_of(pipelines.begin(), pipelines.end(), created) && created(postBlendNoiseAdd) &&
                      created(postBlendNoiseSubtract) && created(postBlendNoiseNegativeSubtract);
    workerLists_.clear();
    vertexShader_.reset();
    pixelShader_.reset();
    return pipelinesReady_;
}

}  // namespace Prism
