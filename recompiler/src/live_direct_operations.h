#pragma once
// Integer operations, loads and stores written with their operands straight from host registers,
// the register file and immediates, where the general sequences would first move every input into
// a scratch register.

#include <optional>

#include "live_build_state.h"

namespace mipsgen {

// The integer binary rows without a relocation: arithmetic, logic, shifts by an amount in the
// instruction, comparisons and aligned loads. False, with nothing emitted, for a row or operand
// form the general sequence has to take.
bool emit_direct_binary(CodeKit& kit, BinaryKind kind, bool is_signed, const HostOperand& dst, const HostOperand& a,
                        const HostOperand& b);

// r0 = the guest address base + offset: the 32-bit sum with its lowest bits flipped by flip (2 for
// halfwords, 3 for bytes), sign-extended.
void guest_address(CodeKit& kit, const HostOperand& base, std::int32_t offset, int flip);

// The guest stack's word or doubleword at base + offset as one host operand, s0 + base + offset,
// when base is the stack pointer held in a host register and known to be a sign-extended 32-bit
// value; empty otherwise. The frame's saves, restores and stack arguments are most of the loads
// and stores of call-heavy code, and this skips the 32-bit address guest_address builds first.
// With s0 the host byte of guest 0 and base in [-2^31, 2^31), the address lies within 32 KiB + 8
// of the 4 GiB reservation, inside its guards, so an access outside RAM faults there as it would
// through guest_address. The two differ only where base + offset crosses 0x80000000: the wrapped
// address is RAM's first 32 KiB reached from a stack pointer below RAM, which here faults in the
// guard past the reservation's end. A stack pointer with other upper bits would address any host
// memory, which is why it must be known sign-extended.
std::optional<asmjit::x86::Mem> stack_slot(const HostOperand& base, std::int32_t offset, int size);

// The guest bytes at base + offset as one host operand, s0 + the displacement, when base is a
// constant: the 32-bit address with its lowest bits flipped by flip, sign-extended, as
// guest_address builds it in r0, so the access reaches the same host byte; empty otherwise.
std::optional<asmjit::x86::Mem> constant_slot(const HostOperand& base, std::int32_t offset, int flip, int size);

// Compares a with b (a - b, for the condition codes); a scratch register takes what the host
// cannot compare directly.
void compare(CodeKit& kit, const HostOperand& a, const HostOperand& b);

// work = 1 when the comparison's condition (kinds CmpEq to CmpGe) holds after compare, else 0.
void set_on_condition(CodeKit& kit, BinaryKind kind, bool is_signed, const asmjit::x86::Gp& work);

// dst = value (a general register, HI, LO or a 64-bit slot).
void set_constant(CodeKit& kit, const HostOperand& dst, std::uint64_t value);

}  // namespace mipsgen
