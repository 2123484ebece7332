#version 450
#extension GL_EXT_samplerless_texture_functions : require
#extension GL_GOOGLE_include_directive : require
// Decodes uploaded framebuffer bytes into a change: colour or depth per pixel, and a mask of the
// pixels that are to be drawn into the render target. With CHANGES only pixels that differ from
// the previous upload are marked, and counted.
#include "rdp_pixels.glsl"
#include "fb_common.glsl"

layout(local_size_x = 8, local_size_y = 8) in;
layout(set = 0, binding = 1) uniform utextureBuffer gNewInput;
#ifdef CHANGES
layout(set = 0, binding = 2) uniform utextureBuffer gCurInput;
layout(set = 0, binding = 3) buffer gOutputCount { uint outputCount[]; };
#endif
layout(set = 1, binding = 0) writeonly uniform image2D gOutputChangeColor;
layout(set = 1, binding = 1) writeonly uniform image2D gOutputChangeDepth;
layout(set = 1, binding = 2) writeonly uniform uimage2D gOutputChangeBoolean;

void main() {
    uvec2 p = gl_GlobalInvocationID.xy;
    if (any(greaterThanEqual(p, cb.resolution))) {
        return;
    }
    int index = int(p.y * cb.resolution.x + p.x);
    uint value = swapElement(texelFetch(gNewInput, index).r, cb.siz);
    uint marked = 1u;
#ifdef CHANGES
    uint previous = swapElement(texelFetch(gCurInput, index).r, cb.siz);
    if (value == previous) {
        marked = 0u;
    } else {
        atomicAdd(outputCount[0], 1u);
    }
#endif
    ivec2 destination = ivec2(p + cb.offset);
    if (cb.fmt == kDepthFormat) {
        imageStore(gOutputChangeDepth, destination, vec4(depthFromZ(decompressDepth(value)), 0.0, 0.0, 1.0));
    } else {
        imageStore(gOutputChangeColor, destination, decodeColor(value, cb.fmt, cb.siz));
    }
    imageStore(gOutputChangeBoolean, destination, uvec4(marked));
}
