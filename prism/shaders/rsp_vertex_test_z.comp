#version 450
#extension GL_EXT_samplerless_texture_functions : require
// Decides on the GPU whether a group of triangles is drawn, by one test vertex: its screen depth
// against the depth already drawn at its pixel (a glow that a wall in front hides, for one).
// When the vertex is hidden, off the target or behind the eye, every index of the group becomes
// the test vertex, so its triangles have no area and draw nothing; otherwise the group's indices
// are copied as they are. One invocation does the whole group, in order.
layout(local_size_x = 1) in;
layout(set = 0, binding = 1) readonly buffer screenPos { vec4 screenPositions[]; };
layout(set = 0, binding = 2) readonly buffer srcFaceIndices { uint sourceIndices[]; };
layout(set = 0, binding = 3) writeonly buffer dstFaceIndices { uint destinationIndices[]; };
// Of a multisampled depth image, the first sample; the last argument of texelFetch is the sample
// there and the mip level here.
#ifdef MULTISAMPLED
layout(set = 1, binding = 2) uniform texture2DMS gBackgroundDepth;
#define DEPTH_SIZE textureSize(gBackgroundDepth)
#else
layout(set = 1, binding = 2) uniform texture2D gBackgroundDepth;
#define DEPTH_SIZE textureSize(gBackgroundDepth, 0)
#endif
layout(push_constant) uniform RSPVertexTestZCB {
    vec2 resolutionScale;
    uint vertexIndex;
    uint srcIndexStart;
    uint dstIndexStart;
    uint indexCount;
} cb;

bool vertexVisible() {
    if (cb.vertexIndex >= uint(screenPositions.length())) {
        return false;
    }
    // Positions are stored times w: a w that is not positive lies behind the eye.
    const vec4 position = screenPositions[cb.vertexIndex];
    if (!(position.w > 0.0)) {
        return false;
    }
    const vec3 screen = position.xyz / position.w;
    const vec2 target = floor(screen.xy * cb.resolutionScale);
    const ivec2 size = DEPTH_SIZE;
    if (!(all(greaterThanEqual(target, vec2(0.0))) && all(lessThan(target, vec2(size))))) {
        return false;
    }
    return screen.z <= texelFetch(gBackgroundDepth, ivec2(target), 0).r;
}

void main() {
    const bool visible = vertexVisible();
    const uint sourceCount = uint(sourceIndices.length());
    const uint destinationCount = uint(destinationIndices.length());
    for (uint i = 0u; i < cb.indexCount; i++) {
        const uint source = cb.srcIndexStart + i;
        const uint destination = cb.dstIndexStart + i;
        if (source >= sourceCount || destination >= destinationCount) {
            return;
        }
        destinationIndices[destination] = visible ? sourceIndices[source] : cb.vertexIndex;
    }
}
