#pragma once
// The compiled corpus with what qemu printed running it, kept in a file so that a build that can
// run neither the MIPS cross tools nor qemu (the Windows one) still checks recompiled code against
// qemu's results. The Linux tests build the corpus and run qemu again and fail when the file no
// longer matches what they give.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "mips_cross.h"

namespace velm_test {

struct QemuFixture {
    MipsProgram program;  // image, base address and symbols; no ELF file
    std::vector<uint8_t> qemu_output;
};

// The corpus's optimisation and cases per test in the kept file.
inline constexpr const char* kQemuFixtureOptimisation = "-O2";
inline constexpr unsigned kQemuFixtureCasesPerTest = 8;

// Reading checks every length against the file's size; a short or damaged file gives false and
// the reason.
bool read_qemu_fixture(const std::filesystem::path& path, QemuFixture& fixture, std::string& error);
bool write_qemu_fixture(const std::filesystem::path& path, const QemuFixture& fixture);

}  // namespace velm_test
