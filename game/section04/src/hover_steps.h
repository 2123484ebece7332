#pragma once
// What section 4's hovering kinds share: the drift under pushes of kinds 341 and 297, and the sleep
// of kinds 341 and 342, the bob above the floor while asleep and the settle toward it on the
// waking tick, after which the kind's state 2 starts.

#include "game/stage_overlays/enemy_frame.h"

#include <cstdint>

namespace game::section04 {

// A push (contact or wall) sets speed 7 and the knock-back flag; the speed then drops by 1 a tick
// (stored at `slowing_site`) until it is 0, when the heading returns to the yaw. Between, the
// velocity follows the pitch and the heading.
void drift_with_pushes(const game::stage_overlays::EnemyKind& k, const GuestField<std::int16_t>& knocked,
                       std::uint32_t slowing_site);

struct HoverBob {
    // Overlay doubles: the phase's degrees as the sine's argument, the share of the way settled.
    std::uint32_t phase_factor;
    std::uint32_t settle_factor;
    float wake_radius;
    // The equation sites of the asleep and the waking height.
    std::uint32_t asleep_site;
    std::uint32_t waking_site;
};

// Work halfword +0x34 the phase in whole degrees, +0x38 the awake flag, float +0x58 the bob.
void hover_bob(const game::stage_overlays::EnemyKind& k, const HoverBob& bob);

}  // namespace game::section04
