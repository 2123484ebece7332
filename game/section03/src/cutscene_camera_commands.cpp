// The camera controller commands. Every command reads all its parameters before it looks at the
// controller, so the stream stays aligned when it does nothing; a controller, actor, channel, row
// or axis number out of range makes the command do nothing, as a free controller does.
#include "game/section03/cutscene_camera_commands.h"

#include "game/section00/camera.h"
#include "game/section03/cutscene_state.h"
#include "runtime/guest_call.h"

#include "cutscene_camera_math.h"
#include "cutscene_stream.h"

#include <cstdint>

using namespace game::section03;
using namespace game::section03::cutscene_camera_math;
using game::section00::velm_camera;

namespace {

// Modes of commands 37 and 38 that compute from eye and target; the others copy the camera's.
bool camera_sync_computes(std::int16_t mode) { return mode == 1 || mode == 3; }

bool camera_entry_in_range(std::int16_t channel, std::int32_t channels, std::int16_t axis) {
    return cutscene_index_in_range(channel, channels) && cutscene_index_in_range(axis, kCameraAxes);
}

void camera_clear(std::uint8_t* rdram, guest_context* ctx, guest_func clear, std::uint32_t controller,
                  std::int32_t channel, std::int32_t axis) {
    GuestCall{rdram, ctx}.arg(controller).arg(channel).arg(axis).call(clear);
}

void camera_clear_motion(std::uint8_t* rdram, guest_context* ctx, std::uint32_t controller) {
    GuestCall{rdram, ctx}.arg(controller).call(velm_cutscene_camera_clear_motion);
}

// The clearing of commands 30 and 35: the value's linear motion, and for the target and the angles
// channels the rotation and heading motion of the row of the same number.
void camera_stop_entry(std::uint8_t* rdram, guest_context* ctx, std::uint32_t controller, std::int32_t channel,
                       std::int32_t axis) {
    camera_clear(rdram, ctx, velm_cutscene_camera_clear_channel, controller, channel, axis);
    if (channel < kCameraRows) {
        camera_clear(rdram, ctx, velm_cutscene_camera_clear_rotation, controller, channel, axis);
        camera_clear(rdram, ctx, velm_cutscene_camera_clear_heading, controller, channel, axis);
    }
}

Vector3 camera_read_vector(CutsceneStream& stream) {
    const float x = stream.next_float();
    const float y = stream.next_float();
    const float z = stream.next_float();
    return {x, y, z};
}

// Eye minus (target plus offset): where the eye stands from what the camera looks at.
Vector3 camera_eye_from_focus(const velm_cutscene_camera_controller& c) {
    const Vector3 t = channel_vector(c, kChannelTarget);
    const Vector3 o = channel_vector(c, kChannelOffset);
    const Vector3 e = channel_vector(c, kChannelEye);
    return {e.x - (t.x + o.x), e.y - (t.y + o.y), e.z - (t.z + o.z)};
}

// The parameters motion commands 31 to 33 share: the controller, a channel or row and an axis, a
// speed and an acceleration, for command 32 a heading, then the frames.
struct CameraMotion {
    std::uint32_t controller;
    std::int16_t entry, axis, speed, acceleration, heading, frames;
};

CameraMotion camera_read_motion(GuestMemory mem, CutsceneStream& stream, bool with_heading) {
    CameraMotion m{};
    m.controller = attached_controller(mem, stream.next_s16());
    m.entry = stream.next_s16();
    m.axis = stream.next_s16();
    m.speed = stream.next_s16();
    m.acceleration = stream.next_s16();
    m.heading = with_heading ? stream.next_s16() : std::int16_t{0};
    m.frames = stream.next_s16();
    return m;
}

void camera_take_owner(const velm_cutscene_camera_controller& c, const CutsceneStream& stream) {
    c.owner = stream.track().number;
}

}  // namespace

void velm_cutscene_camera_orbits(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t address = attached_controller(mem, static_cast<std::int16_t>(GuestArgs{rdram, ctx}.u32(0)));
    std::int32_t orbits = 0;
    if (address != 0) {
        const std::int16_t state = velm_cutscene_camera_controller{mem, address}.state;
        orbits = state == kOrbitTarget || state == kOrbitActor ? 1 : 0;
    }
    guest_return_s32(ctx, orbits);
}

void velm_cutscene_camera_clear_rotation(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const velm_cutscene_camera_controller c{GuestMemory{rdram}, args.u32(0)};
    const auto i = static_cast<std::uint32_t>(entry_index(args.s32(1), args.s32(2)));
    c.rotation_started[i] = 0;
    c.rotation_counter[i] = 0;
    c.rotation_speed[i] = 0.0f;
    c.rotation_acceleration[i] = 0.0f;
}

void velm_cutscene_camera_clear_heading(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const velm_cutscene_camera_controller c{GuestMemory{rdram}, args.u32(0)};
    const auto i = static_cast<std::uint32_t>(entry_index(args.s32(1), args.s32(2)));
    c.heading_started[i] = 0;
    c.heading_counter[i] = 0;
    c.heading_speed[i] = 0.0f;
    c.heading_acceleration[i] = 0.0f;
    c.heading_override[i] = 0.0f;
}

void velm_cutscene_camera_clear_channel(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const velm_cutscene_camera_controller c{GuestMemory{rdram}, args.u32(0)};
    const auto i = static_cast<std::uint32_t>(entry_index(args.s32(1), args.s32(2)));
    c.counter[i] = 0;
    c.speed[i] = 0.0f;
    c.acceleration[i] = 0.0f;
}

void velm_cutscene_camera_clear_motion(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t controller = GuestArgs{rdram, ctx}.u32(0);
    for (std::int32_t channel = 0; channel < kCameraChannels; ++channel) {
        for (std::int32_t axis = 0; axis < kCameraAxes; ++axis) {
            camera_clear(rdram, ctx, velm_cutscene_camera_clear_channel, controller, channel, axis);
        }
    }
    for (std::int32_t row = 0; row < kCameraRows; ++row) {
        for (std::int32_t axis = 0; axis < kCameraAxes; ++axis) {
            camera_clear(rdram, ctx, velm_cutscene_camera_clear_rotation, controller, row, axis);
            camera_clear(rdram, ctx, velm_cutscene_camera_clear_heading, controller, row, axis);
        }
    }
}

// A controller already attached keeps its first attach: the saved camera is not refreshed. State
// and motion stay as they are (zero after the reset).
void velm_cutscene_cmd_camera_attach(std::uint8_t* rdram, guest_context* ctx) {
    auto [mem, stream] = CutsceneCommand{rdram, ctx};
    const std::int16_t number = stream.next_s16();
    if (!cutscene_index_in_range(number, kCutsceneControllerCount) || attached_controller(mem, number) != 0) {
        return;
    }
    const velm_cutscene_camera_controller c = controller_at(mem, number);
    const std::uint32_t camera_address = camera_of_controller(c.address());
    const velm_camera camera{mem, camera_address};
    c.in_use = 1;
    for (std::uint32_t offset = 0; offset < kCameraRecordSize; offset += 4) {
        mem.set_u32(c.address() + velm_cutscene_camera_controller::kSavedCamera + offset,
                    mem.u32(camera_address + offset));
    }
    set_channel_vector(c, kChannelTarget, {camera.target_x, camera.target_y, camera.target_z});
    set_channel_vector(c, kChannelAngles, {camera.pitch, camera.yaw, camera.cleared_with_yaw});
    set_channel_vector(c, kChannelEye, {camera.eye_x, camera.eye_y, camera.eye_z});
    c.value[entry_index(kChannelDistance, 0)] = camera.distance;
    camera_take_owner(c, stream);
}

// States below 2 fold the offset into the target; the follow states take an actor and an offset.
void velm_cutscene_cmd_camera_state(std::uint8_t* rdram, guest_context* ctx) {
    auto [mem, stream] = CutsceneCommand{rdram, ctx};
    const std::uint32_t address = attached_controller(mem, stream.next_s16());
    const std::int16_t state = stream.next_s16();
    const bool follows = state >= kOrbitActor;
    std::int16_t actor = 0;
    Vector3 offset{};
    if (follows) {
        actor = stream.next_s16();
        offset = camera_read_vector(stream);
    }
    if (address == 0 || (follows && !cutscene_index_in_range(actor, kCutsceneActorCount))) {
        return;
    }
    const velm_cutscene_camera_controller c{mem, address};
    c.state = state;
    if (follows) {
        c.followed_actor = actor;
        set_channel_vector(c, kChannelOffset, offset);
    } else {
        const Vector3 t = channel_vector(c, kChannelTarget);
        const Vector3 o = channel_vector(c, kChannelOffset);
        set_channel_vector(c, kChannelTarget, {t.x + o.x, t.y + o.y, t.z + o.z});
        set_channel_vector(c, kChannelOffset, {0.0f, 0.0f, 0.0f});
    }
    camera_take_owner(c, stream);
}

void velm_cutscene_cmd_camera_orbit(std::uint8_t* rdram, guest_context* ctx) {
    auto [mem, stream] = CutsceneCommand{rdram, ctx};
    const std::uint32_t address = attached_controller(mem, stream.next_s16());
    const Vector3 target = camera_read_vector(stream);
    const Vector3 angles = camera_read_vector(stream);
    const float distance = stream.next_float();
    if (address == 0) {
        return;
    }
    const velm_cutscene_camera_controller c{mem, address};
    c.state = kOrbitTarget;
    set_channel_vector(c, kChannelTarget, target);
    set_channel_vector(c, kChannelAngles, angles);
    c.value[entry_index(kChannelDistance, 0)] = distance;
    camera_clear_motion(rdram, ctx, address);
    camera_take_owner(c, stream);
}

void velm_cutscene_cmd_camera_look(std::uint8_t* rdram, guest_context* ctx) {
    auto [mem, stream] = CutsceneCommand{rdram, ctx};
    const std::uint32_t address = attached_controller(mem, stream.next_s16());
    const Vector3 target = camera_read_vector(stream);
    const Vector3 eye = camera_read_vector(stream);
    if (address == 0) {
        return;
    }
    const velm_cutscene_camera_controller c{mem, address};
    c.state = kLookAtTarget;
    set_channel_vector(c, kChannelTarget, target);
    set_channel_vector(c, kChannelEye, eye);
    camera_clear_motion(rdram, ctx, address);
    camera_take_owner(c, stream);
}

void velm_cutscene_cmd_camera_orbit_actor(std::uint8_t* rdram, guest_context* ctx) {
    auto [mem, stream] = CutsceneCommand{rdram, ctx};
    const std::uint32_t address = attached_controller(mem, stream.next_s16());
    const std::int16_t actor = stream.next_s16();
    const Vector3 angles = camera_read_vector(stream);
    const float distance = stream.next_float();
    const Vector3 offset = camera_read_vector(stream);
    if (address == 0 || !actor_in_use(mem, actor)) {
        return;
    }
    const velm_cutscene_camera_controller c{mem, address};
    c.state = kOrbitActor;
    c.followed_actor = actor;
    set_channel_vector(c, kChannelAngles, angles);
    c.value[entry_index(kChannelDistance, 0)] = distance;
    set_channel_vector(c, kChannelOffset, offset);
    camera_clear_motion(rdram, ctx, address);
    camera_take_owner(c, stream);
}

void velm_cutscene_cmd_camera_look_at_actor(std::uint8_t* rdram, guest_context* ctx) {
    auto [mem, stream] = CutsceneCommand{rdram, ctx};
    const std::uint32_t address = attached_controller(mem, stream.next_s16());
    const std::int16_t actor = stream.next_s16();
    const Vector3 eye = camera_read_vector(stream);
    const Vector3 offset = camera_read_vector(stream);
    if (address == 0 || !actor_in_use(mem, actor)) {
        return;
    }
    const velm_cutscene_camera_controller c{mem, address};
    c.state = kLookAtActor;
    c.followed_actor = actor;
    set_channel_vector(c, kChannelEye, eye);
    set_channel_vector(c, kChannelOffset, offset);
    camera_clear_motion(rdram, ctx, address);
    camera_take_owner(c, stream);
}

void velm_cutscene_cmd_camera_set(std::uint8_t* rdram, guest_context* ctx) {
    auto [mem, stream] = CutsceneCommand{rdram, ctx};
    const std::uint32_t address = attached_controller(mem, stream.next_s16());
    const std::int16_t channel = stream.next_s16();
    const std::int16_t axis = stream.next_s16();
    const float value = stream.next_float();
    if (address == 0 || !camera_entry_in_range(channel, kCameraChannels, axis)) {
        return;
    }
    const velm_cutscene_camera_controller c{mem, address};
    c.value[entry_index(channel, axis)] = value;
    camera_stop_entry(rdram, ctx, address, channel, axis);
    camera_take_owner(c, stream);
}

void velm_cutscene_cmd_camera_move(std::uint8_t* rdram, guest_context* ctx) {
    auto [mem, stream] = CutsceneCommand{rdram, ctx};
    const CameraMotion m = camera_read_motion(mem, stream, false);
    if (m.controller == 0 || !camera_entry_in_range(m.entry, kCameraChannels, m.axis)) {
        return;
    }
    const velm_cutscene_camera_controller c{mem, m.controller};
    const auto i = static_cast<std::uint32_t>(entry_index(m.entry, m.axis));
    c.speed[i] = scaled(mem, m.speed, kCameraMoveScale);
    c.acceleration[i] = scaled(mem, m.acceleration, kCameraMoveScale);
    c.counter[i] = m.frames;
    camera_take_owner(c, stream);
}

void velm_cutscene_cmd_camera_heading_move(std::uint8_t* rdram, guest_context* ctx) {
    auto [mem, stream] = CutsceneCommand{rdram, ctx};
    const CameraMotion m = camera_read_motion(mem, stream, true);
    if (m.controller == 0 || !camera_entry_in_range(m.entry, kCameraRows, m.axis)) {
        return;
    }
    const velm_cutscene_camera_controller c{mem, m.controller};
    const auto i = static_cast<std::uint32_t>(entry_index(m.entry, m.axis));
    c.heading_started[i] = 1;
    c.heading_speed[i] = scaled(mem, m.speed, kCameraHeadingScale);
    c.heading_acceleration[i] = scaled(mem, m.acceleration, kCameraHeadingScale);
    c.heading_override[i] = scaled(mem, m.heading, kCameraHeadingScale);
    c.heading_counter[i] = m.frames;
    camera_take_owner(c, stream);
}

void velm_cutscene_cmd_camera_rotate(std::uint8_t* rdram, guest_context* ctx) {
    auto [mem, stream] = CutsceneCommand{rdram, ctx};
    const CameraMotion m = camera_read_motion(mem, stream, false);
    if (m.controller == 0 || !camera_entry_in_range(m.entry, kCameraRows, m.axis)) {
        return;
    }
    const velm_cutscene_camera_controller c{mem, m.controller};
    const auto i = static_cast<std::uint32_t>(entry_index(m.entry, m.axis));
    c.rotation_started[i] = 1;
    c.rotation_speed[i] = scaled(mem, m.speed, kCameraRotateScale);
    c.rotation_acceleration[i] = scaled(mem, m.acceleration, kCameraRotateScale);
    c.rotation_counter[i] = m.frames;
    camera_take_owner(c, stream);
}

// The speed that arrives in `frames` ticks; with 0 frames the next tick clears it before any step.
void velm_cutscene_cmd_camera_move_to(std::uint8_t* rdram, guest_context* ctx) {
    auto [mem, stream] = CutsceneCommand{rdram, ctx};
    const std::uint32_t address = attached_controller(mem, stream.next_s16());
    const std::int16_t channel = stream.next_s16();
    const std::int16_t axis = stream.next_s16();
    const float value = stream.next_float();
    const std::int16_t frames = stream.next_s16();
    if (address == 0 || !camera_entry_in_range(channel, kCameraChannels, axis)) {
        return;
    }
    const velm_cutscene_camera_controller c{mem, address};
    const auto i = static_cast<std::uint32_t>(entry_index(channel, axis));
    float speed = value - c.value[i];
    c.counter[i] = frames;
    if (frames != 0) {
        speed = speed / static_cast<float>(frames);
    }
    c.speed[i] = speed;
    c.acceleration[i] = 0.0f;
    camera_take_owner(c, stream);
}

void velm_cutscene_cmd_camera_stop(std::uint8_t* rdram, guest_context* ctx) {
    auto [mem, stream] = CutsceneCommand{rdram, ctx};
    const std::uint32_t address = attached_controller(mem, stream.next_s16());
    const std::int16_t channel = stream.next_s16();
    const std::int16_t axis = stream.next_s16();
    if (address == 0 || !camera_entry_in_range(channel, kCameraChannels, axis)) {
        return;
    }
    camera_stop_entry(rdram, ctx, address, channel, axis);
    camera_take_owner(velm_cutscene_camera_controller{mem, address}, stream);
}

// The camera's eye is relative to its target, which the controller's target stands for.
void velm_cutscene_cmd_camera_eye_from_camera(std::uint8_t* rdram, guest_context* ctx) {
    auto [mem, stream] = CutsceneCommand{rdram, ctx};
    const std::uint32_t address = attached_controller(mem, stream.next_s16());
    if (address == 0) {
        return;
    }
    const velm_cutscene_camera_controller c{mem, address};
    const velm_camera camera{mem, camera_of_controller(address)};
    const Vector3 t = channel_vector(c, kChannelTarget);
    set_channel_vector(c, kChannelEye, {t.x + camera.eye_x, t.y + camera.eye_y, t.z + camera.eye_z});
    camera_take_owner(c, stream);
}

void velm_cutscene_cmd_camera_angles_sync(std::uint8_t* rdram, guest_context* ctx) {
    auto [mem, stream] = CutsceneCommand{rdram, ctx};
    const std::uint32_t address = attached_controller(mem, stream.next_s16());
    const std::int16_t mode = stream.next_s16();
    if (address == 0) {
        return;
    }
    const velm_cutscene_camera_controller c{mem, address};
    if (camera_sync_computes(mode)) {
        const Heading heading = heading_of_vector(rdram, ctx, camera_eye_from_focus(c));
        set_channel_vector(c, kChannelAngles, {heading.pitch, heading.yaw, 0.0f});
    } else {
        const velm_camera camera{mem, camera_of_controller(address)};
        set_channel_vector(c, kChannelAngles, {camera.pitch, camera.yaw, camera.cleared_with_yaw});
    }
    camera_take_owner(c, stream);
}

void velm_cutscene_cmd_camera_distance_sync(std::uint8_t* rdram, guest_context* ctx) {
    auto [mem, stream] = CutsceneCommand{rdram, ctx};
    const std::uint32_t address = attached_controller(mem, stream.next_s16());
    const std::int16_t mode = stream.next_s16();
    if (address == 0) {
        return;
    }
    const velm_cutscene_camera_controller c{mem, address};
    float distance = velm_camera{mem, camera_of_controller(address)}.distance;
    if (camera_sync_computes(mode)) {
        const Vector3 v = camera_eye_from_focus(c);
        const float across = hardware_sqrt(rdram, ctx, v.x * v.x + v.z * v.z);
        distance = hardware_sqrt(rdram, ctx, v.y * v.y + across * across);
    }
    c.value[entry_index(kChannelDistance, 0)] = distance;
    camera_take_owner(c, stream);
}

// Back to the placement of the attach; the up vector follows at the next orbit step.
void velm_cutscene_cmd_camera_restore(std::uint8_t* rdram, guest_context* ctx) {
    auto [mem, stream] = CutsceneCommand{rdram, ctx};
    const std::uint32_t address = attached_controller(mem, stream.next_s16());
    if (address == 0) {
        return;
    }
    const velm_cutscene_camera_controller c{mem, address};
    const velm_camera saved{mem, address + velm_cutscene_camera_controller::kSavedCamera};
    c.state = kOrbitTarget;
    set_channel_vector(c, kChannelTarget, {saved.target_x, saved.target_y, saved.target_z});
    set_channel_vector(c, kChannelAngles, {saved.pitch, saved.yaw, saved.cleared_with_yaw});
    set_channel_vector(c, kChannelEye, {saved.eye_x, saved.eye_y, saved.eye_z});
    c.value[entry_index(kChannelDistance, 0)] = saved.distance;
    camera_clear_motion(rdram, ctx, address);
    c.up_restore = 1;
    camera_take_owner(c, stream);
}
