#pragma once
// The boot screen, game mode 34: the logo for three seconds, then the world; a notice instead when
// controller 1 is missing.

#include "game/function_table.h"
#include "game/section02/addresses.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION02_BOOT_SCREEN(F, ALIAS)          \
    F(velm_boot_screen_leave, 0x801BFDE0, 0xA0)       \
    F(velm_boot_screen_draw_notice, 0x801BFE80, 0x74) \
    F(velm_boot_screen_load_logo, 0x801BFEF4, 0x30)   \
    F(velm_boot_screen_draw_logo, 0x801BFF24, 0xF0)   \
    F(velm_boot_screen_setup, 0x801C0014, 0x3C)       \
    /* Two identical entries of the set-up. */        \
    F(velm_s2_menu_801C0050, 0x801C0050, 0x1C)        \
    ALIAS(velm_s2_menu_801C0050, 0x801C006C, 0x1C)    \
    F(velm_boot_screen_update, 0x801C0088, 0xA4)      \
    F(velm_boot_screen_draw, 0x801C012C, 0x58)        \
    F(velm_boot_screen_init, 0x801C0184, 0x13C)

VELM_SECTION_FUNCTIONS(section02, VELM_SECTION02_BOOT_SCREEN)

namespace game::section02 {

// The screen's variables (signed words).
constexpr std::uint32_t kBootNoController = 0x801C68C4;
constexpr std::uint32_t kBootLogoHandle = 0x801C68C8;
constexpr std::uint32_t kBootLeaveCountdown = 0x801C68CC;
constexpr std::uint32_t kBootLogoTimer = 0x801C68D0;

// The logo is ROM item 2969 of table 0 and stays for 60 ticks.
constexpr std::uint32_t kBootLogoItem = 2969;
constexpr std::int32_t kBootLogoTicks = 60;

// The notice's three lines of text in the section's data.
constexpr std::uint32_t kBootNoticeLines[3] = {0x801C5740, 0x801C5764, 0x801C5788};

}  // namespace game::section02
