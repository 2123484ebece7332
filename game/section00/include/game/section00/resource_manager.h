#pragma once
// The resource manager: reference-counted asset records of the items loaded from the cartridge,
// and the object records' part slots and resource lists that hold them.

#include "game/function_table.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_RESOURCE_MANAGER(F, ALIAS)             \
    /* Asset table. */                                        \
    /* a0 id, a1 ROM address -> v0 index */                   \
    F(velm_asset_load, 0x80030AE8, 0x15C)                     \
    /* a0 index -> v0 references left, -1 freed */            \
    F(velm_asset_release, 0x80030C44, 0x7C)                   \
    /* a0 index -> v0 pending releases */                     \
    F(velm_asset_release_later, 0x80030CC8, 0x38)             \
    F(velm_asset_sweep, 0x80030D00, 0xBC)                     \
    F(velm_asset_table_clear, 0x800308DC, 0x60)               \
    F(velm_asset_free_all, 0x8003093C, 0xA4)                  \
    /* Object resource lists: a0 object, a1 list k (0..4). */ \
    /* a2 count: create the list */                           \
    F(velm_s0_8002E5D0, 0x8002E5D0, 0x184)                    \
    /* a2 entry, a3 table, sp+16 item: load */                \
    F(velm_s0_8002E214, 0x8002E214, 0xBC)                     \
    /* a2 entry: release one entry */                         \
    F(velm_s0_8002E2D0, 0x8002E2D0, 0xEC)                     \
    /* release every entry */                                 \
    F(velm_s0_8002E3BC, 0x8002E3BC, 0x214)                    \
    /* release every entry and free the list */               \
    F(velm_s0_8002E754, 0x8002E754, 0x118)                    \
    /* Part slots and object records. */                      \
    F(velm_object_part_set_data_pointer, 0x8002E154, 0x1C)    \
    F(velm_object_part_clear_slot, 0x8002E138, 0x1C)          \
    /* release slot a1 by its kind */                         \
    F(velm_s0_8002E990, 0x8002E990, 0xBC)                     \
    F(velm_dl_call_attachment, 0x8002E170, 0x40)              \
    F(velm_object_set_transform_order, 0x8002E1B0, 0x10)      \
    F(velm_object_set_rotation_axis_order, 0x8002E1C0, 0x10)  \
    F(velm_object_set_default_orders, 0x8002E1D0, 0x44)       \
    F(velm_set_node_anchor_point, 0x8002E110, 0x28)           \
    F(velm_object_reset_transform, 0x8002E86C, 0x6C)          \
    /* a1 flags */                                            \
    F(velm_object_release_resources, 0x8002EA4C, 0x15C)       \
    F(velm_object_release_all, 0x8002EBA8, 0x44C)             \
    F(velm_object_table_reset, 0x8002E8D8, 0xB8)              \
    F(velm_scene_release_all, 0x80031738, 0x24)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_RESOURCE_MANAGER)
VELM_FUNCTION_NAME_ALIAS(section00, velm_asset_add_ref, velm_asset_release_later)
VELM_FUNCTION_NAME_ALIAS(section00, velm_object_records_reset, velm_object_table_reset)

namespace game::section00 {

constexpr std::uint32_t kAssetRecords = 0x8047EC00;
constexpr std::uint32_t kAssetRecordSize = 20;
constexpr std::uint32_t kAssetRecordCount = 4096;
constexpr std::int32_t kNoAssetId = -1;
constexpr std::uint8_t kAssetGraceSweeps = 16;

struct velm_asset_record : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = kAssetRecordSize;
    GuestField<std::uint32_t> data{this, 0};
    GuestField<std::int32_t> id{this, 4};
    GuestField<std::uint32_t> size{this, 8};
    GuestField<std::uint16_t> references{this, 12};
    GuestField<std::uint16_t> pending_releases{this, 14};
    GuestField<std::uint8_t> grace{this, 16};
};

inline GuestRecordArray<velm_asset_record, kAssetRecordCount> asset_records(GuestMemory mem) {
    return {mem, kAssetRecords};
}

namespace objects {

// The array of object records the kernel resets and releases: the object library's pool of 600
// (records 0-599) and the records that follow it in the same array (scenery from 1000, effects
// from 1300, the shared shadow and sky records near 1370), 1536 in all.
constexpr std::uint32_t kArray = 0x804B1CD0;
constexpr std::uint32_t kRecordSize = 204;
constexpr std::uint32_t kRecordCount = 1536;
constexpr std::uint32_t kPartSlots = 8;
constexpr std::uint32_t kResourceLists = 5;

struct velm_object_record : GuestRecord {
    using GuestRecord::GuestRecord;

    // The state word: 0 marks a free slot.
    static constexpr std::int32_t kFree = 0;
    static constexpr std::int32_t kActive = 1;
    static constexpr std::int32_t kDroppedPickup = 7;

    // The offsets of the fields below, for the native programs' tables of watched and recorded
    // words; code that reads or writes a field takes the field.
    static constexpr std::uint32_t kView = 0x00;
    static constexpr std::uint32_t kViewZ = kView + 0x8;
    static constexpr std::uint32_t kRotation = 0x0C;
    static constexpr std::uint32_t kRotationY = kRotation + 0x4;
    static constexpr std::uint32_t kRotationZ = kRotation + 0x8;
    static constexpr std::uint32_t kScale = 0x18;
    static constexpr std::uint32_t kScaleY = kScale + 0x4;
    static constexpr std::uint32_t kScaleZ = kScale + 0x8;
    static constexpr std::uint32_t kMatrixValid = 0x6A;
    static constexpr std::uint32_t kPartKinds = 0x6B;
    static constexpr std::uint32_t kPartHandles = 0x74;
    static constexpr std::uint32_t kState = 0x94;
    static constexpr std::uint32_t kWork = 0x98;
    static constexpr std::uint32_t kWorldPosition = 0x9C;
    static constexpr std::uint32_t kWorldPositionY = kWorldPosition + 0x4;
    static constexpr std::uint32_t kWorldPositionZ = kWorldPosition + 0x8;
    static constexpr std::uint32_t kAsset = 0xA8;
    static constexpr std::uint32_t rotation_offset(std::uint32_t axis) { return kRotation + 4 * axis; }
    static constexpr std::uint32_t scale_offset(std::uint32_t axis) { return kScale + 4 * axis; }
    static constexpr std::uint32_t world_position_offset(std::uint32_t axis) { return kWorldPosition + 4 * axis; }

    // The transform the object matrix is built from: the position relative to the view point,
    // the rotation in degrees and the scale, each also by axis 0-2.
    GuestField<float> view_x{at(kView + 0x0)};
    GuestField<float> view_y{at(kView + 0x4)};
    GuestField<float> view_z{at(kViewZ)};
    GuestField<float> rotation_x{at(kRotation + 0x0)};
    GuestField<float> rotation_y{at(kRotationY)};
    GuestField<float> rotation_z{at(kRotationZ)};
    GuestField<float> scale_x{at(kScale + 0x0)};
    GuestField<float> scale_y{at(kScaleY)};
    GuestField<float> scale_z{at(kScaleZ)};
    GuestField<float> position(std::uint32_t axis) const { return GuestField<float>{at(kView + 4 * axis)}; }
    GuestField<float> rotation(std::uint32_t axis) const { return GuestField<float>{at(kRotation + 4 * axis)}; }
    GuestField<float> scale(std::uint32_t axis) const { return GuestField<float>{at(kScale + 4 * axis)}; }
    // The object matrix, 16 f32 (game/section00/float_matrix.h).
    static constexpr std::uint32_t kMatrix = 0x24;
    std::uint32_t matrix() const { return address() + kMatrix; }
    static constexpr std::uint32_t kTransformOrder = 0x64;
    static constexpr std::uint32_t kRotationAxisOrder = 0x67;
    GuestField<std::uint8_t> transform_order(std::uint32_t step) const {
        return GuestField<std::uint8_t>{at(kTransformOrder + step)};
    }
    GuestField<std::uint8_t> rotation_axis_order(std::uint32_t step) const {
        return GuestField<std::uint8_t>{at(kRotationAxisOrder + step)};
    }
    // Set by the matrix build, cleared by the transform reset; the collision boxes gather only the
    // records that have it.
    GuestField<std::uint8_t> matrix_valid{at(kMatrixValid)};
    const GuestField<std::uint8_t>& collision_box_active() const { return matrix_valid; }
    GuestField<std::uint8_t> part_kind(std::uint32_t slot) const {
        return GuestField<std::uint8_t>{at(kPartKinds + slot)};
    }
    // A part slot's handle: the part's record (a model's for the model kinds), or 0xFFFFFFFF
    // (kNoPart, game/section00/object_parts.h) once released.
    GuestField<std::uint32_t> part_handle(std::uint32_t slot) const {
        return GuestField<std::uint32_t>{at(kPartHandles + 4 * slot)};
    }
    GuestField<std::int32_t> state{at(kState)};
    // The state word (and below, the work block) of the record at `address` alone: passes over
    // every slot, or every pair of slots, most of them free, ask it before they build a view of a
    // live one, or instead of building one.
    static GuestField<std::int32_t> state_at(GuestMemory mem, std::uint32_t address) {
        return GuestField<std::int32_t>{mem, address + kState};
    }
    GuestField<std::uint32_t> work{at(kWork)};  // also: work_block; 0 for none
    static GuestField<std::uint32_t> work_at(GuestMemory mem, std::uint32_t address) {
        return GuestField<std::uint32_t>{mem, address + kWork};
    }
    // The world position, also by axis 0-2.
    GuestField<float> x{at(kWorldPosition + 0x0)};
    GuestField<float> y{at(kWorldPositionY)};
    GuestField<float> z{at(kWorldPositionZ)};
    GuestField<float> world_position(std::uint32_t axis) const {
        return GuestField<float>{at(kWorldPosition + 4 * axis)};
    }
    GuestField<std::int16_t> asset{at(kAsset)};  // also: own_asset; -1 for none
    // Resource lists 0-4 (also: resource kinds, resource_slots, resource_count): a heap array of
    // s16 asset indices (-1 empty) and its length.
    GuestField<std::uint32_t> list(std::uint32_t k) const { return GuestField<std::uint32_t>{at(0xAC + 4 * k)}; }
    GuestField<std::uint16_t> list_count(std::uint32_t k) const { return GuestField<std::uint16_t>{at(0xC0 + 2 * k)}; }
};

constexpr std::uint32_t record(std::uint32_t index) { return kArray + kRecordSize * index; }

// velm_object_release_resources flags.
enum ObjectReleaseFlags : std::uint32_t {
    kReleaseParts = 0x01,
    kReleaseTransform = 0x02,
    kReleaseWorkBlock = 0x04,
    kReleaseListEntries = 0x08,
    kReleaseLists = 0x10,
    kReleaseEverything = 0xFFFF,
};

}  // namespace objects

using objects::velm_object_record;

}  // namespace game::section00
