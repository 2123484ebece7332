#pragma once
// Which guest registers a function keeps in host registers from its entry to its exits.

#include <cstddef>
#include <span>
#include <vector>

#include "recompiler/instruction.h"

namespace mipsgen {

// The general registers worth keeping in host registers throughout the function, best first, at
// most `count`: those used most, uses in loops counting more, against what pinning costs (a load
// at entry, a store at exits, a store and a load around every call).
std::vector<int> registers_to_pin(std::span<const Instruction> instructions, std::size_t count);

// Whether the function calls others (jal, jalr, the linking branches): one whose entry and exit are
// small beside its calls, where saving a few more host registers at entry costs little.
bool calls_functions(std::span<const Instruction> instructions);

}  // namespace mipsgen
