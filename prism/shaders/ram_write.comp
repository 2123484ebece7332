#version 450
#extension GL_EXT_samplerless_texture_functions : require
#extension GL_GOOGLE_include_directive : require
// Encodes rows of a render target into the console's pixel format, one pixel per element of the
// output view, at the pixel's place in the whole image. DEPTH reads a depth target and stores
// compressed depth; MULTISAMPLED reads its first sample.
#include "rdp_pixels.glsl"
#include "fb_common.glsl"

layout(local_size_x = 8, local_size_y = 8) in;
layout(set = 0, binding = 1) writeonly uniform uimageBuffer gOutput;
#ifdef MULTISAMPLED
layout(set = 1, binding = 0) uniform texture2DMS gInput;
#else
layout(set = 1, binding = 0) uniform texture2D gInput;
#endif

// A horizontally widened target is read at its centred 4:3 part: offset.x carries the flag, the
// integer part of the 16.16 shift and the vertical scale in 1/256, offset.y the shift's fraction
// above the row start.
ivec2 sourcePixel(uint x, uint row) {
    if ((cb.offset.x & 0x80000000u) == 0u) {
        return ivec2(x, row);
    }
    float scale = float(cb.offset.x & 0xFFFFu) / 256.0;
    float shift = float((((cb.offset.x >> 16) & 0x7FFFu) << 16) | (cb.offset.y >> 16)) / 65536.0;
    return ivec2(floor(shift + (float(x) + 0.5) * scale), floor((float(row) + 0.5) * scale));
}

void main() {
    uvec2 p = gl_GlobalInvocationID.xy;
    if (any(greaterThanEqual(p, cb.resolution))) {
        return;
    }
    uint row = (cb.offset.y & 0xFFFFu) + p.y;
    ivec2 source = sourcePixel(p.x, row);
    // Level 0 of a single-sample image, sample 0 of a multisampled one.
    vec4 texel = texelFetch(gInput, source, 0);
#ifdef DEPTH
    uint value = compressDepth(zFromDepth(texel.r));
#else
    uint value = encodeColor(texel, cb.fmt, cb.siz, ditherValue(uvec2(p.x, row), cb.ditherPattern, cb.ditherRandomSeed));
#endif
    imageStore(gOutput, int(row * cb.resolution.x + p.x), uvec4(swapElement(value, cb.siz)));
}
