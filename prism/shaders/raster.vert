#version 450
#extension GL_GOOGLE_include_directive : require
// The raster vertex program: positions arrive in clip space with +y up, as the display-list side
// records them; the draw's screen transform places them, and a half-pixel offset moves the
// console's pixel corners onto the device's pixel centres.
#include "raster_resources.glsl"

layout(location = 0) in vec4 iPosition;
layout(location = 1) in vec2 iUV;
layout(location = 2) in vec4 iColor;

layout(location = 0) out vec2 oUV;
layout(location = 1) out vec4 oSmoothColor;
#ifdef FLAT_COLOR
layout(location = 2) flat out vec4 oFlatColor;
#endif

void main() {
    vec2 xy = iPosition.xy * rasterParams.screenScale + rasterParams.screenOffset * iPosition.w;
    gl_Position = vec4(xy.x, -xy.y, iPosition.z, iPosition.w);
    oUV = iUV;
    oSmoothColor = iColor;
#ifdef FLAT_COLOR
    oFlatColor = iColor;
#endif
}
