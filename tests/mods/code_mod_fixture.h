#pragma once
// Code mods made on the spot: MIPS code built with the encoder, symbol files, and a synthetic
// game whose sections hold host functions that do what their MIPS code in a synthetic cartridge
// image does, so a hooked function recompiled from the cartridge behaves as its host code did.

#include "mod_folder_fixture.h"
#include "runtime/guest_context.h"
#include "runtime/runtime.h"
#include "test_support/guest_ram.h"
#include "test_support/symbol_file_builder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace code_mods_test {

// MIPS instruction words, built by the encoder.
namespace mips {
std::uint32_t addiu(int rt, int rs, std::int16_t immediate);
std::uint32_t ori(int rt, int rs, std::uint16_t immediate);
std::uint32_t lui(int rt, std::uint16_t immediate);
std::uint32_t lw(int rt, std::int16_t offset, int base);
std::uint32_t sw(int rt, std::int16_t offset, int base);
std::uint32_t sll(int rd, int rt, int sa);
std::uint32_t addu(int rd, int rs, int rt);
std::uint32_t subu(int rd, int rs, int rt);
std::uint32_t move(int rd, int rs);
std::uint32_t jr(int rs);
std::uint32_t jal(std::uint32_t target);
std::uint32_t syscall();
std::uint32_t nop();
// log = (log << 4) | mark: how the test code shows in which order it ran.
std::vector<std::uint32_t> append_mark(std::uint32_t mark);
}  // namespace mips

// `words` with `code` written over them from byte `offset` on.
std::vector<std::uint32_t> at(std::vector<std::uint32_t> words, std::size_t offset,
                              const std::vector<std::uint32_t>& code);

// Words most significant byte first, as the guest and the cartridge hold them.
std::string big_endian(const std::vector<std::uint32_t>& words);

// Guest registers.
constexpr int kV0 = 2, kA0 = 4, kT0 = 8, kT1 = 9, kSp = 29, kRa = 31;

// The log word the test code appends its marks to.
constexpr std::uint32_t kLog = 0x80400000;

// Where the mods' symbol files place their code, the section index of an import, and the
// relocation type of a jump target (R_MIPS_26).
constexpr std::uint32_t kModVram = 0x80800000;
constexpr std::uint32_t kImport = 0xFFFFFFFE;
constexpr std::uint32_t kJumpTarget = 4;

// The synthetic game: section number 1 ("game") at ROM 0x2000 and section number 2 ("other") at
// ROM 0x1000, so the runtime's sorted list puts number 2 first.
constexpr std::uint16_t kGameSection = 1;
constexpr std::uint32_t kGameRom = 0x2000;
constexpr std::uint32_t kGameRam = 0x80300000;
constexpr std::uint32_t kAdd5 = kGameRam + 0x00;     // mark 3, v0 = a0 + 5
constexpr std::uint32_t kDouble = kGameRam + 0x20;   // v0 = 2 a0
constexpr std::uint32_t kOsStub = kGameRam + 0x40;   // a replacement without MIPS code
constexpr std::uint32_t kTimes10 = kGameRam + 0x50;  // v0 = 10 a0
constexpr std::uint16_t kOtherSection = 2;
constexpr std::uint32_t kOtherRom = 0x1000;
constexpr std::uint32_t kOtherRam = 0x80200000;
constexpr std::uint32_t kSub1 = kOtherRam + 0x00;  // mark 4, v0 = a0 - 1

// Registers the synthetic game's sections, loads them at their addresses and stores the
// cartridge image that holds their MIPS code.
void install_synthetic_game();

using test_support::SymbolFileBuilder;

// A relocatable section of `words` at `vram` with functions {offset, size}.
SymbolFileBuilder::Section code_section(std::uint32_t vram, const std::vector<std::uint32_t>& words,
                                        std::vector<std::pair<std::uint32_t, std::uint32_t>> functions);

class CodeModTest : public mods_test::ModFolderTest {
protected:
    CodeModTest();

    // A code mod in the mods folder: a folder named `file_name`, or an archive of that name.
    void add_code_mod(const std::string& file_name, const std::string& id, nlohmann::json extra,
                      const std::vector<std::uint8_t>& symbols, const std::string& image, bool zipped);
    // A copy of a test library beside the mods, named `file_name`.
    void add_library(const std::string& built_path, const std::string& file_name);

    std::vector<runtime::mods::ModLoadErrorDetails> load();
    // Scans and loads, expecting success.
    void load_expecting_success();
    // Calls the host function the runtime finds at `vram` with a0 on a fresh register file.
    guest_context call(std::uint32_t vram, std::uint64_t a0);
    std::uint32_t log() const;

    test_support::GuestRam ram_;
    runtime::GameEntry game_;
    std::uint32_t ram_used_ = 0;
};

// The manifest members every test mod needs to load under the runtime's version 0.0.0.
nlohmann::json loadable(nlohmann::json extra = nlohmann::json::object());

}  // namespace code_mods_test
