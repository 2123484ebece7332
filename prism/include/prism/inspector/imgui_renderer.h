#pragma once
// Draws ImGui's draw data through the render interface: the font atlas uploaded as a texture (again
// whenever the host rebuilt the atlas and cleared its texture ID, as a host does that rasterises
// its font at the window's scale),
// one pipeline (position, UV and packed colour; ImGui's projection of the display; straight alpha
// blending; no depth), vertex and index buffers refilled for every recording and one scissored,
// indexed draw per draw command, all recorded into the caller's command list while its
// framebuffer is bound. Every command samples the font atlas: the interface draws no images of
// its own.

#include <imgui.h>

#include <array>
#include <cstdint>
#include <memory>

#include "prism/framebuffers/descriptor_set_builder.h"
#include "rhi/render_interface.h"

namespace Prism {

class ImGuiRenderer {
public:
    // Builds and uploads the current ImGui context's font atlas (waiting for the upload) and
    // creates the pipeline for framebuffers of `targetFormat`.
    ImGuiRenderer(rhi::RenderDevice* device, rhi::RenderFormat targetFormat);
    ~ImGuiRenderer();
    ImGuiRenderer(const ImGuiRenderer&) = delete;
    ImGuiRenderer& operator=(const ImGuiRenderer&) = delete;

    // Records nothing for an empty display or draw data without vertices. The GPU must have
    // finished the recording before last when this is called again: the buffers of two
    // recordings take turns.
    void render(rhi::RenderCommandList* list, const ImDrawData& drawData);

private:
    struct GeometryBuffers {
        std::unique_ptr<rhi::RenderBuffer> vertices;
        std::unique_ptr<rhi::RenderBuffer> indices;
        uint64_t vertexBytes = 0;
        uint64_t indexBytes = 0;
    };

    // The atlas's texture and the descriptor set that samples it. A replaced one stays until the
    // GPU is done with the recordings that sampled it.
    struct FontBinding {
        std::unique_ptr<rhi::RenderTexture> texture;
        std::unique_ptr<DescriptorSetBuilder> set;
    };

    FontBinding uploadFontAtlas();
    void createPipeline(rhi::RenderFormat targetFormat);
    void fillGeometry(GeometryBuffers& buffers, const ImDrawData& drawData);
    void setRenderState(rhi::RenderCommandList* list, const GeometryBuffers& buffers, const ImDrawData& drawData,
                        uint32_t framebufferWidth, uint32_t framebufferHeight);

    rhi::RenderDevice* device_;
    std::unique_ptr<rhi::RenderSampler> sampler_;
    FontBinding font_;
    // Replaced bindings of the last two recordings, which the GPU may still be drawing.
    std::array<FontBinding, 2> retiredFonts_;
    std::unique_ptr<rhi::RenderPipelineLayout> layout_;
    std::unique_ptr<rhi::RenderPipeline> pipeline_;
    std::array<GeometryBuffers, 2> geometry_;
    uint32_t nextGeometry_ = 0;
};

}  // namespace Prism
