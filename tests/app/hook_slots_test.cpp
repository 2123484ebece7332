// Which seams program start fills: every native subsystem's and the shell's installer runs, and
// the slots left empty are exactly the hooks of subsystems not built yet. When a subsystem is
// built, its installer fills its slots and their lines leave this list.
#include "app/program_entry.h"
#include "app/shell_hooks.h"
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

TEST_F(HookSlots, AfterProgramStartOnlyTheHooksOfUnbuiltSubsystemsAreEmpty) {
    app::install_hooks();
    const std::vector<std::string> unbuilt{
        "velm_native_model_opacity_recorded",
        "velm_native_remember_music_request",
        "velm_native_clear_music_request",
        "velm_native_replay_music_request",
        "velm_native_drive_step",
        "velm_native_publish_drive",
        "velm_native_call_without_scope",
    };
    EXPECT_EQ(empty_slots(), unbuilt);
}

TEST_F(HookSlots, ProgramStartRegistersThePerBootResetsInTheirOrder) {
    app::install_hooks();
    EXPECT_EQ(runtime::boot_reset_names(),
              (std::vector<std::string_view>{"distance storage", "overlay tracking", "serial interface", "early start",
                                             "autosave", "localization", "camera", "widescreen"}));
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
