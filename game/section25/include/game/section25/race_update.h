#pragma once
// The race's update process: controllers, the leave countdown, pause, the phase machine, the
// players' routines in their fixed order, the end of play, the cameras and the framework's
// displays; with the phase machine and the per-player solved test.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION25_RACE_UPDATE(F, ALIAS)                        \
    F(velm_s25_mini_801C378C, 0x801C378C, 0x1EC)                    \
    /* a0 player n, a1 its record; v0 1 once solved and settled. */ \
    F(velm_s25_check_solved, 0x801C3978, 0xD0)                      \
    F(velm_s25_update, 0x801C67A4, 0x28C)

VELM_SECTION_FUNCTIONS(section25, VELM_SECTION25_RACE_UPDATE)

namespace game::section25 {

// The phase machine's tables: the new phase's case (0-5) and a winner's voice by character (0-5).
constexpr std::uint32_t kPhaseCases = 0x801C70F0;
constexpr std::uint32_t kVoiceCases = 0x801C7108;
constexpr std::int32_t kPhaseCaseCount = 6;
constexpr std::int32_t kVoiceCaseCount = 6;

constexpr std::int16_t kPlayTime = 6000;
constexpr std::int16_t kCountInTime = 30;
constexpr std::int16_t kResultTime = 80;

}  // namespace game::section25
