// The blender: (p x a + m x b) / (a + b) per channel on 8-bit values, the quotient truncated.
// The memory colour is not readable here, so each cycle's result is kept as c + k x memory; the
// device's blending then adds k x memory, the pipeline weighing the shader's colour by 1 - k.
// Without FORCE_BL the console blends only at partly covered edges, which full coverage never
// produces: the last cycle then passes its p input through.

struct BlendTerm {
    vec3 c;  // 0..255
    float k;  // weight of the memory colour
};

struct BlenderInputs {
    BlendTerm combined;  // the pixel colour, or the first cycle's result in the second cycle
    int inAlpha;
    ivec3 blendColor;
    ivec3 fogColor;
    int fogAlpha;
    int shadeAlpha;
};

const uint kBlendMemory = 1u;

BlendTerm blenderColor(uint raw, BlenderInputs v) {
    switch (raw) {
        case 0u: return v.combined;
        case 1u: return BlendTerm(vec3(0.0), 1.0);
        case 2u: return BlendTerm(vec3(v.blendColor), 0.0);
        default: return BlendTerm(vec3(v.fogColor), 0.0);
    }
}

int blenderA(uint raw, BlenderInputs v) {
    switch (raw) {
        case 0u: return v.inAlpha;
        case 1u: return v.fogAlpha;
        case 2u: return v.shadeAlpha;
        default: return 0;
    }
}

// A full pixel's stored coverage stands for the memory alpha.
int blenderB(uint raw, int a) {
    switch (raw) {
        case 0u: return 255 - a;
        case 1u: return 255;
        case 2u: return 255;
        default: return 0;
    }
}

// Results that do not involve memory are whole 8-bit values, as the console's are.
BlendTerm settle(BlendTerm t) {
    return t.k == 0.0 ? BlendTerm(floor(t.c), 0.0) : t;
}

BlendTerm blendCycle(uint omL, uint cycle, BlenderInputs v) {
    uint b = omL >> 16;
    uint shift = cycle == 0u ? 0u : 2u;
    BlendTerm p = blenderColor(fieldOf(b, 14u - shift, 2u), v);
    int a = blenderA(fieldOf(b, 10u - shift, 2u), v);
    BlendTerm m = blenderColor(fieldOf(b, 6u - shift, 2u), v);
    int bw = blenderB(fieldOf(b, 2u - shift, 2u), a);
    if (a + bw == 0) {
        return BlendTerm(vec3(0.0), 0.0);
    }
    float sum = float(a + bw);
    return settle(BlendTerm((p.c * float(a) + m.c * float(bw)) / sum, (p.k * float(a) + m.k * float(bw)) / sum));
}

BlendTerm passCycle(uint omL, uint cycle, BlenderInputs v) {
    uint shift = cycle == 0u ? 0u : 2u;
    return blenderColor(fieldOf(omL >> 16, 14u - shift, 2u), v);
}

BlendTerm blend(RenderParams rp, BlenderInputs v) {
    bool force = (rp.omL & (1u << 14)) != 0u;
    if (cycleType(rp) == kCycleTwo) {
        v.combined = blendCycle(rp.omL, 0u, v);
        return force ? blendCycle(rp.omL, 1u, v) : passCycle(rp.omL, 1u, v);
    }
    return force ? blendCycle(rp.omL, 0u, v) : passCycle(rp.omL, 0u, v);
}

// The shader's colour and the weight the pipeline gives it against the memory colour.
vec4 blendOutput(BlendTerm t) {
    float weight = 1.0 - t.k;
    if (weight <= 0.0) {
        return vec4(0.0);
    }
    return vec4(clamp(t.c / (255.0 * weight), 0.0, 1.0), weight);
}
