#pragma once
// What kinds 297 and 298 share: the aim that creates the projectile as child 0, its release at
// frame 24, the two defeat states, and the limit of a pitch toward the player.

#include "game/stage_overlays/enemy_frame.h"

#include <cstdint>

namespace game::section04 {

// The data and sites one thrower's defeat states name.
struct ThrowerDefeat {
    std::uint32_t script;
    // Overlay doubles: the scale below which the spin ends, and its shrink a tick.
    std::uint32_t scale_floor;
    std::uint32_t shrink_step;
    std::uint32_t spin_yaw_site;
    std::uint32_t shrink_x_site;
    std::uint32_t shrink_z_site;
    std::uint32_t shrink_y_site;
    std::uint32_t climb_site;
    std::uint32_t climb_yaw_site;
};

// Step 0 of the attack: turns toward the player and, facing it within 10 degrees, creates the
// projectile unless one is still held, with the weave sign 0 or, with `random_weave`, 0 or 1 at
// random; then the attack animation, and step 1.
void thrower_aim(const game::stage_overlays::EnemyKind& k, bool random_weave);
// Releases the held projectile when part 0 reaches frame 24.
void thrower_release(const game::stage_overlays::EnemyKind& k, std::uint64_t frame_site);
void thrower_defeated_spin(const game::stage_overlays::EnemyKind& k, const ThrowerDefeat& d);
void thrower_knocked_away(const game::stage_overlays::EnemyKind& k, const ThrowerDefeat& d);

// The spawn of both throwers: the group at the spawn point, its part 2 playing `script` once.
void spawn_thrower(std::uint8_t* rdram, guest_context* ctx, std::uint32_t list, std::uint32_t script);

// A pitch toward the player within 20 degrees of level: above 20 and up to 180 becomes 20, above
// 180 and below 340 becomes 340.
constexpr float limited_throw_pitch(float pitch) {
    if (pitch > 20.0f && pitch <= 180.0f) {
        return 20.0f;
    }
    if (pitch > 180.0f && pitch < 340.0f) {
        return 340.0f;
    }
    return pitch;
}

}  // namespace game::section04
