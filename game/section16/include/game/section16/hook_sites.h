#pragma once
// Section 16's native hook sites that hand the hook a site key: the guest address of the store that
// follows, by which the native enemy layer knows the value stored there. One line per site: the
// key's name, the key, the hook, and the routine the site lies in. A site the routine reaches on two
// branches is one line: each branch makes its own call before its own store.

#include "game/section16/functions.h"

// name, site key, hook, routine
#define VELM_SECTION16_HOOK_SITES(X)                                                                  \
    /* Kind 325 turning back, f0 the yaw. */                                                          \
    X(kWalkerTurnSite, 0x8022D8E8, velm_native_enemy_equation_hook, velm_s16_kind325_state1)          \
    /* The ferry: its half-turn at a landing and its turn toward a waypoint, f0 the yaw. */           \
    X(kFerryHalfTurnSite, 0x8022DD34, velm_native_enemy_equation_hook, velm_s16_kind512_state1)       \
    X(kFerryTurnSite, 0x8022DEF0, velm_native_enemy_equation_hook, velm_s16_kind512_state1)           \
    /* Kind 366: the wander, the chase, the shoot and the down states, f0 the value stored. */        \
    X(kHoverWanderTurnSite, 0x8022E18C, velm_native_enemy_equation_hook, velm_s16_kind366_state1)     \
    X(kHoverWanderSpeedUpSite, 0x8022E1EC, velm_native_enemy_equation_hook, velm_s16_kind366_state1)  \
    X(kHoverWanderRecoilSite, 0x8022E21C, velm_native_enemy_equation_hook, velm_s16_kind366_state1)   \
    X(kHoverWanderYawSite, 0x8022E320, velm_native_enemy_equation_hook, velm_s16_kind366_state1)      \
    X(kHoverChaseHeadingSite, 0x8022E3F4, velm_native_enemy_equation_hook, velm_s16_kind366_state2)   \
    X(kHoverChaseSpeedUpSite, 0x8022E480, velm_native_enemy_equation_hook, velm_s16_kind366_state2)   \
    X(kHoverChaseRecoilSite, 0x8022E4B0, velm_native_enemy_equation_hook, velm_s16_kind366_state2)    \
    X(kHoverChaseReaimSite, 0x8022E508, velm_native_enemy_equation_hook, velm_s16_kind366_state2)     \
    X(kHoverChaseYawSite, 0x8022E5EC, velm_native_enemy_equation_hook, velm_s16_kind366_state2)       \
    X(kHoverShootHeadingSite, 0x8022E678, velm_native_enemy_equation_hook, velm_s16_kind366_state3)   \
    X(kHoverShootBrakeSite, 0x8022E6D8, velm_native_enemy_equation_hook, velm_s16_kind366_state3)     \
    X(kHoverShootRecoilSite, 0x8022E884, velm_native_enemy_equation_hook, velm_s16_kind366_state3)    \
    X(kHoverShootYawSite, 0x8022E970, velm_native_enemy_equation_hook, velm_s16_kind366_state3)       \
    X(kHoverDownTiltXSite, 0x8022EB2C, velm_native_enemy_equation_hook, velm_s16_kind366_state10)     \
    X(kHoverDownTiltZSite, 0x8022EB44, velm_native_enemy_equation_hook, velm_s16_kind366_state10)     \
    X(kHoverDownYawSite, 0x8022EC2C, velm_native_enemy_equation_hook, velm_s16_kind366_state10)       \
    /* Kind 368: the same states, its chase in three dimensions with its pitch. */                    \
    X(kLeaperWanderTurnSite, 0x8022F1C8, velm_native_enemy_equation_hook, velm_s16_kind368_state2)    \
    X(kLeaperWanderSpeedUpSite, 0x8022F228, velm_native_enemy_equation_hook, velm_s16_kind368_state2) \
    X(kLeaperWanderRecoilSite, 0x8022F258, velm_native_enemy_equation_hook, velm_s16_kind368_state2)  \
    X(kLeaperWanderYawSite, 0x8022F35C, velm_native_enemy_equation_hook, velm_s16_kind368_state2)     \
    X(kLeaperChasePitchSite, 0x8022F424, velm_native_enemy_equation_hook, velm_s16_kind368_state3)    \
    X(kLeaperChaseHeadingSite, 0x8022F460, velm_native_enemy_equation_hook, velm_s16_kind368_state3)  \
    X(kLeaperChaseSpeedUpSite, 0x8022F504, velm_native_enemy_equation_hook, velm_s16_kind368_state3)  \
    X(kLeaperChaseRecoilSite, 0x8022F534, velm_native_enemy_equation_hook, velm_s16_kind368_state3)   \
    X(kLeaperChaseReaimSite, 0x8022F58C, velm_native_enemy_equation_hook, velm_s16_kind368_state3)    \
    X(kLeaperChaseYawSite, 0x8022F720, velm_native_enemy_equation_hook, velm_s16_kind368_state3)      \
    X(kLeaperShootHeadingSite, 0x8022F7B0, velm_native_enemy_equation_hook, velm_s16_kind368_state4)  \
    X(kLeaperShootBrakeSite, 0x8022F810, velm_native_enemy_equation_hook, velm_s16_kind368_state4)    \
    X(kLeaperShootRecoilSite, 0x8022F9BC, velm_native_enemy_equation_hook, velm_s16_kind368_state4)   \
    X(kLeaperShootYawSite, 0x8022FAA8, velm_native_enemy_equation_hook, velm_s16_kind368_state4)      \
    X(kLeaperDownTiltXSite, 0x8022FC64, velm_native_enemy_equation_hook, velm_s16_kind368_state10)    \
    X(kLeaperDownTiltZSite, 0x8022FC7C, velm_native_enemy_equation_hook, velm_s16_kind368_state10)    \
    X(kLeaperDownYawSite, 0x8022FD64, velm_native_enemy_equation_hook, velm_s16_kind368_state10)      \
    /* The homing shots: heading, pitch, then the record's yaw and rotation about x. */               \
    X(kShotHeadingSite, 0x8022FF50, velm_native_enemy_equation_hook, velm_s16_kind369_state1)         \
    X(kShotPitchSite, 0x8022FF68, velm_native_enemy_equation_hook, velm_s16_kind369_state1)           \
    X(kShotYawSite, 0x8022FF6C, velm_native_enemy_equation_hook, velm_s16_kind369_state1)             \
    X(kShotRotationSite, 0x8022FF74, velm_native_enemy_equation_hook, velm_s16_kind369_state1)        \
    X(kFastShotHeadingSite, 0x80230754, velm_native_enemy_equation_hook, velm_s16_kind384_state1)     \
    X(kFastShotPitchSite, 0x8023076C, velm_native_enemy_equation_hook, velm_s16_kind384_state1)       \
    X(kFastShotYawSite, 0x80230770, velm_native_enemy_equation_hook, velm_s16_kind384_state1)         \
    X(kFastShotRotationSite, 0x80230778, velm_native_enemy_equation_hook, velm_s16_kind384_state1)    \
    /* The mounted shooter facing the player: heading, then yaw. */                                   \
    X(kMountedHeadingSite, 0x8023031C, velm_native_enemy_equation_hook, velm_s16_kind382_state1)      \
    X(kMountedYawSite, 0x80230320, velm_native_enemy_equation_hook, velm_s16_kind382_state1)          \
    /* Kind 386 growing and shrinking: scale x, then z and y the same. */                             \
    X(kPropGrowXSite, 0x80230D78, velm_native_enemy_equation_hook, velm_s16_kind386_state100)         \
    X(kPropGrowZSite, 0x80230D80, velm_native_enemy_equation_hook, velm_s16_kind386_state100)         \
    X(kPropGrowYSite, 0x80230D84, velm_native_enemy_equation_hook, velm_s16_kind386_state100)         \
    X(kPropShrinkXSite, 0x80230E60, velm_native_enemy_equation_hook, velm_s16_kind386_state100)       \
    X(kPropShrinkZSite, 0x80230E68, velm_native_enemy_equation_hook, velm_s16_kind386_state100)       \
    X(kPropShrinkYSite, 0x80230E6C, velm_native_enemy_equation_hook, velm_s16_kind386_state100)       \
    /* Kind 398: the decaying rate when down; the circle's angle, x, z and yaw. */                    \
    X(kCirclerDecaySite, 0x80231730, velm_native_enemy_equation_hook, velm_s16_kind398_state10)       \
    X(kCirclerAngleSite, 0x80231830, velm_native_enemy_equation_hook, velm_s16_kind398_behaviour)     \
    X(kCirclerXSite, 0x8023184C, velm_native_enemy_equation_hook, velm_s16_kind398_behaviour)         \
    X(kCirclerZSite, 0x8023187C, velm_native_enemy_equation_hook, velm_s16_kind398_behaviour)         \
    X(kCirclerYawSite, 0x802318DC, velm_native_enemy_equation_hook, velm_s16_kind398_behaviour)

namespace game::section16::site {
#define VELM_NAME_HOOK_SITE(name, key, hook, routine) inline constexpr std::uint32_t name = key;
VELM_SECTION16_HOOK_SITES(VELM_NAME_HOOK_SITE)
#undef VELM_NAME_HOOK_SITE
}  // namespace game::section16::site
