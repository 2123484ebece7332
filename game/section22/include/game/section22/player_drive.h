#pragma once
// The players' tick: the state routine of the phase, the drive buttons answered in time with the
// swing, the computer players' presses and the drive sound.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION22_PLAYER_DRIVE(F, ALIAS)         \
    /* a0 player i. */                                \
    F(velm_s22_player_read_buttons, 0x801C6464, 0xE8) \
    /* a0 player i, a1 player object. */              \
    F(velm_s22_player_drive, 0x801C69CC, 0x140)       \
    /* a0 player i, a1 player object. */              \
    F(velm_s22_player_coast, 0x801C6B0C, 0xC0)        \
    /* a0 player i, a1 player object. */              \
    F(velm_s22_computer_input, 0x801C6BCC, 0x174)     \
    /* a0 player n (1-4). */                          \
    F(velm_s22_mini_801C6D40, 0x801C6D40, 0x328)

VELM_SECTION_FUNCTIONS(section22, VELM_SECTION22_PLAYER_DRIVE)

namespace game::section22 {

// The lag of a player who does not drive.
constexpr float kStandstillLag = 40.0f;
// The drive sound, started anew every race tick while the player drives.
constexpr std::int32_t kDriveSound = 0x108;
// The winner's voice by character number.
constexpr std::int32_t kWinnerVoices[] = {4, 163, 196, 185, 152, 174};

}  // namespace game::section22
