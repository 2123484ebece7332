#version 450
// Shows the framebuffer the VI scans out: the video area (videoResolution) of the texture
// (textureResolution) stretched over the viewport, with the output gamma. PIXEL_SCALING keeps
// texels sharp and blends only across the one screen pixel that straddles a texel edge, by the
// part of that pixel beyond the edge; at an integer scale no pixel straddles one.
layout(location = 0) in vec2 inUV;
layout(location = 0) out vec4 outColor;
layout(set = 0, binding = 1) uniform texture2D gInput;
layout(set = 0, binding = 2) uniform sampler gSampler;
layout(push_constant) uniform VideoInterfaceCB {
    vec2 videoResolution;
    vec2 textureResolution;
    float gamma;
} cb;

void main() {
    vec2 uv = inUV * cb.videoResolution / cb.textureResolution;
#ifdef PIXEL_SCALING
    vec2 texel = uv * cb.textureResolution;
    vec2 pixelsPerTexel = 1.0 / max(fwidth(texel), vec2(1e-5));
    // In screen pixels: how far the pixel's centre lies from its texel's, and how far it may lie
    // with the whole pixel still inside the texel.
    vec2 fromCentre = (fract(texel) - 0.5) * pixelsPerTexel;
    vec2 inside = max(0.5 * pixelsPerTexel - 0.5, vec2(0.0));
    vec2 beyond = fromCentre - clamp(fromCentre, -inside, inside);
    vec2 sharp = floor(texel) + 0.5 + clamp(beyond, -0.5, 0.5);
    uv = sharp / cb.textureResolution;
#endif
    vec3 color = texture(sampler2D(gInput, gSampler), uv).rgb;
    outColor = vec4(pow(max(color, vec3(0.0)), vec3(cb.gamma)), 1.0);
}
