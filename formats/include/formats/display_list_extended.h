#pragma once
// The extended command set only this port's renderer understands. A G_SPNOOP whose low 24 bits
// hold the magic turns it on or off, answers a query or calls a list; once it is on, the extended
// opcode carries a sub-operation in w0's low 24 bits, whose fields lie in w1 and in up to two
// continuation commands.

#include "formats/bit_field.h"

#include <cstdint>
#include <tuple>

namespace formats::gbi::extended {

constexpr std::uint32_t kMagic = 0x525464;

// The magic no-op's second word: what it asks, and its argument.
struct Magic {
    using Request = W1<28, 4>;
    using Argument = W1<0, 28>;
    using Opcode = W1<0, 8>;  // of the enable request
};
namespace request {
constexpr std::uint32_t kQuery = 0;  // the argument is a segmented word set to 1
constexpr std::uint32_t kEnable = 1;
constexpr std::uint32_t kDisable = 2;
constexpr std::uint32_t kCall = 3;
constexpr std::uint32_t kBranch = 4;
}  // namespace request

using SubOperation = W0<0, 24>;

// The sub-operations the game's lists write, by their numbers in the renderer's table.
namespace sub_operation {
constexpr std::uint32_t kSetRectAlign = 6;
constexpr std::uint32_t kSetViewportAlign = 7;
constexpr std::uint32_t kMatrixGroup = 12;
constexpr std::uint32_t kRectFlags = 51;
}  // namespace sub_operation

// The first word of a sub-operation under the extended opcode `opcode`.
constexpr std::uint32_t command_word(std::uint32_t opcode, std::uint32_t sub) {
    return W0<24, 8>::put(opcode) | SubOperation::put(sub);
}

// The halves of a continuation word: a signed coordinate, offset or step each.
using HighHalf = BitField<16, 16>;
using LowHalf = BitField<0, 16>;

// The left and right alignment origins most sub-operations carry at the bottom of w1.
struct Origins {
    using Left = W1<0, 12>;
    using Right = W1<12, 12>;
};

struct TexRect {
    using Tile = W1<0, 3>;
    using LeftOrigin = W1<3, 12>;
    using RightOrigin = W1<15, 12>;
    using Flip = W1<27, 1>;  // above the right origin
};

struct SetViewport {
    using Origin = W1<0, 12>;
};

struct SetScissor {
    using Mode = W1<0, 2>;
    using LeftOrigin = W1<2, 12>;
    using RightOrigin = W1<14, 12>;
};

struct PopMatrixGroup {
    using Count = W1<0, 8>;
    using Projection = W1<8, 1>;  // above the count
};

// The matrix group's continuation word: push, projection, then the thirteen settings in the order
// the renderer takes them.
struct MatrixGroup {
    using Push = BitField<0, 1>;
    using Projection = BitField<1, 1>;
    using Settings = std::tuple<BitField<2, 1>, BitField<3, 2>, BitField<5, 2>, BitField<7, 2>, BitField<9, 2>,
                                BitField<11, 2>, BitField<13, 2>, BitField<22, 2>, BitField<15, 2>, BitField<24, 2>,
                                BitField<17, 2>, BitField<20, 2>, BitField<19, 1>>;
};

struct VertexDelta {
    using Count = W1<8, 8>;
    using First = W1<0, 8>;
};

struct VertexOverride {
    using Enabled = W1<0, 1>;
    using Slot = W1<1, 4>;
};

// The one-flag sub-operations and the few with a wider value at the bottom of w1.
using Flag = W1<0, 1>;
using TwoFlags = W1<0, 2>;
using Byte = W1<0, 8>;
using Half = W1<0, 16>;

}  // namespace formats::gbi::extended
