#version 450
#extension GL_GOOGLE_include_directive : require
#extension GL_EXT_samplerless_texture_functions : require
// The ray-traced image made presentable: blurred along each pixel's motion, exposed by the
// adapted average luminance (or a fixed exposure) and tone mapped so that whitePoint is white.
#define RT_PARAMS_BINDING 0
#include "rt_params.glsl"

layout(location = 0) in vec2 inUV;
layout(location = 0) out vec4 outColor;
layout(set = 0, binding = 1) uniform texture2D gInput;
layout(set = 0, binding = 2) uniform texture2D gFlow;
layout(set = 0, binding = 3) uniform texture2D gLumaAvg;
layout(set = 0, binding = 4) uniform sampler gSampler;

const vec3 kLuminanceWeights = vec3(0.2126, 0.7152, 0.0722);

vec4 motionBlurred() {
    vec4 center = textureLod(sampler2D(gInput, gSampler), inUV, 0.0);
    uint samples = min(rt.motionBlurSamples, 32u);
    if (rt.motionBlurStrength <= 0.0 || samples < 2u) {
        return center;
    }
    // The flow is in pixels towards the previous frame.
    vec2 flow = textureLod(sampler2D(gFlow, gSampler), inUV, 0.0).xy * rt.motionBlurStrength / vec2(rt.resolution);
    vec4 sum = vec4(0.0);
    for (uint i = 0u; i < samples; i++) {
        float t = float(i) / float(samples - 1u) - 0.5;
        sum += textureLod(sampler2D(gInput, gSampler), inUV + flow * t, 0.0);
    }
    return sum / float(samples);
}

void main() {
    vec4 color = motionBlurred();
    float exposure = rt.exposure;
    if (rt.autoExposure != 0u) {
        exposure = rt.middleGray / max(texelFetch(gLumaAvg, ivec2(0), 0).r, 1e-4);
    }
    vec3 exposed = color.rgb * exposure;
    float luminance = dot(exposed, kLuminanceWeights);
    float white = max(rt.whitePoint, 1e-4);
    // Extended Reinhard on luminance, so that hues keep their ratios.
    float mapped = luminance * (1.0 + luminance / (white * white)) / (1.0 + luminance);
    vec3 result = luminance > 0.0 ? exposed * (mapped / luminance) : vec3(0.0);
    outColor = vec4(clamp(result, 0.0, 1.0), color.a);
}
