// The gate of the behaviour routines that per-section kinds share with other actors.

#include "native/enemies/enemy_entry_hook.h"
#include "native/enemies/enemy_kinds.h"

#include "game/section03/object_pool.h"
#include "runtime/guest_memory.h"

namespace velm::native_enemy {

bool native_enemy_update_gate(std::uint8_t* rdram, guest_context* ctx, std::uint32_t vram, std::uint32_t rom,
                              guest_func routine) {
    const EnemyActorLookup lookup =
        native_enemy_actor_lookup(rdram, GuestMemory{rdram}.u32(game::section03::kCurrentObject));
    if (!lookup.found || !native_enemy_kind_has_section_rows(static_cast<std::int32_t>(lookup.identity.kind))) {
        return false;
    }
    return native_enemy_update(rdram, ctx, vram, rom, routine);
}

}  // namespace velm::native_enemy
