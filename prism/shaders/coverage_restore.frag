#version 450
#extension GL_EXT_samplerless_texture_functions : require
// Writes the coverage kept beside the target back into its alpha (the pipeline writes alpha only).
layout(location = 0) out vec4 outColor;
#ifdef MULTISAMPLED
layout(set = 0, binding = 1) uniform texture2DMS gInput;
#else
layout(set = 0, binding = 1) uniform texture2D gInput;
#endif

void main() {
#ifdef MULTISAMPLED
    float coverage = texelFetch(gInput, ivec2(gl_FragCoord.xy), gl_SampleID).a;
#else
    float coverage = texelFetch(gInput, ivec2(gl_FragCoord.xy), 0).a;
#endif
    outColor = vec4(0.0, 0.0, 0.0, coverage);
}
