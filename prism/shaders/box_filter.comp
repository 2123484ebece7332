#version 450
#extension GL_EXT_samplerless_texture_functions : require
// Downsamples a target by averaging each block of ResolutionScale pixels; the blocks start
// Misalignment.x pixels to the left so that they follow the native pixel grid of a widened target.
layout(local_size_x = 8, local_size_y = 8) in;
layout(set = 0, binding = 1) uniform texture2D gInput;
layout(set = 0, binding = 2) writeonly uniform image2D gOutput;
layout(push_constant) uniform BoxFilterCB {
    uvec2 Resolution;
    uvec2 ResolutionScale;
    uvec2 Misalignment;
} cb;

void main() {
    uvec2 scale = max(cb.ResolutionScale, uvec2(1u));
    uvec2 outputSize = max(cb.Resolution / scale, uvec2(1u));
    uvec2 p = gl_GlobalInvocationID.xy;
    if (any(greaterThanEqual(p, outputSize))) {
        return;
    }
    ivec2 last = ivec2(cb.Resolution) - 1;
    vec4 sum = vec4(0.0);
    for (uint j = 0u; j < scale.y; j++) {
        for (uint i = 0u; i < scale.x; i++) {
            ivec2 source = ivec2(p * scale + uvec2(i, j)) - ivec2(cb.Misalignment);
            sum += texelFetch(gInput, clamp(source, ivec2(0), last), 0);
        }
    }
    imageStore(gOutput, ivec2(p), sum / float(scale.x * scale.y));
}
