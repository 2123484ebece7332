#pragma once
// What section 15's kinds share: the defeat of the fliers 330 and 331, a jump with the animation
// stopped and the roll eased toward upside down, destroyed with its drop when it lands; and the
// drift of the resting kinds 332 and 334 when a contact or a wall pushes them.

#include "game/stage_overlays/enemy_frame.h"

#include <cstdint>

namespace game::section15 {

// `roll_share` the overlay double of the roll's share a tick, stored at `roll_site`.
void flip_fall(const game::stage_overlays::EnemyKind& k, std::uint32_t roll_share, std::uint32_t roll_site);

// A push sets speed 7 and the flag `pushed`; the speed then drops by 1 a tick (stored at
// `slowing_site`) until it is 0, when the heading returns to the yaw. The object moves along its
// heading and pitch, kept on the floor.
void drift_when_pushed(const game::stage_overlays::EnemyKind& k, const GuestField<std::int16_t>& pushed,
                       std::uint32_t slowing_site);

}  // namespace game::section15
