#version 450
#extension GL_EXT_samplerless_texture_functions : require
#extension GL_GOOGLE_include_directive : require
// Transforms the vertices added since the last pass into screen positions, and hands on their
// texture coordinates and colours, with fog in the colour's alpha. Lighting and the lookAt
// texture generation are not applied here yet: their records are bound for when they are.
#include "rsp_vertices.glsl"

layout(local_size_x = 64) in;

struct RSPViewport {
    vec3 scale;
    float scalePadding;
    vec3 translate;
    float translatePadding;
};
struct RSPFog {
    float multiplier;
    float offset;
};
struct RSPLight {
    vec3 dirPos;
    uint kc;
    vec3 color;
    uint kl;
    vec3 copyColor;
    uint kq;
};
struct RSPLookAt {
    vec4 x;
    vec4 y;
};

layout(set = 0, binding = 1) uniform textureBuffer srcPos;
layout(set = 0, binding = 2) uniform textureBuffer srcVel;
layout(set = 0, binding = 3) uniform textureBuffer srcTc;
layout(set = 0, binding = 4) uniform textureBuffer srcTcVel;
layout(set = 0, binding = 5) uniform utextureBuffer srcCol;
layout(set = 0, binding = 6) uniform itextureBuffer srcNorm;
layout(set = 0, binding = 7) uniform utextureBuffer srcViewProjIndices;
layout(set = 0, binding = 8) uniform utextureBuffer srcWorldIndices;
layout(set = 0, binding = 9) uniform utextureBuffer srcFogIndices;
layout(set = 0, binding = 10) uniform utextureBuffer srcLightIndices;
layout(set = 0, binding = 11) uniform utextureBuffer srcLightCounts;
layout(set = 0, binding = 12) uniform utextureBuffer srcLookAtIndices;
layout(set = 0, binding = 13) readonly buffer rspViewportVector { RSPViewport viewports[]; };
layout(set = 0, binding = 14) readonly buffer rspFogVector { RSPFog fogs[]; };
layout(set = 0, binding = 15) readonly buffer rspLightVector { RSPLight lights[]; };
layout(set = 0, binding = 16) readonly buffer rspLookAtVector { RSPLookAt lookAts[]; };
layout(set = 0, binding = 17) readonly buffer viewProjTransforms { mat4 viewProjMats[]; };
layout(set = 0, binding = 18) readonly buffer worldTransforms { mat4 worldMats[]; };
layout(set = 0, binding = 19) writeonly buffer dstPos { vec4 screenPositions[]; };
layout(set = 0, binding = 20) writeonly buffer dstTc { vec2 texcoords[]; };
layout(set = 0, binding = 21) writeonly buffer dstCol { vec4 colors[]; };

layout(push_constant) uniform RSPProcessCB {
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
    if (vertex >= uint(screenPositions.length())) {
        return;
    }
    const uint worldIndex = texelFetch(srcWorldIndices, int(vertex)).r;
    const uint viewProjIndex = texelFetch(srcViewProjIndices, int(vertex)).r;
    // The viewport of a projection shares its index. A record beyond the uploaded ones leaves the
    // vertex at the origin with w 0, which no triangle draws.
    if (worldIndex >= uint(worldMats.length()) || viewProjIndex >= uint(viewProjMats.length()) ||
        viewProjIndex >= uint(viewports.length())) {
        screenPositions[vertex] = vec4(0.0);
        texcoords[vertex] = vec2(0.0);
        colors[vertex] = vec4(0.0);
        return;
    }
    const vec4 world = transformVector(worldMats[worldIndex], vec4(fetchVec3(srcPos, vertex), 1.0));
    const vec4 clip = transformVector(viewProjMats[viewProjIndex], world);
    const RSPViewport viewport = viewports[viewProjIndex];
    // Screen coordinates as the display list's vertices get them (y grows downwards), stored
    // multiplied by w so that the raster stage interpolates them with perspective.
    const float w = clip.w;
    precise const float depth = clip.z / w;
    precise const vec3 screen = vec3(clip.x / w, -clip.y / w, depth) * viewport.scale + viewport.translate;
    precise const vec4 homogeneous = vec4(screen * w, w);
    screenPositions[vertex] = homogeneous;
    texcoords[vertex] = fetchVec2(srcTc, vertex);
    const int colorByte = int(vertex * 4u);
    const uvec4 color = uvec4(texelFetch(srcCol, colorByte).r, texelFetch(srcCol, colorByte + 1).r,
                              texelFetch(srcCol, colorByte + 2).r, texelFetch(srcCol, colorByte + 3).r);
    precise vec4 normalized = vec4(color) * (1.0 / 255.0);
    // Fog index 0 is a vertex without fog; the fog records follow from index 1. The fog level
    // replaces the alpha: depth over w through the multiplier and offset, within 0..255.
    const uint fogIndex = texelFetch(srcFogIndices, int(vertex)).r;
    if (fogIndex != 0u && fogIndex <= uint(fogs.length())) {
        const RSPFog fog = fogs[fogIndex - 1u];
        precise const float level = clamp(depth * fog.multiplier + fog.offset, 0.0, 255.0);
        normalized.a = level * (1.0 / 255.0);
    }
    colors[vertex] = normalized;
}
