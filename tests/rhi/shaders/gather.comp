#version 450
// Copies a 4x4 texture (through a separate sampler) and a formatted buffer of 16 floats into a
// storage buffer, so that every kind of descriptor write is read back.
layout(local_size_x = 16) in;
layout(set = 0, binding = 0) uniform texture2D image;
layout(set = 0, binding = 1) uniform sampler imageSampler;
layout(set = 0, binding = 2) buffer Output { vec4 values[]; };
layout(set = 0, binding = 3) uniform textureBuffer texels;

void main() {
    uint i = gl_LocalInvocationID.x;
    values[i] = texelFetch(sampler2D(image, imageSampler), ivec2(i % 4, i / 4), 0);
    values[16 + i] = vec4(texelFetch(texels, int(i)).x);
}
