// The words the game's builders write, composed from the named fields, are the console's command
// words: each expected value is the word as the game's own display lists hold it.
#include "formats/display_list.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

namespace gbi = formats::gbi;

struct WordCase {
    const char* name;
    std::uint32_t composed;
    std::uint32_t expected;
};

const WordCase kWords[] = {
    {"kLoadModelView (64 bytes, model-view, load, no push)", gbi::kLoadModelView, 0xDA380003},
    {"kLoadProjection (projection, load, no push)", gbi::kLoadProjection, 0xDA380007},
    {"kMoveMemViewport", gbi::kMoveMemViewport, 0xDC080008},
    {"kMoveMemLookAtX", gbi::kMoveMemLookAtX, 0xDC08000A},
    {"kMoveMemLookAtY", gbi::kMoveMemLookAtY, 0xDC08030A},
    {"kMoveMemLight1", gbi::kMoveMemLight1, 0xDC08060A},
    {"kMoveMemLight2", gbi::kMoveMemLight2, 0xDC08090A},
    {"kMoveMemLight3", gbi::kMoveMemLight3, 0xDC080C0A},
    {"kMoveWordSegment0", gbi::kMoveWordSegment0, 0xDB060000},
    {"kMoveWordLightCount", gbi::kMoveWordLightCount, 0xDB020000},
    {"kMoveWordFog", gbi::kMoveWordFog, 0xDB080000},
    {"kMoveWordPerspectiveNorm", gbi::kMoveWordPerspectiveNorm, 0xDB0E0000},
    {"kClearGeometryMode", gbi::kClearGeometryMode, 0xD9DCF9FA},
    {"kGeometryClearShading", gbi::kGeometryClearShading, 0xD9C0F9FB},
    {"kGeometryClearTextureGen", gbi::kGeometryClearTextureGen, 0xD9FBFFFF},
    {"kGeometrySet", gbi::kGeometrySet, 0xD9FFFFFF},
    {"kGeometryLit3D", gbi::kGeometryLit3D, 0x00220405},
    {"kGeometryLitFog3D", gbi::kGeometryLitFog3D, 0x00230405},
    {"kGeometryShadedRect", gbi::kGeometryShadedRect, 0x00200404},
    {"kTextureOff", gbi::kTextureOff, 0xD7000000},
    {"kTextureOnTile0", gbi::kTextureOnTile0, 0xD7000002},
    {"kLoadMicrocode2K", gbi::kLoadMicrocode2K, 0xDD0007FF},
    {"kCallDisplayList", gbi::kCallDisplayList, 0xDE000000},
    {"kEndDisplayList", gbi::kEndDisplayList, 0xDF000000},
    {"kSetColorImage16", gbi::kSetColorImage16, 0xFF100000},
    {"kSetTextureImage320", gbi::kSetTextureImage320, 0xFD10013F},
    {"kSetTextureImagePalette", gbi::kSetTextureImagePalette, 0xFD100000},
    {"kSetTile16Line17", gbi::kSetTile16Line17, 0xF5102200},
    {"kSetTilePalette", gbi::kSetTilePalette, 0xF5000100},
    {"kLoadTlut16Colours", gbi::kLoadTlut16Colours, 0x0703C000},
    {"kLoadTlut256Colours", gbi::kLoadTlut256Colours, 0x073FC000},
    {"kTile7", gbi::kTile7, 0x07000000},
    {"kOtherModeCycleType", gbi::kOtherModeCycleType, 0xE3000A01},
    {"kCycleTwo", gbi::kCycleTwo, 0x00100000},
    {"kCycleFill", gbi::kCycleFill, 0x00300000},
    {"kOtherModeTexturePersp", gbi::kOtherModeTexturePersp, 0xE3000C00},
    {"kTexturePerspOn", gbi::kTexturePerspOn, 0x00080000},
    {"kOtherModeTextureFilter", gbi::kOtherModeTextureFilter, 0xE3001201},
    {"kFilterBilinear", gbi::kFilterBilinear, 0x00002000},
    {"kOtherModeAlphaDither", gbi::kOtherModeAlphaDither, 0xE3001A01},
    {"kAlphaDitherOff", gbi::kAlphaDitherOff, 0x30},
    {"kOtherModeColorDither", gbi::kOtherModeColorDither, 0xE3001801},
    {"kColorDitherBayer", gbi::kColorDitherBayer, 0x40},
    {"kColorDitherOff", gbi::kColorDitherOff, 0xC0},
    {"kOtherModeTextureLut", gbi::kOtherModeTextureLut, 0xE3001001},
    {"kTextureLutRgba16", gbi::kTextureLutRgba16, 0x00008000},
    {"kOtherModePipeline", gbi::kOtherModePipeline, 0xE3000800},
    {"kOtherModeRender", gbi::kOtherModeRender, 0xE200001C},
    {"kOtherModeAlphaCompare", gbi::kOtherModeAlphaCompare, 0xE2001E01},
    {"kFullSync", gbi::kFullSync, 0xE9000000},
    {"kPipeSync", gbi::kPipeSync, 0xE7000000},
    {"kLoadSync", gbi::kLoadSync, 0xE6000000},
    {"kTileSync", gbi::kTileSync, 0xE8000000},
    {"kFillRect", gbi::kFillRect, 0xF6000000},
    {"kTextureRect", gbi::kTextureRect, 0xE4000000},
    {"kLoadTile", gbi::kLoadTile, 0xF4000000},
    {"kLoadBlock", gbi::kLoadBlock, 0xF3000000},
    {"kSetTileSize", gbi::kSetTileSize, 0xF2000000},
    {"kSetScissor", gbi::kSetScissor, 0xED000000},
    {"kSetCombine", gbi::kSetCombine, 0xFCFFFFFF},
    {"kSetPrimColor", gbi::kSetPrimColor, 0xFA000000},
    {"kSetEnvColor", gbi::kSetEnvColor, 0xFB000000},
    {"kSetFillColor", gbi::kSetFillColor, 0xF7000000},
    {"kSetDepthImage", gbi::kSetDepthImage, 0xFE000000},
    {"vertex_word(4, 0)", gbi::vertex_word(4, 0), 0x01004008},
    {"G_QUAD slots 0, 1, 2", gbi::opcode_word(gbi::op::kQuad) | gbi::triangle_word(0, 1, 2), 0x07000204},
};

TEST(BuilderWords, EachComposedWordIsTheGamesCommandWord) {
    for (const WordCase& c : kWords) {
        EXPECT_EQ(c.composed, c.expected) << c.name;
    }
}

}  // namespace
