#version 450
#extension GL_GOOGLE_include_directive : require
// Noise drawn over a finished draw by fixed-function blending (added, or subtracted from the
// framebuffer), so that the console's dither survives targets with more colour precision than the
// console had. Each pass hashes with a seed of its own, so that an added and a subtracted pass
// make noise around zero instead of cancelling.
#include "raster_resources.glsl"

layout(location = 0) out vec4 pixelColor;

#if defined(NEGATIVE)
const uint kSeed = 0x27D4EB2Fu;
#elif defined(SUBTRACT)
const uint kSeed = 0x165667B1u;
#else
const uint kSeed = 0x9E3779B1u;
#endif

void main() {
    uvec2 p = uvec2(gl_FragCoord.xy);
    uint h = (p.x * 0x85EBCA77u) ^ (p.y * 0xC2B2AE3Du) ^ (FrameParams.frameCount * kSeed);
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    float noise = float(h & 0xFFu) / 255.0 * FrameParams.ditherNoiseStrength / 255.0;
    pixelColor = vec4(vec3(noise), 0.0);
}
