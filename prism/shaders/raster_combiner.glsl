// The colour combiner: (a - b) x c + d per channel on 8-bit values, with the RDP's rounding,
// ((a - b) x c + d x 256 + 128) >> 8, clamped to 0..255. The combiner's one is 256, so that
// (1 - 0) x c passes c unchanged. In one-cycle mode the second cycle's inputs are the ones used;
// in two-cycle mode the second cycle sees the first one's result as COMBINED and the tiles'
// texels swapped.

struct CombinerInputs {
    ivec4 combined;
    ivec4 texel0;
    ivec4 texel1;
    ivec4 prim;
    ivec4 shade;
    ivec4 env;
    ivec3 keyCenter;
    ivec3 keyScale;
    int lodFraction;
    int primLodFraction;
    int noise;
    int k4;
    int k5;
};

const int kCombinerOne = 256;

ivec3 colorA(uint raw, CombinerInputs v) {
    switch (raw) {
        case 0u: return v.combined.rgb;
        case 1u: return v.texel0.rgb;
        case 2u: return v.texel1.rgb;
        case 3u: return v.prim.rgb;
        case 4u: return v.shade.rgb;
        case 5u: return v.env.rgb;
        case 6u: return ivec3(kCombinerOne);
        case 7u: return ivec3(v.noise);
        default: return ivec3(0);
    }
}

ivec3 colorB(uint raw, CombinerInputs v) {
    switch (raw) {
        case 0u: return v.combined.rgb;
        case 1u: return v.texel0.rgb;
        case 2u: return v.texel1.rgb;
        case 3u: return v.prim.rgb;
        case 4u: return v.shade.rgb;
        case 5u: return v.env.rgb;
        case 6u: return v.keyCenter;
        case 7u: return ivec3(v.k4);
        default: return ivec3(0);
    }
}

ivec3 colorC(uint raw, CombinerInputs v) {
    switch (raw) {
        case 0u: return v.combined.rgb;
        case 1u: return v.texel0.rgb;
        case 2u: return v.texel1.rgb;
        case 3u: return v.prim.rgb;
        case 4u: return v.shade.rgb;
        case 5u: return v.env.rgb;
        case 6u: return v.keyScale;
        case 7u: return ivec3(v.combined.a);
        case 8u: return ivec3(v.texel0.a);
        case 9u: return ivec3(v.texel1.a);
        case 10u: return ivec3(v.prim.a);
        case 11u: return ivec3(v.shade.a);
        case 12u: return ivec3(v.env.a);
        case 13u: return ivec3(v.lodFraction);
        case 14u: return ivec3(v.primLodFraction);
        case 15u: return ivec3(v.k5);
        default: return ivec3(0);
    }
}

ivec3 colorD(uint raw, CombinerInputs v) {
    switch (raw) {
        case 0u: return v.combined.rgb;
        case 1u: return v.texel0.rgb;
        case 2u: return v.texel1.rgb;
        case 3u: return v.prim.rgb;
        case 4u: return v.shade.rgb;
        case 5u: return v.env.rgb;
        case 6u: return ivec3(kCombinerOne);
        default: return ivec3(0);
    }
}

// Alpha slots a, b and d.
int alphaABD(uint raw, CombinerInputs v) {
    switch (raw) {
        case 0u: return v.combined.a;
        case 1u: return v.texel0.a;
        case 2u: return v.texel1.a;
        case 3u: return v.prim.a;
        case 4u: return v.shade.a;
        case 5u: return v.env.a;
        case 6u: return kCombinerOne;
        default: return 0;
    }
}

int alphaC(uint raw, CombinerInputs v) {
    switch (raw) {
        case 0u: return v.lodFraction;
        case 1u: return v.texel0.a;
        case 2u: return v.texel1.a;
        case 3u: return v.prim.a;
        case 4u: return v.shade.a;
        case 5u: return v.env.a;
        case 6u: return v.primLodFraction;
        default: return 0;
    }
}

ivec4 combineStep(ivec4 a, ivec4 b, ivec4 c, ivec4 d) {
    return clamp(((a - b) * c + d * 256 + 128) >> 8, ivec4(0), ivec4(255));
}

// One cycle of the combiner words ccL (first word) and ccH.
ivec4 combineCycle(uint ccL, uint ccH, uint cycle, CombinerInputs v) {
    bool first = cycle == 0u;
    uint ca = first ? fieldOf(ccL, 20u, 4u) : fieldOf(ccL, 5u, 4u);
    uint cb = first ? fieldOf(ccH, 28u, 4u) : fieldOf(ccH, 24u, 4u);
    uint cc = first ? fieldOf(ccL, 15u, 5u) : fieldOf(ccL, 0u, 5u);
    uint cd = first ? fieldOf(ccH, 15u, 3u) : fieldOf(ccH, 6u, 3u);
    uint aa = first ? fieldOf(ccL, 12u, 3u) : fieldOf(ccH, 21u, 3u);
    uint ab = first ? fieldOf(ccH, 12u, 3u) : fieldOf(ccH, 3u, 3u);
    uint ac = first ? fieldOf(ccL, 9u, 3u) : fieldOf(ccH, 18u, 3u);
    uint ad = first ? fieldOf(ccH, 9u, 3u) : fieldOf(ccH, 0u, 3u);
    return combineStep(ivec4(colorA(ca, v), alphaABD(aa, v)), ivec4(colorB(cb, v), alphaABD(ab, v)),
                       ivec4(colorC(cc, v), alphaC(ac, v)), ivec4(colorD(cd, v), alphaABD(ad, v)));
}

ivec4 combine(RenderParams rp, CombinerInputs v) {
    if (cycleType(rp) != kCycleTwo) {
        return combineCycle(rp.ccL, rp.ccH, 1u, v);
    }
    v.combined = combineCycle(rp.ccL, rp.ccH, 0u, v);
    ivec4 texel0 = v.texel0;
    v.texel0 = v.texel1;
    v.texel1 = texel0;
    return combineCycle(rp.ccL, rp.ccH, 1u, v);
}
