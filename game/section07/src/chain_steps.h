#pragma once
// What the creatures of the chain share: facing the player while a message is open and turning
// back after it, and the reaction to the area trigger that, at the chain's count, transforms the
// creature into the next one.

#include "game/stage_overlays/enemy_frame.h"

#include <cstdint>

namespace game::section07 {

// Work +0x34 the step (0 facing the player, 1 turning back), the heading turned, the yaw stored
// after `yaw_site`; true once back on `back_to`.
bool face_and_return(const game::stage_overlays::EnemyKind& k, float back_to, std::uint32_t heading_site,
                     std::uint32_t yaw_site);

// The fly-off of a creature the chain leaves behind: a spin of 5 a tick (stored after `spin_site`)
// while its rise speeds up by the overlay double `growth` (after `rise_site`), and, more than 2000
// above its home, a shrink of the overlay double `shrink` a tick (after `shrink_site`) of the scale
// at `scale`; true on the tick it is destroyed, once the step exceeds the scale.
struct FlyOff {
    std::uint32_t spin_site;
    std::uint32_t rise_site;
    std::uint32_t shrink_site;
    std::uint32_t growth;
    std::uint32_t shrink;
};
bool fly_off(const game::stage_overlays::EnemyKind& k, const GuestField<float>& scale, const FlyOff& f);

// A creature's reaction: the count that transforms it, the part-2 script it then shows, the next
// creature's list and part-2 script, the stage progress its end writes, the state its turn back
// ends in, and the sites of the turn back's heading and of the yaw.
struct Reaction {
    std::uint16_t transform_at;
    std::uint32_t transform_script;
    std::uint32_t next_list;
    std::uint32_t next_script;
    std::uint16_t progress_after;
    std::int32_t state_after;
    std::uint32_t heading_site;
    std::uint32_t yaw_site;
};
// The state-100 routine's body once its first tick's own test has passed.
void react(const game::stage_overlays::EnemyKind& k, const Reaction& r);

}  // namespace game::section07
