// The pickups' creation, common contact and state machine. Most states run wholly behind a site
// of the gameplay preview, which may have placed the pickup for the native frame already.
#include "game/section03/pickup_states.h"

#include "game/section00/matrix.h"
#include "game/section01/game_state.h"
#include "game/section03/contact_handling.h"
#include "game/section03/functions.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_orientation.h"
#include "runtime/guest_frame.h"
#include "world_kind_steps.h"

#include <cstdint>

using namespace game::section03;

namespace {

constexpr std::uint32_t kGrowRadians = pickup_doubles::kGrowRadians;
constexpr std::uint32_t kSpinAcceleration = pickup_doubles::kSpinAcceleration;
constexpr std::uint32_t kSpinShrinkStep = pickup_doubles::kSpinShrinkStep;
constexpr std::uint32_t kRingFlightRadians = pickup_doubles::kRingFlightRadians;
constexpr std::uint32_t kRingCircleRadians = pickup_doubles::kRingCircleRadians;
constexpr std::uint32_t kRisingTrailList = 0x801FC964;

constexpr float kHangBelowParent = -70.0f;
constexpr float kReleaseGravity = 2.0f;
constexpr float kScatterSpeed = 20.0f;
constexpr std::int16_t kScatterBounces = 5;
constexpr float kHoverHeight = 50.0f;
constexpr std::int32_t kRiseFlag = 85;
constexpr std::int32_t kShrinkFlag = 86;
constexpr float kSpinTop = 35.0f;
constexpr float kRingRadius = 300.0f;
constexpr float kRingHeight = 50.0f;
constexpr std::int16_t kQuarterTurn = 90;

velm_pickup_work pickup_work(const WorldKind& s) { return velm_pickup_work{s.mem(), s.object.work}; }

// Where the pickup hangs below its parent: the parent's pitch, then its yaw, then its position.
void hang_below(const WorldKind& s, const velm_object_record& parent) {
    GuestStackFrame frame{s.ctx(), 3 * game::section00::kMatrixBytes + 12};
    const std::uint32_t a = frame.local(0);
    const std::uint32_t b = frame.local(game::section00::kMatrixBytes);
    const std::uint32_t c = frame.local(2 * game::section00::kMatrixBytes);
    const game::section00::velm_vec3 out{s.mem(), frame.local(3 * game::section00::kMatrixBytes)};
    s.call()
        .arg(a)
        .arg_float_bits(parent.rotation_x)
        .arg_float_bits(1.0f)
        .arg_float_bits(0.0f)
        .arg_float_bits(0.0f)
        .call(velm_mtxf_rotate_axis);
    s.call()
        .arg(b)
        .arg_float_bits(parent.rotation_y)
        .arg_float_bits(0.0f)
        .arg_float_bits(1.0f)
        .arg_float_bits(0.0f)
        .call(velm_mtxf_rotate_axis);
    s.call().arg(a).arg(b).arg(c).call(velm_mtxf_multiply);
    s.call().arg(a).arg_float_bits(parent.x).arg_float_bits(parent.y).arg_float_bits(parent.z).call(
        velm_mtxf_translate);
    s.call().arg(c).arg(a).arg(b).call(velm_mtxf_multiply);
    s.call()
        .arg(b)
        .arg_float_bits(0.0f)
        .arg_float_bits(kHangBelowParent)
        .arg_float_bits(0.0f)
        .arg(out.x.address())
        .arg(out.y.address())
        .arg(out.z.address())
        .call(velm_mtxf_transform_point);
    s.object.x = out.x;
    s.object.y = out.y;
    s.object.z = out.z;
    s.object.rotation_y = parent.rotation_y;
    s.object.rotation_x = parent.rotation_x;
}

// The scatter's bounce restores the speed for the first five bounces only.
void bounce(const WorldKind& s, float heading) {
    s.work.heading = heading;
    if (s.work.counter[0] < kScatterBounces) {
        s.work.speed = kScatterSpeed;
        s.work.counter[0] = static_cast<std::int16_t>(s.work.counter[0] + 1);
    }
}

}  // namespace

void velm_pickup_apply_kind_scale(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_object_record object{mem, GuestArgs{rdram, ctx}.u32(0)};
    const std::int16_t kind = velm_object_work{mem, object.work}.kind;
    if (kind < kFirstPickupKind || kind > kLastPickupKind) {
        return;
    }
    const double factor = mem.f64(kPickupKindScaleFactor);
    const auto scale = static_cast<float>(
        mem.s16(kPickupKindScales + 2u * static_cast<std::uint32_t>(kind - kFirstPickupKind)) * factor);
    object.scale_x = scale;
    object.scale_y = scale;
    object.scale_z = scale;
}

void velm_pickup_create(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t list = args.u32(0);
    const auto ring = static_cast<std::int16_t>(args.u32(1));
    const std::uint32_t created = create_at_spawn_point(rdram, ctx, list);
    if (created == 0) {
        guest_return(ctx, 0);
        return;
    }
    const velm_object_record object{mem, created};
    GuestCall{rdram, ctx}.arg(created).call(velm_pickup_apply_kind_scale);
    const velm_pickup_work work{mem, object.work};
    if (ring == 1) {
        for (std::int32_t i = 0; i < kTwinkles; ++i) {
            if (work.child[i] != -1) {
                continue;
            }
            const std::uint32_t twinkle = GuestCall{rdram, ctx}
                                              .arg(created)
                                              .arg(i)
                                              .arg(kTwinkleList)
                                              .arg_float_bits(object.x)
                                              .arg_float_bits(object.y)
                                              .arg_float_bits(object.z)
                                              .arg_float_bits(0.0f)
                                              .call(velm_object_create_child)
                                              .v0();
            if (twinkle != 0) {
                velm_pickup_work{mem, velm_object_record{mem, twinkle}.work}.parameter = static_cast<std::int16_t>(i);
            }
        }
    }
    work.base_scale = object.scale_x;
    guest_return(ctx, created);
}

void velm_pickup_contact_default(std::uint8_t* rdram, guest_context* ctx) {
    const WorldKind s{rdram, ctx};
    if (s.mem().s32(kContactCode) != kContactTouched) {
        return;
    }
    s.enter(pickup_state::kCollected);
    s.work.hit_flash = 0;
    s.work.velocity_z = 0.0f;
    s.work.velocity_y = 0.0f;
    s.work.velocity_x = 0.0f;
}

void velm_pickup_state_idle(std::uint8_t* rdram, guest_context* ctx) {
    const WorldKind s{rdram, ctx};
    const float yaw = s.object.rotation_y;
    s.object.rotation_y = s.previewed(site::kPickupIdleTurnSite) ? ctx->f[0].fl : s.wrap(yaw, 4.0f);
}

void velm_pickup_state_carried(std::uint8_t* rdram, guest_context* ctx) {
    const WorldKind s{rdram, ctx};
    if (s.previewed(site::kPickupCarriedSite)) {
        return;
    }
    if (s.first_run()) {
        s.work.counter[0] = 0;
    }
    if (s.work.parent >= 0) {
        hang_below(s, velm_object_record{s.mem(), object_record_address(s.work.parent)});
        return;
    }
    if (s.work.counter[0] == 0) {
        s.object.rotation_x = 0.0f;
        s.call()
            .arg(s.object.address())
            .arg_float_bits(0.0f)
            .arg_float_bits(kReleaseGravity)
            .call(velm_object_set_vertical_motion);
        s.work.counter[0] = 1;
    }
    const std::uint32_t landed = s.call()
                                     .arg(s.object.address())
                                     .arg_float_bits(0.0f)
                                     .arg_float_bits(0.0f)
                                     .arg_float_bits(-50.0f)
                                     .arg_float_bits(0.0f)
                                     .call(velm_object_fall_and_land)
                                     .v0();
    if (landed != 0) {
        s.work.first_call = 0;
        s.work.velocity_y = 0.0f;
        s.object.state = pickup_state::kIdle;
    }
}

void velm_object_wander_step(std::uint8_t* rdram, guest_context* ctx) {
    const WorldKind s{rdram, ctx};
    if (s.previewed(site::kPickupScatterSite)) {
        return;
    }
    const std::uint32_t object = s.object.address();
    if (s.first_run()) {
        s.work.speed = kScatterSpeed;
        s.work.counter[0] = 0;
        const std::int32_t r = s.random_below(-15);
        s.work.heading = s.wrap(s.object.rotation_y, static_cast<float>(r + 180));
    }
    s.work.speed = s.work.speed - 2.0f;
    if (s.call().arg(object).call(velm_object_has_contact).v0() != 0) {
        bounce(s, s.call().arg(object).call(velm_object_contact_angle_reversed).f0());
    }
    s.object.rotation_y = s.wrap(s.object.rotation_y, 5.0f);
    s.call().arg(object).call(velm_object_set_velocity_from_heading);
    if (s.blocked(1, 50.0f)) {
        bounce(s, s.bounced_heading());
    }
    if (s.work.speed <= 0.0f) {
        s.work.first_call = 0;
        s.object.state = pickup_state::kIdle;
    }
    const float height = next_position_height(rdram, ctx, object) + kHoverHeight;
    s.object.y = height;
    guest_return_f32(ctx, height);
}

void velm_pickup_state_grow(std::uint8_t* rdram, guest_context* ctx) {
    const WorldKind s{rdram, ctx};
    if (s.previewed(site::kPickupGrowSite)) {
        return;
    }
    if (s.first_run()) {
        s.work.counter[0] = 0;
    }
    const std::int16_t angle = s.wrap_whole(s.work.counter[0], 5.0f);
    s.work.counter[0] = angle;
    s.set_scale(s.sin(static_cast<float>(angle * s.constant(kGrowRadians))));
    if (angle >= kQuarterTurn) {
        s.enter(pickup_state::kCollected);
    }
}

void velm_pickup_state_rise(std::uint8_t* rdram, guest_context* ctx) {
    const WorldKind s{rdram, ctx};
    if (s.previewed(site::kPickupRiseSite)) {
        return;
    }
    const velm_pickup_work work = pickup_work(s);
    if (s.first_run()) {
        work.counter[1] = 0;
        work.counter[0] = 0;
        work.velocity_y = 5.0f;
        work.base_scale = s.object.scale_x;
    }
    if (work.counter[0] != 0) {
        return;
    }
    work.counter[1] = static_cast<std::int16_t>(work.counter[1] + 1);
    if (work.counter[1] > 2) {
        work.counter[1] = 0;
        s.call()
            .arg(kRisingTrailList)
            .arg_float_bits(s.object.x)
            .arg_float_bits(s.object.y)
            .arg_float_bits(s.object.z + 50.0f)
            .arg_float_bits(0.0f)
            .call(velm_object_create_group);
    }
    if (s.object.y >= kRiseTop) {
        work.velocity_y = 0.0f;
        work.counter[0] = static_cast<std::int16_t>(work.counter[0] + 1);
        s.call().arg(kRiseFlag).call_at(game::section01::fn::velm_event_flag_set);
    }
}

void velm_pickup_state_shrink(std::uint8_t* rdram, guest_context* ctx) {
    const WorldKind s{rdram, ctx};
    if (s.previewed(site::kPickupShrinkSite)) {
        return;
    }
    const velm_pickup_work work = pickup_work(s);
    if (s.first_run()) {
        work.velocity_y = -1.0f;
    }
    const auto scale = static_cast<float>(s.object.scale_x - s.constant(kShrinkStep));
    s.set_scale(scale);
    work.base_scale = scale;
    if (s.object.scale_x <= kShrinkEnd) {
        s.object.state = pickup_state::kIdle;
        work.first_call = 0;
        work.velocity_y = 0.0f;
        s.call().arg(1u).call(velm_item_use_done_set);
        s.call().arg(kShrinkFlag).call_at(game::section01::fn::velm_event_flag_set);
    }
}

void velm_pickup_state_spin_out(std::uint8_t* rdram, guest_context* ctx) {
    const WorldKind s{rdram, ctx};
    if (s.previewed(site::kPickupSpinOutSite)) {
        return;
    }
    const velm_pickup_work work = pickup_work(s);
    if (s.first_run()) {
        work.spin_step = 1.0f;
        work.part_scale = 1.0f;
    }
    s.object.rotation_y = s.wrap(s.object.rotation_y, work.spin_step);
    if (work.spin_step < kSpinTop) {
        work.spin_step = static_cast<float>(work.spin_step + s.constant(kSpinAcceleration));
        return;
    }
    const double step = s.constant(kSpinShrinkStep);
    const auto part = static_cast<float>(work.part_scale - step);
    work.part_scale = part;
    work.hit_flash = 0;
    s.call().arg(s.object.address()).arg(0u).arg_float_bits(part).call(velm_object_set_scale);
    if (part <= step) {
        s.destroy();
    }
}

void velm_pickup_state_ring(std::uint8_t* rdram, guest_context* ctx) {
    const WorldKind s{rdram, ctx};
    if (s.previewed(site::kPickupRingSite)) {
        return;
    }
    const velm_pickup_work work = pickup_work(s);
    if (s.first_run()) {
        work.counter[0] = 0;
    }
    std::int16_t angle = work.counter[1];
    if (work.counter[0] == 0) {
        angle = s.wrap_whole(angle, 5.0f);
        const auto radians = static_cast<float>(angle * s.constant(kRingFlightRadians));
        const float sine = s.sin(radians);
        const float cosine = s.cos(radians);
        const auto home_x = static_cast<float>(work.home_x);
        s.object.x = home_x - home_x * sine;
        s.object.z = kRingRadius * sine;
        s.object.y = kRingHeight + (static_cast<float>(work.home_y) - kRingHeight) * cosine;
        s.set_scale(2.0f * sine);
        if (angle >= kQuarterTurn) {
            angle = 0;
            work.counter[0] = 1;
        }
    } else {
        angle = s.wrap_whole(angle, 3.0f);
        const std::int16_t target = work.parameter;
        if (angle >= target) {
            work.first_call = 0;
            angle = target;
            s.object.state = pickup_state::kIdle;
        }
        const auto radians = static_cast<float>(angle * s.constant(kRingCircleRadians));
        s.object.x = kRingRadius * s.sin(radians);
        s.object.z = kRingRadius * s.cos(radians);
    }
    work.counter[1] = angle;
}

void velm_s3_core_801EC7D0(std::uint8_t* rdram, guest_context* ctx) {
    constexpr guest_func kStateRoutines[] = {
        velm_pickup_state_idle, velm_pickup_state_carried, velm_object_wander_step,    velm_pickup_state_grow,
        velm_pickup_state_rise, velm_pickup_state_shrink,  velm_pickup_state_spin_out, velm_pickup_state_ring,
        velm_do_nothing,        velm_s3_core_801EC598,
    };
    const GuestMemory mem{rdram};
    const std::int32_t state = velm_object_record{mem, mem.u32(kCurrentObject)}.state;
    if (state >= 1 && state <= pickup_state::kCollected) {
        GuestCall{rdram, ctx}.call(kStateRoutines[state - 1]);
    }
}
