#pragma once
// Section 15's native hook sites that hand the hook a site key: the guest address by which the
// native enemy layer knows the formula stored there. One line per site: the key's name, the key,
// the hook, and the routine the site lies in.

#include "game/section15/functions.h"

// name, site key, hook, routine
#define VELM_SECTION15_HOOK_SITES(X)                                                                            \
    /* Kind 330, f0 the heading, the pitch, the yaw, the tilt or the roll to be stored. */                      \
    X(kFlierWanderHeadingSite, 0x8021D960, velm_native_enemy_equation_hook, velm_s15_kind330_wander)            \
    X(kFlierWanderPitchSite, 0x8021D974, velm_native_enemy_equation_hook, velm_s15_kind330_wander)              \
    X(kFlierWanderFoldSite, 0x8021D98C, velm_native_enemy_equation_hook, velm_s15_kind330_wander)               \
    X(kFlierWanderYawSite, 0x8021DB64, velm_native_enemy_equation_hook, velm_s15_kind330_wander)                \
    X(kFlierWanderTiltSite, 0x8021DB7C, velm_native_enemy_equation_hook, velm_s15_kind330_wander)               \
    X(kFlierChaseHeadingSite, 0x8021DD6C, velm_native_enemy_equation_hook, velm_s15_kind330_chase)              \
    X(kFlierChasePitchSite, 0x8021DD80, velm_native_enemy_equation_hook, velm_s15_kind330_chase)                \
    X(kFlierChaseFoldSite, 0x8021DD98, velm_native_enemy_equation_hook, velm_s15_kind330_chase)                 \
    X(kFlierChaseTurnSite, 0x8021E070, velm_native_enemy_equation_hook, velm_s15_kind330_chase)                 \
    X(kFlierChaseYawSite, 0x8021E094, velm_native_enemy_equation_hook, velm_s15_kind330_chase)                  \
    X(kFlierChaseTiltSite, 0x8021E0A8, velm_native_enemy_equation_hook, velm_s15_kind330_chase)                 \
    X(kFlierRollSite, 0x8021E210, velm_native_enemy_equation_hook, velm_s15_kind330_flip_fall)                  \
    /* Kind 331, f0 the phase, the pitch, the vertical speed, the yaw or the roll to be stored. */              \
    X(kWeaverPhaseSite, 0x8021E660, velm_native_enemy_equation_hook, velm_s15_kind331_weave)                    \
    X(kWeaverSineSite, 0x8021E674, velm_native_enemy_equation_hook, velm_s15_kind331_weave)                     \
    X(kWeaverSlowPhaseSite, 0x8021E6E0, velm_native_enemy_equation_hook, velm_s15_kind331_weave)                \
    X(kWeaverSlowPitchSite, 0x8021E6E4, velm_native_enemy_equation_hook, velm_s15_kind331_weave)                \
    X(kWeaverSlowRiseSite, 0x8021E704, velm_native_enemy_equation_hook, velm_s15_kind331_weave)                 \
    X(kWeaverFastPhaseSite, 0x8021E740, velm_native_enemy_equation_hook, velm_s15_kind331_weave)                \
    X(kWeaverFastPitchSite, 0x8021E744, velm_native_enemy_equation_hook, velm_s15_kind331_weave)                \
    X(kWeaverFastRiseSite, 0x8021E768, velm_native_enemy_equation_hook, velm_s15_kind331_weave)                 \
    X(kWeaverPitchWrapSite, 0x8021E800, velm_native_enemy_equation_hook, velm_s15_kind331_weave)                \
    X(kWeaverYawSite, 0x8021E834, velm_native_enemy_equation_hook, velm_s15_kind331_weave)                      \
    X(kWeaverTiltSite, 0x8021E83C, velm_native_enemy_equation_hook, velm_s15_kind331_weave)                     \
    X(kWeaverRollSite, 0x8021E964, velm_native_enemy_equation_hook, velm_s15_kind331_flip_fall)                 \
    /* Kind 332, f0 the speed, the heading, the yaw, the scale or the size value to be stored. */               \
    X(kChargerDriftSlowingSite, 0x8021EB88, velm_native_enemy_equation_hook, velm_s15_kind332_wait)             \
    X(kChargerWakingTurnSite, 0x8021ED50, velm_native_enemy_equation_hook, velm_s15_kind332_charge)             \
    X(kChargerRunTurnSite, 0x8021EE18, velm_native_enemy_equation_hook, velm_s15_kind332_charge)                \
    X(kChargerBrakeSite, 0x8021EEF4, velm_native_enemy_equation_hook, velm_s15_kind332_charge)                  \
    X(kChargerKnockSlowingSite, 0x8021EF24, velm_native_enemy_equation_hook, velm_s15_kind332_charge)           \
    X(kChargerReaimTurnSite, 0x8021EF7C, velm_native_enemy_equation_hook, velm_s15_kind332_charge)              \
    X(kChargerAccelerateSite, 0x8021EFDC, velm_native_enemy_equation_hook, velm_s15_kind332_charge)             \
    X(kChargerYawSite, 0x8021F120, velm_native_enemy_equation_hook, velm_s15_kind332_charge)                    \
    X(kChargerLaunchAimSite, 0x8021F1B4, velm_native_enemy_equation_hook, velm_s15_kind332_launch)              \
    X(kChargerLiftTurnSite, 0x8021F334, velm_native_enemy_equation_hook, velm_s15_kind332_launch)               \
    X(kChargerLaunchYawSite, 0x8021F3BC, velm_native_enemy_equation_hook, velm_s15_kind332_launch)              \
    X(kChargerLaunchBrakeSite, 0x8021F3F0, velm_native_enemy_equation_hook, velm_s15_kind332_launch)            \
    X(kChargerSpinSite, 0x8021F570, velm_native_enemy_equation_hook, velm_s15_kind332_spin_shrink)              \
    X(kChargerShrinkXSite, 0x8021F58C, velm_native_enemy_equation_hook, velm_s15_kind332_spin_shrink)           \
    X(kChargerShrinkZSite, 0x8021F590, velm_native_enemy_equation_hook, velm_s15_kind332_spin_shrink)           \
    X(kChargerShrinkYSite, 0x8021F594, velm_native_enemy_equation_hook, velm_s15_kind332_spin_shrink)           \
    X(kChargerSizeSite, 0x8021F5B4, velm_native_enemy_equation_hook, velm_s15_kind332_spin_shrink)              \
    /* Kind 333, f0 the scale or the pitch to be stored. */                                                     \
    X(kRiderGrowXSite, 0x8021F888, velm_native_enemy_equation_hook, velm_s15_kind333_ride_and_fly)              \
    X(kRiderGrowYSite, 0x8021F890, velm_native_enemy_equation_hook, velm_s15_kind333_ride_and_fly)              \
    X(kRiderWaveSite, 0x8021F950, velm_native_enemy_equation_hook, velm_s15_kind333_ride_and_fly)               \
    X(kRiderPitchWrapSite, 0x8021F980, velm_native_enemy_equation_hook, velm_s15_kind333_ride_and_fly)          \
    X(kRiderPulseShrinkXSite, 0x8021F9BC, velm_native_enemy_equation_hook, velm_s15_kind333_ride_and_fly)       \
    X(kRiderPulseShrinkYSite, 0x8021F9E0, velm_native_enemy_equation_hook, velm_s15_kind333_ride_and_fly)       \
    X(kRiderPulseGrowXSite, 0x8021FA18, velm_native_enemy_equation_hook, velm_s15_kind333_ride_and_fly)         \
    X(kRiderPulseGrowYSite, 0x8021FA30, velm_native_enemy_equation_hook, velm_s15_kind333_ride_and_fly)         \
    /* Kind 334, f0 the value to be stored; the leap count's sites precede a halfword store. */                 \
    X(kDiverDriftSlowingSite, 0x8021FD54, velm_native_enemy_equation_hook, velm_s15_kind334_lurk)               \
    X(kDiverLeapCountSite, 0x8021FF64, velm_native_enemy_equation_hook, velm_s15_kind334_leap)                  \
    X(kDiverSpeedUpSite, 0x80220014, velm_native_enemy_equation_hook, velm_s15_kind334_leap)                    \
    X(kDiverLeapCountDownSite, 0x802200E0, velm_native_enemy_equation_hook, velm_s15_kind334_leap)              \
    X(kDiverSlowDownSite, 0x80220124, velm_native_enemy_equation_hook, velm_s15_kind334_leap)                   \
    X(kDiverPitchBackSite, 0x802201E8, velm_native_enemy_equation_hook, velm_s15_kind334_leap)                  \
    X(kDiverPitchSite, 0x802202D0, velm_native_enemy_equation_hook, velm_s15_kind334_leap)                      \
    X(kDiverFoldSite, 0x802202DC, velm_native_enemy_equation_hook, velm_s15_kind334_leap)                       \
    X(kDiverTurnBackSite, 0x802204D8, velm_native_enemy_equation_hook, velm_s15_kind334_leap)                   \
    X(kDiverChaseSite, 0x8022053C, velm_native_enemy_equation_hook, velm_s15_kind334_leap)                      \
    X(kDiverYawSite, 0x80220554, velm_native_enemy_equation_hook, velm_s15_kind334_leap)                        \
    X(kDiverTiltSite, 0x8022055C, velm_native_enemy_equation_hook, velm_s15_kind334_leap)                       \
    X(kDiverSpinSite, 0x80220588, velm_native_enemy_equation_hook, velm_s15_kind334_leap)                       \
    X(kDiverSinkSpinSite, 0x802207C8, velm_native_enemy_equation_hook, velm_s15_kind334_sink_out)               \
    X(kDiverSinkSlowSite, 0x802207F8, velm_native_enemy_equation_hook, velm_s15_kind334_sink_out)               \
    X(kDiverSinkTiltSite, 0x802208BC, velm_native_enemy_equation_hook, velm_s15_kind334_sink_out)               \
    X(kDiverShrinkXSite, 0x8022099C, velm_native_enemy_equation_hook, velm_s15_kind334_sink_out)                \
    X(kDiverShrinkZSite, 0x802209A0, velm_native_enemy_equation_hook, velm_s15_kind334_sink_out)                \
    X(kDiverShrinkYSite, 0x802209A8, velm_native_enemy_equation_hook, velm_s15_kind334_sink_out)                \
    /* Kind 335, f0 the speed, the angle or the scale to be stored. */                                          \
    X(kTrailSpeedSite, 0x80220C5C, velm_native_enemy_equation_hook, velm_s15_kind335_trail)                     \
    X(kTrailRiseSite, 0x80220C80, velm_native_enemy_equation_hook, velm_s15_kind335_trail)                      \
    X(kTrailCircleHeadingSite, 0x80220CF4, velm_native_enemy_equation_hook, velm_s15_kind335_trail)             \
    X(kTrailCirclePitchSite, 0x80220D08, velm_native_enemy_equation_hook, velm_s15_kind335_trail)               \
    X(kTrailKeepHeadingSite, 0x80220D14, velm_native_enemy_equation_hook, velm_s15_kind335_trail)               \
    X(kTrailKeepPitchSite, 0x80220D1C, velm_native_enemy_equation_hook, velm_s15_kind335_trail)                 \
    X(kTrailPartScaleSite, 0x80220D8C, velm_native_enemy_equation_hook, velm_s15_kind335_trail)                 \
    X(kTrailPulseShrinkXSite, 0x80220DC4, velm_native_enemy_equation_hook, velm_s15_kind335_trail)              \
    X(kTrailPulseShrinkYSite, 0x80220DE8, velm_native_enemy_equation_hook, velm_s15_kind335_trail)              \
    X(kTrailPulseGrowXSite, 0x80220E20, velm_native_enemy_equation_hook, velm_s15_kind335_trail)                \
    X(kTrailPulseGrowYSite, 0x80220E38, velm_native_enemy_equation_hook, velm_s15_kind335_trail)                \
    /* Kind 336, f0 the speed, the vertical speed, the angle or the velocity to be stored. */                   \
    X(kSwimmerLegBrakeSite, 0x802211B0, velm_native_enemy_equation_hook, velm_s15_kind336_patrol)               \
    X(kSwimmerLegSpeedSite, 0x8022120C, velm_native_enemy_equation_hook, velm_s15_kind336_patrol)               \
    X(kSwimmerLegRiseSite, 0x80221244, velm_native_enemy_equation_hook, velm_s15_kind336_patrol)                \
    X(kSwimmerBobSite, 0x80221278, velm_native_enemy_equation_hook, velm_s15_kind336_patrol)                    \
    X(kSwimmerRiseOffFloorSite, 0x80221344, velm_native_enemy_equation_hook, velm_s15_kind336_patrol)           \
    X(kSwimmerSinkOffRoofSite, 0x80221390, velm_native_enemy_equation_hook, velm_s15_kind336_patrol)            \
    X(kSwimmerLeaveBrakeSite, 0x802214CC, velm_native_enemy_equation_hook, velm_s15_kind336_chase)              \
    X(kSwimmerPitchBackSite, 0x802215A8, velm_native_enemy_equation_hook, velm_s15_kind336_chase)               \
    X(kSwimmerPitchSite, 0x802215D4, velm_native_enemy_equation_hook, velm_s15_kind336_chase)                   \
    X(kSwimmerStrokeSite, 0x802215F0, velm_native_enemy_equation_hook, velm_s15_kind336_chase)                  \
    X(kSwimmerStrokeSpeedSite, 0x80221664, velm_native_enemy_equation_hook, velm_s15_kind336_chase)             \
    X(kSwimmerFoldSite, 0x8022168C, velm_native_enemy_equation_hook, velm_s15_kind336_chase)                    \
    X(kSwimmerHeadingSite, 0x802218B4, velm_native_enemy_equation_hook, velm_s15_kind336_chase)                 \
    X(kSwimmerYawSite, 0x80221908, velm_native_enemy_equation_hook, velm_s15_kind336_chase)                     \
    X(kSwimmerTiltSite, 0x80221938, velm_native_enemy_equation_hook, velm_s15_kind336_chase)                    \
    X(kSwimmerFallSpinSite, 0x80221AC0, velm_native_enemy_equation_hook, velm_s15_kind336_flip_fall)            \
    X(kSwimmerFallRollSite, 0x80221B04, velm_native_enemy_equation_hook, velm_s15_kind336_flip_fall)            \
    /* Kinds 337 and 338, f0 the value to be stored; the release's frame test. */                               \
    X(kDropperLegBrakeSite, 0x80221DC8, velm_native_enemy_equation_hook, velm_s15_kind337_patrol)               \
    X(kDropperLegSpeedSite, 0x80221E24, velm_native_enemy_equation_hook, velm_s15_kind337_patrol)               \
    X(kDropperLegBobSite, 0x80221E58, velm_native_enemy_equation_hook, velm_s15_kind337_patrol)                 \
    X(kDropperLegRiseSite, 0x80221F2C, velm_native_enemy_equation_hook, velm_s15_kind337_patrol)                \
    X(kDropperBrakeSite, 0x802220AC, velm_native_enemy_equation_hook, velm_s15_kind337_hover)                   \
    X(kDropperBobSite, 0x8022210C, velm_native_enemy_equation_hook, velm_s15_kind337_hover)                     \
    X(kDropperBandSite, 0x802221F8, velm_native_enemy_equation_hook, velm_s15_kind337_hover)                    \
    X(kDropperHeadingSite, 0x802223F8, velm_native_enemy_equation_hook, velm_s15_kind337_hover)                 \
    X(kDropperYawSite, 0x80222460, velm_native_enemy_equation_hook, velm_s15_kind337_hover)                     \
    X(kDropperRiseSite, 0x80222490, velm_native_enemy_equation_hook, velm_s15_kind337_hover)                    \
    X(kDropperReleaseBrakeSite, 0x802225D0, velm_native_enemy_equation_hook, velm_s15_kind337_release)          \
    X(kDropperReleaseFrameSite, 0x80222710, velm_native_animation_frame_reached, velm_s15_kind337_release)      \
    X(kDropperReleaseRiseSite, 0x80222898, velm_native_enemy_equation_hook, velm_s15_kind337_release)           \
    X(kDropperFallSpinSite, 0x80222A0C, velm_native_enemy_equation_hook, velm_s15_kind337_flip_fall)            \
    X(kDropperFallRollSite, 0x80222A50, velm_native_enemy_equation_hook, velm_s15_kind337_flip_fall)            \
    X(kDropperChildShrinkSite, 0x80222BEC, velm_native_enemy_equation_hook, velm_s15_kind338_follow_and_shrink) \
    /* Kinds 339 and 340, f0 the heading, the height, the tilt, the pitch or the scale to be stored. */         \
    X(kTrailerSwingSite, 0x8022308C, velm_native_enemy_equation_hook, velm_s15_kind339_weave)                   \
    X(kTrailerSwingWrapSite, 0x802230AC, velm_native_enemy_equation_hook, velm_s15_kind339_weave)               \
    X(kTrailerHeadingSite, 0x802230FC, velm_native_enemy_equation_hook, velm_s15_kind339_weave)                 \
    X(kTrailerTurnSite, 0x80223124, velm_native_enemy_equation_hook, velm_s15_kind339_weave)                    \
    X(kTrailerHeightSite, 0x80223224, velm_native_enemy_equation_hook, velm_s15_kind339_weave)                  \
    X(kTrailerYawSite, 0x802233D8, velm_native_enemy_equation_hook, velm_s15_kind339_weave)                     \
    X(kTrailerSinkTiltSite, 0x80223480, velm_native_enemy_equation_hook, velm_s15_kind339_sink_out)             \
    X(kDriftSwingSite, 0x802237A0, velm_native_enemy_equation_hook, velm_s15_kind340_drift)                     \
    X(kDriftPitchSite, 0x802237BC, velm_native_enemy_equation_hook, velm_s15_kind340_drift)                     \
    X(kDriftPulseShrinkXSite, 0x802237F4, velm_native_enemy_equation_hook, velm_s15_kind340_drift)              \
    X(kDriftPulseShrinkYSite, 0x80223818, velm_native_enemy_equation_hook, velm_s15_kind340_drift)              \
    X(kDriftPulseGrowXSite, 0x80223848, velm_native_enemy_equation_hook, velm_s15_kind340_drift)                \
    X(kDriftPulseGrowYSite, 0x8022386C, velm_native_enemy_equation_hook, velm_s15_kind340_drift)

namespace game::section15::site {
#define VELM_NAME_HOOK_SITE(name, key, hook, routine) inline constexpr std::uint32_t name = key;
VELM_SECTION15_HOOK_SITES(VELM_NAME_HOOK_SITE)
#undef VELM_NAME_HOOK_SITE
}  // namespace game::section15::site
