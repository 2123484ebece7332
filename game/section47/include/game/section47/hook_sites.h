#pragma once
// Section 47's native hook sites that hand the hook a site key: the guest address by which the
// native enemy layer knows the formula stored there. One line per site: the key's name, the key,
// the hook, and the routine the site lies in.

#include "game/section47/functions.h"

// name, site key, hook, routine
#define VELM_SECTION47_HOOK_SITES(X)                                                       \
    /* Kinds 515-517 growing: f0 scale x, z and y; f0 twice the scale into work +0x30. */  \
    X(kGrowXSite, 0x8023DFCC, velm_native_enemy_equation_hook, velm_s47_8023DE88)          \
    X(kGrowZSite, 0x8023DFD0, velm_native_enemy_equation_hook, velm_s47_8023DE88)          \
    X(kGrowYSite, 0x8023DFD8, velm_native_enemy_equation_hook, velm_s47_8023DE88)          \
    X(kGrowSizeSite, 0x8023DFF8, velm_native_enemy_equation_hook, velm_s47_8023DE88)       \
    /* Kinds 515-517 shrinking: f0 scale x, z and y; f2 twice the scale; f0 the part's. */ \
    X(kShrinkXSite, 0x8023E230, velm_native_enemy_equation_hook, velm_s47_8023E1C0)        \
    X(kShrinkZSite, 0x8023E238, velm_native_enemy_equation_hook, velm_s47_8023E1C0)        \
    X(kShrinkYSite, 0x8023E23C, velm_native_enemy_equation_hook, velm_s47_8023E1C0)        \
    X(kShrinkSizeSite, 0x8023E264, velm_native_enemy_equation_hook, velm_s47_8023E1C0)     \
    X(kPartScaleSite, 0x8023E294, velm_native_enemy_equation_hook, velm_s47_8023E1C0)      \
    /* Kind 537: f0 its swing's share; f0 its rotation about x. */                         \
    X(kSwingShareSite, 0x8023E7B0, velm_native_enemy_equation_hook, velm_s47_8023E700)     \
    X(kSwingSite, 0x8023E7D4, velm_native_enemy_equation_hook, velm_s47_8023E700)          \
    /* Kind 540: f0 its scale z; f0 its amplitude. */                                      \
    X(kPulseScaleSite, 0x8023EA70, velm_native_enemy_equation_hook, velm_s47_8023E96C)     \
    X(kPulseAmplitudeSite, 0x8023EA98, velm_native_enemy_equation_hook, velm_s47_8023E96C) \
    /* Kind 542: f0 its yaw. */                                                            \
    X(kSpinSite, 0x8023EDA8, velm_native_enemy_equation_hook, velm_s47_8023EBD8)           \
    /* Kind 567: f4 its heading; f0 its scale x, z and y. */                               \
    X(kWeaveSite, 0x8023F518, velm_native_enemy_equation_hook, velm_s47_8023F3C0)          \
    X(kWeaverGrowXSite, 0x8023F544, velm_native_enemy_equation_hook, velm_s47_8023F3C0)    \
    X(kWeaverGrowZSite, 0x8023F548, velm_native_enemy_equation_hook, velm_s47_8023F3C0)    \
    X(kWeaverGrowYSite, 0x8023F54C, velm_native_enemy_equation_hook, velm_s47_8023F3C0)

namespace game::section47::site {
#define VELM_NAME_HOOK_SITE(name, key, hook, routine) inline constexpr std::uint32_t name = key;
VELM_SECTION47_HOOK_SITES(VELM_NAME_HOOK_SITE)
#undef VELM_NAME_HOOK_SITE
}  // namespace game::section47::site
