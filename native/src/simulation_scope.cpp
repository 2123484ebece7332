#include "native/simulation_scope.h"

#include "native/per_tick_hooks.h"
#include "runtime/native_hooks/overlay_tracking.h"
#include "runtime/native_hooks/player.h"
#include "runtime/native_hooks/simulation_time.h"
#include "scope_state.h"

#include <bit>
#include <stdexcept>
#include <type_traits>

namespace velm::native_time {

namespace {

static_assert(std::is_trivially_destructible_v<SimulationScopeThreadState>);
thread_local SimulationScopeThreadState t_scope_state;

bool slice_fits_one_tick(const SimulationSlice& slice) {
    return is_scene_tick_length(slice.tick_length) && slice.duration != 0 && slice.duration <= slice.tick_length &&
           slice.offset < slice.tick_length && slice.duration <= slice.tick_length - slice.offset;
}

}  // namespace

SimulationScopeThreadState& scope_thread_state() { return t_scope_state; }

std::vector<NativeMotionPublication>* valid_motion_publications() {
    return t_scope_state.scope_valid() ? t_scope_state.motion_publications : nullptr;
}

std::vector<NativeMotionPublication>* valid_drive_results() {
    return t_scope_state.scope_valid() ? t_scope_state.drive_results : nullptr;
}

void publish_into(std::vector<NativeMotionPublication>& list, const NativeMotionPublication& publication) {
    for (NativeMotionPublication& entry : list) {
        if (entry.owner == publication.owner) {
            entry = publication;
            return;
        }
    }
    list.push_back(publication);
}

const NativeMotionPublication* find_publication(const std::vector<NativeMotionPublication>& list, std::int32_t owner) {
    for (const NativeMotionPublication& entry : list) {
        if (entry.owner == owner) {
            return &entry;
        }
    }
    return nullptr;
}

ContinuousSimulationScope::ContinuousSimulationScope(const SimulationSlice& slice)
    : slice_(slice), previous_slice_(t_scope_state.current_slice) {
    if (previous_slice_ != nullptr || !slice_fits_one_tick(slice)) {
        throw std::invalid_argument("Invalid or nested continuous simulation scope");
    }
    t_scope_state.current_slice = &slice_;
    t_scope_state.epoch_at_open = t_scope_state.thread_epoch;
    t_scope_state.motion_publications = &motion_publications_;
    t_scope_state.drive_results = &drive_results_;
}

ContinuousSimulationScope::~ContinuousSimulationScope() {
    t_scope_state.current_slice = previous_slice_;
    t_scope_state.motion_publications = nullptr;
    t_scope_state.drive_results = nullptr;
}

SubsystemSuspension::SubsystemSuspension()
    : current_slice_(t_scope_state.current_slice),
      motion_publications_(t_scope_state.motion_publications),
      drive_results_(t_scope_state.drive_results),
      epoch_at_open_(t_scope_state.epoch_at_open),
      suspended_slice_(t_scope_state.suspended_slice),
      suspended_epoch_(t_scope_state.suspended_epoch) {
    if (!t_scope_state.scope_valid()) {
        throw std::logic_error("Subsystem suspension outside simulation");
    }
    t_scope_state.suspended_slice = t_scope_state.current_slice;
    t_scope_state.suspended_epoch = t_scope_state.epoch_at_open;
    t_scope_state.current_slice = nullptr;
    t_scope_state.motion_publications = nullptr;
    t_scope_state.drive_results = nullptr;
}

SubsystemSuspension::~SubsystemSuspension() {
    t_scope_state.current_slice = current_slice_;
    t_scope_state.motion_publications = motion_publications_;
    t_scope_state.drive_results = drive_results_;
    t_scope_state.epoch_at_open = epoch_at_open_;
    t_scope_state.suspended_slice = suspended_slice_;
    t_scope_state.suspended_epoch = suspended_epoch_;
}

const SimulationSlice* native_time_current_slice() {
    return t_scope_state.scope_valid() ? t_scope_state.current_slice : nullptr;
}

const SimulationSlice* native_time_current_or_suspended_slice() {
    if (t_scope_state.current_slice != nullptr) {
        return native_time_current_slice();
    }
    if (t_scope_state.suspended_slice != nullptr && t_scope_state.suspended_epoch == t_scope_state.thread_epoch) {
        return t_scope_state.suspended_slice;
    }
    return nullptr;
}

double native_time_current_fraction() {
    const SimulationSlice* slice = native_time_current_slice();
    return slice != nullptr ? slice->tick_fraction() : 1.0;
}

void native_time_invalidate_scope() {
    if (t_scope_state.current_slice != nullptr) {
        ++t_scope_state.thread_epoch;
    }
}

void install_simulation_hooks() {
    ::native_time_current_slice.install([]() -> const void* { return native_time_current_slice(); });
    ::velm_native_slice_ends_source_tick.install([] { return velm_native_slice_ends_source_tick() != 0; });
    // The per-tick value hooks of the world code: outside a scope each answers as the game's own
    // step, so only the slices of a native program see their share of the tick.
    ::velm_native_in_continuous_slice.install([] { return velm_native_in_continuous_slice() != 0; });
    ::velm_native_slice_starts_source_tick.install([] { return velm_native_slice_starts_source_tick() != 0; });
    ::velm_native_slice_scale_float.install(velm_native_slice_scale_float);
    ::velm_native_slice_scale_double.install(velm_native_slice_scale_double);
    ::velm_native_slice_displacement.install([](float velocity, float acceleration) {
        return velm_native_slice_displacement(velocity, std::bit_cast<std::uint32_t>(acceleration));
    });
    ::velm_native_slice_angle_advance.install([](float angle, float increment) {
        return velm_native_slice_angle_advance(angle, std::bit_cast<std::uint32_t>(increment));
    });
    ::velm_native_slice_increment.install([](float increment, std::uint32_t owner) {
        return velm_native_slice_increment(increment, static_cast<std::int32_t>(owner));
    });
    ::velm_native_approach_coefficient.install(velm_native_approach_coefficient);
    ::velm_native_source_tick_approach.install([](float value, float target, double coefficient) {
        return static_cast<float>(velm_native_source_tick_approach(value, target, coefficient));
    });
    ::velm_native_slice_retention.install(velm_native_slice_retention);
    ::velm_native_capped_approach.install(velm_native_capped_approach);
    ::velm_native_slice_gravity.install([](float speed, float gravity, float terminal_speed, std::uint32_t owner) {
        return velm_native_slice_gravity(speed, gravity, terminal_speed, static_cast<std::int32_t>(owner));
    });
    // The game asks for its drive only inside a slice; the owners are guest addresses.
    ::velm_native_drive_step.install(
        [](float speed, float target, float step, float acceleration, float top_speed, std::uint32_t owner) {
            return velm_native_drive(speed, target, step, acceleration, top_speed, static_cast<std::int32_t>(owner));
        });
    ::velm_native_publish_drive.install(
        [](float value, float unit, std::uint32_t key, std::uint32_t owner, std::uint32_t publish_id) {
            velm_native_publish_drive(value, unit, key, static_cast<std::int32_t>(owner),
                                      static_cast<std::int32_t>(publish_id));
        });
}

}  // namespace velm::native_time
