#pragma once
// A run of primitives drawn under one unchanged set of render attributes, and the texture tiles it
// samples.

#include "prism/subpixel_rect.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace Prism {

// Bits of the changed-attribute mask.
enum DrawAttribute : std::uint32_t {
    kAttributeZero = 0,
    kAttributeUID = 1,
    kAttributeTris = 2,
    kAttributeScissor = 5,
    kAttributeCombine = 7,
    kAttributeTexture = 8,
    kAttributeOtherMode = 9,
    kAttributeGeometryMode = 11,
    kAttributePrimColor = 12,
    kAttributeEnvColor = 13,
    kAttributeFogColor = 14,
    kAttributeFillColor = 15,
    kAttributeBlendColor = 16,
    kAttributeLights = 18,
    kAttributeFramebufferPair = 21,
    kAttributePrimDepth = 22,
    kAttributeConvert = 23,
    kAttributeKey = 24,
    kAttributeObjRenderMode = 25,
    kAttributeExtended = 26,
    kAttributeExtendedFlags = 27,
};
constexpr std::uint32_t kAllDrawAttributes = 0x0FFFFFFFu;

std::string_view drawAttributeName(std::uint32_t bit);

using Color4 = std::array<float, 4>;

// The lighting shaders' material of one draw call; material presets override it field by field.
struct Material {
    float rspLightDiffuseMix = 0;
    float reserved = 0;
    float ignoreNormalFactor = 0;
    float uvDetailScale = 1.0f;
    float reflectionFactor = 0;
    float reflectionFresnelFactor = 1.0f;
    float roughnessFactor = 0;
    float refractionFactor = 0;
    float shadowCatcherFactor = 0;
    std::array<float, 3> specularColor{0.5f, 0.5f, 0.5f};
    float specularExponent = 5.0f;
    float solidAlphaMultiplier = 1.0f;
    float shadowAlphaMultiplier = 1.0f;
    float depthOrderBias = 0;
    float depthDecalBias = 0;
    float shadowRayBias = 1.0f;
    std::array<float, 3> selfLight{};
    std::uint32_t lightGroupMaskBits = 0xFFFFFFFF;
    std::array<float, 4> diffuseColorMix{};
    std::uint32_t enabledAttributes = 0;
    bool operator==(const Material&) const = default;
};
static_assert(sizeof(Material) == 108);
// A material preset's attributes are this record; its JSON form lives with the presets.
using MaterialDescription = Material;

// The RDP's other-mode word pair.
struct OtherMode {
    std::uint32_t low = 0;
    std::uint32_t high = 0;
};

struct DrawCall {
    std::int32_t index = 0;
    std::uint16_t minWorldIndex = 0xFFFF;
    std::uint16_t maxWorldIndex = 0;
    std::uint32_t triangleCount = 0;
    SubpixelRect rect;
    std::uint16_t rectDsdx = 0;
    std::uint16_t rectDtdy = 0;
    std::uint16_t rectOriginLeft = 0x800;
    std::uint16_t rectOriginRight = 0x800;
    SubpixelRect scissor;
    std::uint16_t scissorOriginLeft = 0x800;
    std::uint16_t scissorOriginRight = 0x800;
    std::uint64_t combine = 0;
    std::uint32_t otherModeLow = 0;
    std::uint32_t otherModeHigh = 0;
    Color4 primColor{};
    std::array<float, 2> primLOD{};
    std::array<float, 2> primDepth{};
    Color4 envColor{};
    Color4 fogColor{};
    Color4 blendColor{};
    std::array<float, 3> keyCenter{};
    std::array<float, 3> keyScale{};
    std::array<std::int32_t, 6> convertK{};
    std::uint32_t fillColor = 0;
    std::uint32_t firstTile = 0;
    std::uint32_t tileCount = 0;
    std::uint32_t firstLoad = 0;
    std::uint32_t loadCount = 0;
    std::uint8_t rectKind = 0;  // the RDP's rectangle flags for a rectangle draw
    std::uint8_t scissorMode = 0;
    std::uint8_t textureOn = 0;
    std::uint8_t textureTile = 0;
    std::uint8_t textureLevels = 0;
    std::uint8_t noNearClipping = 0;
    std::uint32_t geometryMode = 0;
    std::uint32_t objRenderMode = 0;
    std::uint32_t cullBothMask = 0;
    std::uint32_t smoothShadingMask = 0;
    std::uint8_t extendedTriMode = 0;
    std::uint32_t extendedRawIndex = 0;
    std::uint32_t extendedFlags = 0;
    std::uint32_t changedAttributes = 0;
    // How the framebuffer renderer draws it: 0 leaves the widescreen choice to the renderer, 1
    // always stretches a rectangle over the widened screen, 2 never does.
    std::uint8_t stretchOverride = 0;
    // 0 none, 1 opens a group of draws hidden when the test vertex is behind the drawn depth, 2
    // closes it.
    std::uint8_t vertexTestKind = 0;
    std::uint32_t testVertexIndex = 0;
    std::uint32_t highlightColor = 0;  // the inspector's selection, RGBA8 with R on top; 0 none
    // Filled at full sync. The draw call's material block goes into the workload's material list
    // (one entry per draw call, in draw order), where the renderer reads it; kept out of here, a
    // frame of thousands of small draws stores a quarter fewer bytes for them.
    std::uint64_t shaderCombine = 0;
    std::uint64_t shaderOtherMode = 0;  // low word in the low half
    std::uint32_t shaderFlags = 0;
    std::uint32_t rectIndexStart = 0;
    std::uint32_t triangleIndexStart = 0;
    std::uint8_t interpolationEnabled = 1;
};

// The render parameters the shaders read per draw call.
struct RDPParams {
    Color4 primColor{};
    std::array<float, 2> primLOD{};
    std::array<float, 2> primDepth{};
    Color4 envColor{};
    Color4 fogColor{};
    Color4 blendColor{};
    std::array<float, 3> keyCenter{};
    std::uint32_t keyCenterPadding = 0;
    std::array<float, 3> keyScale{};
    std::array<std::int32_t, 6> convertK{};
    std::array<std::uint32_t, 3> padding{};
};
static_assert(sizeof(RDPParams) == 144);

// The shader specialisation key of a draw call.
struct ShaderDescription {
    std::uint32_t ccL = 0, ccH = 0, omL = 0, omH = 0, flags = 0;
    bool operator==(const ShaderDescription&) const = default;
};

// The key full sync prepared for the draw call (its shader combiner, other modes and flags).
inline ShaderDescription shaderDescriptionOf(const DrawCall& drawCall) {
    return {static_cast<std::uint32_t>(drawCall.shaderCombine),
            static_cast<std::uint32_t>(drawCall.shaderCombine >> 32), drawCall.otherModeLow, drawCall.otherModeHigh,
            drawCall.shaderFlags};
}

// The RDP's tile descriptor.
struct TileDescriptor {
    std::uint8_t fmt = 0;
    std::uint8_t siz = 0;
    std::uint16_t line = 0;
    std::uint16_t tmem = 0;
    std::uint8_t palette = 0;
    std::uint8_t cms = 0;
    std::uint8_t cmt = 0;
    std::uint8_t masks = 0;
    std::uint8_t maskt = 0;
    std::uint8_t shifts = 0;
    std::uint8_t shiftt = 0;
    std::uint16_t uls = 0;
    std::uint16_t ult = 0;
    std::uint16_t lrs = 0;
    std::uint16_t lrt = 0;
};

// The texel scale of a tile's shift: 2^-shift for shifts 0-10, 2^(16 - shift) for 11-15.
inline float tileShiftScale(std::uint8_t shift) {
    return shift <= 10 ? std::ldexp(1.0f, -shift) : std::ldexp(1.0f, 16 - shift);
}

struct TextureTile {
    TileDescriptor tile;
    std::uint64_t hash = 0;
    std::uint16_t sampledWidth = 0;
    std::uint16_t sampledHeight = 0;
    std::uint16_t rowTexels = 0;
    std::uint32_t tlutMode = 0;
    std::int32_t minS = INT32_MAX;
    std::int32_t minT = INT32_MAX;
    std::int32_t maxS = INT32_MIN;
    std::int32_t maxT = INT32_MIN;
    std::uint8_t readsFramebuffer = 0;
    std::uint8_t usesTileCopy = 0;
    // The tile copy's size in the tile's texels, and the pixel size and format of its image.
    std::uint16_t tileCopyWidth = 0;
    std::uint16_t tileCopyHeight = 0;
    std::uint8_t tileCopySiz = 0;
    std::uint8_t tileCopyFmt = 0;
    std::uint8_t reinterpret = 0;
    std::uint8_t exceedsTMEM = 0;
    std::uint8_t valid = 0;
};
// A workload texture tile as the draw-call records read it.
using DrawCallTile = TextureTile;

// The shaders' view of one tile.
struct RDPTile {
    std::uint32_t fmt = 0;
    std::uint32_t siz = 0;
    std::uint32_t stride = 0;
    std::uint32_t address = 0;
    std::uint32_t palette = 0;
    std::uint32_t masks = 0;
    std::uint32_t maskt = 0;
    float shifts = 0;
    float shiftt = 0;
    float uls = 0;
    float ult = 0;
    float lrs = 0;
    float lrt = 0;
    std::uint32_t cms = 0;
    std::uint32_t cmt = 0;
    std::uint32_t nativeSampler = 0;
};

}  // namespace Prism
