#pragma once
// Cutscene actor motion: the commands that place an actor or set it moving (by channel, along a
// heading, in a jump, growing, blinking, following the ground, with a drawing offset), the
// routines that clear its motion, and the per-frame steps that move it and write its object.
// The steps may run once per simulation slice: per-tick amounts go through the slice hooks, and
// the timers count only at a slice that starts its game tick.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_CUTSCENE_ACTOR_MOTION(F, ALIAS)             \
    /* a0 actor, a1 heading channel. */                            \
    F(velm_cutscene_actor_heading_channel_clear, 0x801E0970, 0x30) \
    /* a0 actor, a1 quantity, a2 axis. */                          \
    F(velm_cutscene_actor_channel_clear, 0x801E09A0, 0xB0)         \
    /* a0 actor, a1 quantity. */                                   \
    F(velm_cutscene_actor_quantity_clear, 0x801E0A50, 0xAC)        \
    /* a0 the executing track, for every command. */               \
    F(velm_cutscene_cmd_ground_follow, 0x801E1EE0, 0x60)           \
    F(velm_cutscene_cmd_actor_place, 0x801E1F40, 0x1C4)            \
    F(velm_cutscene_cmd_actor_place_axis, 0x801E2104, 0x238)       \
    F(velm_cutscene_cmd_actor_move, 0x801E233C, 0x124)             \
    F(velm_cutscene_cmd_actor_heading_move, 0x801E2460, 0x110)     \
    F(velm_cutscene_cmd_actor_move_to, 0x801E2570, 0x184)          \
    F(velm_cutscene_cmd_actor_jump, 0x801E26F4, 0x184)             \
    F(velm_cutscene_cmd_actor_blink, 0x801E2878, 0xC0)             \
    F(velm_cutscene_cmd_actor_grow, 0x801E2938, 0xE0)              \
    F(velm_cutscene_cmd_actor_offset, 0x801E2AA0, 0x140)           \
    /* a0 actor, for the timer steps and the actor step. */        \
    F(velm_cutscene_actor_channel_timers_step, 0x801E30A0, 0xAC)   \
    F(velm_cutscene_actor_heading_timers_step, 0x801E314C, 0x6C)   \
    /* a0 actor, a1 its object, for the motion steps. */           \
    F(velm_cutscene_actor_jump_step, 0x801E31B8, 0x128)            \
    F(velm_cutscene_actor_position_step, 0x801E32E0, 0x78)         \
    F(velm_cutscene_actor_rotation_step, 0x801E3358, 0x9C)         \
    F(velm_cutscene_actor_scale_step, 0x801E33F4, 0x60)            \
    F(velm_cutscene_actor_heading_step, 0x801E3454, 0x138)         \
    F(velm_cutscene_actor_step, 0x801E358C, 0x1DC)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_CUTSCENE_ACTOR_MOTION)

namespace game::section03 {

// The world module's doubles the motion commands scale their integers by: the rotation and the
// scale of a placement (per axis for a placement of one axis), a channel's speed and acceleration,
// a heading's, a scale target, a grow's ends, and the scale above which a grow is full.
constexpr std::uint32_t kActorPlaceRotationScale = 0x80211198;
constexpr std::uint32_t kActorPlaceScaleScale = 0x802111A0;
constexpr std::uint32_t kActorAxisRotationScales = 0x802111A8;
constexpr std::uint32_t kActorAxisScaleScales = 0x802111C0;
constexpr std::uint32_t kActorMoveScale = 0x802111D8;
constexpr std::uint32_t kActorHeadingScale = 0x802111E0;
constexpr std::uint32_t kActorScaleTargetScale = 0x802111E8;
constexpr std::uint32_t kActorGrowScale = 0x802111F0;
constexpr std::uint32_t kActorGrowFull = 0x80211210;

// A heading angle of exactly this follows the actor's own yaw.
constexpr float kActorOwnYaw = -1.0f;

}  // namespace game::section03
