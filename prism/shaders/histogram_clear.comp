#version 450
#extension GL_GOOGLE_include_directive : require
// Empties the luminance histogram; one work group clears every bin.
#include "luminance_histogram.glsl"

layout(local_size_x = 8, local_size_y = 8) in;
layout(set = 0, binding = 0) buffer LuminanceHistogram { uint bins[]; } histogram;

void main() {
    for (uint i = gl_LocalInvocationIndex; i < kHistogramBins; i += 64u) {
        histogram.bins[i] = 0u;
    }
}
