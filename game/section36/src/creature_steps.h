#pragma once
// What the creature's states share: its work block beside the object's steps, its follower part,
// the end of its minions and the sounds it plays.

#include "game/section36/addresses.h"
#include "game/stage_overlays/enemy_frame.h"
#include "game/stage_overlays/main_creature_frame.h"

#include <cstdint>

namespace game::section36 {

// The creature whose routine runs: the object's steps and its own work block.
struct Creature {
    explicit Creature(const game::stage_overlays::EnemyKind& kind) : k(kind), w(kind.mem(), kind.work.address()) {}

    const game::stage_overlays::EnemyKind& k;
    velm_s36_creature_work w;

    // The record of the follower part (child entry 0), 0 while there is none.
    std::uint32_t follower() const { return game::stage_overlays::main_creature_child(k.work, kFollowerEntry); }
    // Parts 2, 3 and 4 of the follower part, where there is one, on `scripts`.
    void follower_scripts(const std::uint32_t (&scripts)[3]) const;
    // Every minion still listed (entries 2-9) sent to its end and let go.
    void end_minions() const;
    // Sound `effect` on sound slot 0, started again even while it still plays.
    void play_sound_restarted(std::uint32_t effect) const;
    void set_axis_order(std::uint32_t first, std::uint32_t second, std::uint32_t third) const;
    void set_immune(std::uint32_t immune) const;
};

}  // namespace game::section36
