#include "players_shot.h"

#include "game/section00/resource_manager.h"
#include "game/section03/contact_handling.h"
#include "game/section03/object_pool.h"
#include "runtime/guest_call.h"
#include "runtime/guest_context.h"
#include "runtime/guest_memory.h"

#include <cstdint>

namespace stage_overlay_test {

void hit_by_players_shot(std::uint8_t* rdram, guest_context* ctx, std::uint32_t record) {
    constexpr std::uint32_t kShotWork = 0x80600000;
    constexpr std::uint32_t kShotWorkSize = 0x100;
    const GuestMemory mem{rdram};
    const game::section00::velm_object_record shot{
        mem, game::section03::object_record_address(game::section03::kFirstProjectileSlot)};
    const std::uint32_t own_work = shot.work;
    mem.fill(kShotWork, 0, kShotWorkSize);
    shot.work = kShotWork;
    GuestCall{rdram, ctx}.arg(record).arg(shot.address()).call(velm_object_contact_handle);
    shot.work = own_work;
}

}  // namespace stage_overlay_test
