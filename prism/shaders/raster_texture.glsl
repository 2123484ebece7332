// Texture sampling as the RDP addresses its tiles: the tile's shift scales the coordinate, its
// upper-left corner is subtracted, then each axis is clamped, mirrored and masked; bilinear
// filtering blends three texels of the 2x2 block (the console's triangle textureFilter) with 5-bit
// fractions. Texels are 8-bit channels. The tile's values come flat from the vertex program.

ivec4 texelBytes(vec4 texel) {
    return ivec4(floor(clamp(texel, 0.0, 1.0) * 255.0 + 0.5));
}

struct TileAxis {
    int mask;  // 1 << mask bits, 0 for none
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
    if (axis.mask == 0) {
        return c;
    }
    int mask = axis.mask - 1;
    if ((axis.clampMirror & 1u) != 0u && (c & axis.mask) != 0) {
        return ~c & mask;
    }
    return c & mask;
}

// A tile texel's texel of the texture, which may be larger than the tile (a replacement) and is
// never read outside.
ivec2 imageTexel(uint slot, ivec2 st) {
    vec2 texelScale = slot == 0u ? tileTexelScale.xy : tileTexelScale.zw;
    ivec2 scaled = ivec2(floor(vec2(st) * texelScale));
    return clamp(scaled, ivec2(0), tileImage[slot].yz);
}

// The slot is a constant wherever this is inlined, and so is the texture's place in the draw's set.
ivec4 fetchImageTexel(uint slot, ivec2 image) {
    return texelBytes(texelFetch(gTextures[slot], image, 0));
}

// (a x fa + b x fb) / 32 rounded, per channel.
ivec4 fractionStep(ivec4 a, int fa, ivec4 b, int fb) {
    return (a * fa + b * fb + 16) >> 5;
}

// slot is the draw's first or second tile; st is in texels at the pixel's upper-left corner;
// textureFilter is other-mode H's texture filter.
ivec4 sampleTile(uint slot, vec2 st, uint textureFilter, bool nativeLinear) {
    vec4 scaleOffset = tileScaleOffset[slot];
    ivec4 axes = tileAxes[slot];
    uint clampMirror = uint(tileImage[slot].x);
    vec2 shifted = st * scaleOffset.xy - scaleOffset.zw;
    ivec2 fixed5 = ivec2(floor(shifted * 32.0));
    ivec2 c = fixed5 >> 5;
    ivec2 f = fixed5 & 31;
    TileAxis s = TileAxis(axes.x, clampMirror & 3u, axes.z);
    TileAxis t = TileAxis(axes.y, clampMirror >> 2, axes.w);
    c.x = clampTexel(c.x, s, f.x);
    c.y = clampTexel(c.y, t, f.y);
    ivec2 near = imageTexel(slot, ivec2(wrapTexel(c.x, s), wrapTexel(c.y, t)));
    if (textureFilter != 2u) {
        return fetchImageTexel(slot, near);
    }
    ivec2 far = imageTexel(slot, ivec2(wrapTexel(c.x + 1, s), wrapTexel(c.y + 1, t)));
    ivec4 t10 = fetchImageTexel(slot, ivec2(far.x, near.y));
    ivec4 t01 = fetchImageTexel(slot, ivec2(near.x, far.y));
    if (nativeLinear) {
        ivec4 t00 = fetchImageTexel(slot, near);
        ivec4 t11 = fetchImageTexel(slot, far);
        ivec4 top = t00 + fractionStep(t10 - t00, f.x, ivec4(0), 0);
        ivec4 bottom = t01 + fractionStep(t11 - t01, f.x, ivec4(0), 0);
        return top + fractionStep(bottom - top, f.y, ivec4(0), 0);
    }
    // Three texels: the upper-left triangle of the block blends from t00 towards t10 and t01 by
    // the fraction, the lower-right one from t11 towards t01 and t10 by what the fraction lacks of
    // a whole texel, so only the corner of the fraction's triangle is fetched. Pixels are shaded
    // as vectors that run both sides of a branch: the two triangles share one fetch and one blend,
    // their inputs chosen per pixel.
    bool lower = f.x + f.y >= 32;
    ivec4 corner = fetchImageTexel(slot, lower ? far : near);
    ivec2 weight = lower ? 32 - f : f;
    return corner + fractionStep((lower ? t01 : t10) - corner, weight.x, (lower ? t10 : t01) - corner, weight.y);
}
