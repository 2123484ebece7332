// Cutscene actor motion. The commands read all their parameters first and act only on an actor in
// use; a quantity, axis or heading channel out of range makes the command do nothing. The steps
// move the actor's own record and then write its object: position plus the drawing offset,
// rotation and scale as they stand.
#include "game/section03/cutscene_actor_motion.h"

#include "game/section00/functions.h"
#include "game/section00/random_angles.h"
#include "game/section03/cutscene_state.h"
#include "game/section03/object_motion.h"
#include "game/section03/object_orientation.h"
#include "game/section03/object_pool.h"
#include "runtime/guest_call.h"
#include "runtime/guest_frame.h"
#include "runtime/native_hooks/object_library.h"
#include "runtime/native_hooks/simulation_time.h"

#include "cutscene_stream.h"
#include "player_angles.h"

#include <cstdint>

using namespace game::section03;

namespace {

constexpr std::int32_t kActorPosition = 0;
constexpr std::int32_t kActorRotation = 1;
constexpr std::int32_t kActorScale = 2;
constexpr std::int32_t kActorHeadingChannels = 2;
constexpr std::uint32_t kActorYawEntry = 4;  // rotation, axis y
constexpr std::uint32_t kActorMainPart = 0;

std::uint32_t actor_entry(std::int32_t quantity, std::int32_t axis) {
    return static_cast<std::uint32_t>(kActorAxes * quantity + axis);
}

bool actor_channel_in_range(std::int16_t quantity, std::int16_t axis) {
    return cutscene_index_in_range(quantity, kActorQuantities) && cutscene_index_in_range(axis, kActorAxes);
}

// A stream integer as float, times one of the module's doubles, rounded back to float.
float actor_scaled(GuestMemory mem, float value, std::uint32_t constant) {
    return static_cast<float>(static_cast<double>(value) * mem.f64(constant));
}

void actor_take_owner(const velm_cutscene_actor& actor, const CutsceneStream& stream) {
    actor.owner = stream.track().number;
}

void actor_clear_channel(std::uint8_t* rdram, guest_context* ctx, std::uint32_t actor, std::int32_t quantity,
                         std::int32_t axis) {
    GuestCall{rdram, ctx}.arg(actor).arg(quantity).arg(axis).call(velm_cutscene_actor_channel_clear);
}

void actor_clear_headings(std::uint8_t* rdram, guest_context* ctx, std::uint32_t actor) {
    for (std::int32_t k = 0; k < kActorHeadingChannels; ++k) {
        GuestCall{rdram, ctx}.arg(actor).arg(k).call(velm_cutscene_actor_heading_channel_clear);
    }
}

struct ActorStep {
    velm_cutscene_actor actor;
    velm_object_record object;
};

ActorStep actor_step_of(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    return {velm_cutscene_actor{mem, args.u32(0)}, velm_object_record{mem, args.u32(1)}};
}

velm_object_work actor_work(GuestMemory mem, const velm_object_record& object) { return {mem, object.work}; }

void actor_write_position(const velm_cutscene_actor& actor, const velm_object_record& object) {
    for (std::uint32_t j = 0; j < kActorAxes; ++j) {
        object.world_position(j) = actor.value[j] + actor.offset[j];
    }
}

// Puts the actor on the ground under its object: the probe's second height when it reports the
// point enclosed, else the ground's.
void actor_snap_to_ground(std::uint8_t* rdram, guest_context* ctx, const velm_cutscene_actor& actor,
                          const velm_object_record& object) {
    const GuestMemory mem{rdram};
    const GuestStackFrame frame{ctx, 8};
    const bool enclosed = GuestCall{rdram, ctx}
                              .arg(object.address())
                              .arg(frame.local(0))
                              .arg(frame.local(4))
                              .arg_float_bits(0.0f)
                              .arg_float_bits(0.0f)
                              .arg_float_bits(0.0f)
                              .call(velm_object_probe_collision)
                              .v0() != 0;
    const float height = enclosed ? mem.f32(frame.local(4)) : mem.f32(frame.local(0));
    actor.value[1] = height;
    object.y = height + actor.offset[1];
}

// One step of linear motion of channel (q, j): the speed gains the slice's acceleration, and the
// value moves by the speed, or inside a continuous slice by what `displacement` makes of it.
template <typename Displacement>
void actor_linear_step(const velm_cutscene_actor& actor, std::int32_t quantity, Displacement displacement) {
    for (std::int32_t j = 0; j < kActorAxes; ++j) {
        const std::uint32_t i = actor_entry(quantity, j);
        const float acceleration = actor.acceleration[i];
        const float speed = actor.speed[i] + velm_native_slice_scale_float(acceleration);
        const float d = velm_native_in_continuous_slice() ? displacement(j, speed, acceleration) : speed;
        actor.value[i] = actor.value[i] + d;
        actor.speed[i] = speed;
    }
}

void actor_grow_step(std::uint8_t* rdram, guest_context* ctx, const velm_cutscene_actor& actor,
                     const velm_object_record& object) {
    if (actor.grow_scale == kNoGrow) {
        return;
    }
    if (actor.grow_frames > 0) {
        actor.grow_scale = actor.grow_scale + velm_native_slice_scale_float(actor.grow_step);
        actor.grow_frames = static_cast<std::int16_t>(actor.grow_frames - 1);
    }
    if (static_cast<double>(actor.grow_scale) > GuestMemory{rdram}.f64(kActorGrowFull)) {
        actor.grow_scale = 1.0f;
    }
    GuestCall{rdram, ctx}
        .arg(object.address())
        .arg(kActorMainPart)
        .arg_float_bits(actor.grow_scale)
        .call(velm_object_set_scale);
    if (actor.grow_scale >= 1.0f) {
        actor.grow_scale = kNoGrow;
    }
}

void actor_set_hidden(std::uint8_t* rdram, guest_context* ctx, const velm_object_record& object, std::int16_t mode) {
    GuestCall{rdram, ctx}
        .arg(object.address())
        .arg(kActorMainPart)
        .arg(static_cast<std::int32_t>(mode))
        .call(velm_object_part_set_hidden);
}

// Without a blink the hidden mode is applied every frame (a toggle mode toggles every frame); a
// blink flips it each period until its toggles are used up, and leaves it as it last was.
void actor_blink_step(std::uint8_t* rdram, guest_context* ctx, const velm_cutscene_actor& actor,
                      const velm_object_record& object) {
    if (actor.blink_running == 0) {
        actor_set_hidden(rdram, ctx, object, actor.hidden_mode);
        return;
    }
    if (actor.blink_countdown != 0) {
        actor.blink_countdown = static_cast<std::int16_t>(actor.blink_countdown - 1);
        return;
    }
    actor.hidden_mode = static_cast<std::int16_t>(actor.hidden_mode ^ 1);
    actor_set_hidden(rdram, ctx, object, actor.hidden_mode);
    actor.blink_countdown = actor.blink_period;
    if (actor.blink_toggles == 0) {
        actor.blink_running = 0;
        actor.blink_period = 0;
        actor.blink_toggles = 0;
    } else {
        actor.blink_toggles = static_cast<std::int16_t>(actor.blink_toggles - 1);
    }
}

}  // namespace

void velm_cutscene_actor_heading_channel_clear(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const velm_cutscene_actor actor{GuestMemory{rdram}, args.u32(0)};
    const std::uint32_t k = args.u32(1);
    actor.heading_counter[k] = 0;
    actor.heading_speed[k] = 0.0f;
    actor.heading_acceleration[k] = 0.0f;
    actor.heading_angle[k] = 0.0f;
}

// Stopping a position axis stops the heading motion too.
void velm_cutscene_actor_channel_clear(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const velm_cutscene_actor actor{GuestMemory{rdram}, args.u32(0)};
    const std::int32_t quantity = args.s32(1);
    const std::uint32_t i = actor_entry(quantity, args.s32(2));
    actor.counter[i] = 0;
    actor.speed[i] = 0.0f;
    actor.acceleration[i] = 0.0f;
    if (quantity == kActorPosition) {
        actor_clear_headings(rdram, ctx, actor.address());
    }
}

void velm_cutscene_actor_quantity_clear(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::uint32_t actor = args.u32(0);
    const std::int32_t quantity = args.s32(1);
    for (std::int32_t j = 0; j < kActorAxes; ++j) {
        actor_clear_channel(rdram, ctx, actor, quantity, j);
    }
    if (quantity == kActorPosition) {
        actor_clear_headings(rdram, ctx, actor);
    }
}

void velm_cutscene_cmd_ground_follow(std::uint8_t* rdram, guest_context* ctx) {
    auto [mem, stream] = CutsceneCommand{rdram, ctx};
    const std::uint32_t address = cutscene_actor_in_use(mem, stream.next_s16());
    const std::int16_t follow = stream.next_s16();
    if (address != 0) {
        velm_cutscene_actor{mem, address}.ground_follow = follow;
    }
}

void velm_cutscene_cmd_actor_place(std::uint8_t* rdram, guest_context* ctx) {
    auto [mem, stream] = CutsceneCommand{rdram, ctx};
    const std::uint32_t address = cutscene_actor_in_use(mem, stream.next_s16());
    const std::int16_t quantity = stream.next_s16();
    float values[kActorAxes];
    for (float& v : values) {
        v = stream.next_float();
    }
    if (address == 0 || !cutscene_index_in_range(quantity, kActorQuantities)) {
        return;
    }
    const velm_cutscene_actor actor{mem, address};
    for (std::int32_t j = 0; j < kActorAxes; ++j) {
        float v = values[j];
        if (quantity == kActorRotation) {
            v = actor_scaled(mem, v, kActorPlaceRotationScale);
        } else if (quantity == kActorScale) {
            v = actor_scaled(mem, v, kActorPlaceScaleScale);
        }
        actor.value[actor_entry(quantity, j)] = v;
    }
    GuestCall{rdram, ctx}
        .arg(address)
        .arg(static_cast<std::int32_t>(quantity))
        .call(velm_cutscene_actor_quantity_clear);
    actor_take_owner(actor, stream);
}

void velm_cutscene_cmd_actor_place_axis(std::uint8_t* rdram, guest_context* ctx) {
    auto [mem, stream] = CutsceneCommand{rdram, ctx};
    const std::uint32_t address = cutscene_actor_in_use(mem, stream.next_s16());
    const std::int16_t quantity = stream.next_s16();
    const std::int16_t axis = stream.next_s16();
    float v = stream.next_float();
    if (address == 0 || !actor_channel_in_range(quantity, axis)) {
        return;
    }
    const velm_cutscene_actor actor{mem, address};
    const auto axis_constant = [axis](std::uint32_t first) { return first + 8u * static_cast<std::uint32_t>(axis); };
    if (quantity == kActorRotation) {
        v = actor_scaled(mem, v, axis_constant(kActorAxisRotationScales));
    } else if (quantity == kActorScale) {
        v = actor_scaled(mem, v, axis_constant(kActorAxisScaleScales));
    }
    actor.value[actor_entry(quantity, axis)] = v;
    actor_clear_channel(rdram, ctx, address, quantity, axis);
    actor_take_owner(actor, stream);
}

void velm_cutscene_cmd_actor_move(std::uint8_t* rdram, guest_context* ctx) {
    auto [mem, stream] = CutsceneCommand{rdram, ctx};
    const std::uint32_t address = cutscene_actor_in_use(mem, stream.next_s16());
    const std::int16_t quantity = stream.next_s16();
    const std::int16_t axis = stream.next_s16();
    const float speed = stream.next_float();
    const float acceleration = stream.next_float();
    const std::int16_t frames = stream.next_s16();
    if (address == 0 || !actor_channel_in_range(quantity, axis)) {
        return;
    }
    const velm_cutscene_actor actor{mem, address};
    const std::uint32_t i = actor_entry(quantity, axis);
    actor.speed[i] = actor_scaled(mem, speed, kActorMoveScale);
    actor.acceleration[i] = actor_scaled(mem, acceleration, kActorMoveScale);
    actor.counter[i] = frames;
    actor_take_owner(actor, stream);
}

void velm_cutscene_cmd_actor_heading_move(std::uint8_t* rdram, guest_context* ctx) {
    auto [mem, stream] = CutsceneCommand{rdram, ctx};
    const std::uint32_t address = cutscene_actor_in_use(mem, stream.next_s16());
    const std::int16_t k = stream.next_s16();
    const float speed = stream.next_float();
    const float angle = stream.next_float();
    const float acceleration = stream.next_float();
    const std::int16_t frames = stream.next_s16();
    if (address == 0 || !cutscene_index_in_range(k, kActorHeadingChannels)) {
        return;
    }
    const velm_cutscene_actor actor{mem, address};
    const auto i = static_cast<std::uint32_t>(k);
    actor.heading_speed[i] = actor_scaled(mem, speed, kActorHeadingScale);
    actor.heading_angle[i] = actor_scaled(mem, angle, kActorHeadingScale);
    actor.heading_acceleration[i] = actor_scaled(mem, acceleration, kActorHeadingScale);
    actor.heading_counter[i] = frames;
    actor_take_owner(actor, stream);
}

// The speed that covers the distance in n frames; the acceleration stays as it was.
void velm_cutscene_cmd_actor_move_to(std::uint8_t* rdram, guest_context* ctx) {
    auto [mem, stream] = CutsceneCommand{rdram, ctx};
    const std::uint32_t address = cutscene_actor_in_use(mem, stream.next_s16());
    const std::int16_t quantity = stream.next_s16();
    const std::int16_t axis = stream.next_s16();
    float target = stream.next_float();
    const std::int16_t frames = stream.next_s16();
    if (address == 0 || !actor_channel_in_range(quantity, axis)) {
        return;
    }
    const velm_cutscene_actor actor{mem, address};
    const std::uint32_t i = actor_entry(quantity, axis);
    if (quantity == kActorScale) {
        target = actor_scaled(mem, target, kActorScaleTargetScale);
    }
    const float delta = target - actor.value[i];
    actor.speed[i] = frames != 0 ? delta / static_cast<float>(frames) : delta;
    actor.counter[i] = frames;
    actor_take_owner(actor, stream);
}

// The object library forms the jump's start; the actor keeps its speed and gravity, and the object's
// work block is left clear for its own motion.
void velm_cutscene_cmd_actor_jump(std::uint8_t* rdram, guest_context* ctx) {
    auto [mem, stream] = CutsceneCommand{rdram, ctx};
    const std::uint32_t address = cutscene_actor_in_use(mem, stream.next_s16());
    const float vertical_speed = stream.next_float();
    const float gravity = stream.next_float();
    const float probe_height = stream.next_float();
    const float probe_reach = stream.next_float();
    const std::int16_t frames = stream.next_s16();
    if (address == 0) {
        return;
    }
    const velm_cutscene_actor actor{mem, address};
    const velm_object_record object{mem, actor.object};
    GuestCall{rdram, ctx}
        .arg(object.address())
        .arg_float_bits(vertical_speed)
        .arg_float_bits(gravity)
        .call(velm_object_set_vertical_motion);
    const velm_object_work work = actor_work(mem, object);
    actor.speed[actor_entry(kActorPosition, 1)] = work.velocity_y;
    actor.jump_gravity = work.gravity;
    work.gravity = 0.0f;
    work.velocity_y = 0.0f;
    actor.probe_height = probe_height;
    actor.probe_reach = probe_reach;
    actor.counter[actor_entry(kActorPosition, 1)] = frames;
    actor.jumping = 1;
    actor.ground_follow = 0;
}

void velm_cutscene_cmd_actor_blink(std::uint8_t* rdram, guest_context* ctx) {
    auto [mem, stream] = CutsceneCommand{rdram, ctx};
    const std::uint32_t address = cutscene_actor_in_use(mem, stream.next_s16());
    const std::int16_t blink = stream.next_s16();
    const std::int16_t hidden = stream.next_s16();
    std::int16_t toggles = 0;
    std::int16_t period = 0;
    if (blink != 0) {
        toggles = stream.next_s16();
        period = stream.next_s16();
    }
    if (address == 0) {
        return;
    }
    const velm_cutscene_actor actor{mem, address};
    actor.blink_running = blink;
    actor.hidden_mode = hidden;
    actor.blink_toggles = toggles;
    actor.blink_period = period;
    actor.blink_countdown = period;
}

void velm_cutscene_cmd_actor_grow(std::uint8_t* rdram, guest_context* ctx) {
    auto [mem, stream] = CutsceneCommand{rdram, ctx};
    const std::uint32_t address = cutscene_actor_in_use(mem, stream.next_s16());
    const float start = stream.next_float();
    const float end = stream.next_float();
    const std::int16_t frames = stream.next_s16();
    if (address == 0) {
        return;
    }
    const velm_cutscene_actor actor{mem, address};
    const float s = actor_scaled(mem, start, kActorGrowScale);
    const float e = actor_scaled(mem, end, kActorGrowScale);
    actor.grow_scale = s;
    actor.grow_step = frames != 0 ? (e - s) / static_cast<float>(frames) : 0.0f;
    actor.grow_frames = frames;
}

// Mode 0 moves the actor back by the new offset, so that its object stays where it is when the old
// offset was zero; any other mode first adds the old offset into the position.
void velm_cutscene_cmd_actor_offset(std::uint8_t* rdram, guest_context* ctx) {
    auto [mem, stream] = CutsceneCommand{rdram, ctx};
    const std::uint32_t address = cutscene_actor_in_use(mem, stream.next_s16());
    const std::int16_t mode = stream.next_s16();
    float offsets[kActorAxes];
    for (float& o : offsets) {
        o = stream.next_float();
    }
    if (address == 0) {
        return;
    }
    const velm_cutscene_actor actor{mem, address};
    for (std::uint32_t j = 0; j < kActorAxes; ++j) {
        if (mode != 0) {
            actor.value[j] = actor.value[j] + actor.offset[j];
        } else {
            actor.value[j] = actor.value[j] - offsets[j];
        }
        actor.offset[j] = offsets[j];
    }
}

// A channel whose counter has run out loses its speed at every tick; its acceleration stays.
void velm_cutscene_actor_channel_timers_step(std::uint8_t* rdram, guest_context* ctx) {
    if (!velm_native_slice_starts_source_tick()) {
        return;
    }
    const velm_cutscene_actor actor{GuestMemory{rdram}, GuestArgs{rdram, ctx}.u32(0)};
    for (std::uint32_t i = 0; i < kActorQuantities * kActorAxes; ++i) {
        const std::int16_t count = actor.counter[i];
        if (count == 0) {
            actor.speed[i] = 0.0f;
        } else {
            actor.counter[i] = static_cast<std::int16_t>(count - 1);
        }
    }
}

void velm_cutscene_actor_heading_timers_step(std::uint8_t* rdram, guest_context* ctx) {
    if (!velm_native_slice_starts_source_tick()) {
        return;
    }
    const velm_cutscene_actor actor{GuestMemory{rdram}, GuestArgs{rdram, ctx}.u32(0)};
    for (std::uint32_t k = 0; k < kActorHeadingChannels; ++k) {
        const std::int16_t count = actor.heading_counter[k];
        if (count == 0) {
            actor.heading_speed[k] = 0.0f;
            actor.heading_angle[k] = 0.0f;
        } else {
            actor.heading_counter[k] = static_cast<std::int16_t>(count - 1);
        }
    }
}

// The object library's gravity step with landing, on the actor's own vertical speed. A landing
// ends the jump; a hit above stops the rise; both put the actor on the ground and keep it there.
void velm_cutscene_actor_jump_step(std::uint8_t* rdram, guest_context* ctx) {
    const ActorStep s = actor_step_of(rdram, ctx);
    const velm_cutscene_actor& actor = s.actor;
    if (actor.jumping == 0) {
        return;
    }
    const GuestMemory mem{rdram};
    const velm_object_work work = actor_work(mem, s.object);
    const std::uint32_t vertical = actor_entry(kActorPosition, 1);
    work.velocity_y = actor.speed[vertical];
    work.gravity = actor.jump_gravity;
    const float offset_y = actor.offset[1];
    const float fall_offset = actor.probe_height - offset_y;
    const float reach = actor.probe_reach + (offset_y < 0.0f ? -offset_y : offset_y);
    const std::int32_t result = GuestCall{rdram, ctx}
                                    .arg(s.object.address())
                                    .arg_float_bits(0.0f)
                                    .arg_float_bits(0.0f)
                                    .arg_float_bits(fall_offset)
                                    .arg_float_bits(reach)
                                    .call(velm_object_fall_and_land)
                                    .s_v0();
    if (result != kFallFree) {
        work.velocity_y = 0.0f;
        if (result == kFallLanded) {
            actor.counter[vertical] = 0;
            actor.jumping = 0;
            work.gravity = 0.0f;
        }
        actor_snap_to_ground(rdram, ctx, actor, s.object);
        actor.ground_follow = 1;
    }
    actor.speed[vertical] = work.velocity_y;
    work.gravity = 0.0f;
    work.velocity_y = 0.0f;
}

void velm_cutscene_actor_position_step(std::uint8_t* rdram, guest_context* ctx) {
    const ActorStep s = actor_step_of(rdram, ctx);
    const std::uint32_t actor = s.actor.address();
    const std::uint32_t object = s.object.address();
    actor_linear_step(s.actor, kActorPosition, [&](std::int32_t j, float speed, float acceleration) {
        return velm_native_cutscene_actor_displacement(actor, object, 4u * static_cast<std::uint32_t>(j), speed,
                                                       acceleration);
    });
    actor_write_position(s.actor, s.object);
}

// Speeds stay in [0, 360) like the angles: a speed of -10 is kept as 350 and turns the same way.
void velm_cutscene_actor_rotation_step(std::uint8_t* rdram, guest_context* ctx) {
    const ActorStep s = actor_step_of(rdram, ctx);
    const velm_cutscene_actor& actor = s.actor;
    const bool continuous = velm_native_in_continuous_slice();
    for (std::int32_t j = 0; j < kActorAxes; ++j) {
        const std::uint32_t i = actor_entry(kActorRotation, j);
        const float acceleration = actor.acceleration[i];
        const float speed = player_angles::wrap_add(
            rdram, ctx, actor.speed[i], continuous ? velm_native_slice_scale_float(acceleration) : acceleration);
        const float increment = continuous ? velm_native_slice_angle_advance(speed, acceleration) : speed;
        actor.value[i] = player_angles::wrap_add(rdram, ctx, actor.value[i], increment);
        actor.speed[i] = speed;
        s.object.rotation(static_cast<std::uint32_t>(j)) = actor.value[i];
    }
}

void velm_cutscene_actor_scale_step(std::uint8_t* rdram, guest_context* ctx) {
    const ActorStep s = actor_step_of(rdram, ctx);
    actor_linear_step(s.actor, kActorScale, [](std::int32_t, float speed, float acceleration) {
        return velm_native_slice_displacement(speed, acceleration);
    });
    for (std::int32_t j = 0; j < kActorAxes; ++j) {
        s.object.scale(static_cast<std::uint32_t>(j)) = s.actor.value[actor_entry(kActorScale, j)];
    }
}

// The object library turns a speed and a heading (or a pitch) into the work block's velocity; the
// actor moves by the slice's share of it and the work block is left clear.
void velm_cutscene_actor_heading_step(std::uint8_t* rdram, guest_context* ctx) {
    const ActorStep s = actor_step_of(rdram, ctx);
    const velm_cutscene_actor& actor = s.actor;
    const velm_object_work work = actor_work(GuestMemory{rdram}, s.object);
    if (actor.heading_counter[0] != 0) {
        const float angle = actor.heading_angle[0];
        work.heading = angle == kActorOwnYaw ? float{actor.value[kActorYawEntry]} : angle;
        actor.heading_speed[0] = actor.heading_speed[0] + velm_native_slice_scale_float(actor.heading_acceleration[0]);
        work.speed = actor.heading_speed[0];
        GuestCall{rdram, ctx}.arg(s.object.address()).call(velm_object_set_velocity_from_heading);
        actor.value[0] = actor.value[0] + velm_native_slice_scale_float(work.velocity_x);
        actor.value[2] = actor.value[2] + velm_native_slice_scale_float(work.velocity_z);
        work.velocity_z = 0.0f;
        work.velocity_x = 0.0f;
        work.heading = 0.0f;
        work.speed = 0.0f;
    }
    if (actor.heading_counter[1] != 0) {
        work.pitch = actor.heading_angle[1];
        actor.heading_speed[1] = actor.heading_speed[1] + velm_native_slice_scale_float(actor.heading_acceleration[1]);
        work.vertical_speed = actor.heading_speed[1];
        GuestCall{rdram, ctx}.arg(s.object.address()).call(velm_object_set_vertical_velocity_from_pitch);
        actor.value[1] = actor.value[1] + velm_native_slice_scale_float(work.velocity_y);
        work.velocity_y = 0.0f;
        work.pitch = 0.0f;
        work.vertical_speed = 0.0f;
    }
    actor_write_position(actor, s.object);
}

void velm_cutscene_actor_step(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_cutscene_actor actor{mem, GuestArgs{rdram, ctx}.u32(0)};
    const velm_object_record object{mem, actor.object};
    for (const guest_func step :
         {velm_cutscene_actor_jump_step, velm_cutscene_actor_position_step, velm_cutscene_actor_rotation_step,
          velm_cutscene_actor_scale_step, velm_cutscene_actor_heading_step}) {
        GuestCall{rdram, ctx}.arg(actor.address()).arg(object.address()).call(step);
    }
    if (actor.ground_follow != 0) {
        actor_snap_to_ground(rdram, ctx, actor, object);
    }
    actor_grow_step(rdram, ctx, actor, object);
    actor_blink_step(rdram, ctx, actor, object);
}
