#pragma once
// The hook sites of the player's action states, a part of section 3's site list
// (game/section03/hook_sites.h): the key's name, the key, the hook, and the routine the site lies in.

// name, site key, hook, routine
#define VELM_SECTION03_PLAYER_STATE_HOOK_SITES(X)                                                                     \
    /* The player's action states. Skip routine: a nonzero answer ends the routine at once. */                        \
    X(kPlayerDefeatSkipSite, fn::velm_player_defeat_control, velm_native_preview_hook, velm_player_defeat_control)    \
    X(kPlayerPitFallSkipSite, fn::velm_player_pit_fall_control, velm_native_preview_hook,                             \
      velm_player_pit_fall_control)                                                                                   \
    X(kPlayerDefeatSequenceSkipSite, fn::velm_player_defeat_sequence, velm_native_preview_hook,                       \
      velm_player_defeat_sequence)                                                                                    \
    X(kPlayerExitSkipSite, fn::velm_player_exit_control, velm_native_preview_hook, velm_player_exit_control)          \
    X(kPlayerFloatMotionSkipSite, fn::velm_player_float_motion, velm_native_preview_hook, velm_player_float_motion)   \
    /* Skip block: a nonzero answer skips the counter step, the transition test or the turn step after it. */         \
    X(kPlayerBlastAStepSite, 0x801C6094, velm_native_preview_hook, velm_player_blast_a_motion)                        \
    X(kPlayerBlastCStepSite, 0x801C67D8, velm_native_preview_hook, velm_player_blast_c_motion)                        \
    X(kPlayerDelayedCountSite, 0x801C6AC8, velm_native_preview_hook, velm_player_hurt_delayed_control)                \
    X(kPlayerDelayedHopSite, 0x801C6B20, velm_native_preview_hook, velm_player_hurt_delayed_motion)                   \
    X(kPlayerFloatStartStepSite, 0x801C6F38, velm_native_preview_hook, velm_player_float_start_motion)                \
    X(kPlayerSpinEndSite, 0x801C7CB4, velm_native_preview_hook, velm_player_spin_control)                             \
    /* f0 the turned angle the motion stores when the step is skipped. */                                             \
    X(kPlayerSpinTurnSite, 0x801C7D04, velm_native_preview_hook, velm_player_spin_motion)                             \
    X(kPlayerPushEndSite, 0x801C7DE4, velm_native_preview_hook, velm_player_push_control)                             \
    X(kPlayerCarriedEndSite, 0x801C7F74, velm_native_preview_hook, velm_player_carried_control)                       \
    X(kPlayerCarriedTurnSite, 0x801C7FB0, velm_native_preview_hook, velm_player_carried_motion)                       \
    /* 1 skips the counter step, 2 takes the launched branch. */                                                      \
    X(kPlayerBlastBStepSite, 0x801C6418, velm_native_preview_hook, velm_player_blast_b_motion)                        \
    /* Value sites: v0 the probe flags, which the hook may replace before the landing test. */                        \
    X(kPlayerFallLandingSite, 0x801C38D8, velm_native_preview_hook, velm_player_fall_control)                         \
    X(kPlayerItemUse31LandingSite, 0x801C5950, velm_native_preview_hook, velm_player_item_use_31_control)             \
    X(kPlayerHurtAirLandingSite, 0x801C5A58, velm_native_preview_hook, velm_player_hurt_air_control)                  \
    X(kPlayerHurtGroundLandingSite, 0x801C5DB0, velm_native_preview_hook, velm_player_hurt_ground_control)            \
    X(kPlayerBlastALandingSite, 0x801C6064, velm_native_preview_hook, velm_player_blast_a_control)                    \
    X(kPlayerBlastBLandingSite, 0x801C63D8, velm_native_preview_hook, velm_player_blast_b_control)                    \
    X(kPlayerBlastCLandingSite, 0x801C67A8, velm_native_preview_hook, velm_player_blast_c_control)                    \
    X(kPlayerDelayedLandingSite, 0x801C6AE8, velm_native_preview_hook, velm_player_hurt_delayed_control)              \
    /* v0 the float start's tick count (work +0x44), compared with 20. */                                             \
    X(kPlayerFloatStartCountSite, 0x801C6EDC, velm_native_preview_hook, velm_player_float_start_control)              \
    /* v0 the parameter byte +3 with the airborne bit cleared, stored back. */                                        \
    X(kPlayerSpinEntrySite, 0x801C7C6C, velm_native_preview_hook, velm_player_enter_spin)                             \
    X(kPlayerPushEntrySite, 0x801C7D9C, velm_native_preview_hook, velm_player_enter_push)                             \
    X(kPlayerCarriedEntrySite, 0x801C7F2C, velm_native_preview_hook, velm_player_enter_carried)                       \
    /* Notifications. */                                                                                              \
    X(kPlayerRecover34Site, 0x801C5D04, velm_native_preview_hook, velm_player_hurt_air_recover_control)               \
    X(kPlayerRecover36Site, 0x801C5F7C, velm_native_preview_hook, velm_player_hurt_ground_landing_control)            \
    X(kPlayerRecover39Site, 0x801C62C8, velm_native_preview_hook, velm_player_blast_a_recover_control)                \
    X(kPlayerBlastBEndSite, 0x801C6500, velm_native_preview_hook, velm_player_blast_b_motion)                         \
    X(kPlayerRecover42Site, 0x801C66B0, velm_native_preview_hook, velm_player_blast_b_recover_control)                \
    X(kPlayerRecover45Site, 0x801C6A0C, velm_native_preview_hook, velm_player_blast_c_recover_control)                \
    X(kPlayerDelayedEntrySite, 0x801C6A9C, velm_native_preview_hook, velm_player_enter_hurt_delayed)                  \
    X(kPlayerDelayedEndSite, 0x801C6BCC, velm_native_preview_hook, velm_player_hurt_delayed_motion)                   \
    X(kPlayerRecover47Site, 0x801C6CF4, velm_native_preview_hook, velm_player_hurt_delayed_landing_control)           \
    X(kPlayerHurtFlightEndSite, 0x801C6E00, velm_native_preview_hook, velm_player_hurt_flight_control)                \
    X(kPlayerFloatStartEntrySite, 0x801C6E98, velm_native_preview_hook, velm_player_enter_float_start)                \
    X(kPlayerFloatStartEndSite, 0x801C6F24, velm_native_preview_hook, velm_player_float_start_control)                \
    X(kPlayerDefeatEntrySite, 0x801C6FC0, velm_native_preview_hook, velm_player_enter_defeat)                         \
    X(kPlayerPitFallEntrySite, 0x801C7154, velm_native_preview_hook, velm_player_enter_pit_fall)                      \
    X(kPlayerDefeat52EntrySite, 0x801C732C, velm_native_preview_hook, velm_player_enter_defeat_52)                    \
    X(kPlayerDefeat53EntrySite, 0x801C7494, velm_native_preview_hook, velm_player_enter_defeat_53)                    \
    X(kPlayerDefeat54EntrySite, 0x801C7528, velm_native_preview_hook, velm_player_enter_defeat_54)                    \
    X(kPlayerDefeat55EntrySite, 0x801C75BC, velm_native_preview_hook, velm_player_enter_defeat_55)                    \
    X(kPlayerDefeat56EntrySite, 0x801C7648, velm_native_preview_hook, velm_player_enter_defeat_56)                    \
    X(kPlayerExitEntrySite, 0x801C7AAC, velm_native_preview_hook, velm_player_enter_exit)                             \
    /* The states' frame event tests (site id: section 3 shifted left by 32, OR the key). */                          \
    X(kPlayerTakeOffFrameSite, 0x801C3798, velm_native_animation_frame_reached, velm_player_jump_motion)              \
    X(kPlayerSlideLandingFrameSite, 0x801C3AF0, velm_native_animation_frame_reached, velm_player_land_motion)         \
    X(kPlayerLandingFrameSite, 0x801C3B24, velm_native_animation_frame_reached, velm_player_land_motion)              \
    X(kPlayerItemUse17FrameSite, 0x801C4674, velm_native_animation_frame_reached, velm_player_item_use_17_motion)     \
    X(kPlayerItemUse20FrameSite, 0x801C496C, velm_native_animation_frame_reached, velm_player_item_use_20_motion)     \
    X(kPlayerItemUse21FrameSite, 0x801C4B80, velm_native_animation_frame_reached, velm_player_item_use_21_motion)     \
    X(kPlayerItemUse24FrameSite, 0x801C4F9C, velm_native_animation_frame_reached_alt, velm_player_item_use_24_motion) \
    X(kPlayerItemUse27FrameSite, 0x801C535C, velm_native_animation_frame_reached_alt, velm_player_item_use_27_motion) \
    X(kPlayerHeldShotFrameSite, 0x801C5584, velm_native_animation_frame_reached, velm_player_item_use_28_motion)      \
    X(kPlayerItemUse28FrameSite, 0x801C5644, velm_native_animation_frame_reached, velm_player_item_use_28_motion)     \
    X(kPlayerHurtAirFrameSite, 0x801C5A98, velm_native_animation_frame_reached, velm_player_hurt_air_motion)          \
    X(kPlayerHurtGroundFrameSite, 0x801C5DF0, velm_native_animation_frame_reached, velm_player_hurt_ground_motion)    \
    X(kPlayerFirstFidgetShowSite, 0x801C82A4, velm_native_animation_frame_reached, velm_player_idle_fidget_motion)    \
    X(kPlayerSixthFidgetShowSite, 0x801C82D4, velm_native_animation_frame_reached, velm_player_idle_fidget_motion)    \
    X(kPlayerFidgetHideSite, 0x801C82F4, velm_native_animation_frame_reached, velm_player_idle_fidget_motion)         \
    X(kPlayerFidgetShowSite, 0x801C8318, velm_native_animation_frame_reached, velm_player_idle_fidget_motion)
