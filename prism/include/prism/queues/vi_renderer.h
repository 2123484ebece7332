#pragma once
// Draws the image the VI shows into the bound swap-chain framebuffer: the console's video frame
// keeps its 4:3 shape (widened by the horizontal resolution scale) as large as the swap chain
// allows, and the VI's horizontal and vertical video ranges place the image inside that frame, or
// fill it when the borders are removed.

#include <array>
#include <cstdint>
#include <memory>

#include "prism/configuration.h"
#include "prism/shaders/effect_descriptor_sets.h"
#include "prism/shaders/shader_library.h"
#include "prism/vi.h"
#include "rhi/render_interface.h"

namespace Prism {

struct VIPlacement {
    // Where the image goes in the swap chain, in pixels.
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    // The part of the texture shown, in texels from its top-left corner.
    float videoWidth = 0.0f;
    float videoHeight = 0.0f;
};

// Empty (zero width) when the swap chain has no area or the VI shows no pixels.
VIPlacement placeVIImage(const VI& vi, std::array<float, 2> resolutionScale, uint32_t downsampleMultiplier,
                         uint32_t swapChainWidth, uint32_t swapChainHeight, bool removeBorders);

struct VIRenderParams {
    rhi::RenderDevice* device = nullptr;
    rhi::RenderCommandList* commandList = nullptr;
    rhi::RenderTexture* texture = nullptr;  // in the shader-read layout
    rhi::RenderSwapChain* swapChain = nullptr;
    const ShaderLibrary* shaderLibrary = nullptr;
    std::array<float, 2> resolutionScale = {1.0f, 1.0f};
    uint32_t downsampleMultiplier = 1;
    uint32_t textureWidth = 0;
    uint32_t textureHeight = 0;
    UserConfiguration::Filtering filtering = UserConfiguration::Filtering::AntiAliasedPixelScaling;
    const VI* vi = nullptr;
    bool removeBorders = false;
};

class VIRenderer {
public:
    // The swap-chain framebuffer must be bound.
    void render(const VIRenderParams& params);

private:
    // One descriptor set per filtering, since the sampler is fixed in the pipeline's layout. The
    // image is written into it on every draw: a target's texture may be remade at the address of
    // the one drawn last.
    std::array<std::unique_ptr<VideoInterfaceDescriptorSet>, 3> sets_;
};

}  // namespace Prism
