#version 450
#extension GL_EXT_samplerless_texture_functions : require
#extension GL_GOOGLE_include_directive : require
// Transforms the vertices added since the last pass into screen positions, lights the vertices
// that carry normals, generates texture coordinates from those normals where the lookAt asks for
// it, and puts fog into the colour's alpha. Every sum is written out in a fixed order and marked
// precise, so that the results do not depend on the device's choice of fused steps.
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

// A direction of the lights' space in the vertex's model space: through the transpose of the
// world transform's 3x3 part, then normalised. The microcode moves the lights and lookAt vectors
// into model space the same way, so the model's normals are used as they are.
vec3 toModelSpace(mat4 world, vec3 direction) {
    precise vec3 model;
    for (int row = 0; row < 3; row++) {
        const vec3 r = world[row].xyz;
        model[row] = (r.x * direction.x + r.y * direction.y) + r.z * direction.z;
    }
    precise const float lengthSquared = (model.x * model.x + model.y * model.y) + model.z * model.z;
    if (lengthSquared == 0.0) {
        return vec3(0.0);
    }
    precise const vec3 normalised = model / sqrt(lengthSquared);
    return normalised;
}

float dotInOrder(vec3 a, vec3 b) {
    precise const float d = (a.x * b.x + a.y * b.y) + a.z * b.z;
    return d;
}

// The normal bytes are signed fractions of 128, as the microcode reads them.
vec3 fetchNormal(uint vertex) {
    const int first = int(vertex * 4u);
    precise const vec3 n = vec3(texelFetch(srcNorm, first).r, texelFetch(srcNorm, first + 1).r,
                                texelFetch(srcNorm, first + 2).r) *
                           (1.0 / 128.0);
    return n;
}

// The attenuation of a point light at distance d from the vertex: 1 / (kc / 8 + kl d / 256 +
// kq d^2 / 65536), at most 1, so that kc = 8 with kl = kq = 0 lights at full strength anywhere and
// the linear and quadratic bytes count per 256 units of the game's coordinates. Every factor is a
// power of two, so the sum rounds the same on every device.
float pointAttenuation(RSPLight light, float distanceSquared, float distance) {
    precise const float constantTerm = float(light.kc) * 0.125;
    precise const float linearTerm = float(light.kl) * distance * (1.0 / 256.0);
    precise const float quadraticTerm = float(light.kq) * distanceSquared * (1.0 / 65536.0);
    precise const float sum = (constantTerm + linearTerm) + quadraticTerm;
    if (sum <= 1.0) {
        return 1.0;
    }
    precise const float attenuation = 1.0 / sum;
    return attenuation;
}

// Lights first, the ambient light last: the ambient colour plus each light's colour by the
// normal's facing, clamped to full intensity. A light with a constant attenuation byte is a point
// light: it shines from its position in world space towards the vertex's world position, weaker
// with the distance; the others are directions.
vec3 lightVertex(mat4 world, vec3 worldPosition, vec3 normal, uint first, uint count) {
    precise vec3 color = lights[first + count - 1u].color;
    for (uint i = 0u; i + 1u < count; i++) {
        const RSPLight light = lights[first + i];
        float strength = 1.0;
        vec3 direction = light.dirPos;
        if (light.kc != 0u) {
            precise const vec3 toLight = light.dirPos - worldPosition;
            const float distanceSquared = dotInOrder(toLight, toLight);
            precise const float distance = sqrt(distanceSquared);
            strength = pointAttenuation(light, distanceSquared, distance);
            direction = toLight;
        }
        precise const float facing = max(dotInOrder(normal, toModelSpace(world, direction)), 0.0) * strength;
        color = color + light.color * facing;
    }
    return min(color, vec3(1.0));
}

// acos(-d) / pi: the linear mapping of a facing to a texture coordinate, from a polynomial in
// |d| so that every device computes the same value.
float linearFraction(float d) {
    const float a = abs(d);
    precise const float poly = ((-0.0187293 * a + 0.0742610) * a - 0.2121144) * a + 1.5707288;
    precise const float g = sqrt(1.0 - a) * poly * 0.318309886;  // 1 / pi
    precise const float f = d >= 0.0 ? 1.0 - g : g;
    return f;
}

// Texture coordinates from the normal's facing along the lookAt's two vectors. The vertex holds
// the texture scales instead of coordinates; a full turn spans scale / 64 texels, as the
// microcode's coordinates of (facing + 1) * 2^14 in 10.5 fixed point give.
vec2 generateTexcoords(mat4 world, vec3 normal, uint word, vec2 scales) {
    const RSPLookAt lookAt = lookAts[word >> 2];
    const bool linear = (word & 2u) != 0u;
    vec2 result;
    for (int axis = 0; axis < 2; axis++) {
        const vec3 direction = axis == 0 ? lookAt.x.xyz : lookAt.y.xyz;
        const float d = clamp(dotInOrder(normal, toModelSpace(world, direction)), -1.0, 1.0);
        precise const float f = linear ? linearFraction(d) : (d + 1.0) * 0.5;
        precise const float texel = f * scales[axis] * (1.0 / 64.0);
        result[axis] = texel;
    }
    return result;
}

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
    const mat4 worldMat = worldMats[worldIndex];
    const int colorByte = int(vertex * 4u);
    const uvec4 color = uvec4(texelFetch(srcCol, colorByte).r, texelFetch(srcCol, colorByte + 1).r,
                              texelFetch(srcCol, colorByte + 2).r, texelFetch(srcCol, colorByte + 3).r);
    precise vec4 normalized = vec4(color) * (1.0 / 255.0);
    // A lit vertex's first three bytes are its normal; its alpha stays. Records beyond the
    // uploaded ones leave the vertex unlit.
    const uint lightCount = texelFetch(srcLightCounts, int(vertex)).r;
    const uint lightIndex = texelFetch(srcLightIndices, int(vertex)).r;
    const uint lookAtWord = texelFetch(srcLookAtIndices, int(vertex)).r;
    const bool lit = lightCount != 0u && lightIndex + lightCount <= uint(lights.length());
    vec2 texcoord = fetchVec2(srcTc, vertex);
    if (lit) {
        const vec3 normal = fetchNormal(vertex);
        normalized.rgb = lightVertex(worldMat, world.xyz, normal, lightIndex, lightCount);
        if ((lookAtWord & 1u) != 0u && (lookAtWord >> 2) < uint(lookAts.length())) {
            texcoord = generateTexcoords(worldMat, normal, lookAtWord, texcoord);
        }
    }
    texcoords[vertex] = texcoord;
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
