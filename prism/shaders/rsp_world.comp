#version 450
#extension GL_EXT_samplerless_texture_functions : require
#extension GL_GOOGLE_include_directive : require
// World-space positions, normals and velocities of the vertices added since the last pass, for
// the effects that work in world space.
#include "rsp_vertices.glsl"

layout(local_size_x = 64) in;

layout(set = 0, binding = 1) uniform textureBuffer srcPos;
layout(set = 0, binding = 2) uniform textureBuffer srcVel;
layout(set = 0, binding = 3) uniform itextureBuffer srcNorm;
layout(set = 0, binding = 4) uniform utextureBuffer srcIndices;
layout(set = 0, binding = 5) readonly buffer worldMats { mat4 worldTransforms[]; };
layout(set = 0, binding = 6) readonly buffer invTWorldMats { mat4 invTWorldTransforms[]; };
layout(set = 0, binding = 7) readonly buffer prevWorldMats { mat4 prevWorldTransforms[]; };
layout(set = 0, binding = 8) writeonly buffer dstPos { vec4 worldPositions[]; };
layout(set = 0, binding = 9) writeonly buffer dstNorm { vec4 worldNormals[]; };
layout(set = 0, binding = 10) writeonly buffer dstVel { vec4 worldVelocities[]; };

layout(push_constant) uniform RSPWorldCB {
    uint vertexStart;
    uint vertexCount;
    float prevFrameWeight;
    float curFrameWeight;
} cb;

void main() {
    if (gl_GlobalInvocationID.x >= cb.vertexCount) {
        return;
    }
    const uint vertex = cb.vertexStart + gl_GlobalInvocationID.x;
    if (vertex >= uint(worldPositions.length())) {
        return;
    }
    const uint worldIndex = texelFetch(srcIndices, int(vertex)).r;
    // A transform beyond the uploaded ones leaves the vertex at the origin, unmoved.
    if (worldIndex >= uint(worldTransforms.length()) || worldIndex >= uint(invTWorldTransforms.length()) ||
        worldIndex >= uint(prevWorldTransforms.length())) {
        worldPositions[vertex] = vec4(0.0);
        worldNormals[vertex] = vec4(0.0);
        worldVelocities[vertex] = vec4(0.0);
        return;
    }
    const vec3 position = fetchVec3(srcPos, vertex);
    const vec4 world = transformVector(worldTransforms[worldIndex], vec4(position, 1.0));
    // Where the vertex was one frame earlier, under the previous frame's transform.
    const vec3 earlier = position - fetchVec3(srcVel, vertex);
    const vec4 previous = transformVector(prevWorldTransforms[worldIndex], vec4(earlier, 1.0));
    const int normalByte = int(vertex * 4u);
    const vec3 normal = vec3(texelFetch(srcNorm, normalByte).r, texelFetch(srcNorm, normalByte + 1).r,
                             texelFetch(srcNorm, normalByte + 2).r);
    const vec3 worldNormal = mat3(invTWorldTransforms[worldIndex]) * normal;
    const float normalLength = length(worldNormal);
    worldPositions[vertex] = world;
    worldNormals[vertex] = vec4(normalLength > 0.0 ? worldNormal / normalLength : vec3(0.0), 0.0);
    worldVelocities[vertex] = vec4(world.xyz - previous.xyz, 0.0);
}
