// What every raster program reads: the per-draw records the framebuffer renderer uploads, the
// draw's texture set and the framebuffer set. Record layouts match the CPU side byte for byte.

struct RDPParams {
    vec4 primColor;
    vec2 primLOD;  // LOD fraction, minimum level
    vec2 primDepth;  // depth, delta
    vec4 envColor;
    vec4 fogColor;
    vec4 blendColor;
    vec3 keyCenter;
    uint keyCenterPadding;
    vec3 keyScale;
    int convertK[6];
    uint padding[3];
};

struct RDPTile {
    uint fmt;
    uint siz;
    uint stride;
    uint address;
    uint palette;
    uint masks;  // 1 << mask, 0 without a mask
    uint maskt;
    float shifts;  // scale the tile's shift applies to the coordinate
    float shiftt;
    float uls;  // 10.2 fixed point values as floats
    float ult;
    float lrs;
    float lrt;
    uint cms;  // bit 0 mirror, bit 1 clamp
    uint cmt;
    uint nativeSampler;
};

struct GPUTile {
    vec2 ulScale;
    vec2 tcScale;
    uvec2 texelShift;
    uvec2 texelMask;
    vec3 textureDimensions;
    uint textureIndex;
    uint flags;
    uint padding0;
    uint padding1;
    uint padding2;
};

struct RenderIndices {
    uint instanceIndex;
    uint faceIndicesStart;
    uint rdpTileIndex;
    uint rdpTileCount;
    uint highlightColor;
};

struct RenderParams {
    uint ccL;
    uint ccH;
    uint omL;
    uint omH;
    uint flags;
};

layout(set = 0, binding = 1) uniform FrameParamsBlock {
    uint frameCount;
    uint viewUbershaders;
    float ditherNoiseStrength;
} FrameParams;
layout(set = 0, binding = 2, std430) readonly buffer RDPParamsBlock { RDPParams instanceRDPParams[]; };
layout(set = 0, binding = 3, std430) readonly buffer RDPTileBlock { RDPTile RDPTiles[]; };
layout(set = 0, binding = 4, std430) readonly buffer GPUTileBlock { GPUTile GPUTiles[]; };
layout(set = 0, binding = 5, std430) readonly buffer RenderIndicesBlock { RenderIndices instanceRenderIndices[]; };
layout(set = 0, binding = 6, std430) readonly buffer RenderParamsBlock { RenderParams DynamicRenderParams[]; };
// The draw's textures: its first tile's at place 0, its second's at place 1.
#ifdef TEXTURE_SLOTS
// Devices without descriptor indexing bind a fixed number of textures.
layout(set = 1, binding = 0) uniform texture2D gTextures[TEXTURE_SLOTS];
#else
layout(set = 1, binding = 0) uniform texture2D gTextures[];
#endif
#ifdef MULTISAMPLED
layout(set = 3, binding = 2) uniform texture2DMS gBackgroundDepth;
#else
layout(set = 3, binding = 2) uniform texture2D gBackgroundDepth;
#endif

layout(push_constant) uniform RasterParams {
    uint renderIndex;
    uint padding[3];
    vec2 screenScale;
    vec2 screenOffset;
} rasterParams;

// The specialised programs carry the draw's description as constants the specialiser folds;
// the ubershader reads it from the draw's entry.
#ifndef UBERSHADER
layout(constant_id = 0) const uint rpOtherModeL = 0u;
layout(constant_id = 1) const uint rpOtherModeH = 0u;
layout(constant_id = 2) const uint rpColorCombinerL = 0u;
layout(constant_id = 3) const uint rpColorCombinerH = 0u;
layout(constant_id = 4) const uint rpFlagsValue = 0u;
#endif

RenderParams drawRenderParams() {
#ifdef UBERSHADER
    return DynamicRenderParams[rasterParams.renderIndex];
#else
    return RenderParams(rpColorCombinerL, rpColorCombinerH, rpOtherModeL, rpOtherModeH, rpFlagsValue);
#endif
}

uint fieldOf(uint word, uint shift, uint width) {
    return (word >> shift) & ((1u << width) - 1u);
}

// Shader flags of the draw.
const uint kFlagRectangle = 1u << 0;
const uint kFlagSmoothShading = 1u << 3;
const uint kFlagNativeLinear = 1u << 4;

// Other-mode fields.
uint cycleType(RenderParams rp) {
    return fieldOf(rp.omH, 20u, 2u);
}
const uint kCycleOne = 0u;
const uint kCycleTwo = 1u;
const uint kCycleCopy = 2u;
