#pragma once
// Steps section 4's throwers and shooters (kinds 342, 346, 347) share: the shot from the hand, the
// turn whose heading the yaw follows, and how far the facing is off the player.

#include "game/stage_overlays/enemy_frame.h"

#include <cmath>
#include <cstdint>

namespace game::section04 {

// A group of `list` created at the point (-24, 130, 120) of the shooter's own frame, facing its
// yaw, joined to the shooter's group.
inline void fire_from_hand(const game::stage_overlays::EnemyKind& k, std::uint32_t list) {
    constexpr game::stage_overlays::FramePoint kHand{-24.0f, 130.0f, 120.0f};
    const float yaw = k.object.rotation_y;
    k.fire_shot(list, k.point_in_frame(yaw, {k.object.x, k.object.y, k.object.z}, kHand), yaw);
}

// The heading turned by `step`, and the yaw set to it, each store at its own equation site.
inline void turn_facing(const game::stage_overlays::EnemyKind& k, float step, std::uint32_t heading_site,
                        std::uint32_t yaw_site) {
    k.work.heading = k.equation(heading_site, k.wrap(k.work.heading, step));
    k.object.rotation_y = k.equation(yaw_site, k.work.heading);
}

// How far the yaw is off the angle to the player, |yaw - angle|, from 0 to 360.
inline float facing_offset(const game::stage_overlays::EnemyKind& k) {
    return std::fabs(k.object.rotation_y - k.angle_to_player());
}

// An offset within `cone` degrees of the player either way.
constexpr bool within_cone(float offset, float cone) { return offset <= cone || offset >= 360.0f - cone; }

}  // namespace game::section04
