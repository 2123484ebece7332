#version 450
// The vertex colour times the font atlas; solid shapes sample the atlas's white texels.
layout(location = 0) in vec4 inColor;
layout(location = 1) in vec2 inUV;
layout(location = 0) out vec4 outColor;
layout(set = 0, binding = 0) uniform texture2D gFont;
layout(set = 0, binding = 1) uniform sampler gSampler;

void main() {
    outColor = inColor * texture(sampler2D(gFont, gSampler), inUV);
}
