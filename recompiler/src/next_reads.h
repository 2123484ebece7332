#pragma once
// How soon straight code reads each general register again, looking a short way ahead: what decides
// which copy of a register (see RegisterCopies) gives its host register up to a new one.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "recompiler/instruction.h"
#include "register_flow.h"

namespace mipsgen {

class NextReads {
public:
    static constexpr std::uint8_t kNever = 0xFF;
    static constexpr std::size_t kWindow = 32;  // instructions looked ahead

    // What each instruction of the function reads and writes, once per function.
    void prepare(std::span<const Instruction> instructions);
    // From instruction i of the function: for each register, the number of instructions to its
    // next read after i, before a write and within the straight code that follows (up to the next
    // transfer and its delay slot, or call out); kNever when there is none.
    void look_from(std::size_t i);
    // How far ahead of i the register is read next, 0 when i itself reads it.
    std::uint8_t from(int reg) const { return (read_here_ >> reg) & 1u ? 0 : after_[reg]; }
    // How far after i the register is read next: for the register i writes.
    std::uint8_t after(int reg) const { return after_[reg]; }
    // Whether the code after i writes the register before anything can read it: an instruction
    // reads it, or the straight code ends (where a call, a return or another path may read it from
    // the register file). Its value then need never reach the register file.
    bool overwritten(int reg) const { return (overwritten_ >> reg) & 1u; }

private:
    std::vector<GeneralAccess> accesses_;
    std::array<std::uint8_t, 32> after_ = never();
    std::uint32_t read_here_ = 0;
    std::uint32_t overwritten_ = 0;

    static std::array<std::uint8_t, 32> never() {
        std::array<std::uint8_t, 32> distances{};
        distances.fill(kNever);
        return distances;
    }
};

}  // namespace mipsgen
