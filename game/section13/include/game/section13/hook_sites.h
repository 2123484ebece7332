#pragma once
// Section 13's native hook sites that hand the hook a site key: the guest address of the store that
// follows, by which the native enemy layer knows the value stored there. One line per site: the
// key's name, the key, the hook, and the routine the site lies in. Every value is in f0.

#include "game/section13/functions.h"

// name, site key, hook, routine
#define VELM_SECTION13_HOOK_SITES(X)                                                                  \
    /* Kind 326 down: its spin about x, then its scale x, z and y shrunk alike. */                    \
    X(kTrapSpinSite, 0x8022D9F0, velm_native_enemy_equation_hook, velm_s13_kind326_state10)           \
    X(kTrapShrinkXSite, 0x8022DA04, velm_native_enemy_equation_hook, velm_s13_kind326_state10)        \
    X(kTrapShrinkZSite, 0x8022DA08, velm_native_enemy_equation_hook, velm_s13_kind326_state10)        \
    X(kTrapShrinkYSite, 0x8022DA10, velm_native_enemy_equation_hook, velm_s13_kind326_state10)        \
    /* Kind 327: its quarter turns watching and firing; down, its shaken height and its scale. */     \
    X(kWatchTurnSite, 0x8022DDA4, velm_native_enemy_equation_hook, velm_s13_kind327_state1)           \
    X(kFiringTurnSite, 0x8022E178, velm_native_enemy_equation_hook, velm_s13_kind327_state2)          \
    X(kLauncherShakeSite, 0x8022E360, velm_native_enemy_equation_hook, velm_s13_kind327_state10)      \
    X(kLauncherShrinkSite, 0x8022E498, velm_native_enemy_equation_hook, velm_s13_kind327_state10)     \
    /* Kind 328: its growth step x, z, y and its pitch turned and folded; its approach x, z, y. */    \
    X(kStraightGrowXSite, 0x8022E6A8, velm_native_enemy_equation_hook, velm_s13_kind328_state1)       \
    X(kStraightGrowZSite, 0x8022E6AC, velm_native_enemy_equation_hook, velm_s13_kind328_state1)       \
    X(kStraightGrowYSite, 0x8022E6B4, velm_native_enemy_equation_hook, velm_s13_kind328_state1)       \
    X(kStraightPitchSite, 0x8022E6C8, velm_native_enemy_equation_hook, velm_s13_kind328_state1)       \
    X(kStraightFoldedPitchSite, 0x8022E6D8, velm_native_enemy_equation_hook, velm_s13_kind328_state1) \
    X(kStraightApproachXSite, 0x8022E710, velm_native_enemy_equation_hook, velm_s13_kind328_state1)   \
    X(kStraightApproachZSite, 0x8022E714, velm_native_enemy_equation_hook, velm_s13_kind328_state1)   \
    X(kStraightApproachYSite, 0x8022E718, velm_native_enemy_equation_hook, velm_s13_kind328_state1)   \
    /* Kind 329: its grown scale held; flying, its heading, pitch, folded pitch and yaw. */           \
    X(kHeldGrowSite, 0x8022E954, velm_native_enemy_equation_hook, velm_s13_kind329_state1)            \
    X(kHomingHeadingSite, 0x8022EB14, velm_native_enemy_equation_hook, velm_s13_kind329_state1)       \
    X(kHomingPitchSite, 0x8022EB28, velm_native_enemy_equation_hook, velm_s13_kind329_state1)         \
    X(kHomingFoldedPitchSite, 0x8022EB40, velm_native_enemy_equation_hook, velm_s13_kind329_state1)   \
    X(kHomingYawSite, 0x8022EB48, velm_native_enemy_equation_hook, velm_s13_kind329_state1)           \
    /* Objects 493 and 494 vanishing: their scale after the step. */                                  \
    X(kKind493ShrinkSite, 0x8022ED94, velm_native_enemy_equation_hook, velm_s13_kind493_state100)     \
    X(kKind494ShrinkSite, 0x8022EF48, velm_native_enemy_equation_hook, velm_s13_kind494_state100)

namespace game::section13::site {
#define VELM_NAME_HOOK_SITE(name, key, hook, routine) inline constexpr std::uint32_t name = key;
VELM_SECTION13_HOOK_SITES(VELM_NAME_HOOK_SITE)
#undef VELM_NAME_HOOK_SITE
}  // namespace game::section13::site
