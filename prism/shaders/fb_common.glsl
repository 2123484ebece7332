// Push constants of the RAM transfers: offset (0, 0) or the readback's row start and centring,
// resolution (width, rows), the image's fmt and siz, the dither mode and seed, and whether
// colour targets hold 16 bits per channel.
layout(push_constant) uniform FbCommonCB {
    uvec2 offset;
    uvec2 resolution;
    uint fmt;
    uint siz;
    uint ditherPattern;
    uint ditherRandomSeed;
    uint usesHDR;
} cb;

const uint kDepthFormat = 5u;
