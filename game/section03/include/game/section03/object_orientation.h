#pragma once
// The orientation half of the object library: the angle, pitch and distances from an object to the
// player's body, the rule by which an object turns toward the player by a limited step, bounce
// angles with a little randomness, reversed contact angles, the contact test, one-field setters of
// the work block, and the small routines kinds reach through their descriptors.

#include "game/function_table.h"
#include "osemu/os_records.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h). Each takes a0
// record unless said; a float after it travels in a1.
#define VELM_SECTION03_OBJECT_ORIENTATION(F, ALIAS)                                  \
    /* -> v0 1 when the contact slot is set and its type is 1 or 16. */              \
    F(velm_object_has_contact, 0x801E7B44, 0x34)                                     \
    /* a1 side (0 reverse, positive, negative) -> f0 the new heading. */             \
    F(velm_object_bounce_heading, 0x801E8238, 0x164)                                 \
    F(velm_object_bounce_pitch, 0x801E839C, 0x68)                                    \
    F(velm_object_contact_angle_reversed, 0x801E8404, 0x28)                          \
    F(velm_object_angle_e8_reversed, 0x801E842C, 0x28)                               \
    /* a1 radius -> v0 1 when the player's body is strictly inside it. */            \
    F(velm_object_player_within_radius, 0x801E8454, 0x78)                            \
    F(velm_object_player_within_xz_radius, 0x801E84CC, 0x5C)                         \
    F(velm_object_player_within_xy_radius, 0x801E8528, 0x68)                         \
    F(velm_object_angle_to_player, 0x801E8590, 0x38)                                 \
    F(velm_object_pitch_to_player, 0x801E85C8, 0x8C)                                 \
    /* a1 tolerance -> v0 -1, 0 or +1. */                                            \
    F(velm_object_turn_direction_to_player, 0x801E8654, 0xA0)                        \
    F(velm_object_model_turn_direction_to_player, 0x801E86F4, 0x9C)                  \
    F(velm_object_pitch_turn_direction_to_player, 0x801E8790, 0xA8)                  \
    /* No record: f12 from, f14 to, a2 tolerance -> v0 -1, 0 or +1. */               \
    F(velm_angle_turn_direction, 0x801E8838, 0x8C)                                   \
    /* a1 step -> f0 the angle turned by at most the step; not stored. */            \
    F(velm_object_turn_toward_player, 0x801E88C4, 0x84)                              \
    F(velm_object_turn_pitch_toward_player, 0x801E8948, 0x84)                        \
    /* a1 part slot, a2 scale (float bits); marks the work block scaled below 1. */  \
    F(velm_object_set_scale, 0x801E89CC, 0x5C)                                       \
    /* a2 the byte (callers pass 0 in a1). */                                        \
    F(velm_object_work_set_byte_2c, 0x801E8A28, 0xC)                                 \
    /* a1 the value for the rest of the setters. */                                  \
    F(velm_object_work_set_hword_22, 0x801E8A34, 0xC)                                \
    F(velm_object_work_set_hword_e4, 0x801E8A40, 0xC)                                \
    F(velm_object_work_set_hword_d2, 0x801E8A4C, 0xC)                                \
    F(velm_object_work_set_byte_db, 0x801E8A58, 0xC)                                 \
    F(velm_object_work_set_byte_dc, 0x801E8A64, 0xC)                                 \
    F(velm_object_work_set_byte_dd, 0x801E8A70, 0xC)                                 \
    F(velm_object_work_set_byte_de, 0x801E8A7C, 0xC)                                 \
    F(velm_object_work_set_byte_df, 0x801E8A88, 0xC)                                 \
    F(velm_object_set_draw_variant, 0x801E8A94, 0xC)                                 \
    F(velm_object_work_set_byte_2b, 0x801E8AA0, 0xC)                                 \
    /* a1 the step's float bits. */                                                  \
    F(velm_object_set_anim_rate, 0x801E8AAC, 0xC)                                    \
    /* No record: -> v0 the game-state byte the spawn-point conditions also read. */ \
    F(velm_game_byte_15_get, 0x801E8AB8, 0xC)                                        \
    /* a1 radius (an int). */                                                        \
    F(velm_object_player_examines, 0x801E8B60, 0x7C)                                 \
    /* A kind's spawn routine: the fixed group at the spawn context's place. */      \
    F(velm_spawn_fixed_group, 0x801E9220, 0x80)                                      \
    /* Part of a kind's per-frame routine: the current object faces the player. */   \
    F(velm_object_watch_player, 0x801E92FC, 0x108)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_OBJECT_ORIENTATION)
VELM_FUNCTION_NAME_ALIAS(section03, velm_object_set_contact_damage, velm_object_work_set_hword_d2)

namespace game::section03 {

// The player's body, which the distance and pitch tests aim at, is this far above its position.
constexpr float kPlayerBodyHeight = 60.0f;
// The button of the current controller's newly pressed halfword that examines an object.
constexpr std::uint16_t kExamineButton = osemu::kContButtonB;
// The section's description list of the fixed group.
constexpr std::uint32_t kFixedGroupDescription = 0x801FC45C;
// A watching object turns its pitch by at most this step a tick; within the radius of the
// player's body it shrinks its model to the near scale. Its speeds are set for the routine that
// watches with it.
constexpr float kWatchPitchStep = 3.0f;
constexpr float kWatchSpeed = 8.0f;
constexpr float kWatchNearRadius = 500.0f;
constexpr float kWatchNearScale = 0.3f;

// The contact types the contact test counts.
constexpr std::int16_t kNoContact = -1;
constexpr std::int16_t kContactTypeTouch = 1;
constexpr std::int16_t kContactTypeStrike = 16;

}  // namespace game::section03
