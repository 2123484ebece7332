#pragma once
// Section 41's native hook sites that hand the hook a site key: the guest address of the store that
// follows, by which the native enemy layer knows the value stored there. One line per site: the
// key's name, the key, the hook, and the routine the site lies in. Every value is in f0.

#include "game/section41/functions.h"

// name, site key, hook, routine
#define VELM_SECTION41_HOOK_SITES(X)                                                                 \
    /* Kind 274 rolling: its speed's steps, its yaw after the heading and its roll. */               \
    X(kChaserSpeedUpSite, 0x8022DBBC, velm_native_enemy_equation_hook, velm_s41_kind274_state2)      \
    X(kChaserSlowDownSite, 0x8022DC18, velm_native_enemy_equation_hook, velm_s41_kind274_state2)     \
    X(kChaserYawSite, 0x8022DD1C, velm_native_enemy_equation_hook, velm_s41_kind274_state2)          \
    X(kChaserRollSite, 0x8022DD38, velm_native_enemy_equation_hook, velm_s41_kind274_state2)         \
    /* Kind 275 rolling, aiming and charging. */                                                     \
    X(kShooterSpeedUpSite, 0x8022E3C0, velm_native_enemy_equation_hook, velm_s41_kind275_state2)     \
    X(kShooterBumpedSlowSite, 0x8022E434, velm_native_enemy_equation_hook, velm_s41_kind275_state2)  \
    X(kShooterStopSite, 0x8022E4DC, velm_native_enemy_equation_hook, velm_s41_kind275_state2)        \
    X(kShooterRollYawSite, 0x8022E514, velm_native_enemy_equation_hook, velm_s41_kind275_state2)     \
    X(kShooterRollSite, 0x8022E544, velm_native_enemy_equation_hook, velm_s41_kind275_state2)        \
    X(kRecoilRollStepSite, 0x8022EC58, velm_native_enemy_equation_hook, velm_s41_remaining_8022E6C0) \
    X(kRecoilSpeedSite, 0x8022EC70, velm_native_enemy_equation_hook, velm_s41_remaining_8022E6C0)    \
    X(kAimYawSite, 0x8022ED18, velm_native_enemy_equation_hook, velm_s41_remaining_8022E6C0)         \
    X(kAimRollSite, 0x8022ED58, velm_native_enemy_equation_hook, velm_s41_remaining_8022E6C0)        \
    X(kSpinYawSite, 0x8022EEFC, velm_native_enemy_equation_hook, velm_s41_kind275_state4)            \
    X(kChargeSpeedSite, 0x8022EF68, velm_native_enemy_equation_hook, velm_s41_kind275_state4)        \
    X(kChargeRollSite, 0x8022F090, velm_native_enemy_equation_hook, velm_s41_kind275_state4)         \
    /* Kind 539 struck: its scale blended toward the target, x, then z and y the same. */            \
    X(kStruckScaleXSite, 0x8022FCD0, velm_native_enemy_equation_hook, velm_s41_kind539_state2)       \
    X(kStruckScaleZSite, 0x8022FCD4, velm_native_enemy_equation_hook, velm_s41_kind539_state2)       \
    X(kStruckScaleYSite, 0x8022FCD8, velm_native_enemy_equation_hook, velm_s41_kind539_state2)       \
    /* Kind 373: its growth and shrink, x, y and z the same; its part's scale; its bob. */           \
    X(kSegmentGrowXSite, 0x80230C1C, velm_native_enemy_equation_hook, velm_s41_kind373_state1)       \
    X(kSegmentGrowYSite, 0x80230C24, velm_native_enemy_equation_hook, velm_s41_kind373_state1)       \
    X(kSegmentGrowZSite, 0x80230C28, velm_native_enemy_equation_hook, velm_s41_kind373_state1)       \
    X(kSegmentShrinkXSite, 0x80230CD0, velm_native_enemy_equation_hook, velm_s41_kind373_state1)     \
    X(kSegmentShrinkYSite, 0x80230CD8, velm_native_enemy_equation_hook, velm_s41_kind373_state1)     \
    X(kSegmentShrinkZSite, 0x80230CDC, velm_native_enemy_equation_hook, velm_s41_kind373_state1)     \
    X(kSegmentPartScaleSite, 0x80230D14, velm_native_enemy_equation_hook, velm_s41_kind373_state1)   \
    X(kSegmentBobUpSite, 0x80230F10, velm_native_enemy_equation_hook, velm_s41_kind373_state1)       \
    X(kSegmentBobDownSite, 0x80230F50, velm_native_enemy_equation_hook, velm_s41_kind373_state1)     \
    /* Kind 581 scaling away: its scale after the step. */                                           \
    X(kScaleAwaySite, 0x802312CC, velm_native_enemy_equation_hook, velm_s41_kind581_state100)

namespace game::section41::site {
#define VELM_NAME_HOOK_SITE(name, key, hook, routine) inline constexpr std::uint32_t name = key;
VELM_SECTION41_HOOK_SITES(VELM_NAME_HOOK_SITE)
#undef VELM_NAME_HOOK_SITE
}  // namespace game::section41::site
