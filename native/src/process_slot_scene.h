#pragma once
// What a scene's processes look like in the game's process slots: the scene's update and draw
// running in slots 0 and 1, and no further process in slots 2..7.

#include "scene_words.h"

#include "game/section00/addresses.h"
#include "game/section00/process_slots.h"
#include "runtime/guest_memory.h"
#include "runtime/overlays.h"

namespace velm::native_session::scene {

inline bool section_loaded(std::uint32_t section_rom) { return native_overlay_section_is_loaded(section_rom) != 0; }

inline bool drawing(const GuestMemory& mem) {
    return mem.u32(game::section00::kUpdatePassSwitch) != 0 && mem.u32(game::section00::kDrawPassSwitch) != 0;
}

inline bool entries_are(const GuestMemory& mem, const EntryPair& pair) {
    const auto slots = game::section00::process_slots(mem);
    return slots[0].entry == pair.update && slots[1].entry == pair.draw;
}

// Slots 2..7 free or filled: no process beyond the scene's own update and draw.
inline bool no_additional_process(const GuestMemory& mem) {
    namespace s0 = game::section00;
    for (std::uint32_t i = 2; i < s0::kProcessSlotCount; ++i) {
        const std::uint32_t state = s0::process_slots(mem)[i].state;
        if (state != s0::kProcessFree && state != s0::kProcessFilled) {
            return false;
        }
    }
    return true;
}

inline bool slot_runs(const GuestMemory& mem, std::uint32_t index, std::uint32_t group, std::uint32_t entry) {
    namespace s0 = game::section00;
    const s0::velm_process_slot slot = s0::process_slots(mem)[index];
    return slot.state == s0::kProcessRunning && slot.group == group && slot.entry == entry;
}

// The pair runs as the scene's update (group 0) and draw (group 1), alone.
inline bool scene_runs(const GuestMemory& mem, const EntryPair& pair) {
    namespace s0 = game::section00;
    return slot_runs(mem, 0, s0::kUpdatePass, pair.update) && slot_runs(mem, 1, s0::kDrawPass, pair.draw) &&
           no_additional_process(mem);
}

}  // namespace velm::native_session::scene
