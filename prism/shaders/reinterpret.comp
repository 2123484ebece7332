#version 450
#extension GL_EXT_samplerless_texture_functions : require
#extension GL_GOOGLE_include_directive : require
// Reads a framebuffer's tile copy the way a texture load under another pixel size or format reads
// its RAM: each source pixel is encoded into the bits the RDP would have stored (with its dither),
// those bits are regrouped into texels of the destination size, first texel in the high bits, and
// each texel is decoded in the destination format, through the palette for colour-indexed ones.
// The regrouping follows from the two sizes alone; sampleScale states the same ratio for the
// draws that sample the result.
#include "rdp_pixels.glsl"

layout(local_size_x = 8, local_size_y = 8) in;
layout(set = 0, binding = 1) uniform texture2D gInputColor;
layout(set = 0, binding = 2) uniform utexture1D gInputTLUT;
layout(set = 0, binding = 3) writeonly uniform image2D gOutput;
layout(push_constant) uniform FbReinterpretCB {
    uvec2 resolution;
    float sampleScale;
    uint srcSiz;
    uint srcFmt;
    uint dstSiz;
    uint dstFmt;
    uint tlutFormat;  // 0 no palette, else the palette's look-up type + 1
    uint ditherPattern;
    uint ditherRandomSeed;
    uvec2 ditherOffset;
    uint usesHDR;
} cb;

const uint kFormatCI = 2u;
const uint kDepthFormat = 5u;
const uint kFormatIA = 3u;
const uint kTlutIA16 = 3u;

uint bitsOf(uint siz) {
    return 4u << siz;
}

// A source pixel's stored bits: a depth image's tile copy already holds its depth words as
// RGBA5551 colour, so depth encodes as colour.
uint sourceBits(ivec2 p) {
    ivec2 last = textureSize(gInputColor, 0) - 1;
    ivec2 clamped = clamp(p, ivec2(0), last);
    vec4 color = texelFetch(gInputColor, clamped, 0);
    uint dither = ditherValue(uvec2(clamped) + cb.ditherOffset, cb.ditherPattern, cb.ditherRandomSeed);
    uint fmt = cb.srcFmt == kDepthFormat ? 0u : cb.srcFmt;
    return encodeColor(color, fmt, cb.srcSiz, dither);
}

uint destinationBits(uvec2 p) {
    uint sourceSize = bitsOf(cb.srcSiz);
    uint destinationSize = bitsOf(cb.dstSiz);
    if (destinationSize <= sourceSize) {
        uint perPixel = sourceSize / destinationSize;
        uint value = sourceBits(ivec2(p.x / perPixel, p.y));
        uint field = perPixel - 1u - p.x % perPixel;
        uint mask = destinationSize == 32u ? 0xFFFFFFFFu : (1u << destinationSize) - 1u;
        return (value >> (field * destinationSize)) & mask;
    }
    uint pixels = destinationSize / sourceSize;
    uint value = 0u;
    for (uint k = 0u; k < pixels; k++) {
        value = (value << sourceSize) | sourceBits(ivec2(p.x * pixels + k, p.y));
    }
    return value;
}

uvec4 rgba16(uint v) {
    return uvec4(widen5(v >> 11), widen5((v >> 6) & 31u), widen5((v >> 1) & 31u), (v & 1u) * 255u);
}

uvec4 ia16(uint v) {
    return uvec4(uvec3(v >> 8), v & 0xFFu);
}

// Palette entries are big-endian 16-bit words, one byte per texel of the look-up texture.
uvec4 paletteColor(uint index, uint unpaletted) {
    if (cb.tlutFormat == 0u) {
        return uvec4(unpaletted);
    }
    int first = int(index * 2u);
    uint entry = (texelFetch(gInputTLUT, first, 0).r << 8) | texelFetch(gInputTLUT, first + 1, 0).r;
    return cb.tlutFormat - 1u == kTlutIA16 ? ia16(entry) : rgba16(entry);
}

uvec4 decodeTexel(uint v) {
    if (cb.dstSiz == 3u) {
        return uvec4(v >> 24, (v >> 16) & 0xFFu, (v >> 8) & 0xFFu, v & 0xFFu);
    }
    if (cb.dstSiz == 2u) {
        return cb.dstFmt == kFormatIA ? ia16(v) : rgba16(v);
    }
    if (cb.dstSiz == 1u) {
        if (cb.dstFmt == kFormatCI) {
            return paletteColor(v, v);
        }
        if (cb.dstFmt == kFormatIA) {
            return uvec4(uvec3((v >> 4) * 17u), (v & 15u) * 17u);
        }
        return uvec4(v);
    }
    if (cb.dstFmt == kFormatCI) {
        return paletteColor(v, v * 17u);
    }
    if (cb.dstFmt == kFormatIA) {
        uint i = v >> 1;
        return uvec4(uvec3((i << 5) | (i << 2) | (i >> 1)), (v & 1u) * 255u);
    }
    return uvec4(v * 17u);
}

void main() {
    uvec2 p = gl_GlobalInvocationID.xy;
    if (any(greaterThanEqual(p, cb.resolution))) {
        return;
    }
    imageStore(gOutput, ivec2(p), bytesToColor(decodeTexel(destinationBits(p))));
}
