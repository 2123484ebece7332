#version 450
// The interface's vertices: positions in display pixels, mapped to clip space by the display's
// scale and offset; the packed colour arrives as four normalised bytes.
layout(location = 0) in vec2 inPosition;
layout(location = 1) in vec2 inUV;
layout(location = 2) in vec4 inColor;
layout(location = 0) out vec4 outColor;
layout(location = 1) out vec2 outUV;
layout(push_constant) uniform ImGuiCB {
    vec2 scale;
    vec2 translate;
} cb;

void main() {
    outColor = inColor;
    outUV = inUV;
    gl_Position = vec4(inPosition * cb.scale + cb.translate, 0.0, 1.0);
}
