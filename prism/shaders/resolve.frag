#version 450
#extension GL_EXT_samplerless_texture_functions : require
// Averages the SAMPLES samples of each pixel of a multisampled target. The viewport and scissor
// place the rectangle, so the pixel's own position addresses the source; TextureCopyCB carries
// that rectangle (x, y, width, height).
layout(location = 0) out vec4 outColor;
layout(set = 0, binding = 1) uniform texture2DMS gInput;
layout(push_constant) uniform TextureCopyCB {
    vec2 uvScroll;
    vec2 uvScale;
} cb;

void main() {
    ivec2 size = textureSize(gInput);
    ivec2 pixel = clamp(ivec2(gl_FragCoord.xy), ivec2(cb.uvScroll), min(ivec2(cb.uvScroll + cb.uvScale), size) - 1);
    vec4 sum = vec4(0.0);
    for (int s = 0; s < SAMPLES; s++) {
        sum += texelFetch(gInput, pixel, s);
    }
    outColor = sum / float(SAMPLES);
}
