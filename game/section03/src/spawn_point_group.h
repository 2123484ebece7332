#pragma once
// The group a spawn routine creates: at the place and yaw of the spawn point being spawned.

#include "game/section03/addresses.h"
#include "game/section03/functions.h"
#include "game/section03/object_pool.h"
#include "runtime/guest_call.h"

#include <cstdint>

namespace game::section03 {

// The first object created, or 0.
inline std::uint32_t create_at_spawn_point(std::uint8_t* rdram, guest_context* ctx, std::uint32_t list) {
    const velm_spawn_context spawn{GuestMemory{rdram}, kSpawnContext};
    return GuestCall{rdram, ctx}
        .arg(list)
        .arg_float_bits(static_cast<float>(spawn.x))
        .arg_float_bits(static_cast<float>(spawn.y))
        .arg_float_bits(static_cast<float>(spawn.z))
        .arg_float_bits(static_cast<float>(spawn.parameter[0]))
        .call(velm_object_create_group)
        .v0();
}

}  // namespace game::section03
