#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "recompiler/instruction_id.h"

namespace mipsgen {

// One decoded VR4300 instruction word at its guest address. The register fields are the raw bit
// ranges of the word whatever the instruction, as the recompiler hands them on; which of them
// an instruction actually uses is given by its identifier.
class Instruction {
public:
    uint32_t word() const { return word_; }
    uint32_t vram() const { return vram_; }
    InstrId id() const { return id_; }
    std::string_view mnemonic() const { return mipsgen::mnemonic(id_); }
    bool is_known() const { return id_ != InstrId::Unknown; }

    int rs() const { return static_cast<int>((word_ >> 21) & 31); }
    int rt() const { return static_cast<int>((word_ >> 16) & 31); }
    int rd() const { return static_cast<int>((word_ >> 11) & 31); }
    int sa() const { return static_cast<int>((word_ >> 6) & 31); }
    int fd() const { return sa(); }
    int fs() const { return rd(); }
    int ft() const { return rt(); }
    int cop1_control_register() const { return rd(); }
    uint16_t imm16() const { return static_cast<uint16_t>(word_); }
    int32_t simm16() const { return static_cast<int16_t>(word_); }

    // Whether the instruction writes the general register its rd or rt field names.
    bool writes_rd() const;
    bool writes_rt() const;

    // A PC-relative branch: the conditional branches, their likely and linking forms, bc1* and b.
    bool is_branch() const;
    // j and jal, whose target lies in the 256 MiB region of the delay slot.
    bool is_jump() const;
    // The target of a branch or of j and jal; 0 for every other instruction.
    uint32_t target() const;

    // The instruction as a disassembler writes it ("addiu\tsp,sp,-32"; an unknown word as
    // ".word\t0x7c000000"). When the instruction has an immediate or a target and replacement is not
    // empty, replacement is written in its place.
    std::string text(std::string_view replacement = {}) const;

private:
    friend Instruction decode(uint32_t word, uint32_t vram);
    Instruction(uint32_t word, uint32_t vram, InstrId id) : word_(word), vram_(vram), id_(id) {}

    uint32_t word_;
    uint32_t vram_;
    InstrId id_;
};

// Decodes one instruction word (in host order) found at guest address vram. Total over all words:
// any encoding that is not a VR4300 instruction, or that sets bits the instruction requires to be
// zero, decodes as InstrId::Unknown.
Instruction decode(uint32_t word, uint32_t vram);

}  // namespace mipsgen
