#pragma once
// Section 30's native hook sites that hand the hook a site key: the guest address by which the
// native enemy layer knows the formula stored there. One line per site: the key's name, the key,
// the hook, and the routine the site lies in.

#include "game/section30/functions.h"

// name, site key, hook, routine
#define VELM_SECTION30_HOOK_SITES(X)                                                                    \
    /* Kind 348, f0 the turned heading, the speed braking after a bump, the yaw, the charge speed. */   \
    X(kLeaderTurnSite, 0x8021DBC4, velm_native_enemy_equation_hook, velm_s30_k348_patrol)               \
    X(kLeaderBrakeSite, 0x8021DBF4, velm_native_enemy_equation_hook, velm_s30_k348_patrol)              \
    X(kLeaderYawSite, 0x8021DCA0, velm_native_enemy_equation_hook, velm_s30_k348_patrol)                \
    X(kLeaderChargeSpeedSite, 0x8021DF44, velm_native_enemy_equation_hook, velm_s30_k348_charge)        \
    /* Kind 349, f0 the spinning yaw. */                                                                \
    X(kPairBaseSpinSite, 0x8021E7B0, velm_native_enemy_equation_hook, velm_s30_k349_dying)              \
    /* Kind 350, f0 the speed, the heading or the yaw to be stored. */                                  \
    X(kChargerRunSpeedUpSite, 0x8021EA4C, velm_native_enemy_equation_hook, velm_s30_k350_run)           \
    X(kChargerRunBrakeSite, 0x8021EA80, velm_native_enemy_equation_hook, velm_s30_k350_run)             \
    X(kChargerRunBumpSite, 0x8021EB08, velm_native_enemy_equation_hook, velm_s30_k350_run)              \
    X(kChargerRunYawSite, 0x8021EC80, velm_native_enemy_equation_hook, velm_s30_k350_run)               \
    X(kChargerTurnSite, 0x8021EE5C, velm_native_enemy_equation_hook, velm_s30_k350_patrol)              \
    X(kChargerBrakeSite, 0x8021EE8C, velm_native_enemy_equation_hook, velm_s30_k350_patrol)             \
    X(kChargerYawSite, 0x8021EFB8, velm_native_enemy_equation_hook, velm_s30_k350_patrol)               \
    X(kChargerChargeSpeedSite, 0x8021F210, velm_native_enemy_equation_hook, velm_s30_k350_charge)       \
    X(kChargerSpinSite, 0x8021F548, velm_native_enemy_equation_hook, velm_s30_k350_dying)               \
    /* Kind 351, f0 the speed, the heading or the yaw to be stored. */                                  \
    X(kBomberTurnSite, 0x8021F948, velm_native_enemy_equation_hook, velm_s30_k351_patrol)               \
    X(kBomberBrakeSite, 0x8021F978, velm_native_enemy_equation_hook, velm_s30_k351_patrol)              \
    X(kBomberYawSite, 0x8021FAA4, velm_native_enemy_equation_hook, velm_s30_k351_patrol)                \
    X(kBomberApproachSpeedSite, 0x8021FD18, velm_native_enemy_equation_hook, velm_s30_k351_attack_run)  \
    X(kBomberRunSpeedSite, 0x8021FD7C, velm_native_enemy_equation_hook, velm_s30_k351_attack_run)       \
    X(kBomberSwerveSite, 0x8021FEFC, velm_native_enemy_equation_hook, velm_s30_k351_attack_run)         \
    X(kBomberRunBrakeSite, 0x8021FF38, velm_native_enemy_equation_hook, velm_s30_k351_attack_run)       \
    X(kBomberBumpSite, 0x8021FFB8, velm_native_enemy_equation_hook, velm_s30_k351_attack_run)           \
    X(kBomberRunYawSite, 0x8022003C, velm_native_enemy_equation_hook, velm_s30_k351_attack_run)         \
    X(kBomberSpinSite, 0x802201F0, velm_native_enemy_equation_hook, velm_s30_k351_dying)                \
    /* Kind 353, f0 the yaw taken from the delay line, the entries moved down, the newest entry. */     \
    X(kFollowerYawSite, 0x802206F8, velm_native_enemy_equation_hook, velm_s30_k353_follow)              \
    X(kFollowerShiftSite, 0x80220710, velm_native_enemy_equation_hook, velm_s30_k353_follow)            \
    X(kFollowerNewestSite, 0x80220728, velm_native_enemy_equation_hook, velm_s30_k353_follow)           \
    /* Kind 320, f0 the amplitude, the roll, the speed, the heading or the yaw to be stored. */         \
    X(kBurrowerRiseSite, 0x80220AE4, velm_native_enemy_equation_hook, velm_s30_remaining_80220A10)      \
    X(kBurrowerRiseRollSite, 0x80220B5C, velm_native_enemy_equation_hook, velm_s30_remaining_80220A10)  \
    X(kBurrowerFallRollSite, 0x80220B9C, velm_native_enemy_equation_hook, velm_s30_remaining_80220A10)  \
    X(kBurrowerFallSite, 0x80220BD4, velm_native_enemy_equation_hook, velm_s30_remaining_80220A10)      \
    X(kBurrowerWalkSpeedSite, 0x80220C70, velm_native_enemy_equation_hook, velm_s30_remaining_80220A10) \
    X(kBurrowerStopSpeedSite, 0x80220CDC, velm_native_enemy_equation_hook, velm_s30_remaining_80220A10) \
    X(kBurrowerBumpSpeedSite, 0x80220E84, velm_native_enemy_equation_hook, velm_s30_remaining_80220A10) \
    X(kBurrowerTurnSite, 0x80220ED0, velm_native_enemy_equation_hook, velm_s30_remaining_80220A10)      \
    X(kBurrowerWobbleSite, 0x80220F54, velm_native_enemy_equation_hook, velm_s30_remaining_80220A10)    \
    X(kBurrowerYawSite, 0x80220F6C, velm_native_enemy_equation_hook, velm_s30_remaining_80220A10)       \
    X(kBurrowerSpinSite, 0x80221070, velm_native_enemy_equation_hook, velm_s30_k320_dying)

namespace game::section30::site {
#define VELM_NAME_HOOK_SITE(name, key, hook, routine) inline constexpr std::uint32_t name = key;
VELM_SECTION30_HOOK_SITES(VELM_NAME_HOOK_SITE)
#undef VELM_NAME_HOOK_SITE
}  // namespace game::section30::site
