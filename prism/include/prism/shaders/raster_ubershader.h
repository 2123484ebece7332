#pragma once
// The raster ubershader: one vertex and pixel program pair that reads each draw's description at
// run time and so draws anything, in eight pipeline variants of fixed-function state, and the
// three pipelines that draw dither noise over a finished draw. The variants are created on
// threads of their own from construction on; nothing reads them before waitForPipelines.

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "prism/shaders/multisampling.h"
#include "prism/shaders/raster_pipeline.h"
#include "prism/shaders/raster_shaders.h"
#include "rhi/render_interface.h"

namespace Prism {

class ShaderLibrary;

class RasterUbershader {
public:
    static constexpr uint32_t kVariantCount = 8;

    // Which thread made a variant, and its place in the order the variants were made.
    struct VariantRecord {
        std::thread::id thread;
        uint32_t order = 0;
    };

    RasterUbershader(rhi::RenderDevice* device, rhi::RenderShaderFormat shaderFormat,
                     const Multisampling& multisampling, const ShaderLibrary& library, uint32_t pipelineThreadCount);
    ~RasterUbershader();
    RasterUbershader(const RasterUbershader&) = delete;
    RasterUbershader& operator=(const RasterUbershader&) = delete;

    static uint32_t variantIndex(bool depthTest, bool depthWrite, bool coverageAccumulate) {
        return (depthTest ? 1u : 0u) + (depthWrite ? 2u : 0u) + (coverageAccumulate ? 4u : 0u);
    }
    rhi::RenderPipeline* getPipeline(bool depthTest, bool depthWrite, bool coverageAccumulate) const {
        return pipelines[variantIndex(depthTest, depthWrite, coverageAccumulate)].get();
    }

    // Joins the pipeline threads on the first call; true when all eight variants and the three
    // noise pipelines were created. Later calls return the first answer.
    bool waitForPipelines();

    // The device's pixel target: the family and texture binding every raster program of this
    // device is built for.
    const RasterPixelTarget& pixelTarget() const { return target_; }
    // Valid only after waitForPipelines.
    const std::array<VariantRecord, kVariantCount>& variantRecords() const { return records_; }

    std::unique_ptr<rhi::RenderPipelineLayout> pipelineLayout;
    std::array<std::unique_ptr<rhi::RenderPipeline>, kVariantCount> pipelines;
    std::unique_ptr<rhi::RenderPipeline> postBlendNoiseAdd;
    std::unique_ptr<rhi::RenderPipeline> postBlendNoiseSubtract;
    std::unique_ptr<rhi::RenderPipeline> postBlendNoiseNegativeSubtract;
    rhi::RenderShaderFormat shaderFormat;

private:
    RasterPipelineParams variantParams(uint32_t variant) const;
    void createVariants(uint32_t list);
    std::unique_ptr<rhi::RenderPipeline> createPostBlend(RasterShaderId pixelShader, rhi::RenderBlendOperation op,
                                                         rhi::RenderFormat colorFormat);

    rhi::RenderDevice* device_;
    Multisampling multisampling_;
    RasterPixelTarget target_;
    std::unique_ptr<rhi::RenderShader> vertexShader_;
    std::unique_ptr<rhi::RenderShader> pixelShader_;
    bool highPrecisionColor_;
    // The variants each pipeline thread creates, by index.
    std::vector<std::vector<uint32_t>> workerLists_;
    std::vector<std::thread> threads_;
    std::array<VariantRecord, kVariantCount> records_{};
    std::atomic<uint32_t> nextOrder_{0};
    std::mutex mutex_;
    std::condition_variable firstCreated_;
    bool firstPipelineCreated_ = false;
    bool pipelinesReady_ = false;
    bool pipelinesWaited_ = false;
};

}  // namespace Prism
