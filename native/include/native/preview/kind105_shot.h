#pragma once
// The reaching grab, the player's kind-105 shot. Inside a slice the game's routine for it does
// nothing on its own: the preview runs it itself, on a copy of the register file, once per slice
// for every shot reaching back with a catch (and the call-site hook for the others), and while it
// does the routine's reach follows the shot's animation between the steps of its reach table and
// the object it caught is kept by the model simulation.

#include "runtime/guest_context.h"

#include <cstdint>

namespace velm::native_preview {

// The distance of the reach switch's case `index` (its jump table in guest RAM), 0 for a case the
// table does not name or an index past the table.
float native_preview_routine_distance(std::uint8_t* rdram, std::uint32_t index);

// The hooks of the shot's routine.
// Whether the routine skips its whole body: inside a slice, unless the preview runs it itself.
bool native_preview_kind105_skip_body();
// Whether the preview runs the routine itself.
bool native_preview_in_native_flight_update();
// Whether the preview's own pass over the shots runs: the routine then leaves out its end test.
bool native_preview_kind105_tick_pass();
// The reach at animation time `time`, between the table's steps three frames apart.
float native_preview_kind105_reach(std::uint8_t* rdram, float time);
// The shot with work block `work` caught the object in work +0x48.
void native_preview_kind105_capture(std::uint8_t* rdram, std::uint32_t work);
// The shot of projectile record `record` holds the object in its work +0x48, when that is a live
// world object: the shot's model keeps it as caught.
void native_preview_keep_kind105_catch(std::uint8_t* rdram, std::uint32_t record);
// Whether the object in work +0x48 is still the one the shot caught.
bool native_preview_kind105_capture_holds(std::uint8_t* rdram, std::uint32_t work);

// Runs the shot's routine for the preview on a copy of `regs`, with the shot's record and work
// block as its arguments.
void native_run_kind105_routine(std::uint8_t* rdram, const guest_context* regs, std::uint32_t object,
                                std::uint32_t work);
// The preview's pass over the shots reaching back (work halfword +0x34 = 2).
void native_preview_run_kind105_flights(std::uint8_t* rdram, const guest_context* ctx);

}  // namespace velm::native_preview
