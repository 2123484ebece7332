#version 450
#extension GL_GOOGLE_include_directive : require
#extension GL_EXT_nonuniform_qualifier : require
#extension GL_EXT_samplerless_texture_functions : require
// The raster pixel program: texture sampling, the colour combiner, alpha compare, the blender,
// decal depth and coverage of one pixel of an RDP draw. With UBERSHADER it reads the draw's
// description from its entry; otherwise it takes it from specialisation constants, and writes the
// primitive's depth only with PRIMITIVE_DEPTH.
#include "raster_resources.glsl"
#include "raster_tiles.glsl"
#include "raster_texture.glsl"
#include "raster_combiner.glsl"
#include "raster_blender.glsl"

layout(location = 0) in vec2 vertexUV;
layout(location = 1) in vec4 vertexSmoothColor;
#ifdef FLAT_COLOR
layout(location = 2) flat in vec4 vertexFlatColor;
#endif

#ifdef SEPARATE_ALPHA
layout(location = 0) out vec4 pixelColor;
layout(location = 1) out vec4 pixelAlpha;
#else
layout(location = 0, index = 0) out vec4 pixelColor;
layout(location = 0, index = 1) out vec4 pixelAlpha;
#endif

int colorByte(float value) {
    return int(floor(clamp(value, 0.0, 1.0) * 255.0 + 0.5));
}

ivec4 colorBytes(vec4 value) {
    return texelBytes(value);
}

uint pixelNoise(uvec2 p) {
    uint h = p.x * 0x9E3779B1u ^ p.y * 0x85EBCA77u ^ FrameParams.frameCount * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h & 0xFFu;
}

// The console's LOD fraction: texels per pixel in 10.5 fixed point, its position inside its
// power-of-two step in 1/256. Magnified texels give 0.
int lodFraction(vec2 dx, vec2 dy) {
    float texels = max(max(abs(dx.x), abs(dx.y)), max(abs(dy.x), abs(dy.y)));
    int fixed5 = int(floor(min(texels, 1023.0) * 32.0));
    if (fixed5 < 32) {
        return 0;
    }
    int level = findMSB(fixed5 >> 5);
    return ((fixed5 << 3) >> level) & 0xFF;
}

const uint kZSourcePrimitive = 1u << 2;
const uint kZCompare = 1u << 4;
const uint kZModeDecal = 3u;
const uint kAlphaCompare = 1u << 0;
const uint kAlphaCompareDither = 1u << 1;
const uint kCoverageTimesAlpha = 1u << 12;
const uint kAlphaFromCoverage = 1u << 13;
const uint kCoverageSave = 3u;
const int kFullCoverage = 8;
const float kDepthStep = 1.0 / 262144.0;

float backgroundDepth() {
#ifdef MULTISAMPLED
    return texelFetch(gBackgroundDepth, ivec2(gl_FragCoord.xy), gl_SampleID).r;
#else
    return texelFetch(gBackgroundDepth, ivec2(gl_FragCoord.xy), 0).r;
#endif
}

void main() {
    RenderParams rp = drawRenderParams();
    RenderIndices indices = instanceRenderIndices[rasterParams.renderIndex];
    RDPParams params = instanceRDPParams[indices.instanceIndex];
    vec2 uvDx = dFdx(vertexUV);
    vec2 uvDy = dFdy(vertexUV);
    float depthWidth = fwidth(gl_FragCoord.z);
    // The RDP evaluates its coordinates at the pixel's upper-left corner; the draw's half-pixel
    // screen offset already puts that corner on the device pixel's centre, where vertexUV is
    // interpolated. The RDP steps them in fixed point, 1/1024 texel at the finest: the
    // interpolated value lies within rounding of such a step, and is taken to the nearest before
    // the sampler cuts its fraction, or a coordinate on a texel's edge lands a hair short of it.
    vec2 st = round(vertexUV * 1024.0) / 1024.0;

    uint cycle = cycleType(rp);
    uint textureFilter = cycle == kCycleCopy ? 0u : fieldOf(rp.omH, 12u, 2u);
    bool nativeLinear = (rp.flags & kFlagNativeLinear) != 0u;
    CombinerInputs v;
    v.texel0 = ivec4(0);
    v.texel1 = ivec4(0);
    if (tileCount > 0u) {
        v.texel0 = sampleTile(0u, st, textureFilter, nativeLinear);
        v.texel1 = sampleTile(1u, st, textureFilter, nativeLinear);
    }

    float z = (rp.omL & kZSourcePrimitive) != 0u ? params.primDepth.x : gl_FragCoord.z;
#if defined(UBERSHADER) || defined(PRIMITIVE_DEPTH)
    // A program that declares a depth output loses the early depth test, which would otherwise
    // skip shading the hidden layers: only programs that may replace the depth declare it.
    gl_FragDepth = z;
#endif
    if ((rp.omL & kZCompare) != 0u && fieldOf(rp.omL, 10u, 2u) == kZModeDecal) {
        float tolerance = max((rp.omL & kZSourcePrimitive) != 0u ? params.primDepth.y : depthWidth, kDepthStep);
        if (abs(z - backgroundDepth()) > tolerance) {
            discard;
        }
    }

    uint noise = pixelNoise(uvec2(gl_FragCoord.xy));
    float coverage = fieldOf(rp.omL, 8u, 2u) == kCoverageSave ? 0.0 : 1.0;
    if (cycle == kCycleCopy) {
        if ((rp.omL & kAlphaCompare) != 0u && v.texel0.a == 0) {
            discard;
        }
        pixelColor = vec4(vec3(v.texel0.rgb) / 255.0, coverage);
        pixelAlpha = vec4(1.0);
#ifdef SEPARATE_ALPHA
        pixelColor.a = 1.0;
        pixelAlpha = vec4(0.0, 0.0, 0.0, coverage);
#endif
        return;
    }

#ifdef FLAT_COLOR
    vec4 shade = (rp.flags & kFlagSmoothShading) != 0u ? vertexSmoothColor : vertexFlatColor;
#else
    vec4 shade = vertexSmoothColor;
#endif
    v.combined = ivec4(0);
    v.prim = colorBytes(params.primColor);
    v.shade = colorBytes(shade);
    v.env = colorBytes(params.envColor);
    v.keyCenter = colorBytes(vec4(params.keyCenter, 0.0)).rgb;
    v.keyScale = colorBytes(vec4(params.keyScale, 0.0)).rgb;
    v.lodFraction = lodFraction(uvDx, uvDy);
    v.primLodFraction = colorByte(params.primLOD.x);
    v.noise = int(noise);
    v.k4 = params.convertK[4];
    v.k5 = params.convertK[5];
    ivec4 combined = combine(rp, v);

    // Coverage times alpha: the pixel's eight coverage samples scaled by its alpha. A pixel left
    // without coverage is not written at all, so the transparent texels of a texture-edge sprite
    // leave what lies behind them.
    if ((rp.omL & kCoverageTimesAlpha) != 0u && (kFullCoverage * combined.a) >> 8 == 0) {
        discard;
    }
    int blenderAlpha = combined.a;
    if ((rp.omL & kAlphaFromCoverage) != 0u) {
        blenderAlpha = (rp.omL & kCoverageTimesAlpha) != 0u ? combined.a : 255;
    }
    if ((rp.omL & kAlphaCompare) != 0u) {
        bool dithered = (rp.omL & kAlphaCompareDither) != 0u;
        int threshold = dithered ? int(pixelNoise(uvec2(gl_FragCoord.yx))) : colorByte(params.blendColor.a);
        if (blenderAlpha < threshold) {
            discard;
        }
    }

    BlenderInputs b;
    b.combined = BlendTerm(vec3(combined.rgb), 0.0);
    b.inAlpha = blenderAlpha;
    b.blendColor = colorBytes(params.blendColor).rgb;
    b.fogColor = colorBytes(params.fogColor).rgb;
    b.fogAlpha = colorByte(params.fogColor.a);
    b.shadeAlpha = v.shade.a;
    vec4 result = blendOutput(blend(rp, b));
#ifdef SEPARATE_ALPHA
    pixelColor = result;
    pixelAlpha = vec4(0.0, 0.0, 0.0, coverage);
#else
    pixelColor = vec4(result.rgb, coverage);
    pixelAlpha = vec4(result.a);
#endif
}
