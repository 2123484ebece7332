// The shuttle and the animated kinds of the world section.
#include "game/section03/animated_kinds.h"

#include "game/section03/object_motion.h"
#include "game/section03/object_orientation.h"
#include "world_kind_steps.h"

#include <cstdint>

using namespace game::section03;

namespace {

constexpr float kShuttleSpeed = 10.0f;
constexpr std::uint32_t kGrowthRadians = animated_kind_doubles::kGrowthRadians;
constexpr std::int16_t kGrown = 90;

// The shuttle's far point (its kind parameters) and the way it is heading.
struct velm_shuttle_work : velm_object_work {
    using velm_object_work::velm_object_work;
    GuestField<std::int16_t> returning{this, 0x34};
    GuestArrayField<float, 3> far_point{this, 0x70};
};

struct velm_phase_work : velm_object_work {
    using velm_object_work::velm_object_work;
    GuestField<std::int16_t> phase{this, 0x44};
};

}  // namespace

void velm_kind263_spawn(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_spawn_context spawn{mem, kSpawnContext};
    const std::uint32_t created = create_at_spawn_point(rdram, ctx, 0x801FC500);
    if (created != 0) {
        const velm_shuttle_work work{mem, velm_object_record{mem, created}.work};
        for (std::uint32_t axis = 0; axis < 3; ++axis) {
            work.far_point[axis] = static_cast<float>(spawn.parameter[1 + axis]);
        }
    }
}

// Within one step of its target the shuttle lands on it and turns back in the same tick.
void velm_kind263_update(std::uint8_t* rdram, guest_context* ctx) {
    const WorldKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_kind263_update, velm_kind263_update)) {
        return;
    }
    const velm_shuttle_work work{k.mem(), k.object.work};
    if (k.first_run()) {
        work.speed = kShuttleSpeed;
        work.returning = 0;
    }
    const bool back = work.returning != 0;
    const float tx = back ? static_cast<float>(work.home_x) : work.far_point[0];
    const float ty = back ? static_cast<float>(work.home_y) : work.far_point[1];
    const float tz = back ? static_cast<float>(work.home_z) : work.far_point[2];
    const float dx = tx - k.object.x;
    const float dy = ty - k.object.y;
    const float dz = tz - k.object.z;
    work.heading = k.call().f12(dx).f14(dz).call(velm_atan2_deg360).f0();
    const float across = k.call().f12(dx * dx + dz * dz).call(velm_sqrtf).f0();
    work.pitch = k.call().f12(dy).f14(across).call(velm_atan2_deg_reverse).f0();
    if (dx * dx + dy * dy + dz * dz <= work.speed * work.speed) {
        k.object.x = tx;
        k.object.y = ty;
        k.object.z = tz;
        work.returning = back ? 0 : 1;
    }
    k.call().arg(k.object.address()).call(velm_object_set_velocity_from_heading_pitch);
}

void velm_kind484_spawn(std::uint8_t* rdram, guest_context* ctx) { create_at_spawn_point(rdram, ctx, 0x801FC5AC); }

void velm_kind484_update(std::uint8_t* rdram, guest_context* ctx) {
    const WorldKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_kind484_update, velm_kind484_update)) {
        return;
    }
    if (k.first_run()) {
        k.start_animation(k.object.address(), 0);
        k.work.counter[0] = 0;
    }
    if (k.work.counter[0] < kGrown) {
        const std::int16_t angle = k.wrap_whole(k.work.counter[0], 5.0f);
        k.work.counter[0] = angle;
        k.object.scale_y = k.equation(site::kGrowthScaleSite, k.sin(k.radians(angle, kGrowthRadians)));
    }
}

void velm_kind536_update(std::uint8_t* rdram, guest_context* ctx) {
    const WorldKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_kind536_update, velm_kind536_update)) {
        return;
    }
    if (k.first_run()) {
        k.start_animation(k.object.address(), 0);
    }
    if (k.animation_ended()) {
        k.destroy();
    }
}

void velm_kind544_spawn(std::uint8_t* rdram, guest_context* ctx) { create_at_spawn_point(rdram, ctx, 0x801FC5F0); }

void velm_kind547_spawn(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::int16_t phase = velm_spawn_context{mem, kSpawnContext}.parameter[1];
    const std::uint32_t created = create_at_spawn_point(rdram, ctx, 0x801FC604);
    if (created != 0) {
        velm_phase_work{mem, velm_object_record{mem, created}.work}.phase = phase;
    }
}

void velm_kind547_start(std::uint8_t* rdram, guest_context* ctx) {
    const WorldKind k{rdram, ctx};
    if (!k.first_run()) {
        return;
    }
    const std::uint32_t object = k.object.address();
    k.start_animation(object, 0);
    const auto time = static_cast<float>(3 * velm_phase_work{k.mem(), k.object.work}.phase);
    k.call().arg(object).arg(0u).arg_float_bits(time).call(velm_object_part_set_anim_time);
    k.call().arg(object).arg(1u).call(velm_object_set_draw_variant);
}

void velm_kind547_update(std::uint8_t* rdram, guest_context* ctx) {
    const WorldKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_kind547_update, velm_kind547_update)) {
        return;
    }
    if (k.object.state == 1) {
        k.call().call(velm_kind547_start);
    }
}
