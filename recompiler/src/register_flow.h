#pragma once
// What a function does with the registers generated code keeps outside the register file: which
// general registers any path reads before writing them, which it writes at all, and whether it
// touches the FPU condition bit, HI or LO. The generator loads, stores and saves only those.

#include <cstdint>
#include <span>
#include <vector>

#include "recompiler/function_analysis.h"
#include "recompiler/instruction.h"

namespace mipsgen {

struct RegisterFlow {
    // Bit n: general register n. Every register counts until a function has been looked at.
    std::uint32_t live_at_entry = ~0u;
    std::uint32_t written = ~0u;
    bool fp_condition = true;
    bool hi = true;
    bool lo = true;
};

// Follows the paths of the function the way its translation runs them: a branch's condition is
// read before its delay slot, a jump's register after it; every call and every exit stores the
// kept registers the function may have written back to the register file (they count as read
// there), and after a call every kept register is read again from it (they count as written).
// Jump tables lead to their entries; a target outside the function is an exit. The paths are
// followed only when some register is kept (bit n of kept: general register n).
RegisterFlow register_flow(std::span<const Instruction> instructions, const std::vector<JumpTableInfo>& jump_tables,
                           std::uint32_t kept);

// The general registers one instruction reads and writes (bit n: register n), and whether straight
// code ends after it and its delay slot, or at it: a transfer, or a call out of the code.
struct GeneralAccess {
    std::uint32_t reads = 0;
    std::uint32_t writes = 0;
    bool ends_straight_code = false;
};
GeneralAccess general_access(const Instruction& instruction);

}  // namespace mipsgen
