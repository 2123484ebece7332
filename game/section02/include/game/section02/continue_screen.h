#pragma once
// The continue screen, game mode 33: the heading comes into place, then a panel asks whether to
// resume in the world, at the cost of one continue, or to give up for the title.

#include "game/function_table.h"
#include "game/section02/addresses.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION02_CONTINUE_SCREEN(F, ALIAS)       \
    /* a0 1 resume, 0 give up. */                      \
    F(velm_continue_leave, 0x801BB9E0, 0xF0)           \
    F(velm_continue_load_assets, 0x801BBAD0, 0xD4)     \
    /* a0 heading item n. */                           \
    F(velm_s2_menu_801BC5E4, 0x801BC5E4, 0x624)        \
    F(velm_continue_draw_background, 0x801BCC08, 0xA0) \
    F(velm_continue_input_step, 0x801BCCA8, 0x108)     \
    F(velm_continue_setup, 0x801BCDB0, 0x110)          \
    /* Two identical entries of the set-up. */         \
    F(velm_continue_setup_entry, 0x801BCEC0, 0x1C)     \
    ALIAS(velm_continue_setup_entry, 0x801BCEDC, 0x1C) \
    F(velm_continue_update, 0x801BCEF8, 0x180)         \
    F(velm_continue_draw, 0x801BD078, 0x5C)            \
    F(velm_continue_init, 0x801BD0D4, 0x270)

VELM_SECTION_FUNCTIONS(section02, VELM_SECTION02_CONTINUE_SCREEN)

namespace game::section02 {

// The screen's variables (signed words).
constexpr std::uint32_t kContinueBlink = 0x801C6478;
constexpr std::uint32_t kContinueChoice = 0x801C6484;
constexpr std::uint32_t kContinueLeaveCountdown = 0x801C66F8;
constexpr std::uint32_t kContinuesLeft = 0x801C66FC;

constexpr std::uint32_t kContinueAssetList = 0x801C3B80;
constexpr std::uint32_t kContinueHandles = 0x801C6628;
constexpr std::uint32_t kContinueCursorFrames = 0x801C3C28;

// A new game has three continues; a save that claims more shows and keeps three.
constexpr std::int32_t kMostContinues = 3;

}  // namespace game::section02
