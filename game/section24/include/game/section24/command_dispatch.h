#pragma once
// The actor's commands and states: each tick the dispatcher takes the command word while the
// actor is idle (state step 0) and accepts it into a state through an acceptance routine, keeps
// the idle counter behind the HUD's idle face, and runs the current state's routine. A command a
// character cannot give, and any command while a state runs, is dropped. The stuck reaction is
// the move's: it halts the actor in a state that no routine runs.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h). Each takes the
// actor's object in a0 and its record in a1.
#define VELM_SECTION24_COMMAND_DISPATCH(F, ALIAS)       \
    F(velm_s24_accept_direction, 0x801C6F88, 0x1A0)     \
    F(velm_s24_accept_action, 0x801C7128, 0x30)         \
    F(velm_s24_accept_speed, 0x801C7158, 0x44)          \
    F(velm_s24_accept_fetch, 0x801C719C, 0x38)          \
    F(velm_s24_enter_rest, 0x801C71D4, 0x30)            \
    F(velm_s24_start_stuck_reaction, 0x801C7204, 0x20)  \
    F(velm_s24_accept_closing_action, 0x801C7224, 0x24) \
    F(velm_s24_mini_801C7B34, 0x801C7B34, 0x340)

VELM_SECTION_FUNCTIONS(section24, VELM_SECTION24_COMMAND_DISPATCH)

namespace game::section24 {

// The command codes: the word indexes of the 45-word dictionary.
constexpr std::uint32_t kCommandCount = 45;

// The stuck reaction's state, which no routine runs, and its animation.
constexpr std::int32_t kStuckState = 45;
constexpr std::int32_t kStuckAnimation = 16;

// Section data: the heading offset of each direction 0-3 (f32), and the target speed of each
// command code (f32).
constexpr std::uint32_t kHeadingOffsets = 0x801C9F10;
constexpr std::uint32_t kTargetSpeeds = 0x801C9E90;

}  // namespace game::section24
