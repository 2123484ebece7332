// Code mods end to end: a folder mod and an archive mod recompiled from MIPS code and an offline
// mod with a native library load into guest RAM, bind their imports, exports, events and hooks,
// replace a game function and regenerate a hooked one from the cartridge image.
#include "code_mod_fixture.h"

#include "runtime/guest_function_lookup.h"
#include "runtime/mods/events.h"
#include "test_support/mapping_rights.h"

namespace code_mods_test {
namespace {

using namespace mips;

constexpr std::uint32_t kAlphaVram = 0x80800000;
constexpr std::uint32_t kBetaVram = 0x80900000;
constexpr std::uint32_t kGammaVram = 0x80A00000;
constexpr std::uint32_t kLocalSection0 = 0x80000000;
constexpr std::uint32_t kWord = 2;  // R_MIPS_32

// Where the mods land: alpha (0xB4 bytes) at the start of mod memory, then 16-byte alignment and
// a 1 KiB gap before beta (8 bytes) and again before gamma (16 bytes).
constexpr std::uint32_t kAlphaLoad = 0x81000000;
constexpr std::uint32_t kBetaLoad = 0x810004C0;
constexpr std::uint32_t kGammaLoad = 0x810008D0;
constexpr std::uint32_t kModRamUsed = 0xCE0;

std::vector<std::uint32_t> with_return(std::vector<std::uint32_t> code) {
    code.push_back(jr(kRa));
    code.push_back(nop());
    return code;
}

// A call of the relocated jal at offset 8 between a stack frame's set-up and its end.
std::vector<std::uint32_t> framed_call() {
    return {addiu(kSp, kSp, -24), sw(kRa, 20, kSp), jal(0), nop(), lw(kRa, 20, kSp), jr(kRa), addiu(kSp, kSp, 24)};
}

std::vector<std::uint32_t> alpha_words() {
    std::vector<std::uint32_t> words(0xB4 / 4, nop());
    // 0x00 alpha_triple, which replaces the game's doubling: v0 = 3 a0.
    words = at(words, 0x00, {sll(kV0, kA0, 1), jr(kRa), addu(kV0, kV0, kA0)});
    // 0x10 and 0x30: the entry and the return hook of the game's add5, marks 1 and 2.
    words = at(words, 0x10, with_return(append_mark(1)));
    words = at(words, 0x30, with_return(append_mark(2)));
    // 0x50: v0 = square(plus7(times10(a0))) through the game, beta and beta's native library.
    words = at(words, 0x50,
               {addiu(kSp, kSp, -24), sw(kRa, 20, kSp), jal(0), nop(), jal(0), move(kA0, kV0), jal(0), move(kA0, kV0),
                lw(kRa, 20, kSp), jr(kRa), addiu(kSp, kSp, 24)});
    // 0x80: a system call.
    words = at(words, 0x80, {syscall(), jr(kRa), nop()});
    // 0x90: a call of the absent optional dependency.
    words = at(words, 0x90, framed_call());
    // 0xB0: a data word pointing at the entry hook, relocated with the section.
    words[0xB0 / 4] = kAlphaVram + 0x10;
    return words;
}

std::vector<std::uint8_t> alpha_symbols() {
    auto section = code_section(kAlphaVram, alpha_words(),
                                {{0x00, 12}, {0x10, 28}, {0x30, 28}, {0x50, 44}, {0x80, 12}, {0x90, 28}});
    section.relocations = {{0x58, kJumpTarget, 0x50, kGameRom},
                           {0x60, kJumpTarget, 0, kImport},
                           {0x68, kJumpTarget, 1, kImport},
                           {0x98, kJumpTarget, 2, kImport},
                           {0xB0, kWord, 0x10, kLocalSection0}};
    SymbolFileBuilder symbols;
    symbols.section(section)
        .dependency("beta")
        .dependency("absent")
        .import("beta_plus7", 0)
        .import("gamma_square", 0)
        .import("missing_fn", 1)
        .dependency_event("beta_ping", 0)
        .callback(0, 1)
        .export_(0, "alpha_triple")
        .replacement(0, kGameRom, kDouble, 0)
        .hook(1, kGameRom, kAdd5, 0)
        .hook(2, kGameRom, kAdd5, 1);
    return symbols.build();
}

std::vector<std::uint8_t> beta_symbols() {
    SymbolFileBuilder symbols;
    symbols.section(code_section(kBetaVram, {jr(kRa), addiu(kV0, kA0, 7)}, {{0, 8}}))
        .export_(0, "beta_plus7")
        .event("beta_ping");
    return symbols.build();
}

std::vector<std::uint8_t> gamma_symbols() {
    SymbolFileBuilder symbols;
    symbols.section(code_section(kGammaVram, {0, 0, 0, 0}, {{0, 8}, {8, 8}})).export_(0, "gamma_square");
    return symbols.build();
}

class ThreeCodeMods : public CodeModTest {
protected:
    ThreeCodeMods() {
        add_code_mod("alpha", "alpha", {{"dependencies", {"beta"}}, {"optional_dependencies", {"absent"}}},
                     alpha_symbols(), big_endian(alpha_words()), false);
        add_code_mod("beta.nrm", "beta", {{"native_libraries", {{"helpers", {"gamma_square"}}}}}, beta_symbols(),
                     big_endian({jr(kRa), addiu(kV0, kA0, 7)}), true);
        add_code_mod("gamma.offline.nrm", "gamma", {}, gamma_symbols(), std::string(16, '\0'), true);
        add_library(VELM_OFFLINE_MOD_V1, "helpers.so");
        add_library(VELM_OFFLINE_MOD_V1, "gamma.offline.so");
        load_expecting_success();
    }
};

TEST_F(ThreeCodeMods, SectionsArePlacedOneAfterAnotherWithTheirDataRelocated) {
    EXPECT_EQ(ram_used_, kModRamUsed);
    // The first word of alpha's code (sll v0, a0, 1) in guest order, and the relocated pointer.
    EXPECT_EQ(ram_.mem().u32(kAlphaLoad), 0x00041040u);
    EXPECT_EQ(ram_.mem().u32(kAlphaLoad + 0xB0), kAlphaLoad + 0x10);
    EXPECT_EQ(ram_.mem().u32(kBetaLoad + 4), 0x24820007u);
}

TEST_F(ThreeCodeMods, ModFunctionsAnswerAtTheirGuestAddresses) {
    EXPECT_EQ(call(kAlphaLoad, 14).r[kV0], 42u);
    EXPECT_EQ(call(kBetaLoad, 35).r[kV0], 42u);
    EXPECT_EQ(call(kGammaLoad, 12).r[kV0], 144u);
}

// The load's code was written into pages that are readable and executable only once it runs.
TEST_F(ThreeCodeMods, LoadedModCodeIsExecutableAndNotWritable) {
    for (const std::uint32_t vram : {kAlphaLoad, kBetaLoad, kAlphaLoad + 0x50}) {
        EXPECT_EQ(test_support::rights_at(reinterpret_cast<const void*>(get_function(vram))), "r-xp")
            << std::hex << vram;
    }
}

TEST_F(ThreeCodeMods, ReplacedGameFunctionRunsTheModsCode) { EXPECT_EQ(call(kDouble, 14).r[kV0], 42u); }

TEST_F(ThreeCodeMods, HookedGameFunctionRunsItsEntryHookItselfAndItsReturnHookInOrder) {
    const guest_context after = call(kAdd5, 37);
    EXPECT_EQ(log(), 0x132u);
    EXPECT_EQ(after.r[kV0], 42u);
}

TEST_F(ThreeCodeMods, ImportsReachTheGameAnotherModAndItsNativeLibrary) {
    // (3 * 10 + 7)^2
    EXPECT_EQ(call(kAlphaLoad + 0x50, 3).r[kV0], 1369u);
}

TEST_F(ThreeCodeMods, CallbackOnAnotherModsEventRuns) {
    guest_context ctx;
    guest_context_clear(&ctx);
    runtime_trigger_event(ram_.rdram(), &ctx, 0);
    EXPECT_EQ(log(), 1u);
}

TEST_F(ThreeCodeMods, OfflineLibraryReceivesItsBindings) {
    const guest_context after = call(kGammaLoad + 8, 0);
    EXPECT_EQ(after.r[kV0], 0xFFFFFFFF00000000u | kGammaLoad);
    EXPECT_EQ(after.r[kA0], 1u);  // beta's one event comes before gamma's
    EXPECT_EQ(after.r[5], 1u);
    EXPECT_EQ(after.r[6], 0xFFFFFFFF00000000u | kGameRam);
}

TEST_F(ThreeCodeMods, UnloadingPutsTheReplacedFunctionBack) {
    context_.unload_mods();
    EXPECT_EQ(call(kDouble, 21).r[kV0], 42u);
}

TEST_F(ThreeCodeMods, SyscallInModCodeEndsTheProgramWithAMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(call(kAlphaLoad + 0x80, 0), testing::ExitedWithCode(1),
                "Fatal error in mod code: syscall at 0x80800080, which this system does not provide");
}

TEST_F(ThreeCodeMods, CallIntoAnAbsentOptionalDependencyEndsTheProgramWithAMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(call(kAlphaLoad + 0x90, 0), testing::ExitedWithCode(1),
                "Fatal error in mod \"Mod alpha\": Called function \"missing_fn\" in unmet optional dependency "
                "\"absent\"\\.");
}

// Code that runs off its function's last word ends the program naming the mod and the function,
// rather than falling into whatever host code follows: a function of no words, and a loop whose
// last pass falls out of the function.
struct PastTheEnd {
    const char* name;
    std::vector<std::uint32_t> words;
    std::uint32_t size;
};

class CodeRunningPastItsEnd : public CodeModTest, public testing::WithParamInterface<PastTheEnd> {};

TEST_P(CodeRunningPastItsEnd, EndsTheProgramNamingTheModAndFunction) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A function that returns, then the one under test.
    std::vector<std::uint32_t> words = with_return({});
    words.insert(words.end(), GetParam().words.begin(), GetParam().words.end());
    SymbolFileBuilder symbols;
    symbols.section(code_section(kAlphaVram, words, {{0, 8}, {8, GetParam().size}}));
    add_code_mod("runner", "runner", {}, symbols.build(), big_endian(words), false);
    load_expecting_success();
    EXPECT_EXIT(call(kAlphaLoad + 8, 3), testing::ExitedWithCode(1),
                "Fatal error in mod \"Mod runner\": function 0x80800008 ran past its end");
}

const PastTheEnd kPastTheEnd[] = {
    {"FunctionWithoutWords", {}, 0},
    // a0 counts down from 3; the branch back is not taken on the last pass.
    {"LoopFallingOutOfItsFunction",
     {addiu(kV0, kV0, 1), mipsgen::encode_branch(mipsgen::InstrId::Bne, kA0, 0, kAlphaVram + 12, kAlphaVram + 8),
      addiu(kA0, kA0, -1)},
     12},
};

INSTANTIATE_TEST_SUITE_P(Functions, CodeRunningPastItsEnd, testing::ValuesIn(kPastTheEnd),
                         [](const testing::TestParamInfo<PastTheEnd>& info) { return info.param.name; });

TEST_F(CodeModTest, ModCodeReachesItsOwnDataWhereTheSectionWasPlaced) {
    // lui/lw of a word 0x10 bytes into the section, relocated from its link address to its load
    // address; at the link address guest RAM holds zero.
    const std::vector<std::uint32_t> words = {lui(kV0, kAlphaVram >> 16), lw(kV0, 0x10, kV0), jr(kRa), nop(),
                                              0x13572468};
    constexpr std::uint32_t kHi16 = 5, kLo16 = 6;
    auto section = code_section(kAlphaVram, words, {{0, 16}});
    section.relocations = {{0x00, kHi16, 0x10, kLocalSection0}, {0x04, kLo16, 0x10, kLocalSection0}};
    SymbolFileBuilder symbols;
    symbols.section(section);
    add_code_mod("reader", "reader", {}, symbols.build(), big_endian(words), false);
    load_expecting_success();
    EXPECT_EQ(call(kAlphaLoad, 0).r[kV0], 0x13572468u);
}

}  // namespace
}  // namespace code_mods_test
