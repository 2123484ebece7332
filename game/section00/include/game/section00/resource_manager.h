#pragma once
// The resource manager: reference-counted asset records of the items loaded from the cartridge,
// and the object records' part slots and resource lists that hold them.

#include "runtime/guest_context.h"
#include "runtime/guest_record.h"

#include <cstdint>

// Asset table.
void velm_asset_load(std::uint8_t* rdram, guest_context* ctx);           // a0 id, a1 ROM address -> v0 index
void velm_asset_release(std::uint8_t* rdram, guest_context* ctx);        // a0 index -> v0 references left, -1 freed
void velm_asset_release_later(std::uint8_t* rdram, guest_context* ctx);  // a0 index -> v0 pending releases
void velm_asset_sweep(std::uint8_t* rdram, guest_context* ctx);
void velm_asset_table_clear(std::uint8_t* rdram, guest_context* ctx);
void velm_asset_free_all(std::uint8_t* rdram, guest_context* ctx);

// Object resource lists: a0 object, a1 list k (0..4).
void velm_s0_8002E5D0(std::uint8_t* rdram, guest_context* ctx);  // a2 count: create the list
void velm_s0_8002E214(std::uint8_t* rdram, guest_context* ctx);  // a2 entry, a3 table, sp+16 item: load
void velm_s0_8002E2D0(std::uint8_t* rdram, guest_context* ctx);  // a2 entry: release one entry
void velm_s0_8002E3BC(std::uint8_t* rdram, guest_context* ctx);  // release every entry
void velm_s0_8002E754(std::uint8_t* rdram, guest_context* ctx);  // release every entry and free the list

// Part slots and object records.
void velm_object_part_set_data_pointer(std::uint8_t* rdram, guest_context* ctx);
void velm_object_part_clear_slot(std::uint8_t* rdram, guest_context* ctx);
void velm_s0_8002E990(std::uint8_t* rdram, guest_context* ctx);  // release slot a1 by its kind
void velm_dl_call_attachment(std::uint8_t* rdram, guest_context* ctx);
void velm_object_set_transform_order(std::uint8_t* rdram, guest_context* ctx);
void velm_object_set_rotation_axis_order(std::uint8_t* rdram, guest_context* ctx);
void velm_object_set_default_orders(std::uint8_t* rdram, guest_context* ctx);
void velm_set_node_anchor_point(std::uint8_t* rdram, guest_context* ctx);
void velm_object_reset_transform(std::uint8_t* rdram, guest_context* ctx);
void velm_object_release_resources(std::uint8_t* rdram, guest_context* ctx);  // a1 flags
void velm_object_release_all(std::uint8_t* rdram, guest_context* ctx);
void velm_object_table_reset(std::uint8_t* rdram, guest_context* ctx);
void velm_scene_release_all(std::uint8_t* rdram, guest_context* ctx);

namespace game::section00 {

constexpr std::uint32_t kAssetRecords = 0x8047EC00;
constexpr std::uint32_t kAssetRecordSize = 20;
constexpr std::uint32_t kAssetRecordCount = 4096;
constexpr std::int32_t kNoAssetId = -1;
constexpr std::uint8_t kAssetGraceSweeps = 16;

struct AssetRecord : GuestRecord {
    using GuestRecord::GuestRecord;
    GuestField<std::uint32_t> data{at(0)};
    GuestField<std::int32_t> id{at(4)};
    GuestField<std::uint32_t> size{at(8)};
    GuestField<std::uint16_t> references{at(12)};
    GuestField<std::uint16_t> pending_releases{at(14)};
    GuestField<std::uint8_t> grace{at(16)};
};

AssetRecord asset_record(GuestMemory mem, std::uint32_t index);

namespace objects {

// The array of object records the kernel resets and releases: the object library's pool of 600
// (records 0-599) and the records that follow it in the same array (scenery from 1000, effects
// from 1300, the shared shadow and sky records near 1370), 1536 in all.
constexpr std::uint32_t kArray = 0x804B1CD0;
constexpr std::uint32_t kRecordSize = 204;
constexpr std::uint32_t kRecordCount = 1536;
constexpr std::uint32_t kPartSlots = 8;
constexpr std::uint32_t kResourceLists = 5;

struct Record : GuestRecord {
    using GuestRecord::GuestRecord;
    GuestFieldLocation position(std::uint32_t axis) const { return at(0x00 + 4 * axis); }
    GuestFieldLocation rotation(std::uint32_t axis) const { return at(0x0C + 4 * axis); }
    GuestFieldLocation scale(std::uint32_t axis) const { return at(0x18 + 4 * axis); }
    GuestFieldLocation transform_order(std::uint32_t step) const { return at(0x64 + step); }
    GuestFieldLocation rotation_axis_order(std::uint32_t step) const { return at(0x67 + step); }
    GuestField<std::uint8_t> matrix_valid{at(0x6A)};
    GuestFieldLocation part_kind(std::uint32_t slot) const { return at(0x6B + slot); }
    GuestFieldLocation part_handle(std::uint32_t slot) const { return at(0x74 + 4 * slot); }
    GuestField<std::uint32_t> state{at(0x94)};
    GuestField<std::uint32_t> work_block{at(0x98)};
    GuestFieldLocation world_position(std::uint32_t axis) const { return at(0x9C + 4 * axis); }
    GuestField<std::int16_t> own_asset{at(0xA8)};
    GuestFieldLocation list(std::uint32_t k) const { return at(0xAC + 4 * k); }
    GuestFieldLocation list_count(std::uint32_t k) const { return at(0xC0 + 2 * k); }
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

}  // namespace game::section00
