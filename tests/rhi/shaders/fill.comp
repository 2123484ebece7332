#version 450
// Writes base + index * multiplier into the first count values of the output buffer.
layout(local_size_x = 64) in;
layout(set = 0, binding = 0) buffer Output { uint values[]; };
layout(push_constant) uniform Push { uint base; uint count; };
layout(constant_id = 0) const uint multiplier = 1;

void main() {
    uint i = gl_GlobalInvocationID.x;
    if (i < count) {
        values[i] = base + i * multiplier;
    }
}
