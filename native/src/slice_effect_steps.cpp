#include "native/slice_effect_steps.h"

#include "game/section00/camera.h"
#include "game/section03/camera_services.h"
#include "game/section03/screen_wipe.h"
#include "native/simulation_scope.h"
#include "runtime/guest_memory.h"
#include "runtime/native_hooks/camera.h"
#include "runtime/native_hooks/world_module.h"

#include <cmath>

namespace velm::native_session {

namespace slice_effect_steps {

namespace wipe = game::section03::wipe;

constexpr float kCentreX = 160.0f;
constexpr float kCentreY = 120.0f;
constexpr float kFullHalfSize = 300.0f;

bool opens(std::int16_t kind) { return kind == wipe::kIrisOpening || kind == wipe::kLetterboxOpening; }

}  // namespace slice_effect_steps

// The window at the slice's end; at the slice that ends the tick the counter advances as the game's
// own step would and the window is the game's, step for step in single precision.
bool velm_native_screen_wipe_step(std::uint8_t* rdram) {
    using namespace slice_effect_steps;
    const native_time::SimulationSlice* slice = native_time::native_time_current_slice();
    if (slice == nullptr) {
        return false;
    }
    const GuestMemory mem{rdram};
    if (mem.s16(wipe::kRunning) != 1) {
        return true;
    }
    auto counter = static_cast<std::int16_t>(mem.u16(wipe::kCounter));
    double t = counter + static_cast<double>(slice->offset + slice->duration) / static_cast<double>(slice->tick_length);
    if (slice->ends_source_tick()) {
        counter = static_cast<std::int16_t>(counter + 1);
        mem.set_u16(wipe::kCounter, static_cast<std::uint16_t>(counter));
        t = counter;
    }
    const std::int16_t length = mem.s16(wipe::kLength);
    const bool opening = opens(mem.s16(wipe::kKind));
    if (t > length) {
        if (slice->ends_source_tick() && opening) {
            mem.set_s16(wipe::kRunning, 0);
        }
        return true;
    }
    const float reached = static_cast<float>(t) / static_cast<float>(length);
    const float half = kFullHalfSize * (opening ? reached : 1.0f - reached);
    mem.set_f32(wipe::kX0, kCentreX - half);
    mem.set_f32(wipe::kY0, kCentreY - half);
    mem.set_f32(wipe::kX1, kCentreX + half);
    mem.set_f32(wipe::kY1, kCentreY + half);
    return true;
}

// A slice of share e moves the value by 1 - (1 - r)^e of the way, so slices that make up a tick
// move it exactly as the tick's one step of r would.
bool velm_native_blend_step(std::uint8_t* rdram, guest_context* ctx) {
    using namespace game::section03::camera;
    const native_time::SimulationSlice* slice = native_time::native_time_current_slice();
    if (slice == nullptr) {
        return false;
    }
    const GuestMemory mem{rdram};
    if (mem.s16(kApproachActive) == 0) {
        return true;
    }
    const double r = mem.f64(kApproachFraction);
    const double e = slice->tick_fraction();
    const double k = e == 1.0 ? r : -std::expm1(std::log1p(-r) * e);
    const game::section00::velm_camera camera{mem, static_cast<std::uint32_t>(ctx->r[reg::a0])};
    const double value = camera.distance.get();
    camera.distance = static_cast<float>((static_cast<double>(mem.f32(kApproachTarget)) - value) * k + value);
    if (slice->ends_source_tick()) {
        const auto ticks = static_cast<std::int16_t>(mem.s16(kApproachTicks) - 1);
        mem.set_s16(kApproachTicks, ticks);
        if (ticks <= 0) {
            mem.set_s16(kApproachActive, 0);
            mem.set_s16(kApproachTicks, 0);
            mem.set_f32(kApproachTarget, 0.0f);
        }
    }
    return true;
}

void install_slice_effect_steps() {
    ::velm_native_screen_wipe_step.install(velm_native_screen_wipe_step);
    ::velm_native_camera_distance_approach.install(velm_native_blend_step);
}

}  // namespace velm::native_session
