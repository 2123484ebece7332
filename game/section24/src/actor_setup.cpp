// The actor's record cleared, with no command accepted yet (state -1) and the pause-disabled flag
// from the game state (the computer flag of minigame player 0); and the shadow: one model of item 775, its axes turned in the order 2, 0, 1.
#include "game/section24/actor_setup.h"

#include "game/section00/object_parts.h"
#include "game/section00/progress_record.h"
#include "game/section00/resource_manager.h"
#include "game/section24/actor_record.h"
#include "game/section24/drawing.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"

namespace s0 = game::section00;
using namespace game::section24;

namespace actor_setup {

constexpr std::uint32_t kModelList = 1;
constexpr std::uint32_t kAssetTable = 0;
constexpr std::int32_t kShadowItem = 775;

}  // namespace actor_setup

void velm_s24_shadow_create(std::uint8_t* rdram, guest_context* ctx) {
    using namespace actor_setup;
    const std::uint32_t at = s0::objects::record(kShadowSlot);
    s0::velm_object_record{GuestMemory{rdram}, at}.state = 1;
    GuestCall{rdram, ctx}.arg(at).arg(kModelList).arg(1u).call(velm_s0_8002E5D0);
    GuestCall{rdram, ctx}.arg(at).arg(kModelList).arg(0u).arg(kAssetTable).arg(kShadowItem).call(velm_s0_8002E214);
    GuestCall{rdram, ctx}.arg(at).arg(0u).arg(0u).call(velm_object_part_create_model);
    GuestCall{rdram, ctx}.arg(at).arg(2u).arg(0u).arg(1u).call(velm_object_set_rotation_axis_order);
}

void velm_s24_actor_init(std::uint8_t* rdram, guest_context* ctx) {
    GuestMemory mem{rdram};
    const std::int32_t player = GuestArgs{rdram, ctx}.s32(0);
    for (std::uint32_t word = kActorRecord; word < kActorRecordEnd; word += 4) {
        mem.set_u32(word, 0);
    }
    const velm_s24_actor actor{mem};
    actor.state = -1;
    actor.pause_disabled = s0::velm_game_state{mem}.minigame_computer_flags(player);
}
