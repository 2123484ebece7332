// Which seams program start fills: every native subsystem's and the shell's installer runs, and
// no slot the game calls is left to its game default. A slot added for a subsystem not built yet
// goes into the test's list until its installer fills it.
#include "app/program_entry.h"
#include "app/shell_hooks.h"
#include "native/simulation_scope.h"
#include "runtime/boot_resets.h"
#include "runtime/native_hooks.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

namespace {

std::vector<std::string> empty_slots() {
    std::vector<std::string> empty;
    std::vector<HookSlotInfo> slots = native_hook_slots();
    const std::vector<HookSlotInfo> shell = app::shell_hook_slots();
    slots.insert(slots.end(), shell.begin(), shell.end());
    for (const HookSlotInfo& slot : slots) {
        if (!slot.installed) {
            empty.emplace_back(slot.name);
        }
    }
    return empty;
}

// Program start fills process-wide slots; each case gives them back, so the cases after it meet
// the defaults.
class HookSlots : public ::testing::Test {
protected:
    ~HookSlots() override { app::uninstall_hooks(); }
};

TEST_F(HookSlots, AfterProgramStartEverySlotIsFilled) {
    app::install_hooks();
    EXPECT_EQ(empty_slots(), std::vector<std::string>{});
}

// The player's speed drive through the slots the game calls, half a tick into a slice that does
// not close it: from 0 towards 10 by 1 a tick the speed reaches 0.5, over the half-tick-shifted
// ramp 0.5 + t the position gains 0.375, which the velocity's unit 0.5 scales for its component.
TEST_F(HookSlots, TheProgramsDriveAnswersThePlayersSpeedAndItsComponentsInASlice) {
    app::install_hooks();
    constexpr std::uint32_t kWork = 0x80204A00;
    constexpr std::uint32_t kVelocityX = 0x80204A04;
    const velm::native_time::ContinuousSimulationScope scope({1'000'000'000, 2'000'000'000, 0, 0});
    const float speed = velm_native_drive_step(0.0f, 10.0f, 1.0f, 0.0f, 20.0f, kWork);
    EXPECT_EQ(speed, 0.5f);
    const float velocity = 0.5f * speed;
    velm_native_publish_drive(velocity, 0.5f, std::bit_cast<std::uint32_t>(speed), kWork, kVelocityX);
    EXPECT_EQ(velm_native_slice_increment(velocity, kVelocityX), 0.1875f);
}

bool g_in_slice_while_called = true;

// The jab's move runs with the slice hidden, so its step is the game's whole one.
TEST_F(HookSlots, TheProgramRunsAMoveWithoutTheSliceWhereTheGameAsks) {
    app::install_hooks();
    const velm::native_time::ContinuousSimulationScope scope({1'000'000'000, 2'000'000'000, 0, 0});
    velm_native_call_without_scope(nullptr, nullptr, [](std::uint8_t*, guest_context*) {
        g_in_slice_while_called = velm_native_in_continuous_slice();
    });
    EXPECT_FALSE(g_in_slice_while_called);
    EXPECT_TRUE(velm_native_in_continuous_slice()) << "the slice is back";
}

TEST_F(HookSlots, ProgramStartRegistersThePerBootResetsInTheirOrder) {
    app::install_hooks();
    EXPECT_EQ(
        runtime::boot_reset_names(),
        (std::vector<std::string_view>{"distance storage", "overlay tracking", "serial interface", "music request",
                                       "early start", "autosave", "localization", "camera", "widescreen"}));
}

TEST_F(HookSlots, AnEmptySlotTakesTheGameDefault) {
    app::uninstall_hooks();
    EXPECT_TRUE(velm_native_slot_gate(nullptr, nullptr)) << "every process slot runs";
    EXPECT_FALSE(velm_native_skip_retrace(nullptr, nullptr));
    EXPECT_EQ(native_localization_select_language("en"), "ja");
    EXPECT_EQ(native_draw_distance_set_multiplier(9.0f), 5.0f);
    EXPECT_FALSE(app::pc_menu_is_open());
    EXPECT_EQ(std::bit_cast<std::uint32_t>(velm_native_model_scalar_update(nullptr, 0, 0, 0.3f, -0.1)), 0x3E4CCCCEu)
        << "the whole tick's step, in double";
    EXPECT_EQ(velm_native_model_scalar_preceding(nullptr, 0, 0, 0.3f, -0.1), 0.3f) << "the value as it stands";
}

}  // namespace
