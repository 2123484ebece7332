// What the minigame recording asks of the model simulation: whether a heap model is registered,
// and where the animation time a recorded tick loaded from a model stands a fraction of a tick
// later. The time moves as the game's own step will move it, from the time loaded, so a tick
// re-evaluated at 0 gives the loaded time and at 1 the next tick's.
#include "native/animation_clock.h"
#include "native/minigame_store.h"
#include "native/model_simulation.h"
#include "native/simulation_slice.h"

#include <cmath>
#include <limits>

namespace velm::native_model {

namespace {

// The serials that tell whether the model's animation is still the one the load saw.
struct ModelSerials {
    std::uint64_t registration = 0;
    std::uint64_t started = 0;
    std::uint64_t animation = 0;
    bool operator==(const ModelSerials&) const = default;
};

ModelSerials serials_of(NativeModelSimulation& simulation, std::uint32_t model) {
    return {native_model_registration_serial(simulation, model),
            native_model_started_animation_serial(simulation, model), native_model_animation_serial(simulation, model)};
}

std::uint64_t registration_serial(std::uint8_t*, std::uint32_t model) {
    return native_model_registration_serial(native_model_simulation(), model);
}

double time_after_ticks(std::uint8_t* rdram, std::uint32_t model, float loaded, const ModelSerials& at_load,
                        double ticks) {
    constexpr double kUnknown = std::numeric_limits<double>::quiet_NaN();
    NativeModelSimulation& simulation = native_model_simulation();
    if (!(ticks >= 0.0 && std::isfinite(ticks)) || serials_of(simulation, model) != at_load) {
        return kUnknown;
    }
    const std::optional<ObservedStep> step = native_model_observed_step(simulation, rdram, model);
    if (!step || !(loaded >= 0.0f && loaded <= step->length)) {
        return kUnknown;
    }
    // Field units, not nanoseconds: at two fields per tick no whole number of nanoseconds is a
    // tick, and a looping time would stop short of its wrap at t = 1.
    native_time::NativeAnimationClock clock({loaded, step->length, step->speed, step->flags, 1}, step->divider);
    const double units = ticks * static_cast<double>(step->divider * native_time::kFieldUnitsPerField);
    return clock.advance_field_units(static_cast<std::uint64_t>(std::llround(units))).frame;
}

std::function<double(double)> animation_time(std::uint8_t* rdram, std::uint32_t model, float loaded) {
    const ModelSerials at_load = serials_of(native_model_simulation(), model);
    return [rdram, model, loaded, at_load](double ticks) {
        return time_after_ticks(rdram, model, loaded, at_load, ticks);
    };
}

}  // namespace

void install_minigame_model_services() {
    native_time::native_minigame_set_model_services({registration_serial, animation_time});
}

}  // namespace velm::native_model
