#pragma once
// The thread-local words behind the simulation scope, shared by the scope and the hooks that read
// or publish into it.

#include "native/simulation_scope.h"

#include <cstdint>
#include <vector>

namespace velm::native_time {

struct SimulationScopeThreadState {
    std::vector<NativeMotionPublication>* motion_publications = nullptr;
    const SimulationSlice* current_slice = nullptr;
    std::vector<NativeMotionPublication>* drive_results = nullptr;
    std::uint64_t epoch_at_open = 0;
    std::uint64_t thread_epoch = 0;
    std::uint64_t suspended_epoch = 0;
    const SimulationSlice* suspended_slice = nullptr;

    bool scope_valid() const { return current_slice != nullptr && epoch_at_open == thread_epoch; }
};

SimulationScopeThreadState& scope_thread_state();

// Publication lists of the valid scope, or null outside one.
std::vector<NativeMotionPublication>* valid_motion_publications();
std::vector<NativeMotionPublication>* valid_drive_results();

// Replaces the entry of the same owner or appends one: a list holds one entry per owner.
void publish_into(std::vector<NativeMotionPublication>& list, const NativeMotionPublication& publication);
// The first entry of `owner`, or null.
const NativeMotionPublication* find_publication(const std::vector<NativeMotionPublication>& list, std::int32_t owner);

}  // namespace velm::native_time
