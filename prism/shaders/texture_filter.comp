#version 450
// Builds the next smaller level of a texture: each output texel averages the 2x2 input texels it
// covers; TexelSize is the size of one input texel in texture coordinates, and the clamping
// sampler repeats the last row and column of an odd-sized input.
layout(local_size_x = 8, local_size_y = 8) in;
layout(set = 0, binding = 1) uniform texture2D gInput;
layout(set = 0, binding = 2) writeonly uniform image2D gOutput;
layout(set = 0, binding = 3) uniform sampler gSampler;
layout(push_constant) uniform TextureCB {
    uvec2 TextureSize;
    vec2 TexelSize;
} cb;

vec4 inputTexel(uvec2 position) {
    return textureLod(sampler2D(gInput, gSampler), (vec2(position) + 0.5) * cb.TexelSize, 0.0);
}

void main() {
    uvec2 p = gl_GlobalInvocationID.xy;
    if (any(greaterThanEqual(p, cb.TextureSize))) {
        return;
    }
    uvec2 first = p * 2u;
    vec4 sum = inputTexel(first) + inputTexel(first + uvec2(1u, 0u)) + inputTexel(first + uvec2(0u, 1u)) +
               inputTexel(first + uvec2(1u, 1u));
    imageStore(gOutput, ivec2(p), sum * 0.25);
}
