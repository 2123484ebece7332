// The workload's per-vertex arrays as the vertex passes read them: three floats of position and of
// velocity per vertex, four colour bytes (or, for lit vertices, four signed normal bytes over the
// same bytes) and 16-bit indices into the transform and lighting records.

vec3 fetchVec3(textureBuffer values, uint vertex) {
    const int first = int(vertex * 3u);
    return vec3(texelFetch(values, first).r, texelFetch(values, first + 1).r, texelFetch(values, first + 2).r);
}

vec2 fetchVec2(textureBuffer values, uint vertex) {
    const int first = int(vertex * 2u);
    return vec2(texelFetch(values, first).r, texelFetch(values, first + 1).r);
}

// A vector through a transform stored a row at a time for row vectors (which read as columns
// here), summed in a fixed order and without fused steps so that every device rounds alike.
vec4 transformVector(mat4 transform, vec4 v) {
    precise vec4 result = ((transform[0] * v.x + transform[1] * v.y) + transform[2] * v.z) + transform[3] * v.w;
    return result;
}
