// Texture sampling as the RDP addresses its tiles: the tile's shift scales the coordinate, its
// upper-left corner is subtracted, then each axis is clamped, mirrored and masked; bilinear
// filtering blends three texels of the 2x2 block (the console's triangle textureFilter) with 5-bit
// fractions. Texels are 8-bit channels.

ivec4 texelBytes(vec4 texel) {
    return ivec4(floor(clamp(texel, 0.0, 1.0) * 255.0 + 0.5));
}

struct TileAxis {
    uint mask;  // 1 << mask bits, 0 for none
    uint clampMirror;  // bit 0 mirror, bit 1 clamp
    int clampMax;  // last texel of the tile, in whole texels
};

// Clamping applies to the unmasked coordinate; a clamped coordinate keeps no fraction.
int clampTexel(int c, TileAxis axis, inout int fraction) {
    if ((axis.clampMirror & 2u) != 0u) {
        if (c < 0) {
            fraction = 0;
            return 0;
        }
        if (c >= axis.clampMax) {
            fraction = 0;
            return axis.clampMax;
        }
    }
    return c;
}

int wrapTexel(int c, TileAxis axis) {
    if ((axis.clampMirror & 2u) != 0u) {
        c = min(c, axis.clampMax);
    }
    if (axis.mask == 0u) {
        return c;
    }
    int mask = int(axis.mask) - 1;
    if ((axis.clampMirror & 1u) != 0u && (c & int(axis.mask)) != 0) {
        return ~c & mask;
    }
    return c & mask;
}

ivec4 fetchTexel(GPUTile gpuTile, ivec2 st) {
    ivec2 scaled = ivec2(floor(vec2(st) * gpuTile.tcScale));
    ivec2 last = max(ivec2(gpuTile.textureDimensions.xy) - 1, ivec2(0));
    return texelBytes(texelFetch(gTextures[gpuTile.textureIndex], clamp(scaled, ivec2(0), last), 0));
}

// (a x fa + b x fb) / 32 rounded, per channel.
ivec4 fractionStep(ivec4 a, int fa, ivec4 b, int fb) {
    return (a * fa + b * fb + 16) >> 5;
}

// st is in texels at the pixel's upper-left corner; textureFilter is other-mode H's texture textureFilter.
ivec4 sampleTile(uint tileIndex, vec2 st, uint textureFilter, bool nativeLinear) {
    RDPTile tile = RDPTiles[tileIndex];
    GPUTile gpuTile = GPUTiles[tileIndex];
    vec2 shifted = st * vec2(tile.shifts, tile.shiftt) - vec2(tile.uls, tile.ult) * 0.25;
    ivec2 fixed5 = ivec2(floor(shifted * 32.0));
    ivec2 c = fixed5 >> 5;
    ivec2 f = fixed5 & 31;
    TileAxis s = TileAxis(tile.masks, tile.cms, int(floor((tile.lrs - tile.uls) * 0.25)));
    TileAxis t = TileAxis(tile.maskt, tile.cmt, int(floor((tile.lrt - tile.ult) * 0.25)));
    c.x = clampTexel(c.x, s, f.x);
    c.y = clampTexel(c.y, t, f.y);
    ivec4 t00 = fetchTexel(gpuTile, ivec2(wrapTexel(c.x, s), wrapTexel(c.y, t)));
    if (textureFilter != 2u) {
        return t00;
    }
    ivec4 t10 = fetchTexel(gpuTile, ivec2(wrapTexel(c.x + 1, s), wrapTexel(c.y, t)));
    ivec4 t01 = fetchTexel(gpuTile, ivec2(wrapTexel(c.x, s), wrapTexel(c.y + 1, t)));
    ivec4 t11 = fetchTexel(gpuTile, ivec2(wrapTexel(c.x + 1, s), wrapTexel(c.y + 1, t)));
    if (nativeLinear) {
        ivec4 top = t00 + fractionStep(t10 - t00, f.x, ivec4(0), 0);
        ivec4 bottom = t01 + fractionStep(t11 - t01, f.x, ivec4(0), 0);
        return top + fractionStep(bottom - top, f.y, ivec4(0), 0);
    }
    if (f.x + f.y < 32) {
        return t00 + fractionStep(t10 - t00, f.x, t01 - t00, f.y);
    }
    return t11 + fractionStep(t01 - t11, 32 - f.x, t10 - t11, 32 - f.y);
}
