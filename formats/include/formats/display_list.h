#pragma once
// The display-list commands the game writes and the renderer decodes: eight bytes each, two 32-bit
// words, the opcode in the first word's top byte. The geometry commands are numbered as the game's
// microcode (the F3DEX2 family) numbers them; the rasteriser commands are the RDP's own. Each
// command's fields are named here once; the builders put values into them and the renderer's
// handlers read them out.

#include "formats/bit_field.h"
#include "formats/combine_mode.h"
#include "formats/other_mode.h"

#include <cstdint>

namespace formats::gbi {

using Opcode = W0<24, 8>;

namespace op {
// Geometry commands.
constexpr std::uint32_t kNoop = 0x00;
constexpr std::uint32_t kVertex = 0x01;
constexpr std::uint32_t kModifyVertex = 0x02;
constexpr std::uint32_t kCullDisplayList = 0x03;
constexpr std::uint32_t kBranchZ = 0x04;
constexpr std::uint32_t kTriangle1 = 0x05;
constexpr std::uint32_t kTriangle2 = 0x06;
constexpr std::uint32_t kQuad = 0x07;
constexpr std::uint32_t kLine3D = 0x08;
constexpr std::uint32_t kSpecial3 = 0xD5;
constexpr std::uint32_t kDmaIo = 0xD6;
constexpr std::uint32_t kTexture = 0xD7;
constexpr std::uint32_t kPopMatrix = 0xD8;
constexpr std::uint32_t kGeometryMode = 0xD9;
constexpr std::uint32_t kMatrix = 0xDA;
constexpr std::uint32_t kMoveWord = 0xDB;
constexpr std::uint32_t kMoveMem = 0xDC;
constexpr std::uint32_t kLoadMicrocode = 0xDD;
constexpr std::uint32_t kDisplayList = 0xDE;
constexpr std::uint32_t kEndDisplayList = 0xDF;
constexpr std::uint32_t kSpNoop = 0xE0;
constexpr std::uint32_t kRdpHalf1 = 0xE1;
constexpr std::uint32_t kSetOtherModeL = 0xE2;
constexpr std::uint32_t kSetOtherModeH = 0xE3;
// Rasteriser commands.
constexpr std::uint32_t kTextureRectangle = 0xE4;
constexpr std::uint32_t kTextureRectangleFlip = 0xE5;
constexpr std::uint32_t kLoadSync = 0xE6;
constexpr std::uint32_t kPipeSync = 0xE7;
constexpr std::uint32_t kTileSync = 0xE8;
constexpr std::uint32_t kFullSync = 0xE9;
constexpr std::uint32_t kSetKeyGB = 0xEA;
constexpr std::uint32_t kSetKeyR = 0xEB;
constexpr std::uint32_t kSetConvert = 0xEC;
constexpr std::uint32_t kSetScissor = 0xED;
constexpr std::uint32_t kSetPrimDepth = 0xEE;
constexpr std::uint32_t kRdpSetOtherMode = 0xEF;
constexpr std::uint32_t kLoadTlut = 0xF0;
constexpr std::uint32_t kRdpHalf2 = 0xF1;
constexpr std::uint32_t kSetTileSize = 0xF2;
constexpr std::uint32_t kLoadBlock = 0xF3;
constexpr std::uint32_t kLoadTile = 0xF4;
constexpr std::uint32_t kSetTile = 0xF5;
constexpr std::uint32_t kFillRectangle = 0xF6;
constexpr std::uint32_t kSetFillColor = 0xF7;
constexpr std::uint32_t kSetFogColor = 0xF8;
constexpr std::uint32_t kSetBlendColor = 0xF9;
constexpr std::uint32_t kSetPrimColor = 0xFA;
constexpr std::uint32_t kSetEnvColor = 0xFB;
constexpr std::uint32_t kSetCombine = 0xFC;
constexpr std::uint32_t kSetTextureImage = 0xFD;
constexpr std::uint32_t kSetDepthImage = 0xFE;
constexpr std::uint32_t kSetColorImage = 0xFF;
}  // namespace op

// A segmented address: the segment's number in the top byte, its offset below.
struct SegmentedAddress {
    using Segment = BitField<24, 4>;
    using Offset = BitField<0, 24>;
};

// The first word of a command with nothing but its opcode set.
constexpr std::uint32_t opcode_word(std::uint32_t opcode) { return Opcode::put(opcode); }

// ---- Geometry commands -------------------------------------------------------------------------
// Vertex slots appear in these words as slot x 2, so the slot fields start at bit 1.

// G_VTX: `count` vertices from w1 into the slots that end at `end`.
struct Vertex {
    using Count = W0<12, 8>;
    using End = W0<1, 7>;
};
constexpr std::uint32_t vertex_word(std::uint32_t count, std::uint32_t first) {
    return opcode_word(op::kVertex) | Vertex::Count::put(count) | Vertex::End::put(first + count);
}

// G_MODIFYVTX: w1 replaces the attribute at `where` of one slot.
struct ModifyVertex {
    using Where = W0<16, 8>;
    using Slot = W0<1, 15>;
};

// G_BRANCH_Z (and G_BRANCH_W of the z-buffer-free variant): the slot whose depth is compared with w1.
struct BranchZ {
    using Slot = W0<1, 11>;
};
struct BranchW {
    using Slot = W0<1, 7>;
};

// The three slots of a triangle; G_TRI1 has one in w0, G_TRI2 and G_QUAD one in each word.
struct TriangleSlots {
    using A = BitField<17, 7>;
    using B = BitField<9, 7>;
    using C = BitField<1, 7>;
};
constexpr std::uint32_t triangle_word(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    return TriangleSlots::A::put(a) | TriangleSlots::B::put(b) | TriangleSlots::C::put(c);
}

struct Special3 {
    using Index = W0<0, 8>;
};

// G_TEXTURE: tile, mip levels beyond the first, on, and the two 0.16 texture-coordinate scales.
struct Texture {
    using Level = W0<11, 3>;
    using Tile = W0<8, 3>;
    using On = W0<1, 7>;
    using ScaleS = W1<16, 16>;
    using ScaleT = W1<0, 16>;
};

// G_POPMTX: w1 the bytes to pop, 64 a matrix.
struct PopMatrix {
    using Count = W1<6, 26>;
};

// G_GEOMETRYMODE: the mode is ANDed with w0's low 24 bits, then ORed with w1.
struct GeometryMode {
    using KeepMask = W0<0, 24>;
};
namespace geometry {
constexpr std::uint32_t kZBuffer = 0x000001;
constexpr std::uint32_t kShade = 0x000004;
constexpr std::uint32_t kCullFront = 0x000200;
constexpr std::uint32_t kCullBack = 0x000400;
constexpr std::uint32_t kFog = 0x010000;
constexpr std::uint32_t kLighting = 0x020000;
constexpr std::uint32_t kTextureGen = 0x040000;
constexpr std::uint32_t kTextureGenLinear = 0x080000;
constexpr std::uint32_t kLevelOfDetail = 0x100000;
constexpr std::uint32_t kShadingSmooth = 0x200000;
constexpr std::uint32_t kPointLighting = 0x400000;
}  // namespace geometry
// The first word of a G_GEOMETRYMODE that clears `bits` and keeps the rest.
constexpr std::uint32_t geometry_mode_clearing(std::uint32_t bits) {
    return opcode_word(op::kGeometryMode) | GeometryMode::KeepMask::put(~bits);
}

// The memory transfers (G_MTX, G_MOVEMEM): length in 8-byte units less one, offset in 8-byte
// units, and a parameter or index byte.
struct MemoryTransfer {
    using Length = W0<19, 5>;
    using Offset = W0<8, 8>;
    using Parameter = W0<0, 8>;
};
constexpr std::uint32_t memory_transfer_word(std::uint32_t opcode, std::uint32_t bytes, std::uint32_t offset,
                                             std::uint32_t parameter) {
    return opcode_word(opcode) | MemoryTransfer::Length::put((bytes - 1) / 8) |
           MemoryTransfer::Offset::put(offset / 8) | MemoryTransfer::Parameter::put(parameter);
}

// G_MTX: the parameters with the push bit inverted, as the family encodes it.
using MatrixParameters = MemoryTransfer::Parameter;
namespace matrix {
constexpr std::uint32_t kBytes = 64;
constexpr std::uint32_t kNoPush = 0x00;
constexpr std::uint32_t kPush = 0x01;
constexpr std::uint32_t kMultiply = 0x00;
constexpr std::uint32_t kLoad = 0x02;
constexpr std::uint32_t kModelView = 0x00;
constexpr std::uint32_t kProjection = 0x04;
}  // namespace matrix
constexpr std::uint32_t matrix_word(std::uint32_t parameters) {
    return memory_transfer_word(op::kMatrix, matrix::kBytes, 0, parameters ^ matrix::kPush);
}

// G_MOVEMEM: which record w1 points at; the offset picks a light or look-at among several.
using MoveMemIndex = MemoryTransfer::Parameter;
using MoveMemOffset = MemoryTransfer::Offset;
namespace move_mem {
constexpr std::uint32_t kViewport = 8;
constexpr std::uint32_t kLight = 10;
constexpr std::uint32_t kMatrix = 14;
constexpr std::uint32_t kViewportBytes = 16;
constexpr std::uint32_t kLightBytes = 16;
// Light records lie 24 bytes apart, the two look-at vectors first.
constexpr std::uint32_t kLightStride = 24;
}  // namespace move_mem
// A G_MOVEMEM of the `n`-th record of the light area: 0 and 1 the look-at vectors, then the lights.
constexpr std::uint32_t move_light_word(std::uint32_t n) {
    return memory_transfer_word(op::kMoveMem, move_mem::kLightBytes, n * move_mem::kLightStride, move_mem::kLight);
}

// G_MOVEWORD: w1 goes into the word at `offset` of the table `index` names.
struct MoveWord {
    using Index = W0<16, 8>;
    using Offset = W0<0, 16>;
};
namespace move_word_index {
constexpr std::uint32_t kMatrix = 0;
constexpr std::uint32_t kLightCount = 2;
constexpr std::uint32_t kClip = 4;
constexpr std::uint32_t kSegment = 6;
constexpr std::uint32_t kFog = 8;
constexpr std::uint32_t kLightColor = 10;
constexpr std::uint32_t kForceMatrix = 12;
constexpr std::uint32_t kPerspectiveNorm = 14;
}  // namespace move_word_index
constexpr std::uint32_t move_word(std::uint32_t index, std::uint32_t offset) {
    return opcode_word(op::kMoveWord) | MoveWord::Index::put(index) | MoveWord::Offset::put(offset);
}

// G_LOAD_UCODE: the size of the new microcode's data less one; w1 its text, G_RDPHALF_1 its data.
struct LoadMicrocode {
    using DataBytesLessOne = W0<0, 16>;
};

// G_DL: call (push the return) or branch.
struct DisplayList {
    using NoPush = W0<16, 1>;
};

// G_SETOTHERMODE_L and _H: replace `length` bits of the half at `shift`, written as
// 32 - shift - length and length - 1.
struct SetOtherModeHalf {
    using ShiftComplement = W0<8, 8>;
    using LengthLessOne = W0<0, 8>;
};
constexpr std::uint32_t other_mode_word(std::uint32_t opcode, std::uint32_t shift, std::uint32_t length) {
    return opcode_word(opcode) | SetOtherModeHalf::ShiftComplement::put(32 - shift - length) |
           SetOtherModeHalf::LengthLessOne::put(length - 1);
}

template <typename Field>
constexpr std::uint32_t set_other_mode_h() {
    return other_mode_word(op::kSetOtherModeH, Field::kShift, Field::kWidth);
}
template <typename Field>
constexpr std::uint32_t set_other_mode_l() {
    return other_mode_word(op::kSetOtherModeL, Field::kShift, Field::kWidth);
}

// G_SPNOOP carries the extended command set's magic in its low 24 bits.
struct SpNoop {
    using Magic = W0<0, 24>;
};

// ---- Rasteriser commands -----------------------------------------------------------------------

// Texture and fill rectangles: corners in 10.2 fixed point, lower right in w0, upper left and the
// tile in w1.
struct Rectangle {
    using LowerRightX = W0<12, 12>;
    using LowerRightY = W0<0, 12>;
    using Tile = W1<24, 3>;
    using UpperLeftX = W1<12, 12>;
    using UpperLeftY = W1<0, 12>;
};
// A texture rectangle's steps, the second word of the G_RDPHALF_2 behind it: texels per pixel in s
// and t, 5.10 fixed point.
struct TextureRectangleSteps {
    using DsDx = W1<16, 16>;
    using DtDy = W1<0, 16>;
};
constexpr std::uint32_t kTextureStepOne = 1u << 10;  // one texel a pixel
// The texture coordinates at a texture rectangle's upper-left corner, the second word of the
// G_RDPHALF_1 behind it: s and t in 10.5 fixed point.
struct TextureRectangleCoordinates {
    using S = W1<16, 16>;
    using T = W1<0, 16>;
};
// Both corners lie at the same places of their words, so one helper writes either.
static_assert(Rectangle::LowerRightX::kShift == Rectangle::UpperLeftX::kShift &&
              Rectangle::LowerRightY::kShift == Rectangle::UpperLeftY::kShift);
// A rectangle corner in 10.2 fixed point.
constexpr std::uint32_t rectangle_corner_fixed(std::uint32_t x, std::uint32_t y) {
    return Rectangle::UpperLeftX::put(x) | Rectangle::UpperLeftY::put(y);
}
// A rectangle corner of whole pixels, each coordinate wrapped to 10 bits.
constexpr std::uint32_t rectangle_corner(std::uint32_t x, std::uint32_t y) {
    return rectangle_corner_fixed((x & 0x3FF) << 2, (y & 0x3FF) << 2);
}

// G_SETTILESIZE, G_LOADTILE, G_LOADBLOCK and G_LOADTLUT: the tile, its upper-left s and t in w0
// and its lower-right s and a fourth value (lower-right t, or the block's dxt) in w1, all 10.2
// except the fourth of a block.
struct TileCoordinates {
    using Tile = W1<24, 3>;
    using Uls = W0<12, 12>;
    using Ult = W0<0, 12>;
    using Lrs = W1<12, 12>;
    using Fourth = W1<0, 12>;
};
constexpr std::uint32_t tile_coordinates_w0(std::uint32_t opcode, std::uint32_t uls, std::uint32_t ult) {
    return opcode_word(opcode) | TileCoordinates::Uls::put(uls) | TileCoordinates::Ult::put(ult);
}
constexpr std::uint32_t tile_coordinates_w1(std::uint32_t tile, std::uint32_t lrs, std::uint32_t fourth) {
    return TileCoordinates::Tile::put(tile) | TileCoordinates::Lrs::put(lrs) | TileCoordinates::Fourth::put(fourth);
}

// Texel formats and sizes, as G_SETTILE and the image commands give them.
namespace texel {
constexpr std::uint32_t kRgba = 0, kYuv = 1, kColorIndex = 2, kIntensityAlpha = 3, kIntensity = 4;
constexpr std::uint32_t k4Bit = 0, k8Bit = 1, k16Bit = 2, k32Bit = 3;
}  // namespace texel

// G_SETTILE: the tile's format, its line in 64-bit words, its place in texture memory (64-bit
// words), and in w1 its palette, clamp and mirror flags, masks and shifts in t and s.
struct SetTile {
    using Format = W0<21, 3>;
    using Size = W0<19, 2>;
    using Line = W0<9, 9>;
    using Tmem = W0<0, 9>;
    using Tile = W1<24, 3>;
    using Palette = W1<20, 4>;
    using ClampMirrorT = W1<18, 2>;
    using MaskT = W1<14, 4>;
    using ShiftT = W1<10, 4>;
    using ClampMirrorS = W1<8, 2>;
    using MaskS = W1<4, 4>;
    using ShiftS = W1<0, 4>;
};
// A tile's clamp and mirror flags along s or t.
namespace tile_addressing {
constexpr std::uint32_t kWrap = 0, kMirror = 1, kClamp = 2;
}  // namespace tile_addressing
constexpr std::uint32_t set_tile_w0(std::uint32_t format, std::uint32_t size, std::uint32_t line, std::uint32_t tmem) {
    return opcode_word(op::kSetTile) | SetTile::Format::put(format) | SetTile::Size::put(size) |
           SetTile::Line::put(line) | SetTile::Tmem::put(tmem);
}

// G_SETTIMG, G_SETCIMG (and G_SETZIMG, address only): format, size and width less one; w1 the
// image's address.
struct Image {
    using Format = W0<21, 3>;
    using Size = W0<19, 2>;
    using WidthLessOne = W0<0, 12>;
};
constexpr std::uint32_t image_word(std::uint32_t opcode, std::uint32_t format, std::uint32_t size,
                                   std::uint32_t width) {
    return opcode_word(opcode) | Image::Format::put(format) | Image::Size::put(size) |
           Image::WidthLessOne::put(width - 1);
}
constexpr std::uint32_t set_texture_image(std::uint32_t format, std::uint32_t size, std::uint32_t width) {
    return image_word(op::kSetTextureImage, format, size, width);
}

// G_SETSCISSOR: upper left in w0, mode and lower right in w1, 10.2 fixed point.
struct SetScissor {
    using UpperLeftX = W0<12, 12>;
    using UpperLeftY = W0<0, 12>;
    using Mode = W1<24, 2>;
    using LowerRightX = W1<12, 12>;
    using LowerRightY = W1<0, 12>;
};

// G_SETCONVERT: the six colour-conversion factors, the third split across the words.
struct SetConvert {
    using K0 = W0<13, 9>;
    using K1 = W0<4, 9>;
    using K2High = W0<0, 4>;
    using K2Low = W1<27, 5>;
    using K3 = W1<18, 9>;
    using K4 = W1<9, 9>;
    using K5 = W1<0, 9>;
};

// G_SETKEYGB and G_SETKEYR: the chroma key's centres and scales.
struct SetKeyGB {
    using CenterG = W1<24, 8>;
    using ScaleG = W1<16, 8>;
    using CenterB = W1<8, 8>;
    using ScaleB = W1<0, 8>;
};
struct SetKeyR {
    using CenterR = W1<8, 8>;
    using ScaleR = W1<0, 8>;
};

// G_SETPRIMDEPTH: the primitive depth and its delta.
struct SetPrimDepth {
    using Z = W1<16, 16>;
    using DeltaZ = W1<0, 16>;
};

// G_RDPSETOTHERMODE and G_SETCOMBINE: w0's low 24 bits are the upper half of the mode.
struct RdpSetOtherMode {
    using High = W0<0, 24>;
};
struct SetCombine {
    using High = W0<0, 24>;
};
// A G_SETCOMBINE of the two cycles' equations.
constexpr CombineMode set_combine(const CombineInputs& color0, const CombineInputs& alpha0, const CombineInputs& color1,
                                  const CombineInputs& alpha1) {
    const CombineMode mode = combine_mode(color0, alpha0, color1, alpha1);
    return {opcode_word(op::kSetCombine) | mode.w0, mode.w1};
}

// G_SETPRIMCOLOR: the minimum level of detail and the level fraction; w1 the colour.
struct SetPrimColor {
    using MinLevel = W0<8, 5>;
    using LevelFraction = W0<0, 8>;
};

// The first word of the RDP's own triangle commands (ids 0x08 to 0x0F, met in raw RDP lists): which
// coefficient blocks follow (shade, texture, depth), the mip levels less one, the tile.
struct RawTriangle {
    using Shade = BitField<26, 1>;
    using Texture = BitField<25, 1>;
    using Depth = BitField<24, 1>;
    using Levels = BitField<19, 3>;
    using Tile = BitField<16, 3>;
};

// ---- The words the game's builders write -------------------------------------------------------

constexpr std::uint32_t kCallDisplayList = opcode_word(op::kDisplayList);
constexpr std::uint32_t kEndDisplayList = opcode_word(op::kEndDisplayList);
constexpr std::uint32_t kMoveWordSegment0 = move_word(move_word_index::kSegment, 0);
constexpr std::uint32_t kMoveWordLightCount = move_word(move_word_index::kLightCount, 0);
constexpr std::uint32_t kMoveWordFog = move_word(move_word_index::kFog, 0);
constexpr std::uint32_t kMoveWordPerspectiveNorm = move_word(move_word_index::kPerspectiveNorm, 0);
constexpr std::uint32_t kMoveMemViewport =
    memory_transfer_word(op::kMoveMem, move_mem::kViewportBytes, 0, move_mem::kViewport);
constexpr std::uint32_t kMoveMemLookAtX = move_light_word(0);
constexpr std::uint32_t kMoveMemLookAtY = move_light_word(1);
constexpr std::uint32_t kMoveMemLight1 = move_light_word(2);
constexpr std::uint32_t kMoveMemLight2 = move_light_word(3);
constexpr std::uint32_t kMoveMemLight3 = move_light_word(4);
constexpr std::uint32_t kLoadProjection = matrix_word(matrix::kProjection | matrix::kLoad | matrix::kNoPush);
constexpr std::uint32_t kLoadModelView = matrix_word(matrix::kModelView | matrix::kLoad | matrix::kNoPush);
// Clears depth, shade, culling, fog, lighting and smooth shading.
constexpr std::uint32_t kClearGeometryMode =
    geometry_mode_clearing(geometry::kZBuffer | geometry::kShade | geometry::kCullFront | geometry::kCullBack |
                           geometry::kFog | geometry::kLighting | geometry::kShadingSmooth);
// Clears shade, culling, fog, lighting, texture generation, level of detail and smooth shading;
// keeps the depth-buffer bit.
constexpr std::uint32_t kGeometryClearShading = geometry_mode_clearing(
    geometry::kShade | geometry::kCullFront | geometry::kCullBack | geometry::kFog | geometry::kLighting |
    geometry::kTextureGen | geometry::kTextureGenLinear | geometry::kLevelOfDetail | geometry::kShadingSmooth);
constexpr std::uint32_t kGeometryClearTextureGen = geometry_mode_clearing(geometry::kTextureGen);
constexpr std::uint32_t kGeometrySet = geometry_mode_clearing(0);  // w1 the bits to set
constexpr std::uint32_t kGeometryLit3D =
    geometry::kZBuffer | geometry::kShade | geometry::kCullBack | geometry::kLighting | geometry::kShadingSmooth;
constexpr std::uint32_t kGeometryLitFog3D = kGeometryLit3D | geometry::kFog;
// The 2D rectangles' geometry: shade, back culling and smooth shading.
constexpr std::uint32_t kGeometryShadedRect = geometry::kShade | geometry::kCullBack | geometry::kShadingSmooth;
constexpr std::uint32_t kTextureOff = opcode_word(op::kTexture);
constexpr std::uint32_t kTextureOnTile0 = opcode_word(op::kTexture) | Texture::On::put(1);
constexpr std::uint32_t kLoadMicrocode2K =
    opcode_word(op::kLoadMicrocode) | LoadMicrocode::DataBytesLessOne::put(0x800 - 1);

constexpr std::uint32_t kFullSync = opcode_word(op::kFullSync);
constexpr std::uint32_t kPipeSync = opcode_word(op::kPipeSync);
constexpr std::uint32_t kLoadSync = opcode_word(op::kLoadSync);
constexpr std::uint32_t kTileSync = opcode_word(op::kTileSync);
constexpr std::uint32_t kSetDepthImage = opcode_word(op::kSetDepthImage);
// | width - 1
constexpr std::uint32_t kSetColorImage16 = image_word(op::kSetColorImage, texel::kRgba, texel::k16Bit, 1);
constexpr std::uint32_t kSetTextureImage = opcode_word(op::kSetTextureImage);  // | format, size, width - 1
constexpr std::uint32_t kSetTextureImage320 = set_texture_image(texel::kRgba, texel::k16Bit, 320);
// A palette of 16-bit colours, loaded as an image one texel wide.
constexpr std::uint32_t kSetTextureImagePalette = set_texture_image(texel::kRgba, texel::k16Bit, 1);
constexpr std::uint32_t kSetFillColor = opcode_word(op::kSetFillColor);
constexpr std::uint32_t kFillRect = opcode_word(op::kFillRectangle);
constexpr std::uint32_t kTextureRect = opcode_word(op::kTextureRectangle);
constexpr std::uint32_t kRdpHalf1 = opcode_word(op::kRdpHalf1);
constexpr std::uint32_t kRdpHalf2 = opcode_word(op::kRdpHalf2);
// A texture rectangle drawn texel for pixel.
constexpr std::uint32_t kTextureRectangleUnitSteps =
    TextureRectangleSteps::DsDx::put(kTextureStepOne) | TextureRectangleSteps::DtDy::put(kTextureStepOne);
constexpr std::uint32_t kSetTile = opcode_word(op::kSetTile);
constexpr std::uint32_t kSetTile16Line17 = set_tile_w0(texel::kRgba, texel::k16Bit, 17, 0);
// The palette's tile: texture memory from word 0x100, the upper half, where palettes live.
constexpr std::uint32_t kSetTilePalette = set_tile_w0(texel::kRgba, texel::k4Bit, 0, 0x100);
constexpr std::uint32_t kLoadTlut = opcode_word(op::kLoadTlut);
// A G_LOADTLUT's second word for a palette of 16 or 256 colours through tile 7: the last colour in 10.2.
constexpr std::uint32_t kLoadTlut16Colours = tile_coordinates_w1(7, 15 << 2, 0);
constexpr std::uint32_t kLoadTlut256Colours = tile_coordinates_w1(7, 255 << 2, 0);
constexpr std::uint32_t kLoadTile = opcode_word(op::kLoadTile);
constexpr std::uint32_t kLoadBlock = opcode_word(op::kLoadBlock);
constexpr std::uint32_t kSetTileSize = opcode_word(op::kSetTileSize);
constexpr std::uint32_t kSetScissor = opcode_word(op::kSetScissor);
// The first word of the game's 2D combiners: every field of the upper half at its highest.
constexpr std::uint32_t kSetCombine = opcode_word(op::kSetCombine) | SetCombine::High::put(0xFFFFFF);
constexpr std::uint32_t kSetBlendColor = opcode_word(op::kSetBlendColor);
constexpr std::uint32_t kSetFogColor = opcode_word(op::kSetFogColor);
constexpr std::uint32_t kSetPrimColor = opcode_word(op::kSetPrimColor);
constexpr std::uint32_t kSetEnvColor = opcode_word(op::kSetEnvColor);
constexpr std::uint32_t kTile7 = SetTile::Tile::put(7);  // the tile field of a second word

constexpr std::uint32_t kOtherModeCycleType = set_other_mode_h<other_mode_h::CycleType>();
constexpr std::uint32_t kCycleOne = other_mode_h::CycleType::put(other_mode_h::kCycleOne);
constexpr std::uint32_t kCycleTwo = other_mode_h::CycleType::put(other_mode_h::kCycleTwo);
constexpr std::uint32_t kCycleFill = other_mode_h::CycleType::put(other_mode_h::kCycleFill);
constexpr std::uint32_t kOtherModeTexturePersp = set_other_mode_h<other_mode_h::TexturePerspective>();
constexpr std::uint32_t kTexturePerspOn = other_mode_h::TexturePerspective::put(1);
constexpr std::uint32_t kOtherModeTextureFilter = set_other_mode_h<other_mode_h::TextureFilter>();
constexpr std::uint32_t kFilterBilinear = other_mode_h::TextureFilter::put(other_mode_h::kFilterBilinear);
constexpr std::uint32_t kFilterPoint = other_mode_h::TextureFilter::put(other_mode_h::kFilterPoint);
constexpr std::uint32_t kOtherModeAlphaDither = set_other_mode_h<other_mode_h::AlphaDither>();
constexpr std::uint32_t kAlphaDitherOff = other_mode_h::AlphaDither::put(other_mode_h::kAlphaDitherOff);
constexpr std::uint32_t kOtherModeColorDither = set_other_mode_h<other_mode_h::ColorDither>();
constexpr std::uint32_t kColorDitherBayer = other_mode_h::ColorDither::put(other_mode_h::kColorDitherBayer);
constexpr std::uint32_t kColorDitherOff = other_mode_h::ColorDither::put(other_mode_h::kColorDitherOff);
constexpr std::uint32_t kOtherModeTextureLut = set_other_mode_h<other_mode_h::TextureLut>();
constexpr std::uint32_t kTextureLutRgba16 = other_mode_h::TextureLut::put(other_mode_h::kLutRgba16);
constexpr std::uint32_t kTextureLutNone = other_mode_h::TextureLut::put(other_mode_h::kLutNone);
constexpr std::uint32_t kOtherModePipeline = set_other_mode_h<other_mode_h::Pipeline>();
constexpr std::uint32_t kOtherModeRender = set_other_mode_l<other_mode_l::RenderMode>();
constexpr std::uint32_t kOtherModeAlphaCompare = set_other_mode_l<other_mode_l::AlphaCompare>();

}  // namespace formats::gbi
