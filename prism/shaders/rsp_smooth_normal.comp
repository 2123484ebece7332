#version 450
// World normals for the vertices of a run of triangles that carry none of their own: each vertex
// takes the sum of the face normals of every triangle in the run that has a corner at the same
// world position with the same colour, normalised. Larger faces weigh more, as the unnormalised
// cross products give; a colour seam keeps its edge sharp. One invocation per index of the run;
// a vertex met at several indices gets the same value from each.
layout(local_size_x = 64) in;
layout(set = 0, binding = 1) readonly buffer srcWorldPos { vec4 worldPositions[]; };
layout(set = 0, binding = 2) readonly buffer srcCol { uint colors[]; };
layout(set = 0, binding = 3) readonly buffer srcFaceIndices { uint faceIndices[]; };
layout(set = 0, binding = 4) writeonly buffer dstWorldNorm { vec4 worldNormals[]; };
layout(push_constant) uniform RSPSmoothNormalCB {
    uint indexStart;
    uint indexCount;
} cb;

bool usable(uint vertex) {
    return vertex < uint(worldPositions.length()) && vertex < uint(colors.length()) &&
           vertex < uint(worldNormals.length());
}

// The triangle's normal as wound, in a fixed order of steps.
vec3 faceNormal(vec3 a, vec3 b, vec3 c) {
    precise const vec3 u = b - a;
    precise const vec3 v = c - a;
    precise const vec3 n = vec3(u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x);
    return n;
}

void main() {
    if (gl_GlobalInvocationID.x >= cb.indexCount) {
        return;
    }
    const uint triangles = cb.indexCount / 3u;
    const uint corner = cb.indexStart + gl_GlobalInvocationID.x;
    if (gl_GlobalInvocationID.x >= triangles * 3u || corner >= uint(faceIndices.length())) {
        return;
    }
    const uint vertex = faceIndices[corner];
    if (!usable(vertex)) {
        return;
    }
    const vec3 position = worldPositions[vertex].xyz;
    const uint color = colors[vertex];
    precise vec3 sum = vec3(0.0);
    for (uint t = 0u; t < triangles; t++) {
        const uint first = cb.indexStart + t * 3u;
        if (first + 2u >= uint(faceIndices.length())) {
            break;
        }
        const uvec3 indices = uvec3(faceIndices[first], faceIndices[first + 1u], faceIndices[first + 2u]);
        if (!usable(indices.x) || !usable(indices.y) || !usable(indices.z)) {
            continue;
        }
        bool touches = false;
        for (int k = 0; k < 3; k++) {
            touches = touches || (worldPositions[indices[k]].xyz == position && colors[indices[k]] == color);
        }
        if (touches) {
            sum = sum + faceNormal(worldPositions[indices.x].xyz, worldPositions[indices.y].xyz,
                                   worldPositions[indices.z].xyz);
        }
    }
    precise const float lengthSquared = (sum.x * sum.x + sum.y * sum.y) + sum.z * sum.z;
    precise const vec3 normal = lengthSquared > 0.0 ? sum / sqrt(lengthSquared) : vec3(0.0);
    worldNormals[vertex] = vec4(normal, 0.0);
}
