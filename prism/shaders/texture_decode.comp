#version 450
#extension GL_EXT_samplerless_texture_functions : require
// Decodes a tile of texture memory into RGBA8. TMEM holds the 4 KiB of texture memory, one byte
// per texel in the console's byte order. address and stride are the tile's TMEM address and line
// in 64-bit words; tlut is the texture look-up type (0 none, 2 RGBA16, 3 IA16) and palette the
// tile's palette for 4-bit texels.
layout(local_size_x = 8, local_size_y = 8) in;
layout(set = 0, binding = 1) uniform utexture1D TMEM;
layout(set = 0, binding = 2) writeonly uniform image2D RGBA32;
layout(push_constant) uniform TextureDecodeCB {
    uvec2 Resolution;
    uint fmt;
    uint siz;
    uint address;
    uint stride;
    uint tlut;
    uint palette;
} cb;

const uint kFormatIA = 3u;
const uint kTlutIA16 = 3u;
const uint kHighHalf = 0x800u;

uint tmemByte(uint address) {
    return texelFetch(TMEM, int(address & 0xFFFu), 0).r;
}

uint tmemHalfword(uint address) {
    return (tmemByte(address) << 8) | tmemByte(address + 1u);
}

// Loads store odd rows with the 32-bit words of each 64-bit word swapped, so that two rows can
// be read in the same bank cycle.
uint texelAddress(uint rowStart, uint offset, uint t) {
    uint address = rowStart + offset;
    return (t & 1u) != 0u ? address ^ 4u : address;
}

uvec4 widenRGBA16(uint v) {
    uvec3 c = uvec3(v >> 11, (v >> 6) & 31u, (v >> 1) & 31u);
    return uvec4((c << 3) | (c >> 2), (v & 1u) * 255u);
}

uvec4 widenIA16(uint v) {
    return uvec4(uvec3(v >> 8), v & 0xFFu);
}

// The look-up table lies in the high half, each 16-bit entry repeated in all four banks.
uvec4 paletteEntry(uint index) {
    uint v = tmemHalfword(kHighHalf + index * 8u);
    return cb.tlut == kTlutIA16 ? widenIA16(v) : widenRGBA16(v);
}

uvec4 widen8(uint b) {
    if (cb.fmt == kFormatIA) {
        return uvec4(uvec3((b >> 4) * 17u), (b & 15u) * 17u);
    }
    return uvec4(b);
}

uvec4 widen4(uint n) {
    if (cb.fmt == kFormatIA) {
        uint i = n >> 1;
        return uvec4(uvec3((i << 5) | (i << 2) | (i >> 1)), (n & 1u) * 255u);
    }
    return uvec4(n * 17u);
}

uvec4 decodeTexel(uvec2 p) {
    uint rowStart = (cb.address + p.y * cb.stride) * 8u;
    if (cb.siz == 3u) {
        // Red and green in the low half, blue and alpha at the same place in the high half.
        uint low = texelAddress(rowStart, p.x * 2u, p.y) & (kHighHalf - 1u);
        uint rg = tmemHalfword(low);
        uint ba = tmemHalfword(low | kHighHalf);
        return uvec4(rg >> 8, rg & 0xFFu, ba >> 8, ba & 0xFFu);
    }
    if (cb.siz == 2u) {
        uint v = tmemHalfword(texelAddress(rowStart, p.x * 2u, p.y));
        return cb.fmt == kFormatIA ? widenIA16(v) : widenRGBA16(v);
    }
    uint index;
    if (cb.siz == 1u) {
        index = tmemByte(texelAddress(rowStart, p.x, p.y));
    } else {
        uint b = tmemByte(texelAddress(rowStart, p.x >> 1, p.y));
        index = (p.x & 1u) != 0u ? b & 15u : b >> 4;
    }
    if (cb.tlut != 0u) {
        return paletteEntry(cb.siz == 0u ? (cb.palette << 4) | index : index);
    }
    return cb.siz == 1u ? widen8(index) : widen4(index);
}

void main() {
    uvec2 p = gl_GlobalInvocationID.xy;
    if (any(greaterThanEqual(p, cb.Resolution))) {
        return;
    }
    imageStore(RGBA32, ivec2(p), vec4(decodeTexel(p)) / 255.0);
}
