#version 450
// The texel times the shade, as the game's combiner asks for.
layout(set = 0, binding = 0) uniform texture2D image;
layout(set = 0, binding = 1) uniform sampler imageSampler;
layout(location = 0) in vec2 texcoord;
layout(location = 1) in vec4 shade;
layout(location = 0) out vec4 color;

void main() {
    color = texture(sampler2D(image, imageSampler), texcoord) * shade;
}
