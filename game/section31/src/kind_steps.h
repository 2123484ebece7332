#pragma once
// Steps section 31's kinds share: the shrinking defeat of the biters and the strafer, the
// halfword at work +0x22 that comes with their animations, the ground under the fliers, and the
// three-state behaviour routines' dispatch.

#include "game/stage_overlays/enemy_frame.h"

#include <cstdint>

namespace game::section31 {

// Work +0x22 with the animations: 0 walking or drifting, 1 biting, 2 opening or closing.
enum Mouth : std::uint32_t { kMouthWalking = 0, kMouthBiting = 1, kMouthMoving = 2 };
void set_mouth(const game::stage_overlays::EnemyKind& k, Mouth mouth);

// Kinds 269 and 270 hover this far above the ground under them, kind 271 circles this high.
inline constexpr float kHoverLift = 260.0f;
inline constexpr float kCircleLift = 300.0f;
// The ground's height under `record` where it stands now: the second height where one was found.
float ground_under(std::uint8_t* rdram, guest_context* ctx, std::uint32_t record);

// The defeat that shrinks the object by a share of its scale each frame while its scale is at
// least the last one (overlay doubles), then destroys it.
struct ShrinkAway {
    std::uint32_t last_scale;
    std::uint32_t share;
    std::uint32_t x_site;
    std::uint32_t z_site;
    std::uint32_t y_site;
};
void shrink_away(const game::stage_overlays::EnemyKind& k, const ShrinkAway& s);

// The routines of states 1 and 2 and of the defeat (state 10); other states do nothing.
struct StateRoutines {
    guest_func first;
    guest_func second;
    guest_func defeat;
};
void run_states(const game::stage_overlays::EnemyKind& k, const StateRoutines& r);

}  // namespace game::section31
