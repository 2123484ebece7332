// The carried effects follow the player's record itself, not the copy of its place the object
// update takes: the player update calls them after the player has moved in this tick.
#include "game/section03/carried_effects.h"

#include "game/section03/functions.h"
#include "game/section03/object_pool.h"
#include "game/section03/world_globals.h"
#include "runtime/guest_call.h"

#include <cstdint>

using namespace game::section03;

namespace {

void keep_at_player(std::uint8_t* rdram, guest_context* ctx, const velm_object_record& player, std::int32_t kind) {
    const std::uint32_t found = GuestCall{rdram, ctx}.arg(0u).arg(kind).call(velm_object_find_by_kind).v0();
    if (found == 0) {
        return;
    }
    const velm_object_record effect{GuestMemory{rdram}, found};
    effect.x = player.x;
    effect.y = player.y;
    effect.z = player.z;
}

}  // namespace

void velm_effect_261_follow_player(std::uint8_t* rdram, guest_context* ctx) {
    const velm_object_record player = player_record(GuestMemory{rdram});
    if (player.state == kPlayerStateShowing261) {
        keep_at_player(rdram, ctx, player, kCarriedEffectKind261);
    }
}

void velm_effect_262_follow_player(std::uint8_t* rdram, guest_context* ctx) {
    const velm_object_record player = player_record(GuestMemory{rdram});
    const std::int32_t state = player.state;
    if (state == kPlayerStateShowing262 || state == kPlayerStateShowing262Too) {
        keep_at_player(rdram, ctx, player, kCarriedEffectKind262);
    }
}
