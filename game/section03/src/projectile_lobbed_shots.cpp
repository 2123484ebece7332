// The lobbed shots and their blasts. Each shot moves under gravity every call; its burst, the
// blasts' stage changes and the chain's next member happen once per tick (see projectile_steps.h).
#include "game/section03/projectile_lobbed_shots.h"

#include "game/section03/functions.h"
#include "game/section03/object_pool.h"
#include "projectile_steps.h"
#include "runtime/native_hooks.h"

#include <cstdint>

using namespace game::section03;
using namespace game::section03::projectile_steps;

namespace {

namespace constants = lobbed_shot_constants;

// Kinds 83 and 85: the model scale of part 0 while shrinking.
GuestField<float> model_scale(const velm_object_work& work) { return work.value_float(4); }

}  // namespace

void velm_projectile_update_85(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const Projectile p = projectile_of(rdram, ctx);
    const double growth = mem.f64(constants::kBurstGrowth);
    const float size = grown(p.record.scale_x, slice_coefficient(mem, constants::kBurstGrowth));
    set_uniform_scale(p.record, size);
    // Inside a slice the fade starts by where the growth will stand when the tick ends.
    const float tick_end_size =
        velm_native_in_continuous_slice() ? velm_native_source_tick_approach(size, 1.0f, growth) : size;
    if (static_cast<double>(tick_end_size) > mem.f64(constants::kBurstFadeFrom)) {
        const float scale = shrunk(model_scale(p.work), slice_coefficient(mem, constants::kBurstShrink));
        model_scale(p.work) = scale;
        set_part_scale(rdram, ctx, p.record, scale);
        if (mem.f64(constants::kBurstReleaseAt) >= static_cast<double>(scale) && velm_native_slice_ends_source_tick()) {
            release(rdram, ctx, p.record);
        }
    }
}
