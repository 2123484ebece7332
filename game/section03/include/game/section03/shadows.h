#pragma once
// The drop shadows: one shared record with the shadow model, placed on the ground below each
// casting record (the player, the projectiles, the objects), tilted into the ground's slope, shrunk
// with the caster's height and drawn once per caster in the second draw pass.

#include "game/function_table.h"
#include "game/section03/object_pool.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_SHADOWS(F, ALIAS)       \
    F(velm_shadow_create, 0x801BD508, 0x98)    \
    F(velm_shadow_release, 0x801BD5A0, 0x30)   \
    /* a0 casting record, a1 caster kind. */   \
    F(velm_shadow_draw_one, 0x801BD5D0, 0x290) \
    F(velm_shadows_draw, 0x801BD860, 0xD8)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_SHADOWS)

namespace game::section03 {

constexpr std::uint32_t kShadowRecord = object_record_address(1367);
// The shadow model's asset item.
constexpr std::uint32_t kShadowModelItem = 775;

// The second argument of velm_shadow_draw_one: the player and the projectiles also stand on the
// objects' collision boxes, objects see the room's mesh only.
enum ShadowCaster : std::uint32_t { kShadowOfPlayer = 0, kShadowOfProjectile = 1, kShadowOfObject = 2 };

}  // namespace game::section03
