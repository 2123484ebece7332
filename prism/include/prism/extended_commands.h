#pragma once
// Commands only this renderer understands, carried under an opcode that the magic no-op names:
// the low 24 bits of w0 select one of 52 sub-operations, which may read up to two continuation
// commands.

#include "prism/gbi.h"

namespace Prism {

constexpr std::uint32_t kExtendedSubOperations = 52;

void dispatchExtendedCommand(State& state, const DisplayListCommand& c, DisplayListCursor& cursor);

// Bits of word 1 where the sub-operations carry what their other fields leave no room for.
constexpr std::uint32_t kExtendedTexRectFlipBit = 27;        // EXT_TEXRECT: above the right origin
constexpr std::uint32_t kExtendedPopGroupProjectionBit = 8;  // EXT_POPMATRIXGROUP: above the count

}  // namespace Prism
