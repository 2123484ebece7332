#version 450
#extension GL_EXT_samplerless_texture_functions : require
#extension GL_GOOGLE_include_directive : require
// Reinterprets between a depth target and a colour target the way the console's RAM does: a depth
// image read as a 16-bit colour image shows its compressed depth words as RGBA5551 pixels, and a
// colour image used as depth is read back through those words. TO_DEPTH selects colour to depth;
// SAMPLES selects the multisampled variant, which copies sample by sample.
#include "rdp_pixels.glsl"

layout(location = 0) out vec4 outColor;
#ifdef SAMPLES
layout(set = 0, binding = 1) uniform texture2DMS gInput;
#else
layout(set = 0, binding = 1) uniform texture2D gInput;
#endif
layout(push_constant) uniform RenderTargetCopyCB {
    uint usesHDR;
} cb;

const uint kFormatRGBA = 0u;
const uint kSiz16 = 2u;
const uint kNoDither = 8u;

vec4 readInput() {
#ifdef SAMPLES
    return texelFetch(gInput, ivec2(gl_FragCoord.xy), min(gl_SampleID, SAMPLES - 1));
#else
    return texelFetch(gInput, ivec2(gl_FragCoord.xy), 0);
#endif
}

void main() {
#ifdef TO_DEPTH
    gl_FragDepth = depthFromZ(decompressDepth(encodeColor(readInput(), kFormatRGBA, kSiz16, kNoDither)));
    outColor = vec4(0.0);
#else
    outColor = decodeColor(compressDepth(zFromDepth(readInput().r)), kFormatRGBA, kSiz16);
#endif
}
