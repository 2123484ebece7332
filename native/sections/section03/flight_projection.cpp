// The flight projection of the player's speed, angles and velocity inside a slice.
#include "native/preview/flight_projection.h"

#include "native/model_simulation.h"
#include "native/native_hooks_internal.h"
#include "native/preview/preview_identity.h"
#include "native/preview/preview_state.h"
#include "native/preview/running_test.h"
#include "native/simulation_scope.h"
#include "native/slice_kinematics.h"
#include "play_state.h"

#include "game/section00/resource_manager.h"
#include "game/section03/demo_input_listing.h"
#include "game/section03/hook_sites.h"
#include "game/section03/player_motion.h"
#include "game/section03/player_records.h"
#include "osemu/os_records.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"

#include <cmath>
#include <stdexcept>

using game::section03::velm_object_work;

using game::section00::velm_object_record;

namespace velm::native_preview {

namespace flight_projection {

namespace s3 = game::section03;
namespace player = s3::velm_player_globals;

constexpr std::uint32_t kVelocitySite = s3::site::kVelocity3dSite;  // the velocity routine's last step
constexpr std::int32_t kGlidingState = 48;

struct Actor {
    GuestMemory mem;
    std::uint32_t player;
    std::uint32_t work;
};

// The work block's speed, heading and pitch, and the player's rotation.
std::array<std::uint32_t, 6> motion_words(const Actor& a) {
    const velm_object_work work{a.mem, a.work};
    const velm_object_record player{a.mem, a.player};
    return {work.speed.address(),        work.heading.address(),      work.pitch.address(),
            player.rotation_x.address(), player.rotation_y.address(), player.rotation_z.address()};
}

std::array<float, 6> read_motion(const Actor& a) {
    std::array<float, 6> values{};
    const std::array<std::uint32_t, 6> words = motion_words(a);
    for (std::size_t i = 0; i < words.size(); ++i) {
        values[i] = a.mem.f32(words[i]);
    }
    return values;
}

std::array<float, 3> read_velocity(const Actor& a) {
    const velm_object_work work{a.mem, a.work};
    return {work.velocity_x, work.velocity_y, work.velocity_z};
}

std::array<std::uint32_t, 12> read_fixture(const Actor& a) {
    const GuestMemory& m = a.mem;
    const velm_object_work work{m, a.work};
    const velm_object_record player{m, a.player};
    return {m.u32(work.speed.address()),        m.u32(work.heading.address()),      m.u32(work.pitch.address()),
            m.u32(player.rotation_x.address()), m.u32(player.rotation_y.address()), m.u32(player.rotation_z.address()),
            m.u32(work.velocity_x.address()),   m.u32(work.velocity_y.address()),   m.u32(work.velocity_z.address()),
            m.u32(player.x.address()),          m.u32(player.y.address()),          m.u32(player.z.address())};
}

std::array<std::uint32_t, 7> read_inputs(const Actor& a, const guest_context* ctx, std::int32_t state) {
    const GuestMemory& m = a.mem;
    return {static_cast<std::uint32_t>(ctx->r[reg::a0]),
            static_cast<std::uint32_t>(m.u16(s3::kPlayerButtonsHeld) & osemu::kContButtonA),
            m.u32(s3::kPlayerStickX),
            m.u32(s3::kPlayerStickZ),
            m.u32(player::kProbeFlags) & 3u,
            static_cast<std::uint32_t>(static_cast<std::int32_t>(s3::player_character(m).flight_speed.get())),
            state != kGlidingState ? 1u : 0u};
}

void compute(std::uint8_t* rdram, const guest_context* ctx, FlightMotionCommand& command, const Actor& a,
             std::int32_t state) {
    native_model::NativeModelSimulation& simulation = native_model::native_model_simulation();
    const std::uint32_t model = a.mem.u32(a.player + velm_object_record::kPartHandles);
    command = FlightMotionCommand{};
    command.registration_serial = model_serial(model);
    command.animation_serial = native_model::native_model_animation_serial(simulation, model);
    if (command.registration_serial == 0 || command.animation_serial == 0) {
        throw std::logic_error("Unregistered flight model");
    }
    const SimulationSlice& slice = *native_time::native_time_current_slice();
    command.player = a.player;
    command.work = a.work;
    command.model = model;
    command.tick_index = slice.tick_index;
    command.tick_length = slice.tick_length;
    command.capture_offset = command.continue_offset = slice.offset;
    command.fixture = read_fixture(a);
    command.inputs = read_inputs(a, ctx, state);
    command.start = read_motion(a);
    const std::array<float, 3> start_velocity = read_velocity(a);
    guest_context copy;
    native_session::native_copy_guest_context(&copy, ctx);
    {
        const native_time::SubsystemSuspension hidden;
        GuestCall{rdram, &copy}.call_at(s3::fn::velm_player_set_velocity_3d);
        command.velocity0 = read_velocity(a);
        copy.r[reg::a0] = ctx->r[reg::a0];
        GuestCall{rdram, &copy}.call_at(s3::fn::velm_player_flight_speed);
        if (state != kGlidingState) {
            GuestCall{rdram, &copy}.call_at(s3::fn::velm_player_flight_steer);
        }
        command.end = read_motion(a);
        GuestCall{rdram, &copy}.call_at(s3::fn::velm_player_set_velocity_3d);
        const std::array<float, 3> second = read_velocity(a);
        for (std::size_t i = 0; i < 3; ++i) {
            command.delta_velocity[i] = second[i] - command.velocity0[i];
        }
        const std::array<std::uint32_t, 6> words = motion_words(a);
        for (std::size_t i = 0; i < words.size(); ++i) {
            a.mem.set_f32(words[i], command.start[i]);
        }
        for (std::uint32_t i = 0; i < 3; ++i) {
            velm_object_work{a.mem, a.work}.velocity(i) = start_velocity[i];
        }
    }
    command.valid = true;
}

// The speed and the five angles part of the way to the tick's end; angles along the shorter arc.
void show_part_of_tick(const Actor& a, const FlightMotionCommand& command, double n) {
    const std::array<std::uint32_t, 6> words = motion_words(a);
    for (std::size_t i = 0; i < words.size(); ++i) {
        const double start = command.start[i];
        const double end = command.end[i];
        float value = command.end[i];
        if (n != 1.0) {
            if (i == 0) {
                value = static_cast<float>(start + (end - start) * n);
            } else {
                const double arc = std::remainder(end - start, 360.0);
                double angle = start + arc * n;
                if (arc != 0.0) {
                    angle = std::fmod(angle, 360.0);
                    if (angle < 0.0) {
                        angle += 360.0;
                    }
                }
                value = static_cast<float>(angle);
            }
        }
        a.mem.set_f32(words[i], value);
    }
}

}  // namespace flight_projection

using namespace flight_projection;

FlightMotionCommand& flight_motion_command() {
    static FlightMotionCommand command;
    return command;
}

bool native_flight_command_identity_holds(std::uint8_t* rdram, const FlightMotionCommand& command) {
    const GuestMemory mem{rdram};
    native_model::NativeModelSimulation& simulation = native_model::native_model_simulation();
    return command.player == mem.u32(player::kObject) && command.work == mem.u32(player::kWork) &&
           command.model == mem.u32(command.player + velm_object_record::kPartHandles) &&
           command.registration_serial == model_serial(command.model) &&
           command.animation_serial == native_model::native_model_animation_serial(simulation, command.model);
}

int native_preview_flight_projection(std::uint8_t* rdram, guest_context* ctx, std::uint32_t site) {
    const SimulationSlice* slice = native_time::native_time_current_slice();
    if (slice == nullptr || !preview_state().player_pass || !native_player_in_flight_state(rdram)) {
        return 0;
    }
    const GuestMemory mem{rdram};
    const Actor a{mem, mem.u32(player::kObject), mem.u32(player::kWork)};
    const std::int32_t state = mem.s32(a.player + velm_object_record::kState);
    if (state == 66 || state == 67) {
        return 0;
    }
    FlightMotionCommand& command = flight_motion_command();
    const bool current = command.valid && command.computed && native_flight_command_identity_holds(rdram, command);
    if (site == s3::fn::velm_player_flight_steer) {
        return current ? 1 : 0;
    }
    if (site == s3::fn::velm_player_flight_speed) {
        const bool reuse = command.valid && native_flight_command_identity_holds(rdram, command) &&
                           command.tick_index == slice->tick_index && command.tick_length == slice->tick_length &&
                           command.continue_offset == slice->offset && command.fixture == read_fixture(a) &&
                           command.inputs == read_inputs(a, ctx, state);
        if (!reuse) {
            compute(rdram, ctx, command, a, state);
        }
        command.computed = true;
        const double n = static_cast<double>(slice->offset + slice->duration - command.capture_offset) /
                         static_cast<double>(slice->tick_length);
        show_part_of_tick(a, command, n);
        return 1;
    }
    if (site == kVelocitySite) {
        if (!current) {
            throw std::logic_error("Flight projection without motion command");
        }
        const double length = static_cast<double>(slice->tick_length);
        const double t = static_cast<double>(slice->offset + slice->duration - command.capture_offset) / length;
        const double s = static_cast<double>(slice->offset - command.capture_offset) / length;
        for (std::uint32_t axis = 0; axis < 3; ++axis) {
            const double vs = command.velocity0[axis];
            const double dv = command.delta_velocity[axis];
            const double u = vs + dv * t;
            const double moved = 0.5 * dv * (t * t + t - s * s - s) + (t - s) * vs;
            const GuestField<float> velocity = velm_object_work{mem, a.work}.velocity(axis);
            velocity = static_cast<float>(u);
            native_time::native_time_publish_motion(static_cast<std::int32_t>(velocity.address()), {u, moved});
        }
    }
    return 0;
}

}  // namespace velm::native_preview
