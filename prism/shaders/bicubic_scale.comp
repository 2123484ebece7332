#version 450
// Scales an image to another resolution with a Catmull-Rom cubic over 4x4 texels. The cubic
// passes through the texels, so at equal resolutions every texel comes out unchanged.
layout(local_size_x = 8, local_size_y = 8) in;
layout(set = 0, binding = 1) uniform texture2D gInput;
layout(set = 0, binding = 2) writeonly uniform image2D gOutput;
layout(set = 0, binding = 3) uniform sampler gSampler;
layout(push_constant) uniform BicubicCB {
    uvec2 InputResolution;
    uvec2 OutputResolution;
} cb;

vec4 catmullRomWeights(float f) {
    return vec4(f * (-0.5 + f * (1.0 - 0.5 * f)), 1.0 + f * f * (-2.5 + 1.5 * f), f * (0.5 + f * (2.0 - 1.5 * f)),
                f * f * (-0.5 + 0.5 * f));
}

// The clamp-to-edge sampler at a texel centre gives that texel; outside it gives the edge.
vec4 texel(vec2 position) {
    return textureLod(sampler2D(gInput, gSampler), (position + 0.5) / vec2(cb.InputResolution), 0.0);
}

void main() {
    uvec2 p = gl_GlobalInvocationID.xy;
    if (any(greaterThanEqual(p, cb.OutputResolution))) {
        return;
    }
    vec2 source = (vec2(p) + 0.5) * vec2(cb.InputResolution) / vec2(cb.OutputResolution) - 0.5;
    vec2 base = floor(source);
    vec4 wx = catmullRomWeights(source.x - base.x);
    vec4 wy = catmullRomWeights(source.y - base.y);
    vec4 sum = vec4(0.0);
    for (int j = 0; j < 4; j++) {
        vec4 row = wx[0] * texel(base + vec2(-1.0, j - 1)) + wx[1] * texel(base + vec2(0.0, j - 1)) +
                   wx[2] * texel(base + vec2(1.0, j - 1)) + wx[3] * texel(base + vec2(2.0, j - 1));
        sum += wy[j] * row;
    }
    imageStore(gOutput, ivec2(p), clamp(sum, 0.0, 1.0));
}
