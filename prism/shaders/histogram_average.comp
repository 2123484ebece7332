#version 450
#extension GL_GOOGLE_include_directive : require
// The average luminance of the histogram's measured pixels (bin 0 left out), as the mean bin
// mapped back to luminance, and the stored luminance moved towards it: by 1 - e^(-timeDelta * tau)
// of the way, so that exposure adapts smoothly at any frame rate.
#include "luminance_histogram.glsl"

layout(local_size_x = 8, local_size_y = 8) in;
layout(set = 0, binding = 1) readonly buffer LuminanceHistogram { uint bins[]; } histogram;
layout(set = 0, binding = 2, r32f) uniform image2D LuminanceOutput;
layout(push_constant) uniform HistogramAverageCB {
    uint pixelCount;
    float minLuminance;
    float luminanceRange;
    float timeDelta;
    float tau;
} cb;

shared uint weightedCounts[64];

void main() {
    uint local = gl_LocalInvocationIndex;
    // Bin index times count: at most 255 * 2^24 pixels fit the 32 bits.
    uint sum = 0u;
    for (uint i = local; i < kHistogramBins; i += 64u) {
        sum += i * histogram.bins[i];
    }
    weightedCounts[local] = sum;
    barrier();
    for (uint stride = 32u; stride > 0u; stride >>= 1) {
        if (local < stride) {
            weightedCounts[local] += weightedCounts[local + stride];
        }
        barrier();
    }
    if (local != 0u) {
        return;
    }
    uint measured = cb.pixelCount - min(histogram.bins[0], cb.pixelCount);
    float meanBin = float(weightedCounts[0]) / float(max(measured, 1u)) - 1.0;
    float average = exp2(meanBin / 254.0 * cb.luminanceRange + cb.minLuminance);
    float last = imageLoad(LuminanceOutput, ivec2(0)).r;
    float adapted = last + (average - last) * (1.0 - exp(-cb.timeDelta * cb.tau));
    imageStore(LuminanceOutput, ivec2(0), vec4(adapted, 0.0, 0.0, 0.0));
}
