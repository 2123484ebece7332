#include "prism/shaders/raster_shader_cache.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "prism/application/thread_utilities.h"
#include "prism/shaders/raster_pipeline_settings.h"
#include "prism/shaders/shader_library.h"

namespace Prism {

std::unique_ptr<RasterShader> specialiseRasterShader(const ShaderDescription& description,
                                                     const RasterShaderContext& context) {
    return std::make_unique<RasterShader>(description, context);
}

RasterShaderCache::RasterShaderCache(uint32_t compileThreadCount, uint32_t ubershaderThreadCount,
                                     RasterShaderFactory factory)
    : factory_(std::move(factory)), ubershaderThreadCount_(ubershaderThreadCount) {
    const uint32_t count = factory_ ? std::max(compileThreadCount, 1u) : 0u;
    workersNotWaiting_ = count;
    for (uint32_t i = 0; i < count; i++) {
        workers_.emplace_back([this] { compileWorker(); });
    }
}

RasterShaderCache::~RasterShaderCache() {
    {
        std::lock_guard lock(queueMutex_);
        running_ = false;
    }
    queueChanged_.notify_all();
    for (std::thread& worker : workers_) {
        worker.join();
    }
}

void RasterShaderCache::setup(rhi::RenderDevice* device, rhi::RenderShaderFormat shaderFormat,
                              const ShaderLibrary& library, const Multisampling& multisampling) {
    multisampling_ = multisampling;
    ubershader_.reset();
    ubershader_ =
        std::make_unique<RasterUbershader>(device, shaderFormat, multisampling, library, ubershaderThreadCount_);
    if (shaderFormat == rhi::RenderShaderFormat::SPIRV) {
        modules_.parse(ubershader_->pixelTarget());
    }
    std::lock_guard lock(queueMutex_);
    context_.device = device;
    context_.pipelineLayout = ubershader_->pipelineLayout.get();
    context_.shaderFormat = shaderFormat;
    context_.multisampling = multisampling;
    context_.modules = &modules_;
}

bool RasterShaderCache::specialisedPrograms(const ShaderDescription& description, std::vector<uint32_t>& vertexWords,
                                            std::vector<uint32_t>& pixelWords) const {
    return specialiseRasterPrograms(description, modules_, multisampling_.sampleCount >= 2, vertexWords, pixelWords);
}

void RasterShaderCache::submit(const ShaderDescription& description) {
    if (!factory_) {
        return;
    }
    {
        std::lock_guard lock(submittedMutex_);
        if (!submitted_.insert(shaderDescriptionHash(description)).second) {
            return;
        }
    }
    {
        std::lock_guard lock(queueMutex_);
        queue_.push_back(description);
    }
    queueChanged_.notify_all();
}

const RasterShader* RasterShaderCache::getGPUShader(const ShaderDescription& description) const {
    std::lock_guard lock(shaderMutex_);
    return getGPUShaderLocked(shaderDescriptionHash(description));
}

const RasterShader* RasterShaderCache::getGPUShaderLocked(uint64_t hash) const {
    const auto found = shaders_.find(hash);
    if (found == shaders_.end()) {
        return nullptr;
    }
    const rhi::RenderPipeline* pipeline = found->second->pipeline.get();
    if (pipeline == nullptr || !pipeline->isValid() || pipeline->getStatus() != 0) {
        return nullptr;
    }
    return found->second.get();
}

rhi::RenderPipeline* RasterShaderCache::pipelineFor(const ShaderDescription& description) const {
    if (const RasterShader* shader = getGPUShader(description)) {
        return shader->pipeline.get();
    }
    const RasterPipelineSettings settings = rasterPipelineSettings(description);
    return ubershader_->getPipeline(settings.depthTest, settings.depthWrite, settings.coverageAccumulate);
}

uint32_t RasterShaderCache::shaderCount() const {
    std::lock_guard lock(shaderMutex_);
    return static_cast<uint32_t>(shaders_.size());
}

void RasterShaderCache::waitForIdle() {
    std::unique_lock lock(queueMutex_);
    queue_.clear();
    // A worker that is building finishes its shader first, which on a software driver takes long
    // enough that polling would take a core from it.
    workersIdle_.wait(lock, [this] { return workersNotWaiting_ == 0; });
}

void RasterShaderCache::clear() {
    {
        std::lock_guard lock(shaderMutex_);
        shaders_.clear();
    }
    std::lock_guard lock(submittedMutex_);
    submitted_.clear();
}

const RasterShader* RasterShaderCache::waitForShader(const ShaderDescription& description) {
    if (!factory_) {
        return nullptr;
    }
    const uint64_t hash = shaderDescriptionHash(description);
    {
        std::lock_guard lock(shaderMutex_);
        if (shaders_.contains(hash)) {
            return getGPUShaderLocked(hash);
        }
    }
    {
        std::lock_guard lock(submittedMutex_);
        submitted_.insert(hash);
    }
    RasterShaderContext context;
    {
        std::lock_guard lock(queueMutex_);
        std::erase_if(queue_,
                      [hash](const ShaderDescription& queued) { return shaderDescriptionHash(queued) == hash; });
        context = context_;
    }
    // A worker may be building the same shader, but at idle priority on a busy machine that can
    // take seconds: the caller builds its own, and whichever is stored first is kept.
    buildAndStore(description, context);
    std::lock_guard lock(shaderMutex_);
    return getGPUShaderLocked(hash);
}

void RasterShaderCache::buildAndStore(const ShaderDescription& description, const RasterShaderContext& context) {
    std::unique_ptr<RasterShader> shader;
    // A compiler reports its errors by throwing; on a worker nothing else would catch them, and
    // the description must keep drawing with the ubershader.
    try {
        shader = factory_(description, context);
    } catch (const std::exception& error) {
        fprintf(stderr, "Raster shader build failed: %s; retaining ubershader.\n", error.what());
    } catch (...) {
        fprintf(stderr, "Raster shader build failed; retaining ubershader.\n");
    }
    if (shader == nullptr) {
        shader = std::make_unique<RasterShader>(description);
    }
    // The first one stored stays: a drawing thread may already hold it.
    std::lock_guard lock(shaderMutex_);
    shaders_.try_emplace(shaderDescriptionHash(description), std::move(shader));
}

void RasterShaderCache::compileWorker() {
    setCurrentThreadName("Prism Shader");
    setCurrentThreadPriority(ThreadPriority::Idle);
    while (true) {
        ShaderDescription description;
        RasterShaderContext context;
        {
            std::unique_lock lock(queueMutex_);
            if (--workersNotWaiting_ == 0) {
                workersIdle_.notify_all();
            }
            queueChanged_.wait(lock, [this] { return !running_ || !queue_.empty(); });
            workersNotWaiting_++;
            if (!running_) {
                return;
            }
            description = queue_.front();
            queue_.pop_front();
            context = context_;
        }
        buildAndStore(description, context);
    }
}

}  // namespace Prism
