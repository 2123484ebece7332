#pragma once
// Section 43's native hook sites that hand the hook a site key: the guest address of the store that
// follows, by which the native enemy layer knows the value stored there. One line per site: the
// key's name, the key, the hook, and the routine the site lies in. Every value is in f0 but the
// vent's shaken height, in f2.

#include "game/section43/functions.h"

// name, site key, hook, routine
#define VELM_SECTION43_HOOK_SITES(X)                                                                 \
    /* Kind 322 swallowed: the glide to the front point, then the pull in, sinking and shrinking. */ \
    X(kGlideXSite, 0x8022DB18, velm_native_enemy_equation_hook, velm_s43_kind322_state2)             \
    X(kGlideZSite, 0x8022DB40, velm_native_enemy_equation_hook, velm_s43_kind322_state2)             \
    X(kSinkSite, 0x8022DB80, velm_native_enemy_equation_hook, velm_s43_kind322_state2)               \
    X(kPullXSite, 0x8022DB8C, velm_native_enemy_equation_hook, velm_s43_kind322_state2)              \
    X(kShrinkXSite, 0x8022DBBC, velm_native_enemy_equation_hook, velm_s43_kind322_state2)            \
    X(kShrinkYSite, 0x8022DBC8, velm_native_enemy_equation_hook, velm_s43_kind322_state2)            \
    X(kPullZSite, 0x8022DBE0, velm_native_enemy_equation_hook, velm_s43_kind322_state2)              \
    /* Kind 323 grazing and startled: its turns and its yaw. */                                      \
    X(kGrazeTurnSite, 0x8022E218, velm_native_enemy_equation_hook, velm_s43_kind323_state101)        \
    X(kStartledTurnSite, 0x8022E264, velm_native_enemy_equation_hook, velm_s43_kind323_state101)     \
    X(kGrazerYawSite, 0x8022E498, velm_native_enemy_equation_hook, velm_s43_kind323_state101)        \
    /* Kind 324 swelling toward 2.0, then settling: x, then z and y the same. */                     \
    X(kSwellXSite, 0x8022E758, velm_native_enemy_equation_hook, velm_s43_kind324_state2)             \
    X(kSwellZSite, 0x8022E75C, velm_native_enemy_equation_hook, velm_s43_kind324_state2)             \
    X(kSwellYSite, 0x8022E764, velm_native_enemy_equation_hook, velm_s43_kind324_state2)             \
    X(kSettleXSite, 0x8022E7AC, velm_native_enemy_equation_hook, velm_s43_kind324_state2)            \
    X(kSettleZSite, 0x8022E7B0, velm_native_enemy_equation_hook, velm_s43_kind324_state2)            \
    X(kSettleYSite, 0x8022E7B4, velm_native_enemy_equation_hook, velm_s43_kind324_state2)            \
    /* Kind 395 bursting: its height shaken by the burst's count. */                                 \
    X(kShakeSite, 0x8022EBB0, velm_native_enemy_equation_hook, velm_s43_kind395_state2)              \
    /* Kind 397: its growth, x, then z and y the same; its speed; its fade. */                       \
    X(kPuffScaleXSite, 0x8022EF48, velm_native_enemy_equation_hook, velm_s43_kind397_state1)         \
    X(kPuffScaleZSite, 0x8022EF4C, velm_native_enemy_equation_hook, velm_s43_kind397_state1)         \
    X(kPuffScaleYSite, 0x8022EF50, velm_native_enemy_equation_hook, velm_s43_kind397_state1)         \
    X(kPuffSpeedSite, 0x8022EF84, velm_native_enemy_equation_hook, velm_s43_kind397_state1)          \
    X(kPuffFadeSite, 0x8022EFE8, velm_native_enemy_equation_hook, velm_s43_kind397_state1)

namespace game::section43::site {
#define VELM_NAME_HOOK_SITE(name, key, hook, routine) inline constexpr std::uint32_t name = key;
VELM_SECTION43_HOOK_SITES(VELM_NAME_HOOK_SITE)
#undef VELM_NAME_HOOK_SITE
}  // namespace game::section43::site
