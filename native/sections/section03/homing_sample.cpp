// The homing shot's source sample, made with the game's velocity routines on a copy of its registers.
#include "native/preview/homing_sample.h"

#include "native/native_hooks_internal.h"
#include "native/preview/side_run_guard.h"

#include "game/section00/math.h"
#include "game/section00/resource_manager.h"
#include "game/section03/projectile_homing_shot.h"
#include "game/section03/projectile_motion.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"

#include <array>
#include <bit>
#include <cmath>
#include <stdexcept>

using game::section03::velm_object_work;

using game::section00::velm_object_record;

namespace velm::native_preview {

namespace homing_sample {

namespace s0 = game::section00;
namespace s3 = game::section03;

// The weave swings the flown pitch this far about the base angle and moves its phase this much a tick.
constexpr float kWeaveAmplitude = 30.0f;
constexpr double kWeavePhaseStep = 40.0;

using Velocity = std::array<float, 3>;

Velocity read_velocity(const GuestMemory& mem, std::uint32_t work) {
    const velm_object_work w{mem, work};
    return {w.velocity_x, w.velocity_y, w.velocity_z};
}

// The game's two velocity routines, as the shot's tick runs them, on a fresh copy of `regs`.
Velocity run_velocity_routines(std::uint8_t* rdram, const guest_context* regs, std::uint32_t work) {
    guest_context copy;
    native_session::native_copy_guest_context(&copy, regs);
    GuestCall{rdram, &copy}.arg(work).call_at(s3::fn::velm_work_set_velocity_from_angles);
    GuestCall{rdram, &copy}.arg(work).call_at(s3::fn::velm_work_set_vertical_velocity_from_pitch);
    return read_velocity(GuestMemory{rdram}, work);
}

float weave_sine(std::uint8_t* rdram, const guest_context* regs, double phase) {
    const double degree = GuestMemory{rdram}.f64(s3::kHomingWeaveRadians);
    guest_context copy;
    native_session::native_copy_guest_context(&copy, regs);
    return GuestCall{rdram, &copy}.f12(static_cast<float>(phase * degree)).call_at(s0::fn::velm_sinf).f0();
}

}  // namespace homing_sample

using namespace homing_sample;

float native_preview_angle_wrap(float x) {
    float r = std::fmod(x, 360.0f);
    if (r < 0.0f) {
        r += 360.0f;
    }
    return r;
}

native_time::SourceMotionSample native_preview_homing_sample(std::uint8_t* rdram, std::uint32_t object,
                                                             std::uint32_t work, const guest_context* regs,
                                                             const native_time::SimulationSlice& timing) {
    // The game's routines run on the side with the game's stack pointer: their frames below it are
    // put back, so the sample leaves no trace in the stack the game's tick goes on to use.
    const auto sp = static_cast<std::uint32_t>(regs->r[reg::sp]);
    if (!native_preview_stack_fits(sp)) {
        throw std::logic_error("Invalid homing sample stack");
    }
    const SideRunGuard stack{rdram, {native_preview_stack_window(sp)}};
    const GuestMemory mem{rdram};
    native_time::SourceMotionSample sample{};
    sample.x = mem.f32(object + velm_object_record::kWorldPosition);
    sample.y = mem.f32(object + velm_object_record::kWorldPositionY);
    sample.z = mem.f32(object + velm_object_record::kWorldPositionZ);
    sample.pitch = mem.f32(velm_object_work{mem, work}.heading.address());
    sample.heading = mem.f32(velm_object_work{mem, work}.target_scale.address());
    sample.phase = static_cast<float>(mem.s16(velm_object_work{mem, work}.counter[1].address()));

    const Velocity start = run_velocity_routines(rdram, regs, work);
    sample.vx = start[0];
    sample.vy = start[1];
    sample.vz = start[2];

    const velm_object_work w{mem, work};
    const std::uint32_t flown_pitch = mem.u32(w.pitch.address());
    const float base = sample.heading;
    const float swing = weave_sine(rdram, regs, sample.phase);
    sample.heading_error = std::remainder(std::bit_cast<float>(flown_pitch) - (swing * kWeaveAmplitude + base), 360.0f);

    const double rest =
        static_cast<double>(timing.tick_length - timing.offset) / static_cast<double>(timing.tick_length);
    const double phase_at_end = std::fmod(rest * kWeavePhaseStep + sample.phase, 360.0);
    const float swing_at_end = weave_sine(rdram, regs, phase_at_end);
    w.pitch = native_preview_angle_wrap(swing_at_end * kWeaveAmplitude + base);

    const Velocity end = run_velocity_routines(rdram, regs, work);
    sample.ax = end[0] - start[0];
    sample.ay = end[1] - start[1];
    sample.az = end[2] - start[2];

    w.velocity_x = start[0];
    w.velocity_y = start[1];
    w.velocity_z = start[2];
    mem.set_u32(w.pitch.address(), flown_pitch);
    return sample;
}

}  // namespace velm::native_preview
