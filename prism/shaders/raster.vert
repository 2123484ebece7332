#version 450
#extension GL_GOOGLE_include_directive : require
// The raster vertex program. Rectangles arrive in clip space with +y up, as the display-list side
// records them; every other draw's vertices are the vertex pass's screen positions, in native
// pixels with y growing downwards and multiplied by w, and are first taken into clip space over the
// pair's native picture. The draw's screen transform then places them, and a half-pixel offset
// moves the console's pixel corners onto the device's pixel centres.
#define RASTER_VERTEX_PROGRAM
#include "raster_resources.glsl"
#include "raster_tiles.glsl"

layout(set = 3, binding = 0) uniform FramebufferParamsBlock {
    vec2 resolution;
    vec2 resolutionScale;
    float horizontalMisalignment;
} FramebufferParams;

layout(location = 0) in vec4 iPosition;
layout(location = 1) in vec2 iUV;
layout(location = 2) in vec4 iColor;

layout(location = 0) out vec2 oUV;
layout(location = 1) out vec4 oSmoothColor;
#ifdef FLAT_COLOR
layout(location = 2) flat out vec4 oFlatColor;
#endif

vec2 clipPosition(vec4 position) {
    if ((drawRenderParams().flags & kFlagRectangle) != 0u) {
        return position.xy;
    }
    const vec2 resolution = FramebufferParams.resolution;
    precise const vec2 clip = vec2(position.x * (2.0 / resolution.x) - position.w,
                                   position.w - position.y * (2.0 / resolution.y));
    return clip;
}

void main() {
    vec2 xy = clipPosition(iPosition) * rasterParams.screenScale + rasterParams.screenOffset * iPosition.w;
    gl_Position = vec4(xy.x, -xy.y, iPosition.z, iPosition.w);
    oUV = iUV;
    oSmoothColor = iColor;
#ifdef FLAT_COLOR
    oFlatColor = iColor;
#endif
    writeTiles();
}
