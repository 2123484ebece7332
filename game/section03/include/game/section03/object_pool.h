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
// The projectiles take the slots below the world's objects, from slot 10.
constexpr std::int32_t kFirstProjectileSlot = 10;
constexpr std::int32_t kLastWorldObjectSlot = kPoolSlots - 1;
// A link of the work blocks that names no slot, and a search that found none.
constexpr std::int16_t kNoSlot = -1;
// velm_object_work::grow_mode: growing in after its creation, shrinking out before its release.
enum GrowMode : std::int8_t { kGrowIn = 1, kShrinkOut = 2 };
// velm_object_work::frozen while the object is held still.
constexpr std::int8_t kFrozen = 1;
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
}  // namespace object_description

using game::section00::velm_object_record;

struct velm_object_work : GuestRecord {
    using GuestRecord::GuestRecord;

    static constexpr std::int32_t kLinks = 15;
    static constexpr std::uint32_t kValues = 13;
    static constexpr std::uint32_t kCounters = 10;

    // The offsets of the counters and the kind's values, for the native tables of recorded words;
    // code that reads or writes one takes the field.
    static constexpr std::uint32_t kCounterOffset = 0x34;
    static constexpr std::uint32_t kValueOffset = 0x48;
    static constexpr std::uint32_t counter_offset(std::uint32_t n) { return kCounterOffset + 2 * n; }
    static constexpr std::uint32_t value_offset(std::uint32_t n) { return kValueOffset + 4 * n; }
    // The velocity's words by axis 0-2, which the native motion publishes by their addresses.
    static constexpr std::uint32_t kVelocity = 0x10;
    static constexpr std::uint32_t velocity_offset(std::uint32_t axis) { return kVelocity + 4 * axis; }
    // The words the enemy layer compares, records and writes by address.
    static constexpr std::uint32_t kSpeed = 0x00;
    static constexpr std::uint32_t kHeading = 0x04;
    static constexpr std::uint32_t kVerticalSpeed = 0x08;
    static constexpr std::uint32_t kPitch = 0x0C;
    static constexpr std::uint32_t kGravity = 0x1C;
    static constexpr std::uint32_t kFirstCall = 0x28;
    static constexpr std::uint32_t kPerFrameOff = 0x29;
    static constexpr std::uint32_t kScaled = 0x2A;
    static constexpr std::uint32_t kShadowSize = 0x30;
    static constexpr std::uint32_t kParent = 0x7C;
    static constexpr std::uint32_t kChildren = 0x80;
    static constexpr std::uint32_t kHome = 0xBE;
    static constexpr std::uint32_t home_offset(std::uint32_t axis) { return kHome + 2 * axis; }
    static constexpr std::uint32_t kGrowMode = 0xC8;
    static constexpr std::uint32_t kAnimationStep = 0xCC;

    GuestField<float> speed{this, kSpeed};
    GuestField<float> heading{this, kHeading};
    GuestField<float> vertical_speed{this, kVerticalSpeed};
    GuestField<float> pitch{this, kPitch};
    GuestField<float> velocity_x{this, kVelocity + 0x0};
    GuestField<float> velocity_y{this, kVelocity + 0x4};
    GuestField<float> velocity_z{this, kVelocity + 0x8};
    GuestField<float> velocity(std::uint32_t axis) const { return GuestField<float>{at(velocity_offset(axis))}; }
    GuestField<float> gravity{this, kGravity};
    GuestField<std::int16_t> kind{this, 0x20};
    GuestField<std::int16_t> collision_box{this, 0x22};
    GuestArrayField<std::uint8_t, 4> sound_channel{this, 0x24};
    GuestField<std::uint8_t> first_call{this, kFirstCall};
    GuestField<std::int8_t> per_frame_off{this, kPerFrameOff};
    GuestField<std::uint8_t> scaled{this, kScaled};
    GuestField<std::uint8_t> draw_parameter{this, 0x2B};
    GuestField<std::uint8_t> shadow{this, 0x2C};
    GuestField<float> shadow_size{this, kShadowSize};
    GuestArrayField<std::int16_t, kCounters> counter{this, kCounterOffset};
    GuestField<float> target_scale{this, 0x58};  // value 4: the scale effect B's swell approaches
    // The kind's values, read as words or as floats.
    GuestArrayField<std::uint32_t, kValues> value{this, kValueOffset};
    GuestArrayField<float, kValues> value_float{this, kValueOffset};
    GuestField<std::int16_t> parent{this, kParent};
    GuestField<std::int16_t> child_position{this, 0x7E};
    GuestArrayField<std::int16_t, kLinks> child{this, kChildren};
    GuestArrayField<std::int16_t, kLinks> group{this, 0x9E};
    GuestField<std::int16_t> spawn_point{this, 0xBC};
    GuestField<std::int16_t> home_x{this, kHome + 0x0};
    GuestField<std::int16_t> home_y{this, kHome + 0x2};
    GuestField<std::int16_t> home_z{this, kHome + 0x4};
    GuestField<float> grow_scale{this, 0xC4};
    GuestField<std::int8_t> grow_mode{this, kGrowMode};
    GuestField<std::int8_t> frozen{this, 0xC9};
    bool held_still() const { return frozen == kFrozen; }
    // The shrink-out the culler started has run down to nothing: its next pass releases the object
    // (a child goes with its parent).
    bool shrunk_out() const { return grow_mode == kShrinkOut && grow_scale == 0.0f; }
    GuestField<std::int8_t> draw_variant{this, 0xCA};
    GuestField<float> animation_step{this, kAnimationStep};
    GuestField<std::int16_t> hit_points{this, 0xD0};
    GuestField<std::int16_t> kind_value_d2{this, 0xD2};
    GuestField<std::int16_t> contact_slot{this, 0xD4};
    GuestField<std::int16_t> contact_type{this, 0xD6};
    GuestField<std::int16_t> hit_flash{this, 0xD8};
    GuestField<std::uint8_t> contact_flag{this, 0xDA};
    GuestField<std::uint8_t> flag_db{this, 0xDB};  // nonzero: the player cannot touch the object
    GuestField<std::uint8_t> flag_dc{this, 0xDC};  // nonzero: projectiles cannot hit it
    GuestField<std::uint8_t> not_solid_for_player{this, 0xDD};
    GuestField<std::uint8_t> not_solid_for_projectiles{this, 0xDE};
    GuestField<std::uint8_t> contact_handling{this, 0xDF};
    GuestField<std::int16_t> field_e0{this, 0xE0};
    GuestField<std::int16_t> field_e2{this, 0xE2};
    GuestField<std::int16_t> kind_value_e4{this, 0xE4};
    GuestField<float> angle{this, 0xE8};
    GuestField<float> contact_direction{this, 0xEC};
    GuestField<std::uint32_t> word_f0{this, 0xF0};
    // The contact's directions to the other party: about x (+0xE8), y (+0xEC) and z.
    GuestField<float> contact_angle_z{this, 0xF0};
};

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
