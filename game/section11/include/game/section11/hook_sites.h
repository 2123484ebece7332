#pragma once
// Section 11's native hook sites that hand the hook a site key: the guest address of the store that
// follows, by which the native enemy layer knows the value stored there. One line per site: the
// key's name, the key, the hook, and the routine the site lies in.

#include "game/section11/functions.h"

// name, site key, hook, routine
#define VELM_SECTION11_HOOK_SITES(X)                                                                     \
    /* Kind 318, f0 the yaw, heading or pitch to be stored. */                                           \
    X(kChargerLookYawSite, 0x8022D92C, velm_native_enemy_equation_hook, velm_s11_kind318_state1)         \
    X(kChargerSteerHeadingSite, 0x8022DA38, velm_native_enemy_equation_hook, velm_s11_kind318_state1)    \
    X(kChargerSteerYawSite, 0x8022DA3C, velm_native_enemy_equation_hook, velm_s11_kind318_state1)        \
    X(kChargerChaseHeadingSite, 0x8022DC44, velm_native_enemy_equation_hook, velm_s11_kind318_state2)    \
    X(kChargerChaseYawSite, 0x8022DCDC, velm_native_enemy_equation_hook, velm_s11_kind318_state2)        \
    X(kChargerTipSite, 0x8022DE40, velm_native_enemy_equation_hook, velm_s11_kind318_state10)            \
    /* Kind 319 circling: f12 the turned-away heading, f0 the rest; f20 the hover height at the */       \
    /* height correction. */                                                                             \
    X(kCircleTurnAwaySite, 0x8022E23C, velm_native_enemy_equation_hook, velm_s11_kind319_state1)         \
    X(kCircleHeadingSite, 0x8022E250, velm_native_enemy_equation_hook, velm_s11_kind319_state1)          \
    X(kCircleBobSite, 0x8022E28C, velm_native_enemy_equation_hook, velm_s11_kind319_state1)              \
    X(kCircleCorrectionSite, 0x8022E310, velm_native_enemy_equation_hook, velm_s11_kind319_state1)       \
    X(kCircleDampedCorrectionSite, 0x8022E3E0, velm_native_enemy_equation_hook, velm_s11_kind319_state1) \
    X(kCircleYawSite, 0x8022E424, velm_native_enemy_equation_hook, velm_s11_kind319_state1)              \
    /* Kind 319 diving: f2 the turned-away heading, f12 the folded pitch, f0 the rest. */                \
    X(kDiveAimSite, 0x8022E580, velm_native_enemy_equation_hook, velm_s11_kind319_state2)                \
    X(kDivePitchSite, 0x8022E634, velm_native_enemy_equation_hook, velm_s11_kind319_state2)              \
    X(kDiveTurnAwaySite, 0x8022E7CC, velm_native_enemy_equation_hook, velm_s11_kind319_state2)           \
    X(kDiveFoldedPitchSite, 0x8022E7F8, velm_native_enemy_equation_hook, velm_s11_kind319_state2)        \
    X(kDiveWrappedPitchSite, 0x8022E81C, velm_native_enemy_equation_hook, velm_s11_kind319_state2)       \
    X(kDiveHeadingSite, 0x8022E850, velm_native_enemy_equation_hook, velm_s11_kind319_state2)            \
    X(kDiveYawSite, 0x8022E880, velm_native_enemy_equation_hook, velm_s11_kind319_state2)                \
    X(kDiveRecordPitchSite, 0x8022E894, velm_native_enemy_equation_hook, velm_s11_kind319_state2)        \
    X(kFallSpinSite, 0x8022EA54, velm_native_enemy_equation_hook, velm_s11_kind319_state10)              \
    /* The splitting family, f0 the value to be stored; f2 the wobbling scale. */                        \
    X(kFamilyGrowthSite, 0x8022EFB8, velm_native_enemy_equation_hook, velm_s11_kind308_state2)           \
    X(kFamilyGrowthScaleZSite, 0x8022EFC0, velm_native_enemy_equation_hook, velm_s11_kind308_state2)     \
    X(kFamilyGrowthScaleYSite, 0x8022EFC4, velm_native_enemy_equation_hook, velm_s11_kind308_state2)     \
    X(kFamilyGrowthScaleXSite, 0x8022EFC8, velm_native_enemy_equation_hook, velm_s11_kind308_state2)     \
    X(kFamilyGrowthPartScaleSite, 0x8022F018, velm_native_enemy_equation_hook, velm_s11_kind308_state2)  \
    X(kFamilyPartScaleSite, 0x8022F0CC, velm_native_enemy_equation_hook, velm_s11_kind308_state2)        \
    X(kFamilyChaseHeadingSite, 0x8022F10C, velm_native_enemy_equation_hook, velm_s11_kind308_state2)     \
    X(kFamilyRecoilSpeedSite, 0x8022F164, velm_native_enemy_equation_hook, velm_s11_kind308_state2)      \
    X(kFamilyChaseYawSite, 0x8022F274, velm_native_enemy_equation_hook, velm_s11_kind308_state2)         \
    X(kFamilyWobbleSite, 0x8022F528, velm_native_enemy_equation_hook, velm_s11_kind308_state10)          \
    X(kFamilyWobbleScaleZSite, 0x8022F564, velm_native_enemy_equation_hook, velm_s11_kind308_state10)    \
    X(kFamilyWobbleScaleYSite, 0x8022F568, velm_native_enemy_equation_hook, velm_s11_kind308_state10)    \
    X(kFamilyWobbleScaleXSite, 0x8022F56C, velm_native_enemy_equation_hook, velm_s11_kind308_state10)    \
    /* Kind 309's entrance, f0 the value to be stored. */                                                \
    X(kEntrancePartScaleSite, 0x8022F9F0, velm_native_enemy_equation_hook, velm_s11_kind309_state4)      \
    X(kEntranceGrowthSite, 0x8022FA74, velm_native_enemy_equation_hook, velm_s11_kind309_state4)         \
    X(kEntranceScaleZSite, 0x8022FA7C, velm_native_enemy_equation_hook, velm_s11_kind309_state4)         \
    X(kEntranceScaleYSite, 0x8022FA80, velm_native_enemy_equation_hook, velm_s11_kind309_state4)         \
    X(kEntranceScaleXSite, 0x8022FA84, velm_native_enemy_equation_hook, velm_s11_kind309_state4)         \
    X(kEntranceHeadingSite, 0x8022FAC8, velm_native_enemy_equation_hook, velm_s11_kind309_state4)        \
    X(kEntranceYawSite, 0x8022FB30, velm_native_enemy_equation_hook, velm_s11_kind309_state4)            \
    /* Kind 310, f0 the position, heading or yaw to be stored. */                                        \
    X(kOrbitXSite, 0x8023004C, velm_native_enemy_equation_hook, velm_s11_kind310_state1)                 \
    X(kOrbitYSite, 0x80230068, velm_native_enemy_equation_hook, velm_s11_kind310_state1)                 \
    X(kOrbitZSite, 0x80230084, velm_native_enemy_equation_hook, velm_s11_kind310_state1)                 \
    X(kOrbitHeadingSite, 0x802300DC, velm_native_enemy_equation_hook, velm_s11_kind310_state1)           \
    X(kOrbitYawSite, 0x802300E0, velm_native_enemy_equation_hook, velm_s11_kind310_state1)               \
    X(kDropHeadingSite, 0x802301B4, velm_native_enemy_equation_hook, velm_s11_kind310_state3)            \
    X(kDropYawSite, 0x8023021C, velm_native_enemy_equation_hook, velm_s11_kind310_state3)

namespace game::section11::site {
#define VELM_NAME_HOOK_SITE(name, key, hook, routine) inline constexpr std::uint32_t name = key;
VELM_SECTION11_HOOK_SITES(VELM_NAME_HOOK_SITE)
#undef VELM_NAME_HOOK_SITE
}  // namespace game::section11::site
