#pragma once
// The states kinds 266 and 267 share, step for step: the watch, the hop and the knock-away. They
// differ in their equation sites, the push's decay on the ground and kind 267's throw.

#include "game/stage_overlays/enemy_frame.h"

#include <cstdint>

namespace game::section04 {

struct HopperKind {
    std::uint32_t watch_slowing_site;
    std::uint32_t landed_slowing_site;
    std::uint32_t push_slowing_site;
    std::uint32_t slide_site;
    // A push on the ground slows until the speed is at most `push_floor`, then jumps to `push_reset`.
    float push_floor;
    float push_reset;
    // Kind 267: the watch levels its pitch, the hop stops within 400 to throw, and on the tick it
    // does a contact or block turns it no more; the knock-away drops what it carries.
    bool throws;
};

void hopper_watch(const game::stage_overlays::EnemyKind& k, const HopperKind& kind);
void hopper_hop(const game::stage_overlays::EnemyKind& k, const HopperKind& kind);
void hopper_knocked_away(const game::stage_overlays::EnemyKind& k, const HopperKind& kind);
// The hoppers' spawn: the group at the spawn point, its part 2 running `script`; the created
// object, 0 when none was.
std::uint32_t spawn_hopper(std::uint8_t* rdram, guest_context* ctx, std::uint32_t list, std::uint32_t script);

}  // namespace game::section04
