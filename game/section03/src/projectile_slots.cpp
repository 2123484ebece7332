// The player's projectile slots.
#include "game/section03/projectile_slots.h"

#include "game/section03/object_pool.h"
#include "runtime/guest_call.h"

#include <cstdint>

using namespace game::section03;

void velm_projectile_slot_find_free(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    for (std::int32_t slot = kProjectileSlotsBegin; slot < kProjectileSlotsEnd; ++slot) {
        const velm_object_record record{mem, object_record_address(slot)};
        if (record.state == velm_object_record::kFree) {
            guest_return(ctx, record.address());
            return;
        }
    }
    guest_return(ctx, 0);
}
