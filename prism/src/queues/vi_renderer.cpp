#include "prism/queues/vi_renderer.h"

#include <algorithm>
#include <cmath>

namespace Prism {

namespace {

// The console's NTSC picture: 640 output pixels from H_START 108, 480 half-lines from V_START 37.
constexpr uint32_t kFrameLeft = 108;
constexpr uint32_t kFrameTop = 37;
constexpr float kFrameWidth = 640.0f;
constexpr float kFrameHalfLines = 480.0f;

struct VideoInterfaceCB {
    float videoResolution[2];
    float textureResolution[2];
    float gamma;
};
static_assert(sizeof(VideoInterfaceCB) == 20);

}  // namespace

VIPlacement placeVIImage(const VI& vi, std::array<float, 2> resolutionScale, uint32_t downsampleMultiplier,
                         uint32_t swapChainWidth, uint32_t swapChainHeight, bool removeBorders) {
    const uint32_t hStart = (vi.hStart >> 16) & 0x3FF;
    const uint32_t hEnd = vi.hStart & 0x3FF;
    const uint32_t vStart = (vi.vStart >> 16) & 0x3FF;
    const uint32_t vEnd = vi.vStart & 0x3FF;
    const uint32_t xScale = vi.xScale & 0xFFF;
    const uint32_t yScale = vi.yScale & 0xFFF;
    if (swapChainWidth == 0 || swapChainHeight == 0 || hEnd <= hStart || vEnd <= vStart || xScale == 0 || yScale == 0 ||
        downsampleMultiplier == 0 || !(resolutionScale[0] > 0.0f) || !(resolutionScale[1] > 0.0f)) {
        return {};
    }
    VIPlacement placement;
    const float nativeWidth = float((hEnd - hStart) * xScale) / 1024.0f;
    const float nativeHeight = float(((vEnd - vStart) >> 1) * yScale) / 1024.0f;
    placement.videoWidth = nativeWidth * resolutionScale[0] / float(downsampleMultiplier);
    placement.videoHeight = nativeHeight * resolutionScale[1] / float(downsampleMultiplier);

    // The frame is 4:3 at a uniform scale and wider by the ratio of the two scales.
    const float swapWidth = float(swapChainWidth);
    const float swapHeight = float(swapChainHeight);
    const float aspectWidth = 4.0f * resolutionScale[0];
    const float aspectHeight = 3.0f * resolutionScale[1];
    float frameWidth = swapWidth;
    float frameHeight = swapHeight;
    if (swapWidth * aspectHeight >= swapHeight * aspectWidth) {
        frameWidth = swapHeight * aspectWidth / aspectHeight;
    } else {
        frameHeight = swapWidth * aspectHeight / aspectWidth;
    }
    const float frameX = (swapWidth - frameWidth) * 0.5f;
    const float frameY = (swapHeight - frameHeight) * 0.5f;
    if (removeBorders) {
        placement.x = frameX;
        placement.y = frameY;
        placement.width = frameWidth;
        placement.height = frameHeight;
        return placement;
    }
    placement.x = frameX + (float(hStart) - float(kFrameLeft)) * frameWidth / kFrameWidth;
    placement.y = frameY + (float(vStart) - float(kFrameTop)) * frameHeight / kFrameHalfLines;
    placement.width = float(hEnd - hStart) * frameWidth / kFrameWidth;
    placement.height = float(vEnd - vStart) * frameHeight / kFrameHalfLines;
    return placement;
}

void VIRenderer::render(const VIRenderParams& params) {
    const VIPlacement placement =
        placeVIImage(*params.vi, params.resolutionScale, params.downsampleMultiplier, params.swapChain->getWidth(),
                     params.swapChain->getHeight(), params.removeBorders);
    if (placement.width <= 0.0f || placement.height <= 0.0f || params.texture == nullptr || params.textureWidth == 0 ||
        params.textureHeight == 0) {
        return;
    }
    const ShaderLibrary& library = *params.shaderLibrary;
    const auto index = static_cast<uint32_t>(params.filtering);
    const PipelineAndLayout* pipelines[] = {&library.videoInterfaceNearest, &library.videoInterfaceLinear,
                                            &library.videoInterfacePixelScaling};
    const rhi::RenderSampler* samplers[] = {library.videoInterfaceNearestSampler.get(),
                                            library.videoInterfaceLinearSampler.get(),
                                            library.videoInterfaceLinearSampler.get()};
    if (index >= sets_.size() || pipelines[index]->pipeline == nullptr) {
        return;
    }
    auto& set = sets_[index];
    if (set == nullptr) {
        set = std::make_unique<VideoInterfaceDescriptorSet>(params.device, samplers[index]);
    }
    set->set()->setTexture(set->input, params.texture, rhi::RenderTextureLayout::SHADER_READ);

    rhi::RenderCommandList* list = params.commandList;
    list->setGraphicsPipelineLayout(pipelines[index]->layout.get());
    list->setPipeline(pipelines[index]->pipeline.get());
    list->setGraphicsDescriptorSet(set->set(), 0);
    const VideoInterfaceCB constants = {
        {placement.videoWidth, placement.videoHeight}, {float(params.textureWidth), float(params.textureHeight)}, 1.0f};
    list->setGraphicsPushConstants(0, &constants);
    const rhi::RenderViewport viewport{placement.x, placement.y, placement.width, placement.height, 0.0f, 1.0f};
    list->setViewports(&viewport, 1);
    const auto clampTo = [](float value, uint32_t limit) { return int32_t(std::clamp(value, 0.0f, float(limit))); };
    const uint32_t width = params.swapChain->getWidth();
    const uint32_t height = params.swapChain->getHeight();
    const rhi::RenderRect scissor{clampTo(std::floor(placement.x), width), clampTo(std::floor(placement.y), height),
                                  clampTo(std::ceil(placement.x + placement.width), width),
                                  clampTo(std::ceil(placement.y + placement.height), height)};
    list->setScissors(&scissor, 1);
    list->drawInstanced(3, 1, 0, 0);
}

}  // namespace Prism
