#pragma once
// Commands only this renderer understands, carried under an opcode that the magic no-op names:
// the low 24 bits of w0 select one of 52 sub-operations, which may read up to two continuation
// commands. Their fields are formats/display_list_extended.h.

#include "prism/gbi.h"

namespace Prism {

constexpr std::uint32_t kExtendedSubOperations = 52;

void dispatchExtendedCommand(State& state, const DisplayListCommand& c, DisplayListCursor& cursor);

}  // namespace Prism
