// What a draw's two tiles sample with: worked out by the vertex program from the draw's tile
// records and handed to the pixel program flat. Every vertex of a draw writes the same values, so
// they stay uniform over the draw. Reading the records in the pixel program instead would cost a
// gather per lane and per field on drivers that shade pixels as vectors.
#ifdef RASTER_VERTEX_PROGRAM
#define RASTER_TILE_INTERFACE flat out
#else
#define RASTER_TILE_INTERFACE flat in
#endif

// The shift's scale for s and t, then the tile's upper-left corner in texels.
layout(location = 3) RASTER_TILE_INTERFACE vec4 tileScaleOffset[2];
// The mask for s and t (1 << mask bits, 0 for none), then the tile's last texel for s and t.
layout(location = 5) RASTER_TILE_INTERFACE ivec4 tileAxes[2];
// Clamp and mirror (s in bits 0-1, t in bits 2-3), then the texture's last texel x and y. The
// texture itself is the one at the tile's place in the draw's texture set.
layout(location = 7) RASTER_TILE_INTERFACE ivec3 tileImage[2];
// Image texels per tile texel: s and t of the first tile, then of the second.
layout(location = 9) RASTER_TILE_INTERFACE vec4 tileTexelScale;
layout(location = 10) RASTER_TILE_INTERFACE uint tileCount;

#ifdef RASTER_VERTEX_PROGRAM
void writeTile(uint slot, uint index) {
    RDPTile tile = RDPTiles[index];
    GPUTile gpuTile = GPUTiles[index];
    tileScaleOffset[slot] = vec4(tile.shifts, tile.shiftt, tile.uls * 0.25, tile.ult * 0.25);
    tileAxes[slot] = ivec4(int(tile.masks), int(tile.maskt), int(floor((tile.lrs - tile.uls) * 0.25)),
                           int(floor((tile.lrt - tile.ult) * 0.25)));
    ivec2 last = max(ivec2(gpuTile.textureDimensions.xy) - 1, ivec2(0));
    tileImage[slot] = ivec3(int((tile.cms & 3u) | (tile.cmt & 3u) << 2), last);
    if (slot == 0u) {
        tileTexelScale.xy = gpuTile.tcScale;
    } else {
        tileTexelScale.zw = gpuTile.tcScale;
    }
}

// A draw without tiles has no records to read: its pixels sample nothing.
void writeTiles() {
    RenderIndices indices = instanceRenderIndices[rasterParams.renderIndex];
    tileCount = indices.rdpTileCount;
    if (indices.rdpTileCount == 0u) {
        tileScaleOffset[0] = tileScaleOffset[1] = vec4(0.0);
        tileAxes[0] = tileAxes[1] = ivec4(0);
        tileImage[0] = tileImage[1] = ivec3(0);
        tileTexelScale = vec4(0.0);
        return;
    }
    writeTile(0u, indices.rdpTileIndex);
    writeTile(1u, indices.rdpTileIndex + (indices.rdpTileCount > 1u ? 1u : 0u));
}
#endif
