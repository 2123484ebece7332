#pragma once
// The object pool: one array of 204-byte object records, each active one owning a 244-byte work
// block on the game heap whose kind id selects its descriptor in the kind table of the module's
// data. Slot 1 is the player, 2 its float object, 10-29 its projectiles, 30-599 every other world
// object; past the pool the same array holds the room's scenery (1000-1299), the effect records
// (1300-1349), the shared drop-shadow record (1367) and the sky (1369). Stage overlays, the ROM data
// and the native hooks rely on these layouts.

#include "game/function_table.h"
#include "game/section00/object_work.h"
#include "game/section00/resource_manager.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The pool's slot routines: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_OBJECT_POOL(F, ALIAS)                                    \
    /* a0 record -> v0 its slot. */                                             \
    F(velm_object_slot_of, 0x801E5D8C, 0x30)                                    \
    /* -> v0 the first free slot from 30, or -1. */                             \
    F(velm_object_find_free_slot, 0x801E5DBC, 0x38)                             \
    /* a0 first slot -> v0 the first free slot from it, or -1. */               \
    F(velm_object_find_free_slot_from, 0x801E5DF4, 0x58)                        \
    /* a0 record; debug listings the release build prints nowhere. */           \
    F(velm_object_group_dump, 0x801E5E4C, 0x158)                                \
    F(velm_object_check, 0x801E5FA4, 0x410)                                     \
    /* f12 x, f14 y, a2 z (float bits): the ground and ceiling at the point. */ \
    F(velm_collision_query_point, 0x801E75D0, 0x34)                             \
    ALIAS(velm_collision_query_point, 0x801F7D58, 0x34)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_OBJECT_POOL)

namespace game::section03 {

// The object library's pool: the first records of the kernel's array of object records.
constexpr std::uint32_t kObjectRecords = game::section00::objects::kArray;
constexpr std::uint32_t kObjectRecordSize = game::section00::objects::kRecordSize;
constexpr std::int32_t kPoolSlots = 600;
constexpr std::int32_t kFirstWorldObjectSlot = 30;
// The projectiles take the slots below the world's objects, from slot 10.
constexpr std::int32_t kFirstProjectileSlot = 10;
constexpr std::int32_t kLastWorldObjectSlot = kPoolSlots - 1;
// A link of the work blocks that names no slot, and a search that found none.
constexpr std::int16_t kNoSlot = -1;
constexpr std::uint32_t object_record_address(std::int32_t slot) {
    return kObjectRecords + kObjectRecordSize * static_cast<std::uint32_t>(slot);
}

constexpr std::uint32_t kObjectKinds = 0x80202060;
constexpr std::uint32_t kObjectKindSize = 84;
// The kinds the table holds: it ends where the screen selector's image numbers begin, so a kind
// read from patched data outside 0 to 591 names no descriptor.
constexpr std::int32_t kObjectKindCount = 592;
constexpr std::uint32_t object_kind_address(std::int32_t kind) {
    return kObjectKinds + kObjectKindSize * static_cast<std::uint32_t>(kind);
}

// What the object update and the contact handling set before each kind routine they call.
constexpr std::uint32_t kCurrentObject = 0x8021BDEC;
constexpr std::uint32_t kCurrentWork = 0x8021BCDC;
constexpr std::uint32_t kContactCode = 0x8021BCE4;

// The spawner's tables: a state byte per spawn-point entry, the first-pass flag, the context a
// kind's spawn routine reads, and the area's spawn points.
constexpr std::uint32_t kSpawnPointStates = 0x8021BCE8;
constexpr std::uint32_t kSpawnFirstPass = 0x8021BDF0;
constexpr std::uint32_t kSpawnContext = 0x8021BE00;
constexpr std::uint32_t kSpawnPoints = 0x8021C020;
constexpr std::uint32_t kSpawnPointSize = 20;
constexpr std::int32_t kSpawnPointCount = 256;

// Object description lists: 16-bit codes read unsigned.
namespace object_description {
constexpr std::uint16_t kObject = 0xFFF0;
constexpr std::uint16_t kModels = 0xFFF1;
constexpr std::uint16_t kAnimations = 0xFFF2;
constexpr std::uint16_t kResources3 = 0xFFF3;
constexpr std::uint16_t kCollisionBoxes = 0xFFF4;
constexpr std::uint16_t kObjectEnd = 0xFFF5;
constexpr std::uint16_t kListEnd = 0xFFFF;
// Lists come from the cartridge, which a mod may patch: one that has not ended within this many
// halfwords is damaged, and reading stops there.
constexpr std::uint32_t kHalfwordLimit = 0x4000;
// A command with a halfword after it (kObject's kind, a resource list's count); a resource list's
// numbers follow its count.
struct velm_description_command : GuestRecord {
    using GuestRecord::GuestRecord;
    GuestField<std::uint16_t> command{this, 0x0};
    GuestField<std::uint16_t> operand{this, 0x2};
};
}  // namespace object_description

using game::section00::velm_object_record;
using game::section00::velm_object_work;
using enum game::section00::GrowMode;
using game::section00::GrowMode;
using game::section00::kFrozen;
constexpr std::uint32_t kObjectWorkSize = velm_object_work::kSize;

struct velm_object_kind : GuestRecord {
    using GuestRecord::GuestRecord;

    GuestField<std::uint32_t> spawn_routine{this, 0x00};
    GuestField<std::uint32_t> per_frame_routine{this, 0x04};
    GuestField<std::uint32_t> contact_routine{this, 0x08};
    GuestField<std::uint32_t> description{this, 0x0C};
    GuestField<std::uint32_t> sprite_script{this, 0x10};
    // Distances squared, unsigned; 0 takes the defaults.
    GuestField<std::uint32_t> territory_distance_sq{this, 0x14};
    GuestField<std::uint32_t> spawn_distance_sq{this, 0x18};
    GuestField<std::int16_t> centre_x{this, 0x20};
    GuestField<std::int16_t> centre_y{this, 0x22};
    GuestField<std::int16_t> centre_z{this, 0x24};
    // Also read as: -2, projectiles that do no damage are deflected.
    GuestField<std::int8_t> hit_points{this, 0x26};
    // Nonzero: a part of this kind takes hits on its own hit points, not its owner's.
    GuestField<std::uint8_t> parts_own_hit_points{this, 0x27};
    GuestField<std::int8_t> value_28{this, 0x28};
    GuestField<std::uint8_t> value_29{this, 0x29};
    GuestField<std::uint8_t> flags{this, 0x2A};
    GuestField<std::uint8_t> collision_box_flags{this, 0x2B};
    // 1: the player's contact scan goes on past an object of this kind.
    GuestField<std::uint8_t> player_scan_continues{this, 0x2C};
    GuestField<std::uint8_t> death_effect{this, 0x2D};
    GuestField<std::uint8_t> death_effect_scale{this, 0x2E};
    GuestField<std::uint8_t> shadow{this, 0x2F};
    GuestField<std::uint8_t> shadow_size{this, 0x30};
    GuestField<std::uint8_t> drop_class{this, 0x32};
    // Nonzero: the player examines the object with B instead of being hurt by it.
    GuestField<std::uint8_t> examined{this, 0x31};
    GuestField<std::int8_t> overlay{this, 0x33};
    static constexpr std::uint32_t kLabel = 0x34;
};
inline velm_object_kind object_kind(GuestMemory mem, std::int32_t kind) { return {mem, object_kind_address(kind)}; }

struct velm_spawn_point : GuestRecord {
    using GuestRecord::GuestRecord;

    static constexpr std::int16_t kTableEnd = -1;

    GuestField<std::int16_t> kind{this, 0x00};
    GuestField<std::int16_t> x{this, 0x02};
    GuestField<std::int16_t> y{this, 0x04};
    GuestField<std::int16_t> z{this, 0x06};
    // parameter[0] is also the entry's yaw in degrees (the spawn-point editor's name for it).
    GuestArrayField<std::int16_t, 4> parameter{this, 0x08};
    GuestField<std::int16_t> condition{this, 0x10};
    GuestField<std::int16_t> parameter5{this, 0x12};
};

// At kSpawnContext.
struct velm_spawn_context : GuestRecord {
    using GuestRecord::GuestRecord;

    GuestField<std::int16_t> kind{this, 0x00};
    GuestField<std::int16_t> x{this, 0x02};
    GuestField<std::int16_t> y{this, 0x04};
    GuestField<std::int16_t> z{this, 0x06};
    GuestArrayField<std::int16_t, 4> parameter{this, 0x08};
    GuestField<std::int16_t> parameter5{this, 0x10};
    // -1 when the objects being created do not come from a spawn point.
    GuestField<std::int16_t> spawn_point{this, 0x12};
};

}  // namespace game::section03
