#pragma once
// The independent reference for recompiled code: programs built by the MIPS cross compiler and
// run by qemu's user-mode MIPS emulator. Tests that need them skip when they are absent.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace velm_test {

// A linked test program: its loadable sections as one image from its lowest address, and its
// function symbols.
struct MipsProgram {
    struct Symbol {
        uint32_t vram = 0;
        uint32_t size = 0;
    };
    uint32_t base_vram = 0;
    std::vector<uint8_t> image;  // most significant byte first, as in guest memory
    std::map<std::string, Symbol> functions;
    std::map<std::string, uint32_t> objects;
    std::string elf_path;  // for qemu; lives as long as the program's folder
    std::shared_ptr<const void> folder;

    uint32_t address_of(const std::string& name) const;
};

// The ABI of a test program: o32 (32-bit registers, qemu-mips) or n32 (64-bit registers and the
// VR4300's 64-bit instructions, qemu-mipsn32).
enum class MipsAbi { O32, N32 };

// Whether the compiler traps a division by zero after each divide (its default, a teq) or not.
enum class DivisionChecks { Off, CompilerDefault };

class MipsCross {
public:
    static bool available();
    // Compiles and links the sources (file name -> text; .c and .S) with its text at 0x00401000 with
    // -march=vr4300 -EB -fno-pic -mno-abicalls -G 0 and no C library; the program's entry is
    // __start. A failure is a test failure and gives an empty program.
    static MipsProgram build(const std::map<std::string, std::string>& sources, MipsAbi abi,
                             const std::string& optimisation, DivisionChecks checks = DivisionChecks::Off);
    // Runs the program under qemu and returns what it wrote to its standard output.
    static std::vector<uint8_t> run(const MipsProgram& program, MipsAbi abi);
};

}  // namespace velm_test

#define VELM_REQUIRE_MIPS_CROSS()                                                                           \
    do {                                                                                                    \
        if (!::velm_test::MipsCross::available())                                                           \
            GTEST_SKIP() << "mips-linux-gnu-gcc, its binutils and qemu-mips (qemu-user) are not installed"; \
    } while (0)
