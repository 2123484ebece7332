#pragma once
// What section 15's kinds share: the defeat of the fliers 330 and 331, a jump with the animation
// stopped and the roll eased toward upside down, destroyed with its drop when it lands; and the
// drift of the resting kinds 332 and 334 when a contact or a wall pushes them.

#include "game/stage_overlays/enemy_frame.h"

#include <bit>
#include <cstdint>

namespace game::section15 {

// The swimmers' bob a tick, 9.473 as the game stores it.
inline constexpr float kSwimBobStep = std::bit_cast<float>(0x41179168u);

// `roll_share` the overlay double of the roll's share a tick, stored at `roll_site`.
void flip_fall(const game::stage_overlays::EnemyKind& k, std::uint32_t roll_share, std::uint32_t roll_site);

// `velm_object_fall_and_land` with no sideways offsets: 1 when the object landed while falling.
std::uint32_t fall_and_land(const game::stage_overlays::EnemyKind& k, float fall_dy, float rise_dy);

// The pulse of scale x and y between `floor` and `top` (overlay doubles of the steps and the
// bounds; `top` 0 where the pulse turns at 1.0), `growing` its direction; each store after its own
// site.
struct Pulse {
    std::uint32_t grow_step;
    std::uint32_t shrink_step;
    std::uint32_t floor;
    std::uint32_t top;
    std::uint32_t grow_x_site;
    std::uint32_t grow_y_site;
    std::uint32_t shrink_x_site;
    std::uint32_t shrink_y_site;
};
void pulse(const game::stage_overlays::EnemyKind& k, const GuestField<std::int16_t>& growing, const Pulse& steps);

// The pitch brought into [0, 360), a full turn stored as 0, after `site`.
float wrapped_pitch(const game::stage_overlays::EnemyKind& k, float pitch, std::uint32_t site);

// One step of an angle toward 270: within 5 of it, exactly 270; else 5 degrees the shorter way
// as the game reckons it (down below 90 and above 275, else up). True when it was within 5.
bool step_toward_270(const game::stage_overlays::EnemyKind& k, const GuestField<float>& angle, std::uint32_t site);

// The turn back toward `target`: the way left, wrap(target - heading), kept in `step`; true when it
// lies within 5 degrees of straight on (the limits themselves counting where `limits_count`),
// else `step` becomes the shorter way times the overlay double `share`.
bool turn_back_done(const game::stage_overlays::EnemyKind& k, float target, const GuestField<float>& step,
                    std::uint32_t share, bool limits_count);

// The defeat of the swimmers 336 and 337: on `first`, the animation stopped and a jump of 20 with
// gravity 2; the roll stepped by 10 toward upside down (`roll_site`), there spinning 20 a tick
// while falling (`spin_site`); destroyed with its drop on landing.
void turn_over_and_fall(const game::stage_overlays::EnemyKind& k, bool first, std::uint32_t spin_site,
                        std::uint32_t roll_site);

// The swimmers' 50-tick legs (kinds 336 and 337): the speed grows by 1 to 5 (after `speed_site`),
// and the vertical speed factor by 1 to 10 (after `rise_site`, where the kind has one, else 0);
// from the 50th tick the speed falls by 1 (after `brake_site`) and at 0 the swimmer turns about.
// The pitch bobs by 9.473 a tick (after `bob_site`), a contact turns it away, and it moves with its
// vertical velocity kept over the obstacle test, in work float `kept`. Work +0x34 counts the leg.
struct SwimLegs {
    std::uint32_t speed_site;
    std::uint32_t rise_site;
    std::uint32_t brake_site;
    std::uint32_t bob_site;
};
void swim_legs(const game::stage_overlays::EnemyKind& k, const GuestField<float>& kept, const SwimLegs& sites);

// A push sets speed 7 and the flag `pushed`; the speed then drops by 1 a tick (stored at
// `slowing_site`) until it is 0, when the heading returns to the yaw. The object moves along its
// heading and pitch, kept on the floor.
void drift_when_pushed(const game::stage_overlays::EnemyKind& k, const GuestField<std::int16_t>& pushed,
                       std::uint32_t slowing_site);

}  // namespace game::section15
