#pragma once
// The race's update process: controllers, the leave countdown, pause during play, the per-player
// and target-cube routines, the twelve phases from the start through play, the count-up and the
// results to the leave, the quarters' cameras and the framework's displays.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION26_CUBE_RACE_UPDATE(F, ALIAS) F(velm_s26_mini_801C69F8, 0x801C69F8, 0x650)

VELM_SECTION_FUNCTIONS(section26, VELM_SECTION26_CUBE_RACE_UPDATE)

namespace game::section26 {

// The phase machine's tables: the phase's case (0-11) and a winner's voice by character (0-5).
constexpr std::uint32_t kPhaseCases = 0x801C7AB0;
constexpr std::uint32_t kVoiceCases = 0x801C7AE0;
constexpr std::int32_t kPhaseCaseCount = 12;
constexpr std::int32_t kVoiceCaseCount = 6;
// The update's blocks the tables lead to, from its start: each phase's case (phase 11 takes the
// phase step's end), and the first winner's voice, each character's case eight bytes on.
constexpr std::uint32_t kPhaseCaseBlocks[kPhaseCaseCount] = {0x140, 0x17C, 0x1FC, 0x234, 0x26C, 0x2C4,
                                                             0x370, 0x3A8, 0x41C, 0x478, 0x580, 0x5B0};
constexpr std::uint32_t kVoiceCaseBlock = 0x514;
constexpr std::uint32_t kVoiceCaseSize = 8;

constexpr std::int16_t kRaceTime = 600;

}  // namespace game::section26
