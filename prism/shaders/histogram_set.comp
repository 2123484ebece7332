#version 450
// Sets the adapted luminance outright, as after a scene cut or with a fixed exposure.
layout(local_size_x = 1, local_size_y = 1) in;
layout(set = 0, binding = 1, r32f) writeonly uniform image2D LuminanceOutput;
layout(push_constant) uniform HistogramSetCB {
    float luminanceValue;
} cb;

void main() {
    imageStore(LuminanceOutput, ivec2(0), vec4(cb.luminanceValue, 0.0, 0.0, 0.0));
}
