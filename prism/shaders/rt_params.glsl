// The ray-traced lighting's frame constants that the G-buffer and the passes after it share.
layout(set = 0, binding = RT_PARAMS_BINDING) uniform RtParams {
    uvec2 resolution;
    float exposure;        // used when autoExposure is 0
    float middleGray;      // the luminance an average scene is exposed to
    float whitePoint;      // the smallest luminance shown as white
    float motionBlurStrength;
    uint motionBlurSamples;
    uint autoExposure;
} rt;
