// The projectile gravity hook.
#include "native/preview/projectile_gravity.h"

#include "native/model_simulation.h"
#include "native/per_tick_hooks.h"
#include "native/preview/object_support.h"
#include "native/preview/preview_identity.h"
#include "native/preview/preview_state.h"
#include "native/simulation_scope.h"
#include "native/slice_kinematics.h"

#include "game/section00/resource_manager.h"
#include "game/section03/object_pool.h"
#include "runtime/guest_memory.h"

#include <cmath>

using game::section00::velm_object_record;

namespace velm::native_preview {

namespace projectile_gravity {

// The game clamps a projectile's vertical speed at this.
constexpr float kTerminalSpeed = -50.0f;

}  // namespace projectile_gravity

using namespace projectile_gravity;

float native_preview_projectile_gravity(std::uint8_t* rdram, guest_context* ctx) {
    const auto work = static_cast<std::uint32_t>(ctx->r[reg::a0]);
    const float speed = ctx->f[0].fl;
    const float gravity = ctx->f[2].fl;
    const std::uint32_t vertical = work + game::section03::velm_object_work::velocity_offset(1);
    const auto owner = static_cast<std::int32_t>(vertical);
    const float fall = native_time::velm_native_slice_gravity(speed, gravity, kTerminalSpeed, owner);
    if (!preview_state().projectiles_pass || native_time::native_time_current_slice() == nullptr) {
        return fall;
    }
    const GuestMemory mem{rdram};
    for (std::uint32_t slot = 0; slot < kProjectileSlots; ++slot) {
        const std::uint32_t record = projectile_record(slot);
        if (mem.s32(record + velm_object_record::kState) == 0 || mem.u32(record + velm_object_record::kWork) != work ||
            !native_preview_projectile_kind_supported(rdram, record)) {
            continue;
        }
        float along = native_model::native_model_scalar_update(native_model::native_model_simulation(), rdram,
                                                               mem.u32(record + velm_object_record::kPartHandles),
                                                               vertical, speed, -static_cast<double>(gravity));
        if (!(along >= kTerminalSpeed)) {
            along = kTerminalSpeed;
        }
        native_time::native_time_publish_motion(owner, {along, native_time::velm_native_slice_increment(fall, owner)});
        return along;
    }
    return fall;
}

}  // namespace velm::native_preview
