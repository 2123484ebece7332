// The straight shots, the fading shot and the hit effects. A hit ends a shot once per tick (see
// projectile_steps.h); a hit effect is released only by the per-tick call, never inside a slice.
#include "game/section03/projectile_straight_shots.h"

#include "game/section03/functions.h"
#include "projectile_steps.h"
#include "runtime/native_hooks.h"

#include <cstdint>

using namespace game::section03;
using namespace game::section03::projectile_steps;

void velm_projectile_update_effect(std::uint8_t* rdram, guest_context* ctx) {
    if (velm_native_in_continuous_slice()) {
        return;
    }
    const Projectile p = projectile_of(rdram, ctx);
    if (animation_ended(rdram, ctx, p.record)) {
        release(rdram, ctx, p.record);
    }
}
