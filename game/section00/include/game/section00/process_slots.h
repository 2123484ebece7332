#pragma once
// The eight process slots the game runs its modules in: the update pass (group 0) once per game
// step, the draw pass (group 1) once per built frame.

#include "runtime/guest_context.h"
#include "runtime/guest_record.h"

#include <cstdint>

// a0 slot, a1 entry, a2 group.
void velm_process_fill(std::uint8_t* rdram, guest_context* ctx);
// a0 slot.
void velm_process_clear(std::uint8_t* rdram, guest_context* ctx);
void velm_process_hold(std::uint8_t* rdram, guest_context* ctx);
void velm_process_release(std::uint8_t* rdram, guest_context* ctx);
void velm_process_start(std::uint8_t* rdram, guest_context* ctx);
void velm_process_init_all(std::uint8_t* rdram, guest_context* ctx);
// a0 update entry or 0, a1 draw entry or 0, a2 nonzero: release the scene's resources at the switch.
void velm_process_install(std::uint8_t* rdram, guest_context* ctx);
// a0 group.
void velm_process_run_pass(std::uint8_t* rdram, guest_context* ctx);

namespace game::section00 {

enum ProcessState : std::uint32_t {
    kProcessFree = 0,
    kProcessWaiting = 1,
    kProcessRunning = 2,
    kProcessHeld = 3,
    kProcessStarting = 4,
    kProcessFilled = 5,
};

enum ProcessGroup : std::uint32_t { kUpdatePass = 0, kDrawPass = 1 };

// The pending-switch word's values.
enum PendingSwitch : std::uint32_t { kNoSwitch = 0, kSwitch = 1, kSwitchReleasingScene = 2 };

struct ProcessSlot : GuestRecord {
    using GuestRecord::GuestRecord;
    GuestField<std::uint32_t> state{at(0)};
    GuestField<std::uint32_t> wait_counter{at(4)};
    GuestField<std::uint32_t> spare{at(8)};
    GuestField<std::uint32_t> group{at(12)};
    GuestField<std::uint32_t> entry{at(16)};
};

ProcessSlot process_slot(GuestMemory mem, std::uint32_t index);

}  // namespace game::section00
