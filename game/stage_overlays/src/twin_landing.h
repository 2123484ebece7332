#pragma once
// The landing the twin creature makes in its pursuit (state 7) and its weaving run (state 8) once
// a companion has fallen: the shake at the end of its drop and the touch-down at height 80.

#include "game/stage_overlays/twin_creature.h"
#include "twin_creature_steps.h"

namespace game::stage_overlays::twin_landing {

// One frame of the shake about the base height: base + t for an odd countdown t, base - t for an
// even one (9, 8, ... 0 after a start at 10). True once the countdown is over.
inline bool shake_down(const EnemyKind& k, std::size_t timer_field, std::uint32_t base_field, std::uint32_t site) {
    const auto timer = k.work.counter[timer_field];
    timer = static_cast<std::int16_t>(timer - 1);
    const std::int16_t t = timer;
    const float base = k.work.value_float[base_field];
    k.object.y = k.equation(site, (t & 1) != 0 ? base + static_cast<float>(t) : base - static_cast<float>(t));
    if (t >= 1) {
        return false;
    }
    timer = 0;
    return true;
}

// On the ground at 80: the block bytes of the creature and of its remaining companion lifted, and
// the object below it (child 5) let go.
inline void touch_down(const EnemyKind& k, std::uint32_t companion_slot) {
    constexpr float kLandingHeight = 80.0f;
    constexpr std::uint32_t kBelowSlot = 5;
    k.object.y = kLandingHeight;
    k.work.vertical_speed = 0.0f;
    twin_steps::set_block_byte(k, k.object.address(), 0);
    if (const std::uint32_t companion = twin_steps::child_record(k.work, companion_slot); companion != 0) {
        twin_steps::set_block_byte(k, companion, 0);
    }
    if (const std::uint32_t below = twin_steps::child_record(k.work, kBelowSlot); below != 0) {
        velm_object_record{k.mem(), below}.state = kStateDefeated;
        twin_steps::detach(k, kBelowSlot);
    }
}

}  // namespace game::stage_overlays::twin_landing
