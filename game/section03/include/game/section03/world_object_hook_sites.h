#pragma once
// The gameplay preview's sites in the world section's own object kinds, a part of the section's
// site list (hook_sites.h): name, site key, hook, routine. Where the Parts of a routine's sites
// give an order, the list keeps it.

// A site at a routine's entry whose answer skips the whole routine is keyed by the routine itself.
#define VELM_SECTION03_WORLD_OBJECT_HOOK_SITES(X)                                                               \
    /* The pickups' states. When handled, f0 the yaw the idle turn stores. */                                   \
    X(kPickupIdleTurnSite, 0x801EBAB4, velm_native_preview_hook, velm_pickup_state_idle)                        \
    X(kPickupCarriedSite, fn::velm_pickup_state_carried, velm_native_preview_hook, velm_pickup_state_carried)   \
    X(kPickupScatterSite, fn::velm_object_wander_step, velm_native_preview_hook, velm_object_wander_step)       \
    X(kPickupGrowSite, fn::velm_pickup_state_grow, velm_native_preview_hook, velm_pickup_state_grow)            \
    X(kPickupRiseSite, fn::velm_pickup_state_rise, velm_native_preview_hook, velm_pickup_state_rise)            \
    X(kPickupShrinkSite, fn::velm_pickup_state_shrink, velm_native_preview_hook, velm_pickup_state_shrink)      \
    X(kPickupSpinOutSite, fn::velm_pickup_state_spin_out, velm_native_preview_hook, velm_pickup_state_spin_out) \
    X(kPickupRingSite, fn::velm_pickup_state_ring, velm_native_preview_hook, velm_pickup_state_ring)            \
    /* The collected state, in order; f0 the turned yaw, the y velocity, the shrunk scale. */                   \
    X(kCollectedEntrySite, 0x801EC6F4, velm_native_preview_hook, velm_s3_core_801EC598)                         \
    X(kCollectedTurnSite, 0x801EC704, velm_native_preview_hook, velm_s3_core_801EC598)                          \
    X(kCollectedFallSite, 0x801EC72C, velm_native_preview_hook, velm_s3_core_801EC598)                          \
    X(kCollectedTopSite, 0x801EC740, velm_native_preview_hook, velm_s3_core_801EC598)                           \
    X(kCollectedShrinkSite, 0x801EC764, velm_native_preview_hook, velm_s3_core_801EC598)                        \
    X(kCollectedEndSite, 0x801EC79C, velm_native_preview_hook, velm_s3_core_801EC598)                           \
    X(kCollectedExitSite, 0x801EC7B8, velm_native_preview_hook, velm_s3_core_801EC598)                          \
    X(kTwinkleSite, fn::velm_pickup_twinkle_update, velm_native_preview_hook, velm_pickup_twinkle_update)       \
    X(kBurstWaitSite, 0x801ED520, velm_native_preview_hook, velm_burst_piece_wait)                              \
    X(kBurstWaitExitSite, 0x801ED5E8, velm_native_preview_hook, velm_burst_piece_wait)                          \
    /* The burst flight, in order: f12 the sine's and cosine's argument, f2 the radius, f0 the angle, */        \
    /* the radius and the scales, f4 the y velocity and f2 0.0 at the rising test. */                           \
    X(kBurstFlyEntrySite, fn::velm_burst_piece_fly, velm_native_preview_hook, velm_burst_piece_fly)             \
    X(kBurstFlyStartSite, 0x801ED664, velm_native_preview_hook, velm_burst_piece_fly)                           \
    X(kBurstAngleSite, 0x801ED6B0, velm_native_preview_hook, velm_burst_piece_fly)                              \
    X(kBurstSineArgumentSite, 0x801ED6E0, velm_native_preview_hook, velm_burst_piece_fly)                       \
    X(kBurstSineRadiusSite, 0x801ED70C, velm_native_preview_hook, velm_burst_piece_fly)                         \
    X(kBurstCosineArgumentSite, 0x801ED72C, velm_native_preview_hook, velm_burst_piece_fly)                     \
    X(kBurstCosineRadiusSite, 0x801ED74C, velm_native_preview_hook, velm_burst_piece_fly)                       \
    X(kBurstRadiusSite, 0x801ED76C, velm_native_preview_hook, velm_burst_piece_fly)                             \
    X(kBurstRisingSite, 0x801ED778, velm_native_preview_hook, velm_burst_piece_fly)                             \
    X(kBurstShrinkSite, 0x801ED79C, velm_native_preview_hook, velm_burst_piece_fly)                             \
    X(kBurstEndSite, 0x801ED7B8, velm_native_preview_hook, velm_burst_piece_fly)                                \
    X(kBurstFallSite, 0x801ED7F4, velm_native_preview_hook, velm_burst_piece_fly)                               \
    X(kBurstGrowSite, 0x801ED814, velm_native_preview_hook, velm_burst_piece_fly)                               \
    X(kBurstGrownSite, 0x801ED840, velm_native_preview_hook, velm_burst_piece_fly)                              \
    X(kBurstPartGrowSite, 0x801ED85C, velm_native_preview_hook, velm_burst_piece_fly)                           \
    X(kBurstFlyExitSite, 0x801ED884, velm_native_preview_hook, velm_burst_piece_fly)                            \
    X(kSparkleSite, fn::velm_sparkle_fall_update, velm_native_preview_hook, velm_sparkle_fall_update)           \
    /* The area markers, in order: f12 the sine's or cosine's argument, f0 the angle or yaw, v0 the */          \
    /* message-pending answer and the return direction. */                                                      \
    X(kMarkerCircleAngleSite, 0x801EED78, velm_native_preview_hook, velm_area_marker_circle)                    \
    X(kMarkerCircleCosineSite, 0x801EEE00, velm_native_preview_hook, velm_area_marker_circle)                   \
    X(kMarkerCircleYawSite, 0x801EEE40, velm_native_preview_hook, velm_area_marker_circle)                      \
    X(kMarkerTurnSite, 0x801EEEF8, velm_native_preview_hook, velm_area_marker_face_player)                      \
    X(kMarkerMessageSite, 0x801EEF1C, velm_native_preview_hook, velm_area_marker_face_player)                   \
    X(kMarkerReturnDirectionSite, 0x801EEF50, velm_native_preview_hook, velm_area_marker_face_player)           \
    X(kMarkerReturnTurnSite, 0x801EEF70, velm_native_preview_hook, velm_area_marker_face_player)                \
    X(kMarkerReturnApplySite, 0x801EEF90, velm_native_preview_hook, velm_area_marker_face_player)               \
    X(kMarkerFaceExitSite, 0x801EEFB4, velm_native_preview_hook, velm_area_marker_face_player)                  \
    X(kMarkerUpdateSite, fn::velm_area_marker_update, velm_native_preview_hook, velm_area_marker_update)        \
    X(kMarkerBobSite, 0x801EF038, velm_native_preview_hook, velm_area_marker_update)                            \
    X(kMarkerBobStepSite, 0x801EF080, velm_native_preview_hook, velm_area_marker_update)                        \
    /* The world section's kinds' per-tick stores, f0 the value stored. */                                      \
    X(kBodySpinSite, 0x801E9654, velm_native_enemy_equation_hook, velm_kind134_dying)                           \
    X(kPartSpinSite, 0x801E97F0, velm_native_enemy_equation_hook, velm_kind133_follow)                          \
    /* The shrinks: the shrunk x, x held at 0.1, then z and y taking x. */                                      \
    X(kPartShrinkSite, 0x801E98A8, velm_native_enemy_equation_hook, velm_kind133_dying)                         \
    X(kPartShrinkFloorSite, 0x801E98BC, velm_native_enemy_equation_hook, velm_kind133_dying)                    \
    X(kPartShrinkZSite, 0x801E98CC, velm_native_enemy_equation_hook, velm_kind133_dying)                        \
    X(kPartShrinkYSite, 0x801E98D0, velm_native_enemy_equation_hook, velm_kind133_dying)                        \
    X(kStackShrinkSite, 0x801E9E90, velm_native_enemy_equation_hook, velm_kind132_dying)                        \
    X(kStackShrinkFloorSite, 0x801E9EA4, velm_native_enemy_equation_hook, velm_kind132_dying)                   \
    X(kStackShrinkZSite, 0x801E9EB4, velm_native_enemy_equation_hook, velm_kind132_dying)                       \
    X(kStackShrinkYSite, 0x801E9EB8, velm_native_enemy_equation_hook, velm_kind132_dying)                       \
    /* The player's approach to kind 109: x, z, and the yaw turned without wrapping. */                         \
    X(kApproachXSite, 0x801EA7DC, velm_native_enemy_equation_hook, velm_kind109_enter)                          \
    X(kApproachZSite, 0x801EA7F4, velm_native_enemy_equation_hook, velm_kind109_enter)                          \
    X(kApproachTurnSite, 0x801EA820, velm_native_enemy_equation_hook, velm_kind109_enter)                       \
    X(kExitShrinkXSite, 0x801EAC2C, velm_native_enemy_equation_hook, velm_kind483_enter)                        \
    X(kExitShrinkZSite, 0x801EAC30, velm_native_enemy_equation_hook, velm_kind483_enter)                        \
    X(kExitSpinSite, 0x801EACC8, velm_native_enemy_equation_hook, velm_kind483_update)                          \
    X(kGrowthScaleSite, 0x801EAE30, velm_native_enemy_equation_hook, velm_kind484_update)                       \
    /* The reward container's prize frame, tested by the enemy layer or by the slice's frame test. */           \
    X(kRewardFrameSite, 0x801EB6D0, velm_native_enemy_animation_frame_reached, velm_kind485_open)               \
    X(kRewardSliceFrameSite, 0x801EB6D0, velm_native_animation_frame_reached, velm_kind485_open)
