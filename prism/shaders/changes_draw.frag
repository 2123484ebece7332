#version 450
#extension GL_EXT_samplerless_texture_functions : require
// Draws the marked pixels of a RAM change into a target: its colour, or with DEPTH its depth.
// The viewport spans the change's Resolution, so the texture coordinate picks the change's pixel.
layout(location = 0) in vec2 inUV;
layout(location = 0) out vec4 outColor;
layout(set = 0, binding = 1) uniform texture2D gColor;
layout(set = 0, binding = 2) uniform texture2D gDepth;
layout(set = 0, binding = 3) uniform utexture2D gBoolean;
layout(push_constant) uniform FbChangesDrawCommonCB {
    uvec2 Resolution;
} cb;

void main() {
    ivec2 pixel = clamp(ivec2(floor(inUV * vec2(cb.Resolution))), ivec2(0), ivec2(cb.Resolution) - 1);
    if (texelFetch(gBoolean, pixel, 0).r == 0u) {
        discard;
    }
#ifdef DEPTH
    gl_FragDepth = texelFetch(gDepth, pixel, 0).r;
    outColor = vec4(0.0);
#else
    outColor = texelFetch(gColor, pixel, 0);
#endif
}
