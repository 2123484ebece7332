#version 450
#extension GL_EXT_samplerless_texture_functions : require
// Applies the display list's vertex modifications to the processed screen positions, which are
// stored multiplied by their w as the vertex transform leaves them. Each edit is
// a pair of words: the element (vertex x 2 for X and Y, vertex x 2 + 1 for Z) and the value the
// display list wrote. Several edits of one element keep the last, as the display list ordered them.
layout(local_size_x = 64) in;
layout(set = 0, binding = 1) uniform utextureBuffer srcModifyPos;
layout(set = 0, binding = 2) buffer screenPos { vec4 screenPositions[]; };
layout(push_constant) uniform RSPModifyCB {
    uint modifyCount;
} cb;

void main() {
    const uint edit = gl_GlobalInvocationID.x;
    if (edit >= cb.modifyCount) {
        return;
    }
    const uint element = texelFetch(srcModifyPos, int(edit * 2u)).r;
    for (uint later = edit + 1u; later < cb.modifyCount; later++) {
        if (texelFetch(srcModifyPos, int(later * 2u)).r == element) {
            return;
        }
    }
    const uint vertex = element >> 1;
    if (vertex >= uint(screenPositions.length())) {
        return;
    }
    const uint value = texelFetch(srcModifyPos, int(edit * 2u + 1u)).r;
    const float w = screenPositions[vertex].w;
    if ((element & 1u) == 0u) {
        // Signed 14.2 screen coordinates, X in the upper half.
        precise const vec2 xy = vec2(float(int(value) >> 16), float(bitfieldExtract(int(value), 0, 16))) / 4.0;
        precise const vec2 homogeneous = xy * w;
        screenPositions[vertex].xy = homogeneous;
    } else {
        // 16.16 depth.
        precise const float z = float(value) * (1.0 / 65536.0);
        precise const float homogeneous = z * w;
        screenPositions[vertex].z = homogeneous;
    }
}
