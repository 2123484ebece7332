#pragma once
// Kinds 297 and 298, the throwers, and kind 299, their projectile. Kind 297 hovers 300 above the
// floor with a slow bob, drifts, closes in and backs off; kind 298 sits 200 above the floor and
// hops straight up. Both create a projectile as their child and release it at frame 24 of their
// attack. The projectile rides at its thrower's hand growing, then flies at the player weaving.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION04_THROWERS(F, ALIAS)              \
    F(velm_s4_kind297_spawn, 0x80220D24, 0xB4)         \
    F(velm_s4_kind297_contact, 0x80220DD8, 0xB0)       \
    F(velm_s4_kind297_idle, 0x80220E88, 0x1A0)         \
    F(velm_s4_kind297_approach, 0x80221028, 0x1F4)     \
    F(velm_s4_kind297_attack, 0x8022121C, 0x3AC)       \
    F(velm_s4_kind297_defeated_spin, 0x802215C8, 0xEC) \
    F(velm_s4_kind297_knocked_away, 0x802216B4, 0x1E4) \
    F(velm_s4_demo_80221898, 0x80221898, 0x188)        \
    F(velm_s4_kind298_spawn, 0x80221A20, 0xB4)         \
    ALIAS(velm_s4_kind297_contact, 0x80221AD4, 0xB0)   \
    F(velm_s4_kind298_idle, 0x80221B84, 0xFC)          \
    F(velm_s4_kind298_hop, 0x80221C80, 0x160)          \
    F(velm_s4_kind298_attack, 0x80221DE0, 0x334)       \
    F(velm_s4_kind298_defeated_spin, 0x80222114, 0xEC) \
    F(velm_s4_kind298_knocked_away, 0x80222200, 0x1E4) \
    F(velm_s4_demo_802223E4, 0x802223E4, 0x8C)         \
    F(velm_s4_kind299_flight, 0x802224F0, 0x54C)       \
    F(velm_s4_kind299_behaviour, 0x80222A74, 0x54)

VELM_SECTION_FUNCTIONS(section04, VELM_SECTION04_THROWERS)

namespace game::section04 {

enum ThrowerState : std::int32_t {
    kThrowerIdle = 1,
    kThrowerMove = 2,
    kThrowerThrow = 3,
    kThrowerKnockedAway = 11,
};
constexpr std::int32_t kProjectileRiding = 1;

// Overlay data of the throwers.
constexpr std::uint32_t kKind297List = 0x80224564;
constexpr std::uint32_t kKind298List = 0x802245A0;
constexpr std::uint32_t kKind297Script = 0x80224558;
constexpr std::uint32_t kKind298Script = 0x80224594;
constexpr std::uint32_t kThrowerProjectile = 0x802245C8;
constexpr std::uint32_t kKind297ScaleFloor = 0x80224670;
constexpr std::uint32_t kKind297ShrinkStep = 0x80224678;
constexpr std::uint32_t kKind298ScaleFloor = 0x802246B8;
constexpr std::uint32_t kKind298ShrinkStep = 0x802246C0;
constexpr std::uint32_t kKind297BobFactor = 0x802246B0;
constexpr std::uint32_t kKind297StateJumps = 0x80224680;
constexpr std::uint32_t kKind298StateJumps = 0x802246C8;
// Overlay doubles of the projectile: the growth limit and steps while it rides, and the weave.
constexpr std::uint32_t kProjectileGrowthLimit = 0x802246F8;
constexpr std::uint32_t kProjectileScaleStep = 0x80224700;
constexpr std::uint32_t kProjectilePartScaleStep = 0x80224708;
constexpr std::uint32_t kProjectileWeaveFactor = 0x80224710;
constexpr std::uint32_t kProjectileMirroredWeaveFactor = 0x80224718;
constexpr std::uint32_t kProjectilePitchWeaveFactor = 0x80224720;

}  // namespace game::section04
