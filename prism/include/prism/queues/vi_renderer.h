#pragma once
// The last pass of every present: the image the VI shows, fitted into the swap chain with its
// aspect kept, filtered as the user chose and gamma-corrected as the VI asks.

#include <array>
#include <cstdint>
#include <memory>

#include "prism/shaders/effect_descriptor_sets.h"
#include "prism/shaders/shader_library.h"
#include "prism/vi.h"
#include "rhi/render_interface.h"

namespace Prism {

class VIRenderer {
public:
    struct RenderParams {
        rhi::RenderDevice* device = nullptr;
        rhi::RenderCommandList* commandList = nullptr;  // recording, the swap-chain image bound
        rhi::RenderTexture* texture = nullptr;          // in the shader-read layout
        rhi::RenderSwapChain* swapChain = nullptr;
        const ShaderLibrary* shaderLibrary = nullptr;
        std::array<float, 2> resolutionScale = {1.0f, 1.0f};  // image pixels per framebuffer pixel
        std::uint32_t downsampleMultiplier = 1;
        std::uint32_t textureWidth = 0;
        std::uint32_t textureHeight = 0;
        std::int32_t filtering = 1;  // 0 nearest, 1 linear, 2 anti-aliased pixel scaling
        VI vi;
        bool useVIFrameSize = true;  // fit by the VI's frame size, else by 320 x 240
    };

    struct Fit {
        rhi::RenderViewport viewport;
        rhi::RenderRect scissor;
    };

    // The pipeline and the sampler a filtering takes; values outside 0-2 take the linear ones.
    struct Filter {
        const PipelineAndLayout* pipeline = nullptr;
        const rhi::RenderSampler* sampler = nullptr;
    };

    void render(const RenderParams& params);

    // The picture centred and as large as fits; the game editor maps the mouse with it too.
    static Fit getViewportAndScissor(const rhi::RenderSwapChain& swapChain, const VI& vi,
                                     std::array<float, 2> resolutionScale, std::uint32_t downsampleMultiplier,
                                     bool useVIFrameSize);
    static Fit getViewportAndScissor(std::uint32_t swapChainWidth, std::uint32_t swapChainHeight, const VI& vi,
                                     std::array<float, 2> resolutionScale, std::uint32_t downsampleMultiplier,
                                     bool useVIFrameSize);
    static Filter filterFor(const ShaderLibrary& library, std::int32_t filtering);
    // The sampler is fixed in the set's layout: a set is built again only for another sampler.
    SampledTextureDescriptorSet& descriptorSetFor(rhi::RenderDevice* device, const rhi::RenderSampler* chosen);

    std::unique_ptr<SampledTextureDescriptorSet> descriptorSet;
    const rhi::RenderSampler* sampler = nullptr;
};

}  // namespace Prism
