#pragma once
// What section 10's kinds share: the wake of kinds 312 and 314, their shot at frame 39, their
// spin-out defeat, kind 312's limited turn of its body toward the player, and the animation waits.

#include "game/section00/sprite_anims.h"
#include "game/stage_overlays/enemy_frame.h"

#include <cstdint>

namespace game::section10 {

// The wake of a waiting kind: state 2, a one-tick flash, and a small size value with a sound
// where it is still shrunk (full size, size value 5).
void wake(const game::stage_overlays::EnemyKind& k);

// The shot of list 0x8021F91C created at the point 80 up and 80 ahead through the shooter's turns,
// facing the shooter's yaw and joined to its group; the shot, 0 when none was created.
std::uint32_t fire_from(const game::stage_overlays::EnemyKind& k,
                        const game::stage_overlays::EnemyKind::AxisTurn* turns, std::uint32_t count);

// The defeat of kinds 312 and 314: `angle` spun 39 degrees a tick (stored after `site`), destroyed
// on the 25th tick.
void spin_out(const game::stage_overlays::EnemyKind& k, const GuestField<float>& angle, std::uint32_t site);

// Kind 312's body (object +0x14) turned toward the player at most 10 degrees a tick from the turn
// memory `memory`; the sites of the memory's first store, the wrapped angle and the memory's last
// store. True when it already lay within 10 degrees.
struct LimitedTurnSites {
    std::uint32_t first;
    std::uint32_t angle;
    std::uint32_t memory;
};
bool turn_body_limited(const game::stage_overlays::EnemyKind& k, const GuestField<float>& memory,
                       const LimitedTurnSites& sites);

}  // namespace game::section10
