#pragma once
// The closeness test by which the DRAW process decides game state (the reaction kind, the alarm
// sound, the alarm poses). It reads each target's x as the last tick left it: between ticks the
// native frame presents the targets moved on, and a test on those positions would find a target
// close up to a tick before the game does.

#include "game/section00/resource_manager.h"
#include "game/section23/addresses.h"
#include "runtime/guest_memory.h"
#include "runtime/native_hooks/minigames.h"

#include <bit>
#include <cstdint>

namespace game::section23 {

// Whether an active target slot stands at an x below `limit`.
inline bool target_below(std::uint8_t* rdram, float limit) {
    using game::section00::objects::velm_object_record;
    const GuestMemory mem{rdram};
    for (std::uint32_t slot = kFirstTarget; slot < kTargetEnd; ++slot) {
        const std::uint32_t target = game::section00::objects::record(slot);
        if (velm_object_record{mem, target}.state == 0) {
            continue;
        }
        const std::uint32_t x = velm_native_minigame_tick_word(rdram, target + velm_object_record::kWorldPosition);
        if (std::bit_cast<float>(x) < limit) {
            return true;
        }
    }
    return false;
}

}  // namespace game::section23
