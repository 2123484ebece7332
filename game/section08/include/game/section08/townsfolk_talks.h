#pragma once
// Section 8's walking townsfolk in conversation: state 3 turns the character toward the player
// while its first animation plays, talks until the message window closes, turns it back to its
// saved heading over its turning-back animation and sends it walking again; kind 21's standing
// variant stands in state 200 and talks in state 201, turning back five frames after the window
// closed.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION08_TOWNSFOLK_TALKS(F, ALIAS)                               \
    /* The conversations (state 3) of kinds 13, 14, 15, 16, 17, 20, 21, 22. */ \
    F(velm_s8_8022E0A8, 0x8022E0A8, 844)                                       \
    F(velm_s8_8022EA08, 0x8022EA08, 740)                                       \
    F(velm_s8_8022F2D8, 0x8022F2D8, 740)                                       \
    F(velm_s8_8022FBC0, 0x8022FBC0, 760)                                       \
    F(velm_s8_802304A4, 0x802304A4, 740)                                       \
    F(velm_s8_8023147C, 0x8023147C, 708)                                       \
    F(velm_s8_80231D54, 0x80231D54, 656)                                       \
    F(velm_s8_80232860, 0x80232860, 740)                                       \
    /* Kind 21: standing (state 200), its talk while standing (state 201). */  \
    F(velm_s8_80232070, 0x80232070, 64)                                        \
    F(velm_s8_802320B0, 0x802320B0, 572)

VELM_SECTION_FUNCTIONS(section08, VELM_SECTION08_TOWNSFOLK_TALKS)

namespace game::section08 {

// Overlay data: the factor of kind 21's turn-back step, a double.
constexpr std::uint32_t kStandingTurnBackFactor = 0x80233DA8;
// Kind 21's standing talk: its faces, and the count of frames after the window closed at which it
// faces its saved heading again.
constexpr std::uint32_t kStandingTalkFace = 0x80233218;
constexpr std::uint32_t kStandingRestFace = 0x8023320C;
constexpr std::int16_t kStandingTurnBackCount = 6;

}  // namespace game::section08
