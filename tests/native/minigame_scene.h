#pragma once
// A running minigame on synthetic guest RAM: the framework and one minigame overlay loaded by the
// game's ROM copy, the process slots running one routine row, the scene drawn at 20 ticks per
// second and the Manual frame rate on. Reset with the program's release on both ends.

#include "native/frame_clock.h"
#include "native/minigame_program.h"
#include "native/minigame_section_home.h"
#include "native/native_program.h"
#include "test_support/section_table.h"

#include "game/section00/overlay_hooks.h"
#include "runtime/guest_context.h"
#include "runtime/overlays.h"
#include "runtime/sections.h"
#include "test_support/guest_ram.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace native_test {

class MinigameScene : public ::testing::Test {
protected:
    static constexpr std::uint32_t kRomDma = 0x8002730C;
    static constexpr std::uint32_t kSection0Rom = 0x1000;
    static constexpr std::int64_t kTickStart = 1'000'000'000;
    static constexpr std::int64_t kTick = 50'000'000;  // divider 3

    test_support::GuestRam ram;
    guest_context ctx{};
    const velm::native_time::MinigameRoutine* routine = nullptr;

    // Routine `index` of the section with ROM address `section` runs, as its native home lists it
    // (the framework's with no minigame loaded over it).
    void run_routine(std::uint32_t section, std::size_t index = 0) {
        using namespace velm::native_time;
        const MinigameSectionHome* home = native_minigame_section_home(section);
        ASSERT_NE(home, nullptr);
        ASSERT_LT(index, home->routines.size());
        routine = &home->routines[index];
        records_ = {
            {kSection0Rom, 0x80025C00, 0x10000, 0, nullptr, 0, nullptr, 0, 0},
            {0x20000, 0x80100000, 0x1000, 0, nullptr, 0, nullptr, 0, 1},  // the common overlay
            {native_minigame_framework_rom(), 0x801B8ED0, 0x1800, 0, nullptr, 0, nullptr, 0, 20, {1}},
        };
        if (!home->framework) {
            records_.push_back({routine->section,
                                0x801C3680,
                                0x800,
                                0,
                                nullptr,
                                0,
                                nullptr,
                                0,
                                static_cast<std::uint64_t>(home->section),
                                {20, 1}});
        }
        runtime::register_section_table({records_.data(), records_.size(), 50}, {nullptr, 0});
        runtime::register_overlay_hooks(game::section00::kOverlayHooks);
        runtime::reset_sections();
        runtime::load_sections_in_rom_range(kSection0Rom, 0x80025C00, 0x10000);
        runtime::overlay_tracking_reset();
        guest_context_clear(&ctx);
        for (std::size_t i = 1; i < records_.size(); ++i) {
            const runtime::SectionRecord& overlay = records_[i];
            ctx.r[reg::a0] = overlay.rom_addr;
            ctx.r[reg::a1] = guest_sext32(overlay.ram_addr);
            ctx.r[reg::a2] = overlay.size;
            velm_native_function_entry_hook(ram.rdram(), &ctx, kRomDma, kSection0Rom);
            velm_native_commit_overlay_dma();
        }
        guest_context_clear(&ctx);
        ctx.r[reg::sp] = guest_sext32(0x80300000);
        const GuestMemory mem = ram.mem();
        for (std::uint32_t slot = 0; slot < 2; ++slot) {
            mem.set_u32(0x801A44F0 + 20 * slot, 2);
            mem.set_u32(0x801A44F0 + 20 * slot + 0x0C, slot);
            mem.set_u32(0x801A44F0 + 20 * slot + 0x10, slot == 0 ? routine->update : routine->draw);
        }
        mem.set_u32(kMinigameDividerWord, 3);
        mem.set_u32(0x801AA648, 1);
        mem.set_u32(0x801A9500, 1);
        velm::native_session::apply_frame_rate_setting(
            static_cast<std::int32_t>(velm::native_time::kFrameRateModeManual), 120);
        velm::native_time::native_minigame_release(nullptr);
    }
    void TearDown() override {
        // Release leaves draw ownership alone: it belongs to the session's frame bracket.
        velm::native_time::native_minigame_recorder().drawing = false;
        velm::native_time::native_minigame_release(nullptr);
        velm::native_session::apply_frame_rate_setting(0, 0);
        test_support::forget_section_table();
    }

    void boundary(std::uint32_t leaving, std::int64_t now) {
        velm::native_time::native_minigame_recording_boundary(ram.rdram(), &ctx, routine->section, routine->update,
                                                              leaving, now);
    }

private:
    std::vector<runtime::SectionRecord> records_;
};

}  // namespace native_test
