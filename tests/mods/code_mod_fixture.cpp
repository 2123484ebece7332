#include "code_mod_fixture.h"

#include "recompiler/encoder.h"
#include "runtime/function_map.h"
#include "runtime/guest_memory.h"
#include "runtime/rom.h"
#include "runtime/sections.h"

#include <array>
#include <fstream>

namespace code_mods_test {

namespace mips {
using mipsgen::encode;
using mipsgen::InstrId;

std::uint32_t addiu(int rt, int rs, std::int16_t immediate) {
    return encode(InstrId::Addiu, {.rs = rs, .rt = rt, .immediate = static_cast<std::uint16_t>(immediate)});
}
std::uint32_t ori(int rt, int rs, std::uint16_t immediate) {
    return encode(InstrId::Ori, {.rs = rs, .rt = rt, .immediate = immediate});
}
std::uint32_t lui(int rt, std::uint16_t immediate) { return encode(InstrId::Lui, {.rt = rt, .immediate = immediate}); }
std::uint32_t lw(int rt, std::int16_t offset, int base) {
    return encode(InstrId::Lw, {.rs = base, .rt = rt, .immediate = static_cast<std::uint16_t>(offset)});
}
std::uint32_t sw(int rt, std::int16_t offset, int base) {
    return encode(InstrId::Sw, {.rs = base, .rt = rt, .immediate = static_cast<std::uint16_t>(offset)});
}
std::uint32_t sll(int rd, int rt, int sa) { return encode(InstrId::Sll, {.rt = rt, .rd = rd, .sa = sa}); }
std::uint32_t addu(int rd, int rs, int rt) { return encode(InstrId::Addu, {.rs = rs, .rt = rt, .rd = rd}); }
std::uint32_t subu(int rd, int rs, int rt) { return encode(InstrId::Subu, {.rs = rs, .rt = rt, .rd = rd}); }
std::uint32_t move(int rd, int rs) { return encode(InstrId::Or, {.rs = rs, .rt = 0, .rd = rd}); }
std::uint32_t jr(int rs) { return encode(InstrId::Jr, {.rs = rs}); }
std::uint32_t jal(std::uint32_t target) { return mipsgen::encode_jump(InstrId::Jal, target); }
std::uint32_t syscall() { return encode(InstrId::Syscall, {}); }
std::uint32_t nop() { return encode(InstrId::Nop, {}); }

std::vector<std::uint32_t> append_mark(std::uint32_t mark) {
    return {lui(kT0, kLog >> 16), lw(kT1, 0, kT0), sll(kT1, kT1, 4), ori(kT1, kT1, static_cast<std::uint16_t>(mark)),
            sw(kT1, 0, kT0)};
}
}  // namespace mips

std::vector<std::uint32_t> at(std::vector<std::uint32_t> words, std::size_t offset,
                              const std::vector<std::uint32_t>& code) {
    std::copy(code.begin(), code.end(), words.begin() + static_cast<std::ptrdiff_t>(offset / 4));
    return words;
}

std::string big_endian(const std::vector<std::uint32_t>& words) {
    std::string bytes;
    for (const std::uint32_t word : words) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes.push_back(static_cast<char>(word >> shift));
        }
    }
    return bytes;
}

namespace {

std::int64_t sext(std::uint32_t value) { return static_cast<std::int32_t>(value); }

void log_mark(std::uint8_t* rdram, std::uint32_t mark) {
    const GuestMemory memory{rdram};
    memory.set_u32(kLog, (memory.u32(kLog) << 4) | mark);
}

// The translated game functions. Translated host code starts on a 16-byte boundary, 16 bytes or
// more before the next function, which the jump patch relies on.
#define GAME_FUNCTION __attribute__((noinline, aligned(16))) void

GAME_FUNCTION game_add5(std::uint8_t* rdram, guest_context* ctx) {
    log_mark(rdram, 3);
    ctx->r[kV0] = sext(static_cast<std::uint32_t>(ctx->r[kA0]) + 5);
}
GAME_FUNCTION game_double(std::uint8_t*, guest_context* ctx) {
    ctx->r[kV0] = sext(static_cast<std::uint32_t>(ctx->r[kA0]) * 2);
}
GAME_FUNCTION game_os_stub(std::uint8_t*, guest_context* ctx) { ctx->r[kV0] = 0; }
GAME_FUNCTION game_times10(std::uint8_t*, guest_context* ctx) {
    ctx->r[kV0] = sext(static_cast<std::uint32_t>(ctx->r[kA0]) * 10);
}
GAME_FUNCTION game_sub1(std::uint8_t* rdram, guest_context* ctx) {
    log_mark(rdram, 4);
    ctx->r[kV0] = sext(static_cast<std::uint32_t>(ctx->r[kA0]) - 1);
}

// The same functions as the cartridge holds them.
std::vector<std::uint32_t> mark_then(std::uint32_t mark, std::uint32_t result_in_delay_slot) {
    auto words = mips::append_mark(mark);
    words.push_back(mips::jr(kRa));
    words.push_back(result_in_delay_slot);
    return words;
}

const std::array<runtime::FunctionEntry, 4> kGameFunctions = {{
    {&game_add5, 0x00, 0x1C},
    {&game_double, 0x20, 0x08},
    {&game_os_stub, 0x40, 0},
    {&game_times10, 0x50, 0x10},
}};
const std::array<runtime::FunctionEntry, 1> kOtherFunctions = {{{&game_sub1, 0x00, 0x1C}}};

void place(std::vector<std::uint8_t>& rom, std::uint32_t offset, const std::vector<std::uint32_t>& words) {
    const std::string bytes = big_endian(words);
    std::copy(bytes.begin(), bytes.end(), rom.begin() + offset);
}

}  // namespace

void install_synthetic_game() {
    static std::array<runtime::SectionRecord, 2> records;
    records = {{
        {kGameRom, kGameRam, 0x100, 0, kGameFunctions.data(), kGameFunctions.size(), nullptr, 0, kGameSection},
        {kOtherRom, kOtherRam, 0x100, 0, kOtherFunctions.data(), kOtherFunctions.size(), nullptr, 0, kOtherSection},
    }};
    runtime::register_section_table({records.data(), records.size(), 3}, {});
    runtime::reset_sections();
    for (std::size_t position = 0; position < records.size(); ++position) {
        runtime::load_section(position, runtime::section_records()[position].ram_addr);
    }

    std::vector<std::uint8_t> rom(0x4000, 0);
    place(rom, kGameRom + 0x00, mark_then(3, mips::addiu(kV0, kA0, 5)));
    place(rom, kGameRom + 0x20, {mips::jr(kRa), mips::addu(kV0, kA0, kA0)});
    // 10 a0 = 8 a0 + 2 a0
    place(rom, kGameRom + 0x50,
          {mips::sll(kT0, kA0, 3), mips::sll(kT1, kA0, 1), mips::jr(kRa), mips::addu(kV0, kT0, kT1)});
    place(rom, kOtherRom + 0x00, mark_then(4, mips::addiu(kV0, kA0, -1)));
    runtime::set_rom(std::move(rom));
}

SymbolFileBuilder::Section code_section(std::uint32_t vram, const std::vector<std::uint32_t>& words,
                                        std::vector<std::pair<std::uint32_t, std::uint32_t>> functions) {
    SymbolFileBuilder::Section section;
    section.flags = 0;
    section.vram = vram;
    section.size = static_cast<std::uint32_t>(4 * words.size());
    section.functions = std::move(functions);
    return section;
}

nlohmann::json loadable(nlohmann::json extra) {
    extra["minimum_runtime_version"] = "0.0.0";
    return extra;
}

CodeModTest::CodeModTest() {
    game_.mod_game_id = "test.game";
    install_synthetic_game();
}

void CodeModTest::add_code_mod(const std::string& file_name, const std::string& id, nlohmann::json extra,
                               const std::vector<std::uint8_t>& symbols, const std::string& image, bool zipped) {
    const mods_test::Files files = {{"mod.json", mods_test::manifest(id, "test.game", loadable(extra)).dump()},
                                    {"mod_syms.bin", std::string(symbols.begin(), symbols.end())},
                                    {"mod_binary.bin", image}};
    if (zipped) {
        mods_test::make_mod_zip(mods() / file_name, files);
    } else {
        mods_test::make_mod_folder(mods() / file_name, files);
    }
}

void CodeModTest::add_library(const std::string& built_path, const std::string& file_name) {
    std::filesystem::copy_file(built_path, mods() / file_name);
}

std::vector<runtime::mods::ModLoadErrorDetails> CodeModTest::load() {
    scan_and_apply();
    return context_.load_mods(game_, "", ram_.rdram(), runtime::kModCodeAddress, ram_used_);
}

void CodeModTest::load_expecting_success() {
    for (const auto& error : load()) {
        ADD_FAILURE() << error.mod_id << ": " << runtime::mods::error_to_string(error.error) << " (" << error.detail
                      << ")";
    }
}

guest_context CodeModTest::call(std::uint32_t vram, std::uint64_t a0) {
    guest_context ctx;
    guest_context_clear(&ctx);
    ctx.r[kSp] = sext(0x801FFF00);
    ctx.r[kA0] = a0;
    get_function(vram)(ram_.rdram(), &ctx);
    return ctx;
}

std::uint32_t CodeModTest::log() const { return ram_.mem().u32(kLog); }

}  // namespace code_mods_test
