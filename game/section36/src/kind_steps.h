#pragma once
// What the routines of the creature's minions, parts and effects share: the state dispatch of the
// kinds that live in state 1 and end in state 10, the three scales stored at once, and the steps
// on part 0's model.

#include "game/stage_overlays/enemy_frame.h"

#include <cstdint>

namespace game::section36 {

// The sites of one store of the three scales, in the order the routine stores them.
struct ScaleSites {
    std::uint32_t first;
    std::uint32_t second;
    std::uint32_t third;
};

// `scale` stored into the x, z and y scales in that order, each at its site.
void store_scales(const game::stage_overlays::EnemyKind& k, float scale, const ScaleSites& sites);
// The same into x, y and z.
void store_scales_xyz(const game::stage_overlays::EnemyKind& k, float scale, const ScaleSites& sites);
// All three scales set at once, where no hook watches.
void set_scales(const game::stage_overlays::EnemyKind& k, float scale);
// State 1 runs `live`, state 10 `end`; any other state nothing.
void live_or_end(const game::stage_overlays::EnemyKind& k, guest_func live, guest_func end);
// Part 0 of the object at `record` hidden or shown.
void set_hidden(const game::stage_overlays::EnemyKind& k, std::uint32_t record, bool hidden);
void set_paused(const game::stage_overlays::EnemyKind& k, bool paused);
void set_animation_rate(const game::stage_overlays::EnemyKind& k, float rate);

}  // namespace game::section36
