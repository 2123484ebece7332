#pragma once
// The title screen, game mode 31: the title picture with its fading prompt; a press leads to the
// file screen, an idle minute to one of two demonstrations of the world.

#include "game/function_table.h"
#include "game/section02/addresses.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION02_TITLE_SCREEN(F, ALIAS)              \
    /* a0 choice: 0 the file screen, 1 a demonstration. */ \
    F(velm_title_screen_leave, 0x801C02C0, 0x180)          \
    F(velm_title_screen_load_assets, 0x801C0440, 0x90)     \
    F(velm_title_screen_dl_prompt_state, 0x801C04D0, 0x2C) \
    F(velm_title_screen_prompt_step, 0x801C0528, 0xD4)     \
    F(velm_title_screen_draw_images, 0x801C05FC, 0x518)    \
    F(velm_title_screen_setup, 0x801C0B14, 0x70)           \
    /* Two identical entries of the set-up. */             \
    F(velm_s2_menu_801C0B84, 0x801C0B84, 0x1C)             \
    ALIAS(velm_s2_menu_801C0B84, 0x801C0BA0, 0x1C)         \
    F(velm_title_screen_update, 0x801C0BBC, 0xCC)          \
    F(velm_title_screen_draw, 0x801C0C88, 0x38)            \
    F(velm_title_screen_init, 0x801C0CC0, 0x140)

VELM_SECTION_FUNCTIONS(section02, VELM_SECTION02_TITLE_SCREEN)

namespace game::section02 {

// The screen's variables (signed words).
constexpr std::uint32_t kTitlePromptHold = 0x801C68D8;
constexpr std::uint32_t kTitlePromptPhase = 0x801C68DC;
constexpr std::uint32_t kTitlePromptAlpha = 0x801C69A8;
constexpr std::uint32_t kTitleLeaveCountdown = 0x801C69AC;
constexpr std::uint32_t kTitleIdleTimer = 0x801C69B0;

constexpr std::uint32_t kTitleAssetList = 0x801C3E60;
constexpr std::uint32_t kTitleHandles = 0x801C68E0;
// The prompt's render state, a static display list in the section's data.
constexpr std::uint32_t kTitlePromptStateList = 0x801C3E98;

// 53 seconds of the menu's 20 ticks.
constexpr std::int32_t kTitleIdleTicks = 1060;

// The prompt's phases.
constexpr std::int32_t kPromptFadingIn = 0;
constexpr std::int32_t kPromptHolding = 1;
constexpr std::int32_t kPromptFadingOut = 2;

}  // namespace game::section02
