#version 450
#extension GL_EXT_samplerless_texture_functions : require
// Copies a texture into the bound target through a scrolled and scaled texture coordinate.
layout(location = 0) in vec2 inUV;
layout(location = 0) out vec4 outColor;
layout(set = 0, binding = 1) uniform texture2D gInput;
layout(push_constant) uniform TextureCopyCB {
    vec2 uvScroll;
    vec2 uvScale;
} cb;

void main() {
    ivec2 size = textureSize(gInput, 0);
    vec2 uv = inUV * cb.uvScale + cb.uvScroll;
    outColor = texelFetch(gInput, clamp(ivec2(floor(uv * vec2(size))), ivec2(0), size - 1), 0);
}
