#pragma once
// The game's way of writing a display list: each command is two 32-bit words stored at the
// display-list pointer, which then moves on by one command. Nothing checks the room left; the bank
// holds 16,000 commands and the drawing code stays below that. The first words of the commands
// the drawing code writes are named here once.

#include "game/section00/addresses.h"
#include "runtime/guest_memory.h"

#include <cstdint>

namespace game::section00 {

constexpr std::uint32_t kCommandBytes = 8;

// Appends one command at the display-list pointer kept in the word `pointer_word`: routines that
// build into a working copy of the pointer and publish it when done.
inline void dl_append_at(GuestMemory mem, std::uint32_t pointer_word, std::uint32_t w0, std::uint32_t w1) {
    const std::uint32_t at = mem.u32(pointer_word);
    mem.set_u32(at, w0);
    mem.set_u32(at + 4, w1);
    mem.set_u32(pointer_word, at + kCommandBytes);
}

// Appends one command at the display-list pointer.
inline void dl_append(GuestMemory mem, std::uint32_t w0, std::uint32_t w1) {
    dl_append_at(mem, kDisplayListPointer, w0, w1);
}

namespace gbi {
// A corner of a fill rectangle, whole pixels in 10.2 fixed point: x in the upper field, y in the
// lower, each wrapped to 10 bits.
inline std::uint32_t fill_corner(std::uint32_t x, std::uint32_t y) { return (x & 0x3FF) << 14 | (y & 0x3FF) << 2; }

// Geometry commands.
constexpr std::uint32_t kCallDisplayList = 0xDE000000;
constexpr std::uint32_t kEndDisplayList = 0xDF000000;
constexpr std::uint32_t kMoveWordSegment0 = 0xDB060000;
constexpr std::uint32_t kMoveWordLightCount = 0xDB020000;
constexpr std::uint32_t kMoveWordFog = 0xDB080000;
constexpr std::uint32_t kMoveWordPerspectiveNorm = 0xDB0E0000;
constexpr std::uint32_t kMoveMemViewport = 0xDC080008;
constexpr std::uint32_t kMoveMemLookAtX = 0xDC08000A;
constexpr std::uint32_t kMoveMemLookAtY = 0xDC08030A;
constexpr std::uint32_t kMoveMemLight1 = 0xDC08060A;
constexpr std::uint32_t kMoveMemLight2 = 0xDC08090A;
constexpr std::uint32_t kMoveMemLight3 = 0xDC080C0A;
constexpr std::uint32_t kLoadProjection = 0xDA380007;  // projection, load, no push
constexpr std::uint32_t kLoadModelView = 0xDA380003;   // model-view, load, no push
constexpr std::uint32_t kClearGeometryMode = 0xD9DCF9FA;
constexpr std::uint32_t kTextureOff = 0xD7000000;
constexpr std::uint32_t kLoadMicrocode2K = 0xDD0007FF;
// Rasteriser commands.
constexpr std::uint32_t kFullSync = 0xE9000000;
constexpr std::uint32_t kPipeSync = 0xE7000000;
constexpr std::uint32_t kLoadSync = 0xE6000000;
constexpr std::uint32_t kSetDepthImage = 0xFE000000;
constexpr std::uint32_t kSetColorImage16 = 0xFF100000;  // RGBA, 16 bits; | width - 1
constexpr std::uint32_t kSetTextureImage320 = 0xFD10013F;
constexpr std::uint32_t kSetFillColor = 0xF7000000;
constexpr std::uint32_t kFillRect = 0xF6000000;
constexpr std::uint32_t kTextureRect = 0xE4000000;
constexpr std::uint32_t kRdpHalf1 = 0xE1000000;
constexpr std::uint32_t kRdpHalf2 = 0xF1000000;
constexpr std::uint32_t kSetTile16Line17 = 0xF5102200;
constexpr std::uint32_t kLoadTile = 0xF4000000;
constexpr std::uint32_t kSetTileSize = 0xF2000000;
constexpr std::uint32_t kSetScissor = 0xED000000;
constexpr std::uint32_t kSetCombine = 0xFCFFFFFF;
constexpr std::uint32_t kSetBlendColor = 0xF9000000;
constexpr std::uint32_t kOtherModeCycleType = 0xE3000A01;  // w1 0 one-cycle, 0x00300000 fill
constexpr std::uint32_t kCycleOne = 0;
constexpr std::uint32_t kCycleFill = 0x00300000;
constexpr std::uint32_t kOtherModeTexturePersp = 0xE3000C00;
constexpr std::uint32_t kOtherModeRender = 0xE200001C;
constexpr std::uint32_t kOtherModeAlphaCompare = 0xE2001E01;
constexpr std::uint32_t kCycleTwo = 0x00100000;
constexpr std::uint32_t kTexturePerspOn = 0x00080000;
constexpr std::uint32_t kOtherModeTextureFilter = 0xE3001201;  // w1 0x2000 bilinear, 0 point
constexpr std::uint32_t kFilterBilinear = 0x00002000;
constexpr std::uint32_t kFilterPoint = 0;
constexpr std::uint32_t kOtherModeAlphaDither = 0xE3001A01;
constexpr std::uint32_t kAlphaDitherOff = 0x30;
constexpr std::uint32_t kOtherModeColorDither = 0xE3001801;
constexpr std::uint32_t kColorDitherBayer = 0x40;
constexpr std::uint32_t kColorDitherOff = 0xC0;
constexpr std::uint32_t kOtherModeTextureLut = 0xE3001001;  // w1 0x8000 16-bit RGBA palette, 0 none
constexpr std::uint32_t kTextureLutRgba16 = 0x00008000;
constexpr std::uint32_t kTextureLutNone = 0;
// Clears shade, culling, fog, lighting, texture generation, level of detail and smooth shading;
// keeps the depth-buffer bit.
constexpr std::uint32_t kGeometryClearShading = 0xD9C0F9FB;
constexpr std::uint32_t kGeometrySet = 0xD9FFFFFF;    // w1 the bits to set
constexpr std::uint32_t kGeometryLit3D = 0x00220405;  // depth, shade, back culling, lighting, smooth
constexpr std::uint32_t kGeometryLitFog3D = 0x00230405;
constexpr std::uint32_t kCombineTexel0 = 0xFFFCF279;  // both cycles: texel 0 colour and alpha
// The 2D rectangles' geometry: shade, back culling and smooth shading.
constexpr std::uint32_t kGeometryShadedRect = 0x00200404;
// Both cycles pass the primitive colour and alpha.
constexpr std::uint32_t kCombinePrimitive = 0xFFFDF6FB;
constexpr std::uint32_t kSetFogColor = 0xF8000000;
constexpr std::uint32_t kSetPrimColor = 0xFA000000;
constexpr std::uint32_t kTileSync = 0xE8000000;
constexpr std::uint32_t kSetTextureImage = 0xFD000000;  // | format, size, width - 1
constexpr std::uint32_t kSetTile = 0xF5000000;
constexpr std::uint32_t kLoadTlut = 0xF0000000;
constexpr std::uint32_t kTile7 = 0x07000000;  // the tile field of a second word
}  // namespace gbi

}  // namespace game::section00
