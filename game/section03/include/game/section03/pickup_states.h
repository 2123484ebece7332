#pragma once
// The pickups, object kinds 111 to 128: their creation, their common contact routine and the state
// machine all eighteen kinds share (idle, carried, scatter, grow, rise, shrink, spin-out, ring; the
// collected state is pickup_collection.h). Stage objects and the object library set the states
// from outside; each state's first-frame set-up runs once per entry, guarded by the work block's
// state-started byte.

#include "game/function_table.h"
#include "game/section03/object_motion.h"
#include "game/section03/object_pool.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_PICKUP_STATES(F, ALIAS)                       \
    /* a0 record: a pickup takes its kind's scale. */                \
    F(velm_pickup_apply_kind_scale, 0x801EB8A0, 0x58)                \
    /* a0 description list, a1 ring flag (s16) -> v0 record or 0. */ \
    F(velm_pickup_create, 0x801EB8F8, 0x140)                         \
    F(velm_pickup_contact_default, 0x801EBA38, 0x64)                 \
    F(velm_pickup_state_idle, 0x801EBA9C, 0x38)                      \
    F(velm_pickup_state_carried, 0x801EBAD4, 0x1EC)                  \
    /* -> f0 the new height. */                                      \
    F(velm_object_wander_step, 0x801EBCC0, 0x21C)                    \
    F(velm_pickup_state_grow, 0x801EBEDC, 0xEC)                      \
    F(velm_pickup_state_rise, 0x801EBFC8, 0x108)                     \
    F(velm_pickup_state_shrink, 0x801EC0D0, 0xC4)                    \
    F(velm_pickup_state_spin_out, 0x801EC194, 0x114)                 \
    F(velm_pickup_state_ring, 0x801EC2A8, 0x2F0)                     \
    F(velm_s3_core_801EC7D0, 0x801EC7D0, 0xCC)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_PICKUP_STATES)

// The blocking direction of the last move guard, which the bounces read.
VELM_FUNCTION_NAME_ALIAS(section03, velm_world_frame_pattern, velm_move_guard_pattern)

namespace game::section03 {

constexpr std::int16_t kFirstPickupKind = 111;
constexpr std::int16_t kLastPickupKind = 128;
// Each pickup kind's scale, from the first pickup kind on: the table's halfword times the factor.
constexpr std::uint32_t kPickupKindScales = 0x801FC730;
constexpr std::uint32_t kPickupKindScaleFactor = 0x802116A0;

namespace pickup_state {
constexpr std::int32_t kIdle = 1;
constexpr std::int32_t kCarried = 2;
constexpr std::int32_t kScatter = 3;
constexpr std::int32_t kGrow = 4;
constexpr std::int32_t kRise = 5;
constexpr std::int32_t kShrink = 6;
constexpr std::int32_t kSpinOut = 7;
constexpr std::int32_t kRing = 8;
constexpr std::int32_t kCollected = 10;
}  // namespace pickup_state

// The rise ends at this height, and the shrink, by this double step a tick, at this scale; the
// preview stops a rising or shrinking pickup's motion at the same ends.
constexpr float kRiseTop = 250.0f;
constexpr std::uint32_t kShrinkStep = 0x802116B0;
constexpr float kShrinkEnd = 2.0f;

// A pickup's uses of its work block beyond the generic fields.
struct velm_pickup_work : velm_object_work {
    using velm_object_work::velm_object_work;

    // The scale x at creation, kept up to date by the rise and the shrink.
    GuestField<float> base_scale{this, 0x30};
    // The event flag of a one-time pickup, or the ring's target angle.
    GuestField<std::int16_t> parameter{this, 0x44};
    // The spin-out's step, and the same word as the collected pickup's and a burst piece's part scale.
    GuestField<float> spin_step{this, 0x58};
    GuestField<float> part_scale_58{this, 0x58};
    // The spin-out's part scale; a burst piece's orbit radius.
    GuestField<float> part_scale{this, 0x5C};
    GuestField<float> orbit_radius{this, 0x5C};
    // A twinkle's point: its parent's position at its first frame.
    GuestArrayField<float, 3> twinkle_point{this, 0x58};
};

// The pickup's twinkles: kind 129, created as its children 0 to 2 by a pickup with the ring flag.
constexpr std::uint32_t kTwinkleList = 0x801FC93C;
constexpr std::int32_t kTwinkles = 3;

// The doubles of the pickups' states: the reveal's growth per tick, the spin's acceleration and
// shrink step, and the ring flight's turns on its way and on its circle.
namespace pickup_doubles {
inline constexpr std::uint32_t kGrowRadians = 0x802116A8;
inline constexpr std::uint32_t kSpinAcceleration = 0x802116B8;
inline constexpr std::uint32_t kSpinShrinkStep = 0x802116C0;
inline constexpr std::uint32_t kRingFlightRadians = 0x802116C8;
inline constexpr std::uint32_t kRingCircleRadians = 0x802116D0;
}  // namespace pickup_doubles

}  // namespace game::section03
