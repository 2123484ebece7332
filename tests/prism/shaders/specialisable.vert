#version 450
// A full-screen triangle whose colour a constant chooses per vertex.
layout(constant_id = 0) const uint specMode = 0u;
layout(location = 0) out vec4 vColor;

void main() {
    uint mode = specMode;
    vec2 position = vec2(float((gl_VertexIndex << 1) & 2), float(gl_VertexIndex & 2));
    gl_Position = vec4(position * 2.0 - 1.0, 0.0, 1.0);
    if ((mode & 16u) != 0u)
        vColor = vec4(position.y * 0.5, position.x * 0.5, 0.125, 1.0);
    else
        vColor = vec4(position * 0.5, 0.375, 0.875);
}
