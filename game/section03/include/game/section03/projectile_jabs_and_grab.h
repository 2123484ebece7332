#pragma once
// The player's hand-held projectiles: two jabs that reach a little farther from the hand every
// tick and end with an effect ahead of them, and the reaching grab that reaches out and back
// along its animation, turns back at the first wall and carries a touched pickup at its tip.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h). Each is a
// projectile kind's per-frame routine: a0 record, a1 work block.
#define VELM_SECTION03_PROJECTILE_JABS_AND_GRAB(F, ALIAS) \
    F(velm_projectile_update_101, 0x801CFA94, 0x1C0)      \
    F(velm_projectile_update_103, 0x801D0088, 0x1C0)      \
    F(velm_s3_core_801D05A8, 0x801D05A8, 0x3BC)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_PROJECTILE_JABS_AND_GRAB)

namespace game::section03 {

// The doubles of the module's data these routines read: each jab's model-scale step and
// degree-to-radian factor, and the grab's mirror factor and its two degree-to-radian factors.
constexpr std::uint32_t kJab101ScaleStep = 0x80210880;
constexpr std::uint32_t kJab101Radians = 0x80210878;
constexpr std::uint32_t kJab103ScaleStep = 0x80210890;
constexpr std::uint32_t kJab103Radians = 0x80210888;
constexpr std::uint32_t kGrabMirrorFactor = 0x80210960;
constexpr std::uint32_t kGrabEffectRadians = 0x80210968;
constexpr std::uint32_t kGrabHoldRadians = 0x80210970;

// The reaching grab's states.
enum GrabState : std::int16_t {
    kGrabReaching = 0,
    kGrabStopped = 1,
    kGrabHolding = 2,
    kGrabEffectMade = 10,
};

// The contact partner type of a pickup (kinds 111 to 128), which the grab takes hold of.
constexpr std::int16_t kContactPickup = 16;

}  // namespace game::section03
