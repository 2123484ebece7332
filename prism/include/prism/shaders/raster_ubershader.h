#pragma once
// The raster ubershader: one vertex and pixel program pair that reads each draw's description at
// run time and so draws anything, in eight pipeline variants of fixed-function state, and the
// three pipelines that draw dither noise over a finished draw. They are created on threads of
// their own from construction on, variant 0 first and alone, the noise pipelines last. Nobody
// waits for all of them: whoever needs one asks for it and waits for that one only, building it
// on its own thread when no pipeline thread has started it yet. Until all are built the first
// frames draw with their specialised programs instead, so the pipeline threads run at low priority.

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

    // With no pipeline threads (0) nothing is built before it is asked for: a pipeline is built
    // by its first asker, and waitForPipelines builds those nobody asked for.
    RasterUbershader(rhi::RenderDevice* device, rhi::RenderShaderFormat shaderFormat,
                     const Multisampling& multisampling, const ShaderLibrary& library, uint32_t pipelineThreadCount);
    ~RasterUbershader();
    RasterUbershader(const RasterUbershader&) = delete;
    RasterUbershader& operator=(const RasterUbershader&) = delete;

    // The three noise pipelines, drawn after a draw whose dither adds noise.
    struct PostBlendPipelines {
        rhi::RenderPipeline* add = nullptr;
        rhi::RenderPipeline* subtract = nullptr;
        rhi::RenderPipeline* negativeSubtract = nullptr;
    };

    static uint32_t variantIndex(bool depthTest, bool depthWrite, bool coverageAccumulate) {
        return (depthTest ? 1u : 0u) + (depthWrite ? 2u : 0u) + (coverageAccumulate ? 4u : 0u);
    }
    // The variant, once it exists (null when the device could not create it).
    rhi::RenderPipeline* pipeline(uint32_t variant);
    rhi::RenderPipeline* getPipeline(bool depthTest, bool depthWrite, bool coverageAccumulate) {
        return pipeline(variantIndex(depthTest, depthWrite, coverageAccumulate));
    }
    // The noise pipelines, once they exist.
    PostBlendPipelines postBlendPipelines();

    // Whether all eight variants and the noise pipelines are built, without waiting.
    bool pipelinesBuilt() const;

    // Joins the pipeline threads on the first call and builds what is still unbuilt; true when all
    // eight variants and the three noise pipelines were created. Later calls return the first answer. The public pipeline
    // members may be read directly only after it.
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
    // What the pipeline threads create: the eight variants by index, then the noise pipelines.
    static constexpr uint32_t kPostBlendJob = kVariantCount;
    static constexpr uint32_t kJobCount = kVariantCount + 1;
    enum class JobState : uint8_t { Waiting, Building, Built };

    RasterPipelineParams variantParams(uint32_t variant) const;
    void runPipelineThread(uint32_t list);
    // Builds the job on the calling thread unless somebody else builds or built it.
    void claimAndBuild(uint32_t job);
    void build(uint32_t job);
    // Returns once the job is built, building it here when nobody has started it.
    void waitForJob(uint32_t job);
    std::unique_ptr<rhi::RenderPipeline> createPostBlend(RasterShaderId pixelShader, rhi::RenderBlendOperation op);

    rhi::RenderDevice* device_;
    Multisampling multisampling_;
    RasterPixelTarget target_;
    std::unique_ptr<rhi::RenderShader> vertexShader_;
    std::unique_ptr<rhi::RenderShader> pixelShader_;
    bool highPrecisionColor_;
    rhi::RenderFormat colorFormat_;
    // The jobs each pipeline thread creates, by index; the noise pipelines go to the last list.
    std::vector<std::vector<uint32_t>> workerLists_;
    std::vector<std::thread> threads_;
    std::array<VariantRecord, kVariantCount> records_{};
    std::atomic<uint32_t> nextOrder_{0};
    // Guards the job states and the first-pipeline flag; a job is built without it.
    std::mutex mutex_;
    std::condition_variable jobsChanged_;
    std::array<JobState, kJobCount> jobs_{};
    // Set once a job is built; read without the mutex once set.
    std::array<std::atomic<bool>, kJobCount> built_{};
    bool firstPipelineCreated_ = false;
    bool pipelinesReady_ = false;
    bool pipelinesWaited_ = false;
};

}  // namespace Prism
