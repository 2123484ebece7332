#pragma once
// Section 10's native hook sites that hand the hook a site key: the guest address by which the
// native enemy layer knows the formula stored there, or the pc of an animation-frame test. One line
// per site: the key's name, the key, the hook, and the routine the site lies in.

#include "game/section10/functions.h"

// name, site key, hook, routine
#define VELM_SECTION10_HOOK_SITES(X)                                                                  \
    /* Kinds 312 and 313, f0 the scale or the angle to be stored; the shot's frame test. */           \
    X(kSliderGrowXSite, 0x8021DB24, velm_native_enemy_equation_hook, velm_s10_kind312_move)           \
    X(kSliderGrowZSite, 0x8021DB28, velm_native_enemy_equation_hook, velm_s10_kind312_move)           \
    X(kSliderGrowYSite, 0x8021DB2C, velm_native_enemy_equation_hook, velm_s10_kind312_move)           \
    X(kSliderTurnMemorySite, 0x8021DF08, velm_native_enemy_equation_hook, velm_s10_kind312_move)      \
    X(kSliderTurnAngleSite, 0x8021E044, velm_native_enemy_equation_hook, velm_s10_kind312_move)       \
    X(kSliderTurnKeptSite, 0x8021E048, velm_native_enemy_equation_hook, velm_s10_kind312_move)        \
    X(kSliderShotFrameSite, 0x8021E158, velm_native_animation_frame_reached, velm_s10_cave_8021E064)  \
    X(kSliderAimMemorySite, 0x8021E438, velm_native_enemy_equation_hook, velm_s10_cave_8021E064)      \
    X(kSliderAimAngleSite, 0x8021E520, velm_native_enemy_equation_hook, velm_s10_cave_8021E064)       \
    X(kSliderAimKeptSite, 0x8021E524, velm_native_enemy_equation_hook, velm_s10_cave_8021E064)        \
    X(kSliderSpinSite, 0x8021E5E8, velm_native_enemy_equation_hook, velm_s10_kind312_spin_out)        \
    X(kChildGrowSite, 0x8021E730, velm_native_enemy_equation_hook, velm_s10_kind313_grow)             \
    X(kChildShrinkSite, 0x8021E834, velm_native_enemy_equation_hook, velm_s10_kind313_shrink_out)     \
    /* Kinds 314 and 315, f0 the angle, the scale, the speed or the pitch to be stored. */            \
    X(kChargerSpinSite, 0x8021EBE8, velm_native_enemy_equation_hook, velm_s10_kind314_move)           \
    X(kChargerGrowXSite, 0x8021EC30, velm_native_enemy_equation_hook, velm_s10_kind314_move)          \
    X(kChargerGrowZSite, 0x8021EC34, velm_native_enemy_equation_hook, velm_s10_kind314_move)          \
    X(kChargerGrowYSite, 0x8021EC38, velm_native_enemy_equation_hook, velm_s10_kind314_move)          \
    X(kChargerKnockSlowingSite, 0x8021EDF8, velm_native_enemy_equation_hook, velm_s10_kind314_move)   \
    X(kChargerYawSite, 0x8021EEEC, velm_native_enemy_equation_hook, velm_s10_kind314_move)            \
    X(kChargerShotFrameSite, 0x8021F088, velm_native_animation_frame_reached, velm_s10_cave_8021EF04) \
    X(kChargerAttackYawSite, 0x8021F2CC, velm_native_enemy_equation_hook, velm_s10_cave_8021EF04)     \
    X(kChargerSpinOutSite, 0x8021F364, velm_native_enemy_equation_hook, velm_s10_kind314_spin_out)    \
    X(kShotHomingSite, 0x8021F6EC, velm_native_enemy_equation_hook, velm_s10_kind315_fly)

namespace game::section10::site {
#define VELM_NAME_HOOK_SITE(name, key, hook, routine) inline constexpr std::uint32_t name = key;
VELM_SECTION10_HOOK_SITES(VELM_NAME_HOOK_SITE)
#undef VELM_NAME_HOOK_SITE
}  // namespace game::section10::site
