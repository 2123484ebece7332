#pragma once
// The race's frame of rules: the phase timer that moves the six phases on, the ranking and the
// finish check, the record time, the swing every player answers, the race's start values and the
// leaving that hands the game to the next mode.

#include "game/function_table.h"
#include "game/section00/scene_reset.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION22_RACE_RULES(F, ALIAS)            \
    F(velm_s22_leave_minigame, 0x801C3680, 0x80)       \
    F(velm_s22_swing_update, 0x801C45D0, 0x16C)        \
    F(velm_s22_record_best_time, 0x801C76F4, 0xCC)     \
    F(velm_s22_mini_801C77C0, 0x801C77C0, 0x138)       \
    F(velm_s22_rank_players, 0x801C78F8, 0x250)        \
    F(velm_s22_race_check_finish, 0x801C7B48, 0x174)   \
    F(velm_s22_leave_countdown_clear, 0x801C8018, 0xC) \
    ALIAS(velm_do_nothing, 0x801C8024, 0x8)            \
    ALIAS(velm_do_nothing, 0x801C802C, 0x8)            \
    F(velm_s22_race_state_reset, 0x801C8034, 0xBC)     \
    F(velm_s22_race_init, 0x801C80F0, 0x2C)            \
    ALIAS(velm_s22_race_init, 0x801C811C, 0x2C)

VELM_SECTION_FUNCTIONS(section22, VELM_SECTION22_RACE_RULES)

namespace game::section22 {

// The phase lengths the phase timer gives each phase as it begins (phase 0's comes from the race
// reset); a phase lasts one tick longer than its timer value, the tick that finds the timer 0.
constexpr std::int32_t kZoomTicks = 60;
constexpr std::int32_t kCountdownTicks = 65;
constexpr std::int32_t kRaceLimitTicks = 6000;
constexpr std::int32_t kCoastTicks = 60;
constexpr std::int32_t kResultsTicks = 40;

// The leave countdown's start; the hand-over comes when it reaches 1.
constexpr std::int32_t kLeaveTicks = 16;

// The game-state halfword that keeps the best human finish time; 0xFFFF is none yet.
constexpr std::int32_t kRecordTimeHalfword = 4;

// The swing's reach and its step per tick.
constexpr float kSwingReach = 40.0f;
constexpr float kSwingStep = 4.0f;

}  // namespace game::section22
