#pragma once
// The inverse of the decoder: builds instruction words from an identifier and its fields, for code
// the system writes itself (hook sites in translated code, test programs).

#include <cstdint>

#include "recompiler/instruction_id.h"

namespace mipsgen {

// The fields an instruction may carry. Float instructions name fd, fs and ft by the bit ranges
// they share with sa, rd and rt. The immediate is whichever of these the instruction has: the
// 16-bit immediate or branch offset in words, the 26-bit jump index, the 20-bit code of syscall
// and break or the 10-bit code of the register traps. Fields the instruction does not have, and
// bits beyond a field's width, are left out of the word.
struct InstructionFields {
    int rs = 0;
    int rt = 0;
    int rd = 0;
    int sa = 0;
    uint32_t immediate = 0;
};

// The word of the instruction with these fields; 0 (nop) for Unknown. The pseudo forms encode
// as what they stand for: b as beq zero,zero and negu as subu rd,zero,rt.
uint32_t encode(InstrId id, const InstructionFields& fields);

// j or jal to target, which must lie in the 256 MiB region of the delay slot.
uint32_t encode_jump(InstrId id, uint32_t target);

// A branch at vram to target (within 128 KiB of the delay slot) comparing rs with rt.
uint32_t encode_branch(InstrId id, int rs, int rt, uint32_t vram, uint32_t target);

}  // namespace mipsgen
