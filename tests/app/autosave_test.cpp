// Autosave on synthetic guest RAM: the menu module is loaded through the overlay tracking, its save
// screen's processes and words are planted, and the game's two save routines are stood in at their
// addresses so each test sees whether, with which slot and on which registers they ran.
#include "app/autosave.h"
#include "app/shell_hooks.h"
#include "game/section00/overlay_hooks.h"
#include "runtime/guest_call.h"
#include "runtime/native_hooks/save_screen.h"
#include "runtime/overlays.h"
#include "runtime/sections.h"
#include "test_support/guest_functions.h"
#include "test_support/guest_ram.h"
#include "test_support/section_table.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

constexpr std::uint32_t kRomDma = 0x8002730C;
constexpr std::uint32_t kSection0Rom = 0x1000;
constexpr std::uint32_t kSection0Ram = 0x80025C00;
constexpr std::uint32_t kCommonRom = 0x20000;  // the menu module needs the common overlay beside it
constexpr std::uint32_t kCommonRam = 0x80100000;
constexpr std::uint32_t kMenuRom = 0x635C0;
constexpr std::uint32_t kMenuRam = 0x801B8ED0;
constexpr std::uint32_t kMenuSize = 0x10000;
constexpr std::uint32_t kStoreGameState = 0x80043800;
constexpr std::uint32_t kWriteSlot = 0x80043F1C;

// What the save screen's check reads.
constexpr std::uint32_t kProcessSlot0 = 0x801A44F0;
constexpr std::uint32_t kProcessSlot1 = 0x801A4504;
constexpr std::uint32_t kCurrentSaveSlot = 0x801B3698;
constexpr std::uint32_t kSaveSlotInUse = 0x80087A28;  // + 512 per slot
constexpr std::uint32_t kHoldOff = 0x801B3763;
constexpr std::uint32_t kScreenState = 0x801C636C;
constexpr std::uint32_t kCountdownA = 0x801C63A0;
constexpr std::uint32_t kCountdownB = 0x801C638C;

struct SaveCall {
    std::uint32_t routine;
    std::uint32_t slot;
    const guest_context* registers;
};

class Autosave : public ::testing::Test {
protected:
    void TearDown() override { test_support::forget_section_table(); }
    void SetUp() override {
        placeholder_ = {test_support::make_guest_function([](auto, auto) {}), 0, 4};
        records_ = {{kSection0Rom, kSection0Ram, 0x20000, 0, &placeholder_, 1, nullptr, 0, 0},
                    {kCommonRom, kCommonRam, 0x1000, 0, &placeholder_, 1, nullptr, 0, 1},
                    {kMenuRom, kMenuRam, kMenuSize, 0, &placeholder_, 1, nullptr, 0, 2, {1}}};
        runtime::register_section_table({records_.data(), records_.size(), 50}, {nullptr, 0});
        runtime::register_overlay_hooks(game::section00::kOverlayHooks);
        runtime::reset_sections();
        runtime::load_sections_in_rom_range(kSection0Rom, kSection0Ram, 0x20000);
        runtime::overlay_tracking_reset();
        copy(kCommonRom, kCommonRam, 0x1000);
        load_menu_module();
        stand_in_save_routines();

        app::install_autosave();
        app::autosave_reset();
        app::autosave_set_enabled(true);
        guest_context_clear(&ctx_);
        ctx_.r[reg::a0] = 0x1234;
        ctx_.r[reg::s0] = 0x5678;
        plant_save_screen(1);
    }

    void load_menu_module() { copy(kMenuRom, kMenuRam, kMenuSize); }
    // The game's ROM copy routine as the overlay tracking sees it: its entry hook, then the commit.
    void copy(std::uint32_t rom, std::uint32_t ram, std::uint32_t size) {
        guest_context copy_ctx;
        guest_context_clear(&copy_ctx);
        copy_ctx.r[reg::a0] = rom;
        copy_ctx.r[reg::a1] = guest_sext32(ram);
        copy_ctx.r[reg::a2] = size;
        velm_native_function_entry_hook(ram_.rdram(), &copy_ctx, kRomDma, kSection0Rom);
        velm_native_commit_overlay_dma();
    }
    void stand_in_save_routines() {
        for (const std::uint32_t routine : {kStoreGameState, kWriteSlot}) {
            test_support::add_guest_function(routine, [this, routine](std::uint8_t*, guest_context* ctx) {
                calls_.push_back({routine, static_cast<std::uint32_t>(ctx->r[reg::a0]), ctx});
                if (routine == kWriteSlot) {
                    guest_return(ctx, write_result_);
                }
            });
        }
    }
    // The save screen's update and draw processes running, slot `slot` in use, the screen idle.
    void plant_save_screen(std::uint32_t slot) {
        const auto mem = ram_.mem();
        mem.set_u32(kProcessSlot0, 2);
        mem.set_u32(kProcessSlot0 + 12, 0);
        mem.set_u32(kProcessSlot0 + 16, 0x801BB52C);
        mem.set_u32(kProcessSlot1, 3);
        mem.set_u32(kProcessSlot1 + 12, 1);
        mem.set_u32(kProcessSlot1 + 16, 0x801BB648);
        mem.set_u32(kCurrentSaveSlot, slot);
        for (std::uint32_t n = 0; n < 3; ++n) {
            mem.set_u8(kSaveSlotInUse + 512 * n, 1);
        }
    }
    void latch() { autosave_latch(ram_.rdram(), &ctx_); }
    void run() { autosave_run(ram_.rdram(), &ctx_); }

    test_support::GuestRam ram_;
    guest_context ctx_;
    runtime::FunctionEntry placeholder_{};
    std::vector<runtime::SectionRecord> records_;
    std::vector<SaveCall> calls_;
    std::uint32_t write_result_ = 0;
};

TEST_F(Autosave, EnteringTheScreenSavesTheSlotThroughTheGamesRoutinesOnACopyOfTheRegisters) {
    latch();
    EXPECT_TRUE(calls_.empty()) << "the entry only latches";
    run();
    ASSERT_EQ(calls_.size(), 2u);
    EXPECT_EQ(calls_[0].routine, kStoreGameState);
    EXPECT_EQ(calls_[1].routine, kWriteSlot);
    for (const SaveCall& call : calls_) {
        EXPECT_EQ(call.slot, 1u);
        EXPECT_NE(call.registers, &ctx_);
    }
    EXPECT_EQ(ctx_.r[reg::a0], 0x1234u) << "the game's own registers are left as they were";
    EXPECT_EQ(ctx_.r[reg::s0], 0x5678u);
    EXPECT_EQ(app::autosave_result(), app::AutosaveResult::kSaved);

    run();
    EXPECT_EQ(calls_.size(), 2u) << "one try per latch";
}

TEST_F(Autosave, AFailedWriteShowsTheFailureAndABootClearsIt) {
    write_result_ = 1;
    latch();
    run();
    EXPECT_EQ(app::autosave_result(), app::AutosaveResult::kFailed);
    app::autosave_reset();
    EXPECT_EQ(app::autosave_result(), app::AutosaveResult::kNone);
}

TEST_F(Autosave, ASecondEntryReplacesTheFirstLatch) {
    latch();
    plant_save_screen(2);
    latch();
    run();
    ASSERT_EQ(calls_.size(), 2u);
    EXPECT_EQ(calls_[0].slot, 2u);
}

// Each case changes one thing between or before the two hooks; none may save or show anything.
struct NoSaveCase {
    const char* name;
    std::function<void(Autosave&, test_support::GuestRam&)> before_latch;
    std::function<void(Autosave&, test_support::GuestRam&)> before_run;
};

class AutosaveRefused : public Autosave, public ::testing::WithParamInterface<NoSaveCase> {
public:
    void reload_menu_module() { load_menu_module(); }
};

TEST_P(AutosaveRefused, NothingIsSavedOrShown) {
    const NoSaveCase& c = GetParam();
    if (c.before_latch) {
        c.before_latch(*this, ram_);
    }
    latch();
    if (c.before_run) {
        c.before_run(*this, ram_);
    }
    run();
    EXPECT_TRUE(calls_.empty());
    EXPECT_EQ(app::autosave_result(), app::AutosaveResult::kNone);
}

void set_word(test_support::GuestRam& ram, std::uint32_t address, std::uint32_t value) {
    ram.mem().set_u32(address, value);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AutosaveRefused,
    ::testing::Values(
        NoSaveCase{"Off", [](Autosave&, auto&) { app::autosave_set_enabled(false); }, {}},
        NoSaveCase{"TurnedOffAfterTheLatch", {}, [](Autosave&, auto&) { app::autosave_set_enabled(false); }},
        NoSaveCase{"SlotWordThree", [](Autosave&, auto& ram) { set_word(ram, kCurrentSaveSlot, 3); }, {}},
        NoSaveCase{"SlotNotInUse", [](Autosave&, auto& ram) { ram.mem().set_u8(kSaveSlotInUse + 512, 0); }, {}},
        NoSaveCase{"HeldOff", [](Autosave&, auto& ram) { ram.mem().set_u8(kHoldOff, 1); }, {}},
        NoSaveCase{"AnotherScreen", [](Autosave&, auto& ram) { set_word(ram, kProcessSlot0 + 16, 0x801BB530); }, {}},
        NoSaveCase{"UpdateProcessStopped", [](Autosave&, auto& ram) { set_word(ram, kProcessSlot0, 1); }, {}},
        NoSaveCase{"DrawInTheWrongGroup", [](Autosave&, auto& ram) { set_word(ram, kProcessSlot1 + 12, 0); }, {}},
        NoSaveCase{
            "ModuleReloaded", {}, [](Autosave& t, auto&) { static_cast<AutosaveRefused&>(t).reload_menu_module(); }},
        NoSaveCase{"SlotChangedMeanwhile", {}, [](Autosave&, auto& ram) { set_word(ram, kCurrentSaveSlot, 2); }},
        NoSaveCase{"ScreenBusy", {}, [](Autosave&, auto& ram) { set_word(ram, kScreenState, 1); }},
        NoSaveCase{"FirstCountdownRunning", {}, [](Autosave&, auto& ram) { set_word(ram, kCountdownA, 5); }},
        NoSaveCase{"SecondCountdownRunning", {}, [](Autosave&, auto& ram) { set_word(ram, kCountdownB, 5); }},
        NoSaveCase{"BootBetween", {}, [](Autosave&, auto&) { app::autosave_reset(); }}),
    [](const auto& info) { return info.param.name; });

}  // namespace
