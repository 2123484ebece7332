#pragma once
// The small emitting layer generated code is written through: asmjit's x86-64 assembler with the
// register roles of generated functions, two-pointer function entry and return, calls out with
// up to three arguments, rewritable calls through target words, and placing the finished code in
// memory that is never writable and executable at once.
//
// Register roles: s0 = rbx (guest RAM base + 0x80000000), s1 = r12 (register file), s2 = r13
// (FPU condition), s3 = r14 (HI), s4 = r15 (LO); scratch r0 = rdi, r1 = rsi, r2 = rdx (the
// System V argument registers), r3 = rax (call results), rcx for shift counts, xmm0 and xmm1;
// r8-r11 and rbp hold pinned guest registers.

#include <asmjit/x86.h>

#include <cstdint>
#include <vector>

#include "recompiler/live_generator.h"

namespace mipsgen {

namespace kit {
namespace x86 = asmjit::x86;
inline const x86::Gp s0 = x86::rbx;
inline const x86::Gp s1 = x86::r12;
inline const x86::Gp s2 = x86::r13;
inline const x86::Gp s3 = x86::r14;
inline const x86::Gp s4 = x86::r15;
inline const x86::Gp r0 = x86::rdi;
inline const x86::Gp r1 = x86::rsi;
inline const x86::Gp r2 = x86::rdx;
inline const x86::Gp r3 = x86::rax;
inline const x86::Gp count = x86::rcx;
inline const x86::Xmm fr0 = x86::xmm0;
inline const x86::Xmm fr1 = x86::xmm1;
// The homes of pinned guest registers: four the host's calls clobber, one they keep.
inline const x86::Gp pinned[] = {x86::r8, x86::r9, x86::r10, x86::r11, x86::rbp};
// Of the registers generated code uses, those the host's calling convention has a called function
// give back as it found them, in the order they are saved. A function saves only those it uses.
inline const x86::Gp callee_saved[] = {s0, s1, s2, s3, s4, x86::rbp};

// A set of host general registers, one bit per register id.
class HostRegisters {
public:
    HostRegisters& add(const x86::Gp& reg) {
        bits_ |= 1u << reg.id();
        return *this;
    }
    bool has(const x86::Gp& reg) const { return (bits_ >> reg.id()) & 1u; }

private:
    std::uint32_t bits_ = 0;
};
}  // namespace kit

class CodeKit {
public:
    CodeKit();

    asmjit::x86::Assembler& as() { return assembler_; }
    asmjit::Label new_label() { return assembler_.newLabel(); }
    // False once the assembler met an error (out of memory, an operand it cannot encode).
    bool ok() const { return !failed_; }

    // Makes room for this many more bytes of code at once instead of growing step by step.
    void reserve(std::size_t bytes);

    // Saves the callee-saved registers the function uses (s0, s1 and the scratch registers always),
    // moves the two pointer arguments into s0 and s1 and keeps the stack aligned for calls; leave
    // undoes it and returns.
    void enter(kit::HostRegisters used);
    void leave();

    // A call of a routine at a fixed address; arguments already in r0-r2, the result in r3.
    void call(const void* routine);
    // A call whose target is read from a 64-bit word outside the code each time.
    void call_through(const std::uint64_t* target);

    // Lays the code out at its final address, in the arena when there is one (executable once it
    // is sealed) or else in pages of its own. Label addresses are valid afterwards.
    ExecutableCode place(CodeArena* arena);
    std::uintptr_t address_of(const asmjit::Label& label) const;

private:
    class ErrorRecorder : public asmjit::ErrorHandler {
    public:
        explicit ErrorRecorder(bool& failed) : failed_(failed) {}
        void handleError(asmjit::Error, const char*, asmjit::BaseEmitter*) override { failed_ = true; }

    private:
        bool& failed_;
    };

    bool failed_ = false;
    ErrorRecorder recorder_{failed_};
    asmjit::CodeHolder code_;
    asmjit::x86::Assembler assembler_;
    std::uintptr_t base_ = 0;
    std::vector<asmjit::x86::Gp> saved_;  // by the function being written, in push order
};

}  // namespace mipsgen
