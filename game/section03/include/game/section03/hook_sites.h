#pragma once
// Section 3's native hook sites that hand the hook a site key: the guest address by which the
// hook tells its sites apart. One line per site: the key's name, the key, the hook, and the routine
// the site lies in. A site key is unique for its hook and lies inside its routine's MIPS code
// (tests/section03); where the game has an order of sites, the list keeps it.

#include "game/section03/camera_hook_sites.h"
#include "game/section03/functions.h"
#include "game/section03/player_state_hook_sites.h"
#include "game/section03/world_object_hook_sites.h"

#include <cstdint>

// name, site key, hook, routine
#define VELM_SECTION03_HOOK_SITES(X)                                                                           \
    /* The world's main update. */                                                                             \
    X(kMainUpdatePreview, 0x801BB080, velm_native_preview_hook, velm_world_main_update)                        \
    /* The object update, in the order it meets them. Entry, spawn context reset, per-object gate. */          \
    X(kObjectsUpdateEntrySite, fn::velm_objects_update, velm_native_preview_hook, velm_objects_update)         \
    X(kSpawnContextResetSite, 0x801E8C08, velm_native_preview_hook, velm_objects_update)                       \
    X(kObjectGateSite, 0x801E8C9C, velm_native_preview_hook, velm_objects_update)                              \
    /* f0 the fade level (double). */                                                                          \
    X(kObjectGrowStepSite, 0x801E8CB0, velm_native_preview_hook, velm_objects_update)                          \
    X(kObjectGrowEndSite, 0x801E8CD4, velm_native_preview_hook, velm_objects_update)                           \
    X(kObjectShrinkStepSite, 0x801E8CE8, velm_native_preview_hook, velm_objects_update)                        \
    /* After the kind's per-frame routine: nonzero leaves the loop. */                                         \
    X(kObjectRoutineExitSite, 0x801E8D88, velm_native_preview_hook, velm_objects_update)                       \
    /* f0 the position component, f2 the velocity component; f0 + f2 is stored when handled. */                \
    X(kObjectMoveXSite, 0x801E8E00, velm_native_preview_hook, velm_objects_update)                             \
    X(kObjectMoveYSite, 0x801E8E10, velm_native_preview_hook, velm_objects_update)                             \
    X(kObjectMoveZSite, 0x801E8E20, velm_native_preview_hook, velm_objects_update)                             \
    X(kObjectIterationEndSite, 0x801E8E7C, velm_native_preview_hook, velm_objects_update)                      \
    /* The effects' scale stores, f0 the scale. */                                                             \
    X(kSwellApproachSite, 0x801E568C, velm_native_enemy_equation_hook, velm_effect_update_swell)               \
    X(kSwellShrinkSite, 0x801E56BC, velm_native_enemy_equation_hook, velm_effect_update_swell)                 \
    X(kSwellScaleZSite, 0x801E56D4, velm_native_enemy_equation_hook, velm_effect_update_swell)                 \
    X(kSwellScaleYSite, 0x801E56D8, velm_native_enemy_equation_hook, velm_effect_update_swell)                 \
    X(kShrinkPartScaleSite, 0x801E596C, velm_native_enemy_equation_hook, velm_effect_update_shrink)            \
    /* The player update, in the order it meets them. Entry: nonzero, the preview ran the update. */           \
    X(kPlayerUpdateEntrySite, fn::velm_player_update, velm_native_preview_hook, velm_player_update)            \
    X(kPlayerBoxesGatheredSite, 0x801C8CE0, velm_native_preview_hook, velm_player_update)                      \
    /* a2 the hit state, which the preview may replace. */                                                     \
    X(kPlayerHitFlashSite, 0x801C8D18, velm_native_preview_hook, velm_player_update)                           \
    X(kPlayerIdleCounterSite, 0x801C8E58, velm_native_preview_hook, velm_player_update)                        \
    X(kPlayerAfterControlSite, 0x801C8F10, velm_native_preview_hook, velm_player_update)                       \
    X(kPlayerAfterMotionSite, 0x801C8F34, velm_native_preview_hook, velm_player_update)                        \
    X(kPlayerAfterMoveSite, 0x801C9048, velm_native_preview_hook, velm_player_update)                          \
    /* The arrival and its neighbours. v0 the airborne byte, which the preview may replace. */                 \
    X(kArrivalAirborneSite, 0x801C85BC, velm_native_preview_hook, velm_player_enter_arrival)                   \
    X(kArrivalFirstTickSite, 0x801C85D8, velm_native_preview_hook, velm_player_arrival_control)                \
    X(kArrivalCountSite, 0x801C86DC, velm_native_preview_hook, velm_player_arrival_control)                    \
    /* f12 the heading, v1 the turn; when handled f0 the turned heading. */                                    \
    X(kFaceContactTurnSite, 0x801C8550, velm_native_preview_hook, velm_player_face_contact_motion)             \
    X(kFaceContactStopSite, 0x801C8574, velm_native_preview_hook, velm_player_face_contact_motion)             \
    /* f0 the speed. */                                                                                        \
    X(kWalkInSpeedSite, 0x801C8774, velm_native_preview_hook, velm_player_walk_in_motion)                      \
    /* The player's motion. f0 the speed, f2 the acceleration, f4 the target; f0 the new speed. */             \
    X(kSpeedDriveSite, 0x801C1754, velm_native_preview_hook, velm_player_speed_approach)                       \
    X(kVelocityFromHeadingSite, 0x801C0EA8, velm_native_preview_hook, velm_player_set_velocity_from_heading)   \
    /* v0 the work block, f0 the vertical speed, f2 the gravity; f0 the new vertical speed. */                 \
    X(kGravitySite, 0x801C0FA8, velm_native_preview_hook, velm_player_apply_gravity)                           \
    X(kVelocity3dSite, 0x801C0E24, velm_native_flight_projection, velm_player_set_velocity_3d)                 \
    X(kFlightSpeedSite, fn::velm_player_flight_speed, velm_native_flight_projection, velm_player_flight_speed) \
    X(kFlightSteerSite, fn::velm_player_flight_steer, velm_native_flight_projection, velm_player_flight_steer) \
    /* The player's collision, in the order the move meets them. f24 the height, f0 its increment. */          \
    X(kMoveHeightSite, 0x801BF8A8, velm_native_preview_hook, velm_player_collision_move)                       \
    /* f22 z, f4 its increment, which the preview may replace. */                                              \
    X(kMoveZSite, 0x801BFA18, velm_native_preview_hook, velm_player_collision_move)                            \
    /* f26 x, f4 its increment, which the preview may replace. */                                              \
    X(kMoveXSite, 0x801BFA24, velm_native_preview_hook, velm_player_collision_move)                            \
    X(kMoveEndSite, 0x801BFE18, velm_native_preview_hook, velm_player_collision_move)                          \
    X(kHeadFootProbeSite, 0x801C0D78, velm_native_preview_hook, velm_player_head_foot_probe)                   \
    /* The player's guards and aim. Nonzero: the preview already started the push. */                          \
    X(kPushSurfaceSite, 0x801C2FC8, velm_native_preview_hook, velm_s3_core_801C2E94)                           \
    X(kProbeAheadAttackSite, 0x801C12D0, velm_native_preview_hook, velm_player_probe_ahead)                    \
    X(kProbeAheadEndSite, 0x801C12D8, velm_native_preview_hook, velm_player_probe_ahead)                       \
    /* The lobbed shot's impact: s1 the record, s0 its work block. */                                          \
    X(kLobbedShotHopSite, 0x801CC0B0, velm_native_preview_hook, velm_projectile_update_82)                     \
    /* The projectile update, in the order it meets them; s1 the record, s0 its work block. */                 \
    X(kProjectilesEntrySite, fn::velm_projectiles_update, velm_native_preview_hook, velm_projectiles_update)   \
    /* Nonzero: the record is left alone this slice. */                                                        \
    X(kProjectileStateSite, 0x801D1130, velm_native_preview_hook, velm_projectiles_update)                     \
    /* After the kind's routine: nonzero leaves the loop. */                                                   \
    X(kProjectileRoutineExitSite, 0x801D1160, velm_native_preview_hook, velm_projectiles_update)               \
    /* Inside a slice only: 2 leaves the loop, 1 skips the sprite step. */                                     \
    X(kProjectileExpirySite, 0x801D117C, velm_native_preview_hook, velm_projectiles_update)                    \
    /* The launches the preview follows: v0 1, the shot in s0, its work block in s1 (swapped for 105). */      \
    X(kLaunch101Site, 0x801CFA80, velm_native_preview_hook, velm_projectile_create_101)                        \
    X(kLaunch103Site, 0x801D0074, velm_native_preview_hook, velm_projectile_create_103)                        \
    X(kLaunch105Site, 0x801D0594, velm_native_preview_hook, velm_projectile_create_105)                        \
    /* The reaching grab's end test, inside a slice: nonzero, the preview reports its animation ended. */      \
    X(kGrabEndSite, 0x801D0924, velm_native_preview_hook, velm_s3_core_801D05A8)                               \
    VELM_SECTION03_PLAYER_STATE_HOOK_SITES(X)                                                                  \
    VELM_SECTION03_WORLD_OBJECT_HOOK_SITES(X)                                                                  \
    VELM_SECTION03_CAMERA_HOOK_SITES(X)

namespace game::section03::site {
#define VELM_NAME_HOOK_SITE(name, key, hook, routine) inline constexpr std::uint32_t name = key;
VELM_SECTION03_HOOK_SITES(VELM_NAME_HOOK_SITE)
#undef VELM_NAME_HOOK_SITE
}  // namespace game::section03::site
