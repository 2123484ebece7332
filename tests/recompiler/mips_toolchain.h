#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "recompiler/instruction.h"

namespace velm_test {

// One word of an assembled test program as the cross objdump shows it.
struct DisassembledWord {
    uint32_t vram = 0;
    uint32_t word = 0;
    std::string text;  // "mnemonic\toperands", targets as "0x..."; ".word\t0x..." for data
};

struct AssembledProgram {
    std::vector<DisassembledWord> words;
    std::map<std::string, uint32_t> symbols;  // labels objdump names, by address

    std::vector<uint8_t> code_bytes() const;  // the words most significant byte first
    std::vector<mipsgen::Instruction> decode(std::size_t first, std::size_t count) const;
};

// The cross binutils (mips-linux-gnu-as -march=vr4300 and mips-linux-gnu-objdump). The o64 ABI
// keeps 64-bit loads and stores single instructions and the 32-bit register names.
class MipsToolchain {
public:
    static bool available();
    // Assembles source (noreorder, noat) with the text section placed at base_vram. The section is
    // padded with zero words to its alignment. A failure of the tools is a test failure and gives
    // an empty program.
    static AssembledProgram assemble(std::string_view source, uint32_t base_vram = 0x80000000);
};

}  // namespace velm_test

// Skips the current test when the cross binutils are not installed.
#define VELM_REQUIRE_MIPS_TOOLCHAIN()                                                         \
    do {                                                                                      \
        if (!::velm_test::MipsToolchain::available())                                         \
            GTEST_SKIP() << "mips-linux-gnu-as and mips-linux-gnu-objdump are not installed"; \
    } while (0)
