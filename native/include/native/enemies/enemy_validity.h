#pragma once
// Whether a stored enemy record still describes guest memory, and the refresh that keeps it in
// step with the game's own update of the enemy within its tick.

#include "native/enemies/enemy_period.h"
#include "native/simulation_slice.h"

#include <cstdint>

namespace velm::native_enemy {

// The identity, the state signature and every value the record last saw still hold in guest memory.
bool native_enemy_period_matches_guest(std::uint8_t* rdram, const Period& record);
// The ramp's object is still the player object with its work block, model and registration.
bool native_enemy_float_ramp_valid(std::uint8_t* rdram, const EnemyFloatRamp& ramp);
// At the end of the object's iteration of the object update in `slice`: re-reads its record's
// values, or drops the record when the object is no longer the recorded enemy.
void native_enemy_refresh_record(std::uint8_t* rdram, std::uint32_t object, const native_time::SimulationSlice& slice);
// After a native run of the objects update: renews the signature of every record still matching.
void native_enemy_refresh_signatures(std::uint8_t* rdram);

}  // namespace velm::native_enemy
