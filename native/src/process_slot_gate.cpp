// The process-slot gate: a slot's state transitions (leaving the wait, entering the running state)
// happen once per game tick, at its first evaluation and in slices only at a tick's start, while a
// running slot's function runs on every native frame.
#include "native/hook_boundary.h"
#include "native/native_scheduler.h"
#include "native/simulation_scope.h"

#include "game/section00/addresses.h"
#include "game/section00/process_slots.h"
#include "runtime/guest_memory.h"
#include "runtime/native_hook_site.h"
#include "runtime/native_hooks/process_slots.h"

#include <stdexcept>

namespace velm::native_session {

namespace {

namespace s0 = game::section00;

struct GateRecord {
    std::uint64_t stamp = 0;
    bool valid = false;
    bool in_slice = false;
    bool transition_allowed = false;
};

// Main-loop thread only; kept for the whole run.
GateRecord g_records[s0::kProcessSlotCount];

bool process_slot_gate(std::uint8_t* rdram, guest_context* ctx) {
    NativeHookSite site{ctx};
    const std::uint32_t index = site.s2;
    if (index >= s0::kProcessSlotCount) {
        throw std::logic_error("Invalid process slot");
    }
    const native_time::SimulationSlice* slice = native_time::native_time_current_slice();
    if (slice == nullptr && site.s5 != s0::kDrawPass) {
        return true;
    }
    const GuestMemory mem{rdram};
    const std::uint64_t stamp = slice != nullptr ? slice->tick_index : mem.u32(s0::kGameStepsRun);
    const s0::velm_process_slot slot{mem, site.s1};
    const std::uint32_t state = slot.state;
    GateRecord& record = g_records[index];
    const bool in_slice = slice != nullptr;
    const bool fresh = !record.valid || record.stamp != stamp || record.in_slice != in_slice;
    bool decide = false;
    bool store = false;
    if (!in_slice && !native_in_unpublished_frame()) {
        decide = true;
        store = true;
    } else {
        decide = fresh && (!in_slice || slice->offset == 0);
        store = fresh;
    }
    if (store) {
        record = {stamp, true, in_slice, false};
    }
    if (decide) {
        record.transition_allowed =
            state == s0::kProcessStarting || (state == s0::kProcessWaiting && slot.wait_counter == 0);
        return true;
    }
    return state == s0::kProcessRunning && !record.transition_allowed;
}

}  // namespace

void install_process_slot_gate() { velm_native_slot_gate.install(guarded<process_slot_gate>); }

}  // namespace velm::native_session
