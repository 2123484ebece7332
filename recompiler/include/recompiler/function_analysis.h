#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "recompiler/instruction.h"

namespace mipsgen {

// One indirect jump through a table of case addresses.
struct JumpTableInfo {
    uint32_t vram = 0;
    uint32_t addend_register = 0;  // holds the scaled index added to the table address
    uint32_t rom_offset = 0;       // offset of the table in the code bytes
    uint32_t lw_vram = 0;
    uint32_t addu_vram = 0;
    uint32_t jr_vram = 0;
    uint16_t section_index = 0;
    std::vector<uint32_t> entries;
};

// What the analysis knows about one general register; a default state says nothing.
struct TrackedRegister {
    uint32_t lui_value = 0;
    uint32_t addiu_immediate = 0;
    uint32_t addu_vram = 0;
    uint8_t addend_register = 0;
    bool lui_valid = false;
    bool addiu_valid = false;
    bool addend_valid = false;
    uint32_t loaded_lw_vram = 0;
    uint32_t loaded_addu_vram = 0;
    uint32_t loaded_address = 0;
    uint8_t loaded_addend_register = 0;
    bool loaded_valid = false;
};

// The register states of one linear pass, and one state per 4-byte stack slot (offset from sp
// divided by 4), grown on demand.
struct RegisterTracking {
    std::array<TrackedRegister, 32> registers{};
    std::vector<TrackedRegister> stack;
};

// Where a function lies: its first instruction's address, the offset of that instruction in the
// code bytes, and its section.
struct FunctionExtent {
    uint32_t vram = 0;
    uint32_t rom_offset = 0;
    uint16_t section_index = 0;
};

// One step of the pass. False, after a message on the error stream, for a stack access at an
// offset that is not a multiple of 4 or is negative.
bool scan_instruction(const Instruction& instruction, std::vector<JumpTableInfo>& jump_tables,
                      RegisterTracking& tracking);

// Finds and sizes the jump tables of one function from its decoded instructions, in address order,
// reading the tables from code_bytes through the function's own address-to-offset mapping. False
// when an instruction could not be analysed or a table has no entry.
bool scan_function(std::span<const uint8_t> code_bytes, const FunctionExtent& function,
                   std::span<const Instruction> instructions, std::vector<JumpTableInfo>& jump_tables);

}  // namespace mipsgen
