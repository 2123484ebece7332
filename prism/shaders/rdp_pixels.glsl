// The console's framebuffer pixel formats as the RDP writes them and the VI reads them, and its
// 18-bit depth with the 14-bit compressed form it stores in RAM.

// The colour combiner works on 8-bit channels; 5-bit channels widen by repeating their top bits,
// so that 31 becomes 255 and a decoded pixel encodes back to the same bits.
uint widen5(uint c) {
    return (c << 3) | (c >> 2);
}

vec4 bytesToColor(uvec4 c) {
    return vec4(c) / 255.0;
}

// Colour channels in 0..255; NaN and out-of-range values clamp.
uvec4 colorToBytes(vec4 c) {
    vec4 safe = clamp(mix(vec4(0.0), c, equal(c, c)), 0.0, 1.0);
    return uvec4(floor(safe * 255.0 + 0.5));
}

// Framebuffer pixel value (console bit order) of size siz and format fmt to colour.
vec4 decodeColor(uint value, uint fmt, uint siz) {
    if (siz == 3u) {
        return bytesToColor(uvec4(value >> 24, (value >> 16) & 0xFFu, (value >> 8) & 0xFFu, value & 0xFFu));
    }
    if (siz == 2u) {
        if (fmt == 3u) {
            uint i = value >> 8;
            return bytesToColor(uvec4(i, i, i, value & 0xFFu));
        }
        return vec4(bytesToColor(uvec4(widen5(value >> 11), widen5((value >> 6) & 31u), widen5((value >> 1) & 31u), 0u)).rgb,
                    float(value & 1u));
    }
    uint i = value & 0xFFu;
    return bytesToColor(uvec4(i, i, i, i));
}

// The RDP's ordered dither matrices (magic square, Bayer), indexed by (y & 3) * 4 + (x & 3).
const uint kMagicSquare[16] = uint[16](0u, 6u, 1u, 7u, 4u, 2u, 5u, 3u, 3u, 5u, 2u, 4u, 7u, 1u, 6u, 0u);
const uint kBayer[16] = uint[16](0u, 4u, 1u, 5u, 4u, 0u, 5u, 1u, 3u, 7u, 2u, 6u, 7u, 3u, 6u, 2u);

uint noiseDither(uvec2 p, uint seed) {
    uint h = p.x * 0x9E3779B1u ^ p.y * 0x85EBCA77u ^ seed * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h & 7u;
}

// Dither value 0..7 at pixel p for the colour dither mode (0 magic square, 1 Bayer, 2 noise);
// 8 for mode 3, which never rounds up.
uint ditherValue(uvec2 p, uint pattern, uint seed) {
    uint index = (p.y & 3u) * 4u + (p.x & 3u);
    if (pattern == 0u) {
        return kMagicSquare[index];
    }
    if (pattern == 1u) {
        return kBayer[index];
    }
    if (pattern == 2u) {
        return noiseDither(p, seed);
    }
    return 8u;
}

// An 8-bit channel narrowed to 5 bits: it rounds up by one step where its three dropped bits
// exceed the dither value.
uint narrow5(uint c, uint dither) {
    uint raised = (c & 7u) > dither ? min(c + 8u, 255u) : c;
    return raised >> 3;
}

uint encodeColor(vec4 color, uint fmt, uint siz, uint dither) {
    uvec4 c = colorToBytes(color);
    if (siz == 3u) {
        return (c.r << 24) | (c.g << 16) | (c.b << 8) | c.a;
    }
    if (siz == 2u) {
        if (fmt == 3u) {
            return (c.r << 8) | c.a;
        }
        return (narrow5(c.r, dither) << 11) | (narrow5(c.g, dither) << 6) | (narrow5(c.b, dither) << 1) | (c.a >> 7);
    }
    return c.r;
}

// 18-bit depth: each exponent step halves the mantissa's weight, so the far range is finest.
const uint kDepthShift[8] = uint[8](6u, 5u, 4u, 3u, 2u, 1u, 0u, 0u);
const uint kDepthBase[8] = uint[8](0x00000u, 0x20000u, 0x30000u, 0x38000u, 0x3C000u, 0x3E000u, 0x3F000u, 0x3F800u);

uint decompressDepth(uint value) {
    uint exponent = (value >> 13) & 7u;
    uint mantissa = (value >> 2) & 0x7FFu;
    return (mantissa << kDepthShift[exponent]) + kDepthBase[exponent];
}

uint compressDepth(uint z) {
    uint exponent = 7u;
    for (uint e = 0u; e < 7u; e++) {
        if (z < kDepthBase[e + 1u]) {
            exponent = e;
            break;
        }
    }
    uint mantissa = min((z - kDepthBase[exponent]) >> kDepthShift[exponent], 0x7FFu);
    return ((exponent << 11) | mantissa) << 2;
}

// Depth images hold z / 2^18, exact in single precision; the cleared depth 1.0 stores the largest z.
float depthFromZ(uint z) {
    return float(z) * (1.0 / 262144.0);
}

uint zFromDepth(float depth) {
    float safe = depth >= 0.0 ? min(depth, 1.0) : 0.0;
    return min(uint(floor(safe * 262144.0 + 0.5)), 0x3FFFFu);
}

// Formatted views read and write one pixel as a little-endian element of the console's
// big-endian bytes; swapping its bytes gives the console's value and back.
uint swapElement(uint element, uint siz) {
    if (siz == 2u) {
        return ((element & 0xFFu) << 8) | (element >> 8);
    }
    if (siz == 3u) {
        return (element >> 24) | ((element >> 8) & 0xFF00u) | ((element << 8) & 0xFF0000u) | (element << 24);
    }
    return element;
}
