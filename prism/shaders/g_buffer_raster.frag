#version 450
#extension GL_GOOGLE_include_directive : require
// Prepares the G-buffer at every pixel it covers for the ray-traced passes: no surface, no light,
// no motion, the far depth. It leaves the colour target as it is.
#define RT_PARAMS_BINDING 25
#include "rt_params.glsl"

layout(location = 0) in vec2 inUV;
layout(location = 0) out vec4 outColor;
layout(set = 0, binding = 46) writeonly uniform image2D gShadingPosition;
layout(set = 0, binding = 47) writeonly uniform image2D gShadingNormal;
layout(set = 0, binding = 48) writeonly uniform image2D gShadingSpecular;
layout(set = 0, binding = 49) writeonly uniform image2D gDiffuse;
layout(set = 0, binding = 50) writeonly uniform uimage2D gInstanceId;
layout(set = 0, binding = 51) writeonly uniform image2D gDirectLightAccum;
layout(set = 0, binding = 52) writeonly uniform image2D gIndirectLightAccum;
layout(set = 0, binding = 53) writeonly uniform image2D gReflection;
layout(set = 0, binding = 54) writeonly uniform image2D gRefraction;
layout(set = 0, binding = 55) writeonly uniform image2D gTransparent;
layout(set = 0, binding = 56) writeonly uniform image2D gFlow;
layout(set = 0, binding = 57) writeonly uniform image2D gReactiveMask;
layout(set = 0, binding = 58) writeonly uniform image2D gLockMask;
layout(set = 0, binding = 60) writeonly uniform image2D gDepth;
layout(set = 0, binding = 65) writeonly uniform image2D gFilteredDirectLight;
layout(set = 0, binding = 66) writeonly uniform image2D gFilteredIndirectLight;

// The instance id of a pixel that no surface covers.
const uint kNoInstance = 0xFFFFFFFFu;

void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    outColor = vec4(0.0);
    if (any(greaterThanEqual(uvec2(p), rt.resolution))) {
        return;
    }
    const vec4 none = vec4(0.0);
    imageStore(gShadingPosition, p, none);
    imageStore(gShadingNormal, p, none);
    imageStore(gShadingSpecular, p, none);
    imageStore(gDiffuse, p, none);
    imageStore(gInstanceId, p, uvec4(kNoInstance));
    imageStore(gDirectLightAccum, p, none);
    imageStore(gIndirectLightAccum, p, none);
    imageStore(gReflection, p, none);
    imageStore(gRefraction, p, none);
    imageStore(gTransparent, p, none);
    imageStore(gFlow, p, none);
    imageStore(gReactiveMask, p, none);
    imageStore(gLockMask, p, none);
    imageStore(gDepth, p, vec4(1.0));
    imageStore(gFilteredDirectLight, p, none);
    imageStore(gFilteredIndirectLight, p, none);
}
