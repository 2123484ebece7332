#pragma once
// Section 12's native hook sites that hand the hook a site key: the guest address by which the
// native enemy layer knows the formula stored there. One line per site: the key's name, the key,
// the hook, and the routine the site lies in.

#include "game/section12/functions.h"

// name, site key, hook, routine
#define VELM_SECTION12_HOOK_SITES(X)                                                                   \
    /* Kind 559, f0 its height bobbing about its creation height. */                                   \
    X(kBobHeightSite, 0x8023ED88, velm_native_enemy_equation_hook, velm_s12_8023EC68)                  \
    /* Kind 582: f0 its pulse's scale x, z and y; a2 its model's scale; f0 its spin about x. */        \
    X(kPulseScaleXSite, 0x8023F520, velm_native_enemy_equation_hook, velm_s12_8023F44C)                \
    X(kPulseScaleZSite, 0x8023F528, velm_native_enemy_equation_hook, velm_s12_8023F44C)                \
    X(kPulseScaleYSite, 0x8023F52C, velm_native_enemy_equation_hook, velm_s12_8023F44C)                \
    X(kPulseModelSite, 0x8023F55C, velm_native_enemy_equation_hook, velm_s12_8023F44C)                 \
    X(kSpinSite, 0x8023F658, velm_native_enemy_equation_hook, velm_s12_8023F61C)                       \
    /* Kind 583: f0 the swell's scale y; f0 the squash's scale x, f2 its copy to z, f2 its scale y; */ \
    /* f0 the model's scale shrinking. */                                                              \
    X(kSwellHeightSite, 0x8023F7D4, velm_native_enemy_equation_hook, velm_s12_8023F6AC)                \
    X(kSquashWidthSite, 0x8023F878, velm_native_enemy_equation_hook, velm_s12_8023F6AC)                \
    X(kSquashDepthSite, 0x8023F88C, velm_native_enemy_equation_hook, velm_s12_8023F6AC)                \
    X(kSquashHeightSite, 0x8023F8BC, velm_native_enemy_equation_hook, velm_s12_8023F6AC)               \
    X(kShrinkScaleSite, 0x8023F98C, velm_native_enemy_equation_hook, velm_s12_8023F6AC)

namespace game::section12::site {
#define VELM_NAME_HOOK_SITE(name, key, hook, routine) inline constexpr std::uint32_t name = key;
VELM_SECTION12_HOOK_SITES(VELM_NAME_HOOK_SITE)
#undef VELM_NAME_HOOK_SITE
}  // namespace game::section12::site
