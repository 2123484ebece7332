#pragma once
// The object pool: one array of 204-byte object records, each active one owning a 244-byte work
// block on the game heap whose kind id selects its descriptor in the kind table of the module's
// data. Slot 1 is the player, 2 its float object, 10-29 its projectiles, 30-599 every other world
// object; past the pool the same array holds the room's scenery (1000-1299), the effect records
// (1300-1349), the shared drop-shadow record (1367) and the sky (1369). Stage overlays, the ROM data
// and the native hooks rely on these layouts.

#include "game/function_table.h"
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
constexpr std::uint32_t kObjectWorkSize = 244;
constexpr std::int32_t kPoolSlots = 600;
constexpr std::int32_t kFirstWorldObjectSlot = 30;
constexpr std::uint32_t object_record_address(std::int32_t slot) {
    return kObjectRecords + kObjectRecordSize * static_cast<std::uint32_t>(slot);
}

constexpr std::uint32_t kObjectKinds = 0x80202060;
constexpr std::uint32_t kObjectKindSize = 84;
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
}  // namespace object_description

using game::section00::velm_object_record;

struct velm_object_work : GuestRecord {
    using GuestRecord::GuestRecord;

    static constexpr std::int32_t kLinks = 15;

    GuestField<float> speed{at(0x00)};
    GuestField<float> heading{at(0x04)};
    GuestField<float> vertical_speed{at(0x08)};
    GuestField<float> pitch{at(0x0C)};
    GuestField<float> velocity_x{at(0x10)};
    GuestField<float> velocity_y{at(0x14)};
    GuestField<float> velocity_z{at(0x18)};
    GuestField<float> gravity{at(0x1C)};
    GuestField<std::int16_t> kind{at(0x20)};
    GuestField<std::int16_t> collision_box{at(0x22)};
    GuestField<std::uint8_t> sound_channel(std::uint32_t slot) const {
        return GuestField<std::uint8_t>{at(0x24 + slot)};
    }
    GuestField<std::uint8_t> first_call{at(0x28)};
    GuestField<std::int8_t> per_frame_off{at(0x29)};
    GuestField<std::uint8_t> scaled{at(0x2A)};
    GuestField<std::uint8_t> draw_parameter{at(0x2B)};
    GuestField<std::uint8_t> shadow{at(0x2C)};
    GuestField<float> shadow_size{at(0x30)};
    GuestField<std::int16_t> counter(std::uint32_t n) const { return GuestField<std::int16_t>{at(0x34 + 2 * n)}; }
    GuestField<float> target_scale{at(0x58)};  // value 4: the scale effect B's swell approaches
    GuestField<std::uint32_t> value(std::uint32_t n) const { return GuestField<std::uint32_t>{at(0x48 + 4 * n)}; }
    GuestField<float> value_float(std::uint32_t n) const { return GuestField<float>{at(0x48 + 4 * n)}; }
    GuestField<std::int16_t> parent{at(0x7C)};
    GuestField<std::int16_t> child_position{at(0x7E)};
    GuestField<std::int16_t> child(std::int32_t k) const {
        return GuestField<std::int16_t>{at(0x80 + 2 * static_cast<std::uint32_t>(k))};
    }
    GuestField<std::int16_t> group(std::int32_t k) const {
        return GuestField<std::int16_t>{at(0x9E + 2 * static_cast<std::uint32_t>(k))};
    }
    GuestField<std::int16_t> spawn_point{at(0xBC)};
    GuestField<std::int16_t> home_x{at(0xBE)};
    GuestField<std::int16_t> home_y{at(0xC0)};
    GuestField<std::int16_t> home_z{at(0xC2)};
    GuestField<float> grow_scale{at(0xC4)};
    GuestField<std::int8_t> grow_mode{at(0xC8)};
    GuestField<std::int8_t> frozen{at(0xC9)};
    GuestField<std::int8_t> draw_variant{at(0xCA)};
    GuestField<float> animation_step{at(0xCC)};
    GuestField<std::int16_t> hit_points{at(0xD0)};
    GuestField<std::int16_t> kind_value_d2{at(0xD2)};
    GuestField<std::int16_t> contact_slot{at(0xD4)};
    GuestField<std::int16_t> contact_type{at(0xD6)};
    GuestField<std::int16_t> hit_flash{at(0xD8)};
    GuestField<std::uint8_t> contact_flag{at(0xDA)};
    GuestField<std::uint8_t> flag_db{at(0xDB)};
    GuestField<std::uint8_t> flag_dc{at(0xDC)};
    GuestField<std::uint8_t> not_solid_for_player{at(0xDD)};
    GuestField<std::uint8_t> not_solid_for_projectiles{at(0xDE)};
    GuestField<std::uint8_t> contact_handling{at(0xDF)};
    GuestField<std::int16_t> field_e0{at(0xE0)};
    GuestField<std::int16_t> field_e2{at(0xE2)};
    GuestField<std::int16_t> kind_value_e4{at(0xE4)};
    GuestField<float> angle{at(0xE8)};
    GuestField<float> contact_direction{at(0xEC)};
    GuestField<std::uint32_t> word_f0{at(0xF0)};
};

struct velm_object_kind : GuestRecord {
    using GuestRecord::GuestRecord;

    GuestField<std::uint32_t> spawn_routine{at(0x00)};
    GuestField<std::uint32_t> per_frame_routine{at(0x04)};
    GuestField<std::uint32_t> contact_routine{at(0x08)};
    GuestField<std::uint32_t> description{at(0x0C)};
    GuestField<std::uint32_t> sprite_script{at(0x10)};
    // Distances squared, unsigned; 0 takes the defaults.
    GuestField<std::uint32_t> territory_distance_sq{at(0x14)};
    GuestField<std::uint32_t> spawn_distance_sq{at(0x18)};
    GuestField<std::int16_t> centre_x{at(0x20)};
    GuestField<std::int16_t> centre_y{at(0x22)};
    GuestField<std::int16_t> centre_z{at(0x24)};
    GuestField<std::int8_t> hit_points{at(0x26)};
    GuestField<std::int8_t> value_28{at(0x28)};
    GuestField<std::uint8_t> value_29{at(0x29)};
    GuestField<std::uint8_t> flags{at(0x2A)};
    GuestField<std::uint8_t> collision_box_flags{at(0x2B)};
    GuestField<std::uint8_t> death_effect{at(0x2D)};
    GuestField<std::uint8_t> death_effect_scale{at(0x2E)};
    GuestField<std::uint8_t> shadow{at(0x2F)};
    GuestField<std::uint8_t> shadow_size{at(0x30)};
    GuestField<std::uint8_t> drop_class{at(0x32)};
    GuestField<std::int8_t> overlay{at(0x33)};
    static constexpr std::uint32_t kLabel = 0x34;
};

struct velm_spawn_point : GuestRecord {
    using GuestRecord::GuestRecord;

    static constexpr std::int16_t kTableEnd = -1;

    GuestField<std::int16_t> kind{at(0x00)};
    GuestField<std::int16_t> x{at(0x02)};
    GuestField<std::int16_t> y{at(0x04)};
    GuestField<std::int16_t> z{at(0x06)};
    GuestField<std::int16_t> parameter(std::uint32_t n) const { return GuestField<std::int16_t>{at(0x08 + 2 * n)}; }
    GuestField<std::int16_t> condition{at(0x10)};
    GuestField<std::int16_t> parameter5{at(0x12)};
};

// At kSpawnContext.
struct velm_spawn_context : GuestRecord {
    using GuestRecord::GuestRecord;

    GuestField<std::int16_t> kind{at(0x00)};
    GuestField<std::int16_t> x{at(0x02)};
    GuestField<std::int16_t> y{at(0x04)};
    GuestField<std::int16_t> z{at(0x06)};
    GuestField<std::int16_t> parameter(std::uint32_t n) const { return GuestField<std::int16_t>{at(0x08 + 2 * n)}; }
    GuestField<std::int16_t> parameter5{at(0x10)};
    // -1 when the objects being created do not come from a spawn point.
    GuestField<std::int16_t> spawn_point{at(0x12)};
};

}  // namespace game::section03
