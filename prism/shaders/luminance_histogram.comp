#version 450
#extension GL_EXT_samplerless_texture_functions : require
#extension GL_GOOGLE_include_directive : require
// Counts the pixels of an HDR image per luminance bin: each work group counts its 8x8 pixels in
// shared memory and adds its counts to the histogram.
#include "luminance_histogram.glsl"

layout(local_size_x = 8, local_size_y = 8) in;
layout(set = 0, binding = 1) uniform texture2D HDRTexture;
layout(set = 0, binding = 2) buffer LuminanceHistogram { uint bins[]; } histogram;
layout(push_constant) uniform LuminanceHistogramCB {
    uint inputWidth;
    uint inputHeight;
    float minLuminance;
    float oneOverLuminanceRange;
} cb;

shared uint groupBins[kHistogramBins];

uint binOf(vec3 color) {
    float luminance = dot(color, vec3(0.2126, 0.7152, 0.0722));
    if (!(luminance >= kDarkestLuminance)) {
        return 0u;
    }
    float position = clamp((log2(luminance) - cb.minLuminance) * cb.oneOverLuminanceRange, 0.0, 1.0);
    return uint(position * 254.0 + 1.0);
}

void main() {
    uint local = gl_LocalInvocationIndex;
    for (uint i = local; i < kHistogramBins; i += 64u) {
        groupBins[i] = 0u;
    }
    barrier();
    uvec2 p = gl_GlobalInvocationID.xy;
    if (p.x < cb.inputWidth && p.y < cb.inputHeight) {
        atomicAdd(groupBins[binOf(texelFetch(HDRTexture, ivec2(p), 0).rgb)], 1u);
    }
    barrier();
    for (uint i = local; i < kHistogramBins; i += 64u) {
        if (groupBins[i] != 0u) {
            atomicAdd(histogram.bins[i], groupBins[i]);
        }
    }
}
