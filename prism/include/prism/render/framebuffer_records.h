#pragma once
// The records the framebuffer renderer hands to the GPU, laid out byte for byte as the raster and
// vertex-test shaders read them, and the draw record it keeps per draw call between building a
// pair's draw list and recording it.

#include <array>
#include <cstdint>

#include "prism/draw_call.h"

namespace rhi {
class RenderPipeline;
}

namespace Prism {

struct FrameParams {
    std::uint32_t frameCount = 0;
    std::uint32_t viewUbershaders = 0;
    float ditherNoiseStrength = 1.0f;
};
static_assert(sizeof(FrameParams) == 12);

struct FramebufferParams {
    std::array<float, 2> resolution{};
    std::array<float, 2> resolutionScale{};
    float horizontalMisalignment = 0;
};
static_assert(sizeof(FramebufferParams) == 20);

struct RenderIndices {
    std::uint32_t instanceIndex = 0;
    std::uint32_t faceIndicesStart = 0;
    std::uint32_t rdpTileIndex = 0;
    std::uint32_t rdpTileCount = 0;
    std::uint32_t highlightColor = 0;
    bool operator==(const RenderIndices&) const = default;
};
static_assert(sizeof(RenderIndices) == 20);

// Bits of GPUTile::flags the renderer sets. Bit 0 (a copy whose tile ignores the copy's scale)
// and bit 3 (raw TMEM sampling) belong to tile flags the display-list side does not record yet.
namespace GPUTileFlag {
enum : std::uint32_t {
    HasReplacement = 1u << 1,
    FramebufferCopy = 1u << 2,
    HasMipmaps = 1u << 4,
    ShiftHalf = 1u << 5,
    ForceNearest = 1u << 6,
};
}

struct GPUTile {
    std::array<float, 2> ulScale{};
    std::array<float, 2> tcScale{};
    std::array<std::uint32_t, 2> texelShift{};
    std::array<std::uint32_t, 2> texelMask{};
    std::array<float, 3> textureDimensions{};
    std::uint32_t textureIndex = 0;
    std::uint32_t flags = 0;
    std::uint32_t padding0 = 0;
    std::uint32_t padding1 = 0;
    std::uint32_t padding2 = 0;
};
static_assert(sizeof(GPUTile) == 64);

struct RasterParams {
    std::uint32_t renderIndex = 0;
    std::array<std::uint32_t, 3> padding{};
    std::array<float, 2> screenScale{};
    std::array<float, 2> screenOffset{};
};
static_assert(sizeof(RasterParams) == 32);

struct RSPVertexTestZCB {
    std::array<float, 2> resolutionScale{};
    std::uint32_t vertexIndex = 0;
    std::uint32_t srcIndexStart = 0;
    std::uint32_t dstIndexStart = 0;
    std::uint32_t indexCount = 0;
    bool operator==(const RSPVertexTestZCB&) const = default;
};
static_assert(sizeof(RSPVertexTestZCB) == 24);

enum class RendererDrawKind : std::uint32_t {
    None = 0,  // closes a vertex-test group; nothing is drawn
    Triangles = 2,
    RawTriangles = 3,
    Rectangles = 4,
    Clear = 5,
    VertexTest = 6,
};

// Bits of RendererDraw::flags.
namespace RendererDrawFlag {
enum : std::uint8_t {
    TestGroupMember = 1u << 0,  // draws from the rewritten test indices
    PostBlendNoise = 1u << 1,
    NegativeNoise = 1u << 2,  // one noise pass instead of two
};
}

// Integer target pixels, right and bottom exclusive.
struct TargetRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    bool isEmpty() const { return left >= right || top >= bottom; }
    bool operator==(const TargetRect&) const = default;
};

struct FloatViewport {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    float minDepth = 0;
    float maxDepth = 1;
    bool operator==(const FloatViewport&) const = default;
};

struct RendererClear {
    TargetRect rect;
    std::array<float, 4> color{};  // the depth value alone in color[0] for a depth-only pair
};

// Repetitions of a rectangle across a widened screen; first 0, last 0, step 0 draws it once.
struct RepetitionRange {
    std::int32_t first = 0;
    std::int32_t last = 0;
    float step = 0;  // native pixels
    float left = 0;  // native pixels from the screen centre
    float right = 0;
    float horizontalScale = 0;  // target pixels per native pixel
    bool operator==(const RepetitionRange&) const = default;
};

struct RendererDraw {
    RendererDrawKind kind = RendererDrawKind::None;
    ShaderDescription renderParams;  // kinds 2-4
    RendererClear clear;             // kind 5
    RSPVertexTestZCB vertexTest;     // kind 6
    const rhi::RenderPipeline* pipeline = nullptr;
    std::array<float, 2> screenScale{1.0f, 1.0f};
    std::array<float, 2> screenOffset{};
    TargetRect scissor;
    RepetitionRange repetition;
    std::uint32_t start = 0;
    std::uint32_t triangleCount = 0;
    std::uint8_t flags = 0;
};

}  // namespace Prism
