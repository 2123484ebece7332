#pragma once
// One RDP draw through the raster ubershader on a small target: the draw's records, its tiles'
// textures, a full-target rectangle, and the target read back as RGBA8.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "gpu_fixture.h"
#include "prism/draw_call.h"
#include "prism/render/descriptor_layouts.h"
#include "prism/shaders/raster_pipeline.h"
#include "prism/shaders/raster_shaders.h"

namespace prism_test {

struct RasterTile {
    Prism::RDPTile tile;
    uint32_t width, height;
    std::vector<uint8_t> rgba;  // width x height texels, 4 bytes each
};

struct RasterDraw {
    Prism::ShaderDescription description;
    Prism::RDPParams params;
    std::array<float, 4> shade{};
    // Texel coordinates at the target's upper-left corner and their steps per pixel.
    std::array<float, 2> st{};
    std::array<float, 2> step{1.0f, 1.0f};
    float depth = 0.5f;
};

class RasterTest : public GpuTest {
protected:
    static constexpr uint32_t kSize = 8;
    void SetUp() override;
    void TearDown() override;

    void setTiles(const std::vector<RasterTile>& tiles);
    void clearTarget(std::array<uint8_t, 4> color, float depth);
    // With the fixture's ubershader variant of the description, or with the pipeline given (made
    // with a layout like the fixture's).
    void draw(const RasterDraw& draw, const rhi::RenderPipeline* pipeline = nullptr);
    std::vector<uint8_t> readColor();
    // The fixture's ubershader pipeline of a variant (RasterUbershader::variantIndex), made at
    // its first use.
    const rhi::RenderPipeline* variantPipeline(uint32_t variant);

    std::unique_ptr<rhi::RenderPipelineLayout> layout;
    std::unique_ptr<rhi::RenderShader> vertexShader, pixelShader;
    std::unique_ptr<rhi::RenderPipeline> pipelines[8];
    std::unique_ptr<Prism::RasterMainSet> mainSet;
    std::unique_ptr<Prism::BoundedTextureArraySet> textureSet, tmemSet;
    std::unique_ptr<Prism::FramebufferSet> framebufferSet;
    std::unique_ptr<rhi::RenderTexture> color, depth, dummy;
    std::unique_ptr<rhi::RenderFramebuffer> framebuffer;
    std::vector<std::unique_ptr<rhi::RenderTexture>> tileTextures;
    std::vector<std::unique_ptr<rhi::RenderBuffer>> buffers;
    std::vector<Prism::RDPTile> tiles;
    std::vector<std::array<uint32_t, 2>> tileSizes;
};

}  // namespace prism_test
