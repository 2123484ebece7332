#pragma once
// The eight process slots the game runs its modules in: the update pass (group 0) once per game
// step, the draw pass (group 1) once per built frame.

#include "game/function_table.h"
#include "game/section00/addresses.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_PROCESS_SLOTS(F, ALIAS)                                                               \
    /* a0 slot, a1 entry, a2 group. */                                                                       \
    F(velm_process_fill, 0x80027FEC, 0x2C)                                                                   \
    /* a0 slot. */                                                                                           \
    F(velm_process_clear, 0x80028018, 0x28)                                                                  \
    F(velm_process_hold, 0x80028040, 0x20)                                                                   \
    F(velm_process_release, 0x800280BC, 0x20)                                                                \
    F(velm_process_start, 0x80028060, 0x5C)                                                                  \
    F(velm_process_init_all, 0x80028178, 0x40)                                                               \
    /* a0 update entry or 0, a1 draw entry or 0, a2 nonzero: release the scene's resources at the switch. */ \
    F(velm_process_install, 0x800280DC, 0x9C)                                                                \
    /* a0 group. */                                                                                          \
    F(velm_process_run_pass, 0x800281B8, 0x134)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_PROCESS_SLOTS)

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

struct velm_process_slot : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = kProcessSlotSize;
    GuestField<std::uint32_t> state{this, 0};
    GuestField<std::uint32_t> wait_counter{this, 4};
    GuestField<std::uint32_t> spare{this, 8};
    GuestField<std::uint32_t> group{this, 12};
    GuestField<std::uint32_t> entry{this, 16};
};

inline GuestRecordArray<velm_process_slot, kProcessSlotCount> process_slots(GuestMemory mem) {
    return {mem, kProcessSlots};
}

}  // namespace game::section00
