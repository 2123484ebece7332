#pragma once
// The player's projectiles: records of pool slots 10 to 29, each driven by the per-frame routine
// its kind's entry of the projectile kind table names. The search for a free slot, the per-tick
// update the world's main update runs, the two draw passes of the world's main draw, the release
// of them all, the current item's routine, and the search for an object of a kind near the player.

#include "game/function_table.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_PROJECTILE_SLOTS(F, ALIAS)                                      \
    /* -> v0 the first free record of slots 10-29, or 0. */                            \
    F(velm_projectile_slot_find_free, 0x801CB1B8, 0x38)                                \
    /* a0 record: turned toward the camera's eye. */                                   \
    F(velm_projectile_face_camera, 0x801CB438, 0x58)                                   \
    /* The argument registers go on unchanged to the current item's routine. */        \
    F(velm_item_call_current, 0x801D10A4, 0x34)                                        \
    F(velm_projectiles_update, 0x801D10D8, 0xE4)                                       \
    F(velm_projectiles_draw, 0x801D11BC, 0x110)                                        \
    F(velm_projectiles_draw_second_pass, 0x801D12CC, 0xC4)                             \
    F(velm_projectiles_clear_all, 0x801D1390, 0x60)                                    \
    /* a0 kind, a1 radius (float bits) -> v0 the first such world object within it. */ \
    F(velm_object_find_kind_near_player, 0x801D13F0, 0xA8)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_PROJECTILE_SLOTS)

namespace game::section03 {

constexpr std::int32_t kProjectileSlotsBegin = 10;
constexpr std::int32_t kProjectileSlotsEnd = 30;

// `velm_projectile_kind_table`: an 8-byte entry per kind (82 to 108 are used) in the module's data.
constexpr std::uint32_t kProjectileKindTable = 0x801FA8B8;
// The item routine table: a routine word per item number, in the module's data.
constexpr std::uint32_t kItemRoutineTable = 0x801FAC20;

struct velm_projectile_kind_table : GuestRecord {
    static constexpr std::uint32_t kSize = 8;
    velm_projectile_kind_table(GuestMemory mem, std::int32_t kind)
        : GuestRecord(mem, kProjectileKindTable + kSize * static_cast<std::uint32_t>(kind)) {}

    GuestField<std::uint32_t> routine{this, 0};
    // Nonzero: both draw passes turn the record toward the camera first.
    GuestField<std::uint32_t> faces_camera{this, 4};
};

}  // namespace game::section03
