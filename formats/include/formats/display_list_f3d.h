#pragma once
// The older geometry-command family (F3D and its relatives) the renderer also decodes, for
// microcodes other than the game's: the same rasteriser commands, other geometry opcodes and
// fields.

#include "formats/bit_field.h"

#include <cstdint>

namespace formats::gbi::f3d {

// G_MTX: the parameter byte.
struct Matrix {
    using Parameters = W0<16, 8>;
};

// G_VTX: count less one and first slot; the F3DEX layout and a variant with slots times five.
struct Vertex {
    using CountLessOne = W0<20, 4>;
    using First = W0<16, 4>;
};
struct VertexEX {
    using Count = W0<10, 6>;
    using First = W0<17, 7>;
};
struct VertexScaledByFive {
    using Count = W0<9, 7>;
    using FirstTimesFive = W0<16, 8>;
};

// The slots of a triangle word, a byte each, scaled by the family; G_LINE3D's quadrangle uses all four.
struct TriangleBytes {
    using D = BitField<24, 8>;
    using A = BitField<16, 8>;
    using B = BitField<8, 8>;
    using C = BitField<0, 8>;
};

// G_MOVEMEM: which record w1 points at.
struct MoveMem {
    using Index = W0<16, 8>;
};
namespace move_mem {
constexpr std::uint32_t kViewport = 0x80;
constexpr std::uint32_t kLookAtY = 0x82;
constexpr std::uint32_t kLookAtX = 0x84;
constexpr std::uint32_t kFirstLight = 0x86;
constexpr std::uint32_t kLastLight = 0x94;
constexpr std::uint32_t kMatrix = 0x9E;
}  // namespace move_mem

// G_MOVEWORD: index in the low byte, offset above it; a segment's number sits in the offset.
struct MoveWord {
    using Index = W0<0, 8>;
    using Offset = W0<8, 16>;
    using Segment = W0<10, 4>;
};

// G_TEXTURE: as the newer family's, but `on` a whole byte at the bottom.
struct Texture {
    using Level = W0<11, 3>;
    using Tile = W0<8, 3>;
    using On = W0<0, 8>;
    using ScaleS = W1<16, 16>;
    using ScaleT = W1<0, 16>;
};

// G_SETOTHERMODE_L and _H: the shift and the length of the bits replaced.
struct SetOtherModeHalf {
    using Shift = W0<8, 8>;
    using Length = W0<0, 8>;
};

// G_OBJ_LOADTXTR of the 2D microcodes: the record's size less one.
struct ObjectLoadTexture {
    using BytesLessOne = W0<0, 8>;
};

}  // namespace formats::gbi::f3d
