#pragma once
// Every fixed GPU program of the renderer with its pipeline layout, and the two sampler sets the
// raster layouts are built with. Nothing is compiled at run time: each shader is handed to the
// device as embedded code of the device's shader format.

#include <atomic>
#include <memory>

#include "prism/shaders/embedded_shaders.h"
#include "prism/shaders/multisampling.h"
#include "prism/shaders/sampler_set.h"
#include "rhi/render_interface.h"

namespace Prism {

struct PipelineAndLayout {
    std::unique_ptr<rhi::RenderPipeline> pipeline;
    std::unique_ptr<rhi::RenderPipelineLayout> layout;
    // Layout first, then the pipeline.
    void reset();
};

class PipelineLayoutBuilder;

class ShaderLibrary {
public:
    ShaderLibrary(bool highPrecisionColor, bool hardwareResolve);

    // Everything that does not depend on multisampling: setupSamplers, then setupPipelines.
    void setup(rhi::RenderInterface* renderInterface, rhi::RenderDevice* device);
    // The samplers alone, which the raster pipeline layouts are built with: the raster shaders
    // can start building before the library's own pipelines.
    void setupSamplers(rhi::RenderInterface* renderInterface, rhi::RenderDevice* device);
    // The pipelines that do not depend on multisampling, after setupSamplers.
    void setupPipelines();
    // The pipelines that do; called again after every change of the antialiasing setting. A
    // multisampled pipeline without a variant for the new sample count is cleared, so no
    // pipeline made for the old count stays usable.
    void setupMultisamplingPipelines(rhi::RenderInterface* renderInterface, rhi::RenderDevice* device,
                                     const Multisampling& multisampling);

    // The format of every colour target: 16 bits per channel with high precision, else 8.
    rhi::RenderFormat colorFormat() const;
    // How many pipelines the device failed to build since the library was made: a frame drawn
    // without them shows nothing.
    uint32_t failedPipelines() const { return failedPipelines_; }

    // Declared first so that they are released after every pipeline: nearest, then linear.
    SamplerSet linearSamplers;
    SamplerSet nearestSamplers;
    // The VI pass's border samplers, nearest and linear. It samples its one-level image at one
    // texel per pixel or more, so they have no anisotropic filtering and no LOD bias: either
    // would widen the footprint of a sample taken at a texel's centre into its neighbours.
    std::unique_ptr<rhi::RenderSampler> videoInterfaceNearestSampler;
    std::unique_ptr<rhi::RenderSampler> videoInterfaceLinearSampler;
    bool highPrecisionColor;
    // Whether render targets resolve through the device's resolve command rather than a draw.
    // The game editor's "Hardware Resolve" sets it on the display-list thread while the
    // workload thread resolves, and the next resolve takes it up.
    std::atomic<bool> hardwareResolve;

    // Released in reverse order.
    PipelineAndLayout bicubicScale;
    PipelineAndLayout boxFilter;
    PipelineAndLayout compose;
    PipelineAndLayout gBufferRaster;
    PipelineAndLayout changesClear;
    PipelineAndLayout changesDrawColor;
    PipelineAndLayout changesDrawDepth;
    PipelineAndLayout ramReadChanges;
    PipelineAndLayout ramReadFull;
    PipelineAndLayout reinterpret;
    PipelineAndLayout ramWriteColor;
    PipelineAndLayout ramWriteDepth;
    PipelineAndLayout ramWriteDepthMS;
    PipelineAndLayout textureFilter;
    PipelineAndLayout histogramAverage;
    PipelineAndLayout histogramClear;
    PipelineAndLayout histogramSet;
    PipelineAndLayout idleWork;
    PipelineAndLayout luminanceHistogram;
    PipelineAndLayout postProcess;
    PipelineAndLayout rspModify;
    PipelineAndLayout rspProcess;
    PipelineAndLayout rspSmoothNormal;
    PipelineAndLayout rspVertexTestZ;
    PipelineAndLayout rspVertexTestZMS;
    PipelineAndLayout rspWorld;
    PipelineAndLayout colorToDepth;
    PipelineAndLayout depthToColor;
    PipelineAndLayout colorToDepthMS;
    PipelineAndLayout depthToColorMS;
    PipelineAndLayout textureDecode;
    PipelineAndLayout coverageRestore;
    PipelineAndLayout textureCopy;
    PipelineAndLayout resolve;
    PipelineAndLayout videoInterfaceLinear;
    PipelineAndLayout videoInterfaceNearest;
    PipelineAndLayout videoInterfacePixelScaling;

private:
    struct GraphicsState;
    void createCompute(PipelineAndLayout& member, ShaderId shader, PipelineLayoutBuilder& layout);
    void createGraphics(PipelineAndLayout& member, const rhi::RenderShader* vertexShader, ShaderId pixelShader,
                        PipelineLayoutBuilder& layout, const GraphicsState& state);
    // The variant for the sample count, or the member cleared when there is none.
    void createMultisampledVariant(PipelineAndLayout& member, const rhi::RenderShader* vertexShader,
                                   const ShaderId (&variants)[3], PipelineLayoutBuilder& layout,
                                   const GraphicsState& state, uint32_t sampleCount);
    std::unique_ptr<rhi::RenderShader> createShader(ShaderId id);

    void keep(PipelineAndLayout& member, std::unique_ptr<rhi::RenderPipeline> pipeline,
              std::unique_ptr<rhi::RenderPipelineLayout> layout);

    rhi::RenderDevice* device_ = nullptr;
    rhi::RenderShaderFormat format_ = rhi::RenderShaderFormat::UNKNOWN;
    uint32_t failedPipelines_ = 0;
};

}  // namespace Prism
