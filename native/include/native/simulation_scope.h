#pragma once
// The per-thread simulation scope: while one is open and valid, the game's per-tick hooks called on
// this thread answer for its slice; outside one they leave the game's own per-tick path untouched.

#include "native/simulation_slice.h"

#include <cstdint>
#include <vector>

namespace velm::native_time {

// A result that a native program computed in advance for a later hook call: a hook asking, within
// the same slice, about `owner` with exactly `key` receives `result`.
struct NativeMotionPublication {
    std::int32_t owner = 0;
    float key = 0.0f;
    float result = 0.0f;
};

// Makes one slice current on the calling thread for as long as it lives. At most one scope is open
// per thread.
class ContinuousSimulationScope {
public:
    explicit ContinuousSimulationScope(const SimulationSlice& slice);
    ~ContinuousSimulationScope();
    ContinuousSimulationScope(const ContinuousSimulationScope&) = delete;
    ContinuousSimulationScope& operator=(const ContinuousSimulationScope&) = delete;

private:
    std::vector<NativeMotionPublication> motion_publications_;
    std::vector<NativeMotionPublication> drive_results_;
    SimulationSlice slice_;
    const SimulationSlice* previous_slice_;
};

// Hides this thread's valid scope, so that code run on the side behaves as on the original road.
// A fresh scope may be opened and closed while the suspension lives.
class SubsystemSuspension {
public:
    SubsystemSuspension();
    ~SubsystemSuspension();
    SubsystemSuspension(const SubsystemSuspension&) = delete;
    SubsystemSuspension& operator=(const SubsystemSuspension&) = delete;

private:
    const SimulationSlice* current_slice_;
    std::vector<NativeMotionPublication>* motion_publications_;
    std::vector<NativeMotionPublication>* drive_results_;
    std::uint64_t epoch_at_open_;
    const SimulationSlice* suspended_slice_;
    std::uint64_t suspended_epoch_;
};

// The current slice while this thread's scope is valid, else null.
const SimulationSlice* native_time_current_slice();
// Installs the native-hook registry's slot of the query above (runtime/native_hooks.h), which the
// overlay tracking asks, and the slot of the tick-end query (native/per_tick_hooks.h), which the
// game's once-per-tick steps ask.
void install_simulation_hooks();
// The current slice of a valid scope or, with no scope set, the slice a live suspension hides.
const SimulationSlice* native_time_current_or_suspended_slice();
// The current slice's share of its tick; 1.0 outside a valid scope.
double native_time_current_fraction();
// Makes this thread's open scope stale: every hook treats the thread as outside a scope until the
// scope closes.
void native_time_invalidate_scope();

}  // namespace velm::native_time
