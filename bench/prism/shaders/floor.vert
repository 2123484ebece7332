#version 450
// The floor's triangles arrive in normalised device coordinates with their texture coordinates
// in texels of the 32 x 32 texture and their shade.
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 texcoord;
layout(location = 2) in vec4 shade;
layout(location = 0) out vec2 outTexcoord;
layout(location = 1) out vec4 outShade;

void main() {
    gl_Position = vec4(position, 1.0);
    outTexcoord = texcoord / 32.0;
    outShade = shade;
}
