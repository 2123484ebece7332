// Game functions hooked by mods are recompiled from the cartridge image with their hook calls; a
// function a mod replaces keeps the replacement, which calls the hooks itself.
#include "runtime/mods/regeneration.h"
#include "bps_patch_builder.h"
#include "code_mod_fixture.h"
#include "runtime/mods/game_sections.h"
#include "runtime/rom.h"

namespace code_mods_test {
namespace {

using namespace mips;
using runtime::mods::HookKey;
using runtime::mods::RegenerationPlan;
using runtime::mods::UnprocessedHook;

// Function 0 appends mark 1, function 1 mark 2, function 2 is v0 = 3 a0.
std::vector<std::uint32_t> hook_words() {
    auto words = append_mark(1);
    words.insert(words.end(), {jr(kRa), nop()});
    const auto second = append_mark(2);
    words.insert(words.end(), second.begin(), second.end());
    words.insert(words.end(), {jr(kRa), nop(), sll(kV0, kA0, 1), jr(kRa), addu(kV0, kV0, kA0)});
    return words;
}

SymbolFileBuilder hook_mod() {
    SymbolFileBuilder symbols;
    symbols.section(code_section(kModVram, hook_words(), {{0x00, 28}, {0x1C, 28}, {0x38, 12}}));
    return symbols;
}

class Regeneration : public CodeModTest {
protected:
    void add_hook_mod(const std::string& id, SymbolFileBuilder symbols) {
        add_code_mod(id, id, {}, symbols.build(), big_endian(hook_words()), false);
    }
};

TEST_F(Regeneration, PlanTakesSectionsByRomAddressAndEachFunctionOnce) {
    const std::vector<UnprocessedHook> hooks = {
        {{kOtherRom, kSub1, false}, 4},
        {{kGameRom, kAdd5, true}, 7},
        {{kGameRom, kAdd5, false}, 2},
        {{kGameRom, kTimes10, false}, 0},
    };
    RegenerationPlan plan;
    ASSERT_TRUE(runtime::mods::plan_hook_regeneration(hooks, runtime::mods::game_section_rom_map(), plan).empty());
    ASSERT_EQ(plan.sections.size(), 2u);
    EXPECT_EQ(plan.sections[0].rom_address, kOtherRom);
    EXPECT_EQ(plan.sections[0].section_number, kOtherSection);
    EXPECT_EQ(plan.sections[0].first_function, 0u);
    EXPECT_EQ(plan.sections[1].rom_address, kGameRom);
    EXPECT_EQ(plan.sections[1].ram_address, kGameRam);
    EXPECT_EQ(plan.sections[1].section_number, kGameSection);
    EXPECT_EQ(plan.sections[1].first_function, 1u);
    ASSERT_EQ(plan.functions.size(), 3u);
    EXPECT_EQ(plan.functions[1].offset, 0x00u);
    EXPECT_EQ(plan.functions[1].size, 0x1Cu);
    EXPECT_EQ(plan.functions[2].offset, 0x50u);
    EXPECT_EQ(plan.functions[2].size, 0x10u);
    const runtime::mods::HookSlotsByFunction entry = {{0, 4}, {1, 2}, {2, 0}};
    const runtime::mods::HookSlotsByFunction at_return = {{1, 7}};
    EXPECT_EQ(plan.entry_hooks, entry);
    EXPECT_EQ(plan.return_hooks, at_return);
}

TEST_F(Regeneration, HookedFunctionsOfTwoSectionsRunTheirCartridgeCodeWithTheirHooks) {
    auto symbols = hook_mod();
    symbols.hook(0, kOtherRom, kSub1, 0).hook(1, kGameRom, kAdd5, 1).hook(0, kGameRom, kTimes10, 0);
    add_hook_mod("hooks", symbols);
    load_expecting_success();
    EXPECT_EQ(call(kSub1, 10).r[kV0], 9u);
    EXPECT_EQ(log(), 0x14u);
    EXPECT_EQ(call(kAdd5, 37).r[kV0], 42u);
    EXPECT_EQ(log(), 0x1432u);
    EXPECT_EQ(call(kTimes10, 7).r[kV0], 70u);
    EXPECT_EQ(log(), 0x14321u);
}

TEST_F(Regeneration, HooksRunThePatchedCartridgeCode) {
    // The patch turns add5's delay-slot addiu (its seventh word) into a0 + 6.
    const auto rom = runtime::get_rom();
    const std::vector<std::uint8_t> source(rom.begin(), rom.end());
    std::vector<std::uint8_t> target = source;
    constexpr std::uint32_t kImmediateLowByte = kGameRom + 0x1B;
    target[kImmediateLowByte] = 6;
    const auto patch = mods_test::PatchBuilder(source.size(), target.size())
                           .source_read(kImmediateLowByte)
                           .target_read({6})
                           .source_read(source.size() - kImmediateLowByte - 1)
                           .finish(source, target);
    mods_test::make_mod_folder(mods() / "patcher",
                               {{"mod.json", mods_test::manifest("patcher", "test.game", loadable()).dump()},
                                {"patch.bps", std::string(patch.begin(), patch.end())}});
    auto symbols = hook_mod();
    symbols.hook(1, kGameRom, kAdd5, 1);
    add_hook_mod("hooks", symbols);
    load_expecting_success();
    EXPECT_EQ(call(kAdd5, 36).r[kV0], 42u);
    EXPECT_EQ(log(), 0x32u);
}

TEST_F(Regeneration, ReplacementOfAHookedFunctionCallsTheHooksItself) {
    auto hooking = hook_mod();
    hooking.hook(0, kGameRom, kDouble, 0).hook(1, kGameRom, kDouble, 1);
    add_hook_mod("a_hooks", hooking);
    auto replacing = hook_mod();
    replacing.replacement(2, kGameRom, kDouble, 0);
    add_hook_mod("b_replaces", replacing);
    load_expecting_success();
    EXPECT_EQ(call(kDouble, 14).r[kV0], 42u);
    EXPECT_EQ(log(), 0x12u);
}

// Unloading points the hooked function back at its own host code, which no longer calls the
// released hooks; loading again recompiles it with them.
TEST_F(Regeneration, UnloadingPutsTheHookedFunctionBackAndReloadingHooksItAgain) {
    auto symbols = hook_mod();
    symbols.hook(0, kGameRom, kAdd5, 0);
    add_hook_mod("hooks", symbols);
    load_expecting_success();
    EXPECT_EQ(call(kAdd5, 37).r[kV0], 42u);
    EXPECT_EQ(log(), 0x13u);
    context_.unload_mods();
    EXPECT_EQ(call(kAdd5, 36).r[kV0], 41u);
    EXPECT_EQ(log(), 0x133u);
    load_expecting_success();
    EXPECT_EQ(call(kAdd5, 2).r[kV0], 7u);
    EXPECT_EQ(log(), 0x13313u);
}

// A context that ends releases its regenerated code: the game function must run its own code
// afterwards, not jump into the released code, and a later context hooks it afresh.
TEST_F(Regeneration, AContextThatEndsLeavesTheHookedFunctionItsOwnCode) {
    auto symbols = hook_mod();
    symbols.hook(0, kGameRom, kAdd5, 0);
    add_hook_mod("hooks", symbols);
    {
        runtime::mods::ModContext ending;
        ending.register_mod_game_id("test.game");
        ending.set_mod_list_path(folder_ / "mods.json");
        ending.set_config_folder(folder_ / "mod_config");
        EXPECT_TRUE(ending.scan_mods_folder(mods()).empty());
        ending.load_mods_config();
        std::uint32_t used = 0;
        EXPECT_TRUE(ending.load_mods(game_, "", ram_.rdram(), runtime::kModCodeAddress, used).empty());
        EXPECT_EQ(call(kAdd5, 37).r[kV0], 42u);
        EXPECT_EQ(log(), 0x13u);
    }
    EXPECT_EQ(call(kAdd5, 36).r[kV0], 41u);
    EXPECT_EQ(log(), 0x133u);
    load_expecting_success();
    EXPECT_EQ(call(kAdd5, 2).r[kV0], 7u);
    EXPECT_EQ(log(), 0x13313u);
}

TEST_F(Regeneration, OneHookKeyOfTwoModsIsOneSlotRunInModOrder) {
    auto first = hook_mod();
    first.hook(0, kGameRom, kAdd5, 0);
    add_hook_mod("a_first", first);
    auto second = hook_mod();
    second.hook(1, kGameRom, kAdd5, 0);
    add_hook_mod("b_second", second);
    load_expecting_success();
    EXPECT_EQ(context_.hook_slot_count_of_load(), 1u);
    EXPECT_EQ(call(kAdd5, 1).r[kV0], 6u);
    EXPECT_EQ(log(), 0x123u);
}

}  // namespace
}  // namespace code_mods_test
