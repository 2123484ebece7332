#pragma once
// Both sides of the direct entry's convention (see kit::handed): what a generated caller puts in
// the handed registers before its call, and how the callee's two entries bring them to where its
// body keeps them.

#include <cstdint>

#include "code_kit.h"
#include "live_build_state.h"

namespace mipsgen {

// The guest registers a0-a3, as a mask.
constexpr std::uint32_t kHandedArguments = 0xFu << 4;

// The caller's part, just before the call: a0-a3 from their pin or copy homes or the register file
// into kit::handed, and sp's lower word, sign-extended, into kit::handed_stack_pointer unless its
// pin is there already. Every other copy and pin must be in the register file already: the moves
// overwrite their homes. rdi is the scratch of the moves.
void hand_over_registers(CodeKit& kit, const PinnedRegisters& pinned);

// The arguments' copies take their handed registers when they can, where a call finds them.
void prefer_handed_homes(RegisterCopies& copies);

// What a function's body takes from its entry: the handed arguments it keeps as copies in their
// own homes, and whether its pinned sp is taken from what it was handed.
struct HandedEntry {
    std::uint32_t kept = 0;  // guest registers
    bool stack_pointer = false;

    // For a function whose pins are set and whose copies have their homes; nothing is taken where
    // an entry hook runs first, which sees the register file and may change it. live_at_entry:
    // the guest registers some path reads before writing.
    static HandedEntry of(const PinnedRegisters& pinned, bool hooked, std::uint32_t live_at_entry);
    // The outside entry's part: the register file is exact, so the kept arguments and sp come from
    // it. The direct entry's: the handed arguments the body does not keep go to the register file,
    // and sp to its pin home.
    void outside_part(asmjit::x86::Assembler& as, const PinnedRegisters& pinned) const;
    void direct_part(asmjit::x86::Assembler& as, const PinnedRegisters& pinned) const;
    // The body begins with the kept arguments' copies in their homes, dirty: on the direct path the
    // register file has not seen them.
    void hold_kept(PinnedRegisters& pinned) const;
};

}  // namespace mipsgen
