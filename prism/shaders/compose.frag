#version 450
// Lights the G-buffer's surfaces: diffuse albedo times the direct and indirect light, plus the
// reflection, seen through the refraction where the surface lets light through, under the
// transparent layer. The alpha is the surfaces' coverage, which blends the result over the
// rasterised image.
layout(location = 0) in vec2 inUV;
layout(location = 0) out vec4 outColor;
layout(set = 0, binding = 0) uniform sampler gSampler;
layout(set = 0, binding = 2) uniform texture2D gDiffuse;
layout(set = 0, binding = 3) uniform texture2D gDirectLight;
layout(set = 0, binding = 4) uniform texture2D gIndirectLight;
layout(set = 0, binding = 5) uniform texture2D gReflection;
layout(set = 0, binding = 6) uniform texture2D gRefraction;
layout(set = 0, binding = 7) uniform texture2D gTransparent;

vec4 sampleAt(texture2D image) {
    return textureLod(sampler2D(image, gSampler), inUV, 0.0);
}

void main() {
    vec4 diffuse = sampleAt(gDiffuse);
    vec3 light = sampleAt(gDirectLight).rgb + sampleAt(gIndirectLight).rgb;
    vec4 reflection = sampleAt(gReflection);
    vec4 refraction = sampleAt(gRefraction);
    vec4 transparent = sampleAt(gTransparent);
    vec3 surface = diffuse.rgb * light + reflection.rgb * reflection.a;
    surface = mix(surface, refraction.rgb, refraction.a);
    vec3 color = transparent.rgb * transparent.a + surface * (1.0 - transparent.a);
    float coverage = max(diffuse.a, transparent.a);
    outColor = vec4(color, coverage);
}
