#pragma once
// A world object the common per-frame routine moves, and a projectile whose kind has no end of its
// own for the slices to time, takes its step once per game tick in the game's own pass, from the
// game's values: the preview's ticks need not fall on the game's, so a step the
// slices summed would carry the slices' rounding and the preview's tick grid into the game. The
// slices keep the game's values as a baseline: each one puts the baseline back and runs the object
// over the time from the baseline's first slice to its own end, at most a tick's length, where the
// object then waits for the game's pass; that pass puts the baseline back and runs the step itself.
// The baseline is the object's record and work block and its model's animation time and flags,
// which the step advances with it.

#include "native/simulation_slice.h"

#include <cstdint>

namespace velm::native_preview {

enum class GameStepOwner { kObject, kProjectile };

enum class GameStepSlice {
    kRuns,   // the object runs in this slice, from the baseline
    kWaits,  // the object already shows the game's whole step: it is left as it stands
};

// Where a native pass takes up such an object (slot: its world-object or projectile slot): takes the
// baseline afresh after each game pass (or when something other than the slices changed the
// object), else puts it back; then shows the object the slice from the baseline's start.
GameStepSlice native_game_step_enter(std::uint8_t* rdram, GameStepOwner owner, std::uint32_t object, std::uint32_t slot,
                                     const native_time::SimulationSlice& slice);
// At the end of the object's update in a native pass: what the slice left, to tell later whether
// anything else changed the object since.
void native_game_step_left(std::uint8_t* rdram, GameStepOwner owner, std::uint32_t object, std::uint32_t slot);
// The game's own pass over the projectiles begins (the objects' passes are counted by the snapshot
// tables).
void native_game_step_projectile_pass();
// In the game's own pass, before its gate decides: where the object still shows what the slices
// left, the baseline goes back. The record ends either way.
void native_game_step_settle(std::uint8_t* rdram, GameStepOwner owner, std::uint32_t object, std::uint32_t slot);
// Before the game's tick, once the slices have caught up: every object that still shows what the
// slices left takes the game's values back, so that what the tick does before its passes (the
// contacts, the spawner) meets the game's positions and not the presented ones. The records end.
void native_game_step_settle_all(std::uint8_t* rdram);
// The preview's end: with guest RAM, every object that still shows what the slices left takes the
// game's values back, for the game's own passes to go on from; every record ends.
void native_game_step_flush(std::uint8_t* rdram);

}  // namespace velm::native_preview
