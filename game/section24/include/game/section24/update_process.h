#pragma once
// The minigame's UPDATE process, once a game tick: the controllers, the hand-over countdown, the
// pause, the phase's action, the phase machine, the actor, the object ranges, the scenery, the
// camera and the framework's timer; and the voice step of play.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION24_UPDATE_PROCESS(F, ALIAS) \
    F(velm_s24_mini_801C9354, 0x801C9354, 0xD4) \
    F(velm_s24_voice_listen, 0x801C9428, 0xA8)  \
    F(velm_s24_mini_801C94D0, 0x801C94D0, 0x260)

VELM_SECTION_FUNCTIONS(section24, VELM_SECTION24_UPDATE_PROCESS)

namespace game::section24 {

// The phases, in the phase word.
constexpr std::int32_t kPhasePlay = 2;
constexpr std::int32_t kPhaseLeave = 5;
constexpr std::int32_t kPlayTicks = 3600;

// The voice unit's port: the console's fourth, controller 3.
constexpr std::uint32_t kVoicePort = 3;

}  // namespace game::section24
