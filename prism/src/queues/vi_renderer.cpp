#include "prism/queues/vi_renderer.h"

#include <cmath>

namespace Prism {

namespace vi_renderer {

struct VideoInterfaceCB {
    float videoResolution[2];
    float textureResolution[2];
    float gamma;
};
static_assert(sizeof(VideoInterfaceCB) == 20);

}  // namespace vi_renderer

VIRenderer::Fit VIRenderer::getViewportAndScissor(const rhi::RenderSwapChain& swapChain, const VI& vi,
                                                  std::array<float, 2> resolutionScale,
                                                  std::uint32_t downsampleMultiplier, bool useVIFrameSize) {
    return getViewportAndScissor(swapChain.getWidth(), swapChain.getHeight(), vi, resolutionScale, downsampleMultiplier,
                                 useVIFrameSize);
}

VIRenderer::Fit VIRenderer::getViewportAndScissor(std::uint32_t swapChainWidth, std::uint32_t swapChainHeight,
                                                  const VI& vi, std::array<float, 2> resolutionScale,
                                                  std::uint32_t downsampleMultiplier, bool useVIFrameSize) {
    const float W = float(swapChainWidth);
    const float H = float(swapChainHeight);
    std::array<float, 2> F = {320.0f, 240.0f};
    if (useVIFrameSize) {
        const auto size = vi.frameSize();
        F = {float(size[0]), float(size[1])};
    }
    const float down = float(downsampleMultiplier);
    const std::array<float, 2> S = {F[0] * resolutionScale[0] / down, F[1] * resolutionScale[1] / down};
    const float f = S[0] / S[1] < W / H ? H / S[1] : W / S[0];
    const std::array<float, 4> crop = vi.cropRect();
    const auto place = [&](float p, int axis) {
        const float image = p * F[axis] * (S[axis] / F[axis]);
        return f * (image - S[axis] / 2.0f) + (axis == 0 ? W : H) / 2.0f;
    };
    const float left = place(crop[0], 0), top = place(crop[1], 1);
    const float right = place(crop[0] + crop[2], 0), bottom = place(crop[1] + crop[3], 1);
    Fit fit;
    fit.viewport = {left, top, right - left, bottom - top, 0.0f, 1.0f};
    fit.scissor = {std::int32_t(std::lround(left)), std::int32_t(std::lround(top)), std::int32_t(std::lround(right)),
                   std::int32_t(std::lround(bottom))};
    return fit;
}

VIRenderer::Filter VIRenderer::filterFor(const ShaderLibrary& library, std::int32_t filtering) {
    switch (filtering) {
        case 0:
            return {&library.videoInterfaceNearest, library.videoInterfaceNearestSampler.get()};
        case 2:
            return {&library.videoInterfacePixelScaling, library.videoInterfaceLinearSampler.get()};
        default:
            return {&library.videoInterfaceLinear, library.videoInterfaceLinearSampler.get()};
    }
}

SampledTextureDescriptorSet& VIRenderer::descriptorSetFor(rhi::RenderDevice* device, const rhi::RenderSampler* chosen) {
    if (descriptorSet == nullptr || sampler != chosen) {
        descriptorSet = std::make_unique<SampledTextureDescriptorSet>(chosen, device);
        sampler = chosen;
    }
    return *descriptorSet;
}

void VIRenderer::render(const RenderParams& params) {
    const Filter filter = filterFor(*params.shaderLibrary, params.filtering);
    const Fit fit = getViewportAndScissor(*params.swapChain, params.vi, params.resolutionScale,
                                          params.downsampleMultiplier, params.useVIFrameSize);
    // A VI that shows no lines fits to nothing; a pass with such a viewport is invalid.
    if (!(fit.viewport.width > 0.0f) || !(fit.viewport.height > 0.0f) || !std::isfinite(fit.viewport.width) ||
        !std::isfinite(fit.viewport.height) || filter.pipeline->pipeline == nullptr) {
        return;
    }
    SampledTextureDescriptorSet& set = descriptorSetFor(params.device, filter.sampler);
    set.set()->setTexture(set.textureIndex, params.texture, rhi::RenderTextureLayout::SHADER_READ);

    rhi::RenderCommandList* list = params.commandList;
    list->setViewports(&fit.viewport, 1);
    list->setScissors(&fit.scissor, 1);
    const auto frame = params.vi.frameSize();
    const float down = float(params.downsampleMultiplier);
    const vi_renderer::VideoInterfaceCB constants = {
        {float(frame[0]) * params.resolutionScale[0] / down, float(frame[1]) * params.resolutionScale[1] / down},
        {float(params.textureWidth), float(params.textureHeight)},
        params.vi.gamma()};
    list->setPipeline(filter.pipeline->pipeline.get());
    list->setGraphicsPipelineLayout(filter.pipeline->layout.get());
    list->setGraphicsDescriptorSet(set.set(), 0);
    list->setGraphicsPushConstants(0, &constants);
    list->setVertexBuffers(0, nullptr, 0, nullptr);
    list->drawInstanced(3, 1, 0, 0);
}

}  // namespace Prism
