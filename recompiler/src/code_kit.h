#pragma once
// The small emitting layer generated code is written through: asmjit's x86-64 assembler with the
// register roles of generated functions, two-pointer function entry (and a direct one for generated
// callers) and return, calls out with up to three arguments, rewritable calls through target
// words, and placing the finished code in memory that is never writable and executable at once.
//
// Register roles: s0 = rbx (guest RAM base + 0x80000000), s1 = r12 (register file), s2 = r13
// (FPU condition), s3 = r14 (HI), s4 = r15 (LO); scratch r0 = rdi, r1 = rsi, r2 = rdx (the
// System V argument registers), r3 = rax (call results), rcx for shift counts and otherwise a copy
// home, xmm0 and xmm1; r8-r11 and rbp hold pinned guest registers (a pinned sp takes rbp in a
// function that calls others), and copies of other guest registers where pins leave them free.
// rdx and rax hold copies too, between the operations that work in them.
// The kit moves r0-r2 into the host's argument registers at each call where they differ, and
// saves on entry what the host's convention asks of the registers generated code writes.

#include <asmjit/x86.h>

#include <cstdint>
#include <vector>

#include "call_convention.h"
#include "frame_layout.h"
#include "recompiler/live_generator.h"

namespace mipsgen {

namespace kit {
namespace x86 = asmjit::x86;
using G = x86::Gp;
inline const x86::Gp s0 = x86::gpq(G::kIdBx);
inline const x86::Gp s1 = x86::gpq(G::kIdR12);
inline const x86::Gp s2 = x86::gpq(G::kIdR13);
inline const x86::Gp s3 = x86::gpq(G::kIdR14);
inline const x86::Gp s4 = x86::gpq(G::kIdR15);
inline const x86::Gp r0 = x86::gpq(G::kIdDi);
inline const x86::Gp r1 = x86::gpq(G::kIdSi);
inline const x86::Gp r2 = x86::gpq(G::kIdDx);
inline const x86::Gp r3 = x86::gpq(G::kIdAx);
inline const x86::Gp count = x86::gpq(G::kIdCx);
inline const x86::Xmm fr0 = x86::xmm(0);
inline const x86::Xmm fr1 = x86::xmm(1);
// The homes of pinned guest registers (and of copies): four the host's calls clobber, one they keep.
inline const x86::Gp pinned[] = {x86::r8, x86::r9, x86::r10, x86::r11, x86::rbp};

// Every general register generated code writes, in the order the entry saves those the host's
// convention preserves: s0-s4 and rbp first, then scratch registers a convention may preserve.
inline constexpr RegisterId kWrittenGp[] = {G::kIdBx, G::kIdR12, G::kIdR13, G::kIdR14, G::kIdR15,
                                            G::kIdBp, G::kIdDi,  G::kIdSi,  G::kIdDx,  G::kIdAx,
                                            G::kIdCx, G::kIdR8,  G::kIdR9,  G::kIdR10, G::kIdR11};
// Generated code writes no other vector registers than fr0 and fr1, so it never has vector
// registers of its caller to save.
static_assert((register_set({0, 1}) & kHostConvention.preserved_xmm) == 0,
              "generated code must save the vector registers the host preserves before using them");
// The argument moves of a call go from the last argument to the first, so each one must leave the
// scratch registers of the arguments still to move untouched.
constexpr bool arguments_move_in_order(const CallConvention& convention) {
    constexpr RegisterId scratch[] = {G::kIdDi, G::kIdSi, G::kIdDx};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < i; ++j) {
            if (convention.arguments[i] == scratch[j])
                return false;
        }
    }
    return true;
}
static_assert(arguments_move_in_order(kHostConvention), "a call's argument moves would overwrite an argument");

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

    // Saves the registers the host's convention preserves that the function uses (s0, s1 and the
    // scratch registers always), moves the two pointer arguments into s0 and s1 (s0 taking
    // ram_bias off the RAM base) and leaves the stack aligned for calls, with the room the
    // convention has callees find above their return address; leave undoes it and returns.
    // direct_entry makes the same frame and skips the hand-over: a generated caller already holds
    // both pointers in s0 and s1, which the entry saves and leave restores unchanged. Each entry is
    // a frame of its own for the unwinder; the outside one jumps to the body.
    void enter(kit::HostRegisters used, std::int32_t ram_bias, const asmjit::Label& direct_entry);
    void leave();
    // Closes the function entered last: code emitted after it has no frame the unwinder knows.
    void end_function();

    // Calls with their arguments in r0-r2 and the result in r3: of a routine at a fixed address,
    // of one whose address r3 holds, of a function of the same code, and of a target read from a
    // 64-bit word outside the code each time.
    void call(const void* routine);
    void call_at_r3();
    // A function of the same code at its direct entry: s0 and s1 are already its pointers.
    void call_direct(const asmjit::Label& direct_entry);
    void call_through(const std::uint64_t* target);

    // The host's argument register of this index (0-2): a stub that passes its callers' arguments
    // on sets its third one here.
    static asmjit::x86::Gp argument(int index) { return asmjit::x86::gpq(kit::kHostConvention.arguments[index]); }

    // Lays the code out at its final address, in the arena when there is one (executable once it
    // is sealed) or else in pages of its own, with the unwind data of the functions entered, which
    // the host's unwinder knows until the code is freed. Label addresses are valid afterwards.
    ExecutableCode place(CodeArena* arena);
    std::uintptr_t address_of(const asmjit::Label& label) const;

private:
    // Moves r0-r2 into the host's argument registers where they differ; every call out does it
    // first.
    void pass_arguments();
    // Opens a frame at the current offset: the pushes of the registers enter saves, and the stack
    // adjustment.
    void make_frame(kit::HostRegisters used);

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
    std::uint32_t offset() const { return static_cast<std::uint32_t>(assembler_.offset()); }

    std::vector<asmjit::x86::Gp> saved_;  // by the function being written, in push order
    std::vector<FrameLayout> frames_;     // of every function entered, the last one open until ended
    bool frame_open_ = false;
};

}  // namespace mipsgen
