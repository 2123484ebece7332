#pragma once
// An enemy the object update finds held still when its turn comes in the first slice of a tick is
// not run in that tick, even when something later in the update sets it running: the game's own
// tick passes it by the same way, and it first moves in the tick after. The first slice notes it;
// the tick's later slices skip it at the object gate.

#include "native/preview/preview_state.h"

#include <cstdint>

namespace velm::native_preview {

// At the object's iteration end in the native pass: notes the enemy in `slot` when the slice starts
// its tick, the object gate let nothing of it run and its work block holds it still.
void native_preview_note_held_enemy(std::uint8_t* rdram, std::uint32_t object, std::uint32_t slot,
                                    const SimulationSlice& slice);
// At the object gate of the native pass: true when the same enemy was noted held still in the first
// slice of this slice's tick, in this preview.
bool native_preview_enemy_held_for_tick(std::uint8_t* rdram, std::uint32_t object, std::uint32_t slot,
                                        const SimulationSlice& slice);

}  // namespace velm::native_preview
