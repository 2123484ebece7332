#pragma once
// End to end on the device: display lists interpreted into a workload whose first framebuffer pair
// the framebuffer renderer records into a 320 x 240 render target, read back. The vertex pass runs
// in the preamble as the workload thread records it, so triangles go through the console's vertex
// transform on the GPU; the textures the list loads go through the texture cache as the program's
// do, and the draws' tiles are resolved against it.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "gpu_fixture.h"
#include "prism/render/framebuffer_renderer.h"
#include "prism/render/rsp_passes.h"
#include "prism/textures/tile_texture_uploads.h"
#include "prism_fixture.h"

namespace prism_test {

using Pixel = std::array<uint8_t, 4>;

class RenderedFrameTest : public GpuTest, protected DisplayListHarness {
protected:
    static constexpr uint32_t kWidth = 320;
    static constexpr uint32_t kHeight = 240;
    static constexpr uint32_t kColorImage = 0x100000;

    void SetUp() override;
    void TearDown() override;

    // Interprets the display list and runs the full sync; the workload it hands over is kept, the
    // textures it loads are in the cache and those unused for long are evicted, as the program's.
    Prism::Workload& interpret(const Commands& commands, uint32_t physical = 0x10000);
    // Clears the colour target to transparent black.
    void clearTarget();
    // Records the workload's first pair into the target, the vertex pass at the current frame's
    // transforms.
    void render(Prism::Workload& workload);
    std::vector<Pixel> readPixels();

    // Draws with the ubershader alone, or with each description's specialised program once built.
    bool ubershadersOnly = true;

    const Prism::RenderTargetKey colorKey{kColorImage, kWidth, 2, Prism::RenderTarget::kColor};
    const Prism::RenderTargetKey depthKey{0x200000, kWidth, 2, Prism::RenderTarget::kDepth};
    std::unique_ptr<Prism::CommandWorker> worker;
    std::unique_ptr<Prism::CommandWorker> copyWorker;
    std::unique_ptr<Prism::TextureCache> textureCache;
    std::unique_ptr<Prism::TileTextureUploads> textureUploads;
    Prism::FramebufferManager framebufferManager;
    Prism::Multisampling multisampling;
    std::unique_ptr<Prism::RasterShaderCache> shaderCache;
    std::unique_ptr<Prism::FramebufferRenderer> renderer;
    std::unique_ptr<Prism::RendererDescriptorSets> processPass;
    std::unique_ptr<Prism::BufferUploader> drawDataUploader;
    std::unique_ptr<Prism::BufferUploader> rectangleUploader;
    std::unique_ptr<Prism::BufferUploader> recordUploader;
    Prism::RenderTargetManager targets;
    Prism::RenderTarget* color = nullptr;
    Prism::RenderTarget* depth = nullptr;
    std::unique_ptr<Prism::RenderFramebufferCache> framebufferCache;
    Prism::RenderFramebufferEntry* binding = nullptr;
    Prism::WorkloadBuffers buffers;
    std::optional<Prism::Workload> handed;
    std::vector<Prism::ShaderDescription> descriptions;
    std::vector<Prism::RDPTile> tiles;
    std::vector<Prism::GPUTile> gpuTiles;
};

}  // namespace prism_test
