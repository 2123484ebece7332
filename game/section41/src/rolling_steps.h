#pragma once
// The steps the two rolling kinds of section 41 share: the chaser's (kind 274) waiting and rolling
// mechanics, which the shooter (kind 275) takes over with its own constants.

#include "game/stage_overlays/enemy_frame.h"

#include <cstdint>

namespace game::section41 {

// The fields of the rolling state: its sub-state, its bounce count and its drop's height, then the
// upward speed of the next bounce.
struct RollingFields {
    explicit RollingFields(const game::stage_overlays::EnemyKind& k)
        : step(k.work.counter[0]), bumped(k.work.counter[1]), bounces(k.work.counter[2]), drop(k.work.value_float[4]) {}
    GuestField<std::int16_t> step;
    GuestField<std::int16_t> bumped;
    GuestField<std::int16_t> bounces;
    GuestField<float> drop;
};

// The waiting state's tick before its wake test: no motion, and 110 above the ground under it.
void rest_above_ground(const game::stage_overlays::EnemyKind& k);
// The rolling state's start after the kind has cleared its fields: in the air it drops toward the
// player, bouncing more the higher it starts (drop factor at `drop_factor`); on the ground it turns
// toward the player first; with the player not `near` it stops at once.
void start_rolling(const game::stage_overlays::EnemyKind& k, const RollingFields& f, std::uint32_t drop_factor,
                   bool near);
// The drop: at each landing a lower bounce (bounce factor at `bounce_factor`), rolling from the fourth.
void drop_and_bounce(const game::stage_overlays::EnemyKind& k, const RollingFields& f, std::uint32_t bounce_factor);
// The turn toward the player before rolling; `angle` keeps the angle between heading and player.
void turn_to_roll(const game::stage_overlays::EnemyKind& k, const RollingFields& f, const GuestField<float>& angle);
// 110 above the ground under the next position, the probe's second height where it counts; the new
// height.
float ride_above_ground(const game::stage_overlays::EnemyKind& k);
// A product of a float and an overlay double, stored as float.
float scaled_by(const game::stage_overlays::EnemyKind& k, float value, std::uint32_t factor);

}  // namespace game::section41
