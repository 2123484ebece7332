#version 450
// One triangle that covers the viewport; TEXCOORD0 runs 0..1 across it.
layout(location = 0) out vec2 outUV;

void main() {
    vec2 uv = vec2(float((gl_VertexIndex << 1) & 2), float(gl_VertexIndex & 2));
    outUV = uv;
    gl_Position = vec4(uv * 2.0 - 1.0, 0.0, 1.0);
}
