#pragma once
// An object's visible parts: eight slots in the object record, each naming a part kind and a
// handle into that kind's store. The part API creates heap models and asset-data parts from the
// object's resource lists, forwards the model operations to the slot's model, and releases each
// part by its kind. The fixed stores of sprite animations, pooled models and image parts share the
// circular search for a free record kept here.

#include "game/function_table.h"
#include "game/section00/resource_manager.h"
#include "runtime/guest_record.h"

#include <atomic>
#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h). Every one
// takes a0 object, a1 slot 0..7; the slot's handle is a model instance unless said otherwise.
#define VELM_SECTION00_OBJECT_PARTS(F, ALIAS)                                         \
    F(velm_object_part_release_model, 0x8002A0AC, 0x54)                               \
    /* a2 model data. */                                                              \
    F(velm_object_part_create_model_from_data, 0x8002A100, 0x4C)                      \
    /* a2 and what follows reach the model draw unchanged. */                         \
    F(velm_object_part_draw, 0x8002A14C, 0x24)                                        \
    /* a2 animation data. */                                                          \
    F(velm_object_part_set_animation_data, 0x8002A170, 0x48)                          \
    /* a2 step (float bits). */                                                       \
    F(velm_object_part_advance_anim, 0x8002A1B8, 0x4C)                                \
    F(velm_object_part_compute_node_matrices, 0x8002A204, 0xE4)                       \
    /* a2 entry of resource list 1. */                                                \
    F(velm_object_part_create_model, 0x8002A2E8, 0x40)                                \
    /* a2 entry of resource list 2. */                                                \
    F(velm_object_part_set_animation, 0x8002A328, 0x88)                               \
    F(velm_object_part_anim_ended, 0x8002A3B0, 0x24)                                  \
    F(velm_object_part_get_anim_length, 0x8002A3D4, 0x24)                             \
    F(velm_object_part_get_anim_time, 0x8002A3F8, 0x24)                               \
    /* a2 time (float bits). */                                                       \
    F(velm_object_part_set_anim_time, 0x8002A41C, 0x38)                               \
    /* a2 mode (0 clear, 1 set, other toggle), as for the two setters after it. */    \
    F(velm_object_part_set_anim_hold, 0x8002A454, 0x28)                               \
    F(velm_object_part_set_hidden, 0x8002A47C, 0x28)                                  \
    F(velm_object_part_set_anim_paused, 0x8002A4A4, 0x28)                             \
    F(velm_object_part_anim_paused, 0x8002A4CC, 0x24)                                 \
    /* a2 node id, a3 mode. */                                                        \
    F(velm_object_part_set_node_flag, 0x8002A4F0, 0x2C)                               \
    /* a2 opacity (float bits, 1.0 opaque). */                                        \
    F(velm_object_part_set_opacity, 0x8002A51C, 0x28)                                 \
    /* a2 override mode, a3 red, sp+16 green, sp+20 blue. */                          \
    F(velm_object_part_set_colour, 0x8002A544, 0x3C)                                  \
    F(velm_object_part_copy_model_data, 0x8002A580, 0x24)                             \
    F(velm_object_part_drop_model_data_copies, 0x8002A5A4, 0x4C)                      \
    /* a2 slot j of the other model, a3 node id, sp+16 mesh number. */                \
    F(velm_object_part_attach_node, 0x8002A5F0, 0x38)                                 \
    /* a2 node id. */                                                                 \
    F(velm_object_part_detach_node, 0x8002A628, 0x28)                                 \
    /* a2 asset index: the slot becomes an asset-data part. */                        \
    F(velm_object_part_set_resource, 0x8002A650, 0x34)                                \
    /* An asset-data slot holding model data: its segments and its first material. */ \
    F(velm_object_part_set_material, 0x8002A684, 0xA0)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_OBJECT_PARTS)

// The world's shrinking effects call the opacity setter by a further name: what they shrink is the
// part model's alpha override (+0x74 flag, +0x78 value), the one field this routine writes.
VELM_FUNCTION_NAME_ALIAS(section00, velm_object_part_set_scale, velm_object_part_set_opacity)

namespace game::section00 {

// What a part slot holds.
enum velm_part_kind : std::uint8_t {
    kPartEmpty = 0,
    kPartAssetData = 1,
    kPartPoolModel = 2,
    kPartModel = 3,
    kPartImage = 4,
    kPartSpriteAnim = 5,
    kPart6 = 6,
    kPart7 = 7,
    kPart8 = 8,
};

// The handle of an empty slot.
constexpr std::uint32_t kNoPart = 0xFFFFFFFF;

// The resource lists the part API reads.
enum PartResourceList : std::uint32_t {
    kListPoolEntry = 0,
    kListModels = 1,
    kListAnimations = 2,
    kListSpriteImages = 3,
};

// Slot i of an object record.
struct PartSlot {
    PartSlot(GuestMemory mem, std::uint32_t object, std::uint32_t i)
        : kind(velm_object_record{mem, object}.part_kind(i)), handle(velm_object_record{mem, object}.part_handle(i)) {}
    void set(velm_part_kind k, std::uint32_t h) const {
        kind = k;
        handle = h;
    }
    void clear() const { set(kPartEmpty, kNoPart); }

    GuestField<std::uint8_t> kind;
    GuestField<std::uint32_t> handle;
};

// The data address of entry k of the object's resource list: an s16 asset index, then that asset
// record's data. The list length is not checked, as in the game; a list the object lacks, an entry
// outside the asset table or an asset not loaded is reported through the error path and gives 0,
// and the callers then leave the part as it is.
std::uint32_t object_resource_data(GuestMemory mem, std::uint32_t object, std::uint32_t list, std::uint32_t k);

// The flag setters' mode argument: 0 clears the bit, 1 sets it, any other value toggles it.
constexpr std::uint8_t apply_flag_mode(std::uint8_t flags, std::uint8_t bit, std::uint32_t mode) {
    if (mode == 0) {
        return static_cast<std::uint8_t>(flags & ~bit);
    }
    if (mode == 1) {
        return static_cast<std::uint8_t>(flags | bit);
    }
    return static_cast<std::uint8_t>(flags ^ bit);
}

// A fixed table of part records, searched circularly from its cursor for a record whose word at
// `free_word` is 0.
struct PartTable {
    const char* name;
    std::uint32_t base;
    std::uint32_t record_size;
    std::uint32_t count;
    std::uint32_t cursor;
    std::uint32_t free_word;

    constexpr std::uint32_t record(std::uint32_t n) const { return base + record_size * n; }
    // Whether a handle names a record of this table (an empty slot's -1 does not).
    constexpr bool holds(std::uint32_t handle) const { return handle < count; }
};

// The creators' failure result: no record was free.
constexpr std::int32_t kNoFreeRecord = -1;

// The index of a free record, the cursor left one past it; kNoFreeRecord when every record is in
// use. The game returned the last record then and the creator overwrote a part another object
// still held; the creators refuse instead, and the first refusal of each table is reported.
std::int32_t find_free_record(GuestMemory mem, const PartTable& table, std::atomic<bool>& full_reported);

}  // namespace game::section00
