// The resource manager. An item loaded from the cartridge lives in one asset record for as long
// as anything references it; a release through the sweep leaves it a grace period of sixteen
// sweeps in which a new load revives it without touching the cartridge again.
#include "game/section00/resource_manager.h"

#include "game/section00/addresses.h"
#include "game/section00/damaged_data.h"
#include "game/section00/display_list.h"
#include "game/section00/game_heap.h"
#include "game/section00/game_modes.h"
#include "game/section00/image_parts.h"
#include "game/section00/object_parts.h"
#include "game/section00/pool_models.h"
#include "game/section00/rom_dma.h"
#include "game/section00/rom_items.h"
#include "game/section00/scene_reset.h"
#include "game/section00/sprite_anims.h"
#include "osemu/errors.h"
#include "runtime/guest_call.h"
#include "runtime/sections.h"

#include <array>
#include <cstdio>

using namespace game::section00;
using namespace game::section00::objects;

namespace {

// The game cannot go on without the item or list it asked for: it would read a record index that
// names nothing, or write through a null block.
template <typename... Args>
[[noreturn]] void kernel_fatal(const char* format, Args... args) {
    char message[160];
    std::snprintf(message, sizeof message, format, args...);
    osemu::fatal_exit(message, osemu::kFatalErrorStatus);
}

// The record whose orders are set comes from a pointer word its caller read (the player's float
// object, a created child): one that was never set, or that names no record in guest RAM, would
// write through an address the console cannot reach and fault the host.
velm_object_record order_target(std::uint8_t* rdram, std::uint32_t object, const char* routine) {
    if (!guest_range_in_rdram(object, kRecordSize)) {
        damaged_data_fatal("%s: the object record at 0x%08X is not in guest RAM", routine,
                           static_cast<unsigned>(object));
    }
    return velm_object_record{rdram, object};
}

constexpr std::uint16_t kEmptyEntry = 0xFFFF;
constexpr std::uint32_t kNoHandle = 0xFFFFFFFF;
constexpr std::uint32_t kDisplayListCall = gbi::kCallDisplayList;
constexpr std::uint8_t kPartKindMask = 0x7F;
constexpr std::uint8_t kPartKindAssetData = 1;

// The part releases of the rendering library, by part kind 2 to 8.
constexpr std::array<guest_func, 7> kPartReleases{
    velm_object_part_release_pool_model,  velm_object_part_release_model, velm_object_part_release_image,
    velm_object_part_release_sprite_anim, velm_object_part_release_part6, velm_object_part_release_part7,
    velm_object_part_release_part8,
};

void clear_record(const velm_asset_record& record) {
    record.data = 0;
    record.id = kNoAssetId;
    record.references = 0;
    record.pending_releases = 0;
    record.grace = 0;
}

std::uint32_t heap_alloc(std::uint8_t* rdram, guest_context* ctx, std::uint32_t size) {
    return GuestCall{rdram, ctx}.arg(size).call(velm_heap_alloc).v0();
}

void release_later(std::uint8_t* rdram, guest_context* ctx, std::uint32_t index) {
    GuestCall{rdram, ctx}.arg(index).call(velm_asset_release_later);
}

// A list call's view of list k, or nothing for a list number of 5 or more (v0 0).
class ObjectList {
public:
    ObjectList(std::uint8_t* rdram, guest_context* ctx)
        : object_(rdram, GuestArgs{rdram, ctx}.u32(0)),
          k_(GuestArgs{rdram, ctx}.u32(1)),
          valid_(k_ < kResourceLists),
          address_(object_.list(valid_ ? k_ : 0)),
          count_(object_.list_count(valid_ ? k_ : 0)) {
        if (!valid_) {
            guest_return(ctx, 0);
        }
    }
    bool valid() const { return valid_; }
    std::uint32_t object() const { return object_.address(); }
    std::uint32_t k() const { return k_; }
    const GuestField<std::uint32_t>& address() const { return address_; }
    const GuestField<std::uint16_t>& count() const { return count_; }
    std::uint32_t entry_address(std::uint32_t e) const { return address_ + 2 * e; }

private:
    velm_object_record object_;
    std::uint32_t k_;
    bool valid_;
    GuestField<std::uint32_t> address_;
    GuestField<std::uint16_t> count_;
};

}  // namespace

void velm_asset_load(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::int32_t id = args.s32(0);
    const std::uint32_t rom = args.u32(1);
    const GuestMemory mem{rdram};
    for (std::uint32_t n = 0; n < kAssetRecordCount; ++n) {
        const velm_asset_record record = asset_records(mem)[n];
        if (record.data != 0 && record.id == id) {
            record.grace = 0;
            record.references = static_cast<std::uint16_t>(record.references + 1);
            guest_return(ctx, n);
            return;
        }
    }
    std::uint32_t index = 0;
    while (index < kAssetRecordCount && asset_records(mem)[index].data != 0) {
        ++index;
    }
    if (index == kAssetRecordCount) {
        kernel_fatal("Asset table full: no free record for item %d", id);
    }
    if (index > mem.u32(kAssetHighestIndex)) {
        mem.set_u32(kAssetHighestIndex, index);
    }
    const velm_asset_record record = asset_records(mem)[index];
    GuestCall{rdram, ctx}.arg(rom).arg(kItemHeaderBuffer).arg(rom_item::kHeaderSize).call(velm_rom_dma);
    const std::uint32_t size = mem.u32(kItemHeaderBuffer + rom_item::kItemSizeOffset);
    // A zero size is no item at all (a blank header, or a table pointing past the items): said as
    // such, rather than as a heap that has no block of 0 bytes.
    if (size == 0) {
        kernel_fatal("Cartridge item %d at ROM 0x%08X is empty or missing: its header gives a size of 0", id, rom);
    }
    record.size = size;
    const std::uint32_t block = heap_alloc(rdram, ctx, size);
    if (block == 0) {
        kernel_fatal("Game heap exhausted: no block of %u bytes for item %d", size, id);
    }
    record.data = block;
    if (mem.u32(kItemHeaderBuffer + rom_item::kMethodOffset) != rom_item::kMethodStored) {
        if (GuestCall{rdram, ctx}.arg(rom).arg(block).call(velm_rom_stream_decode).s_v0() < 0) {
            kernel_fatal("Cartridge item %d decodes past its size of %u bytes", id, size);
        }
    } else {
        GuestCall{rdram, ctx}.arg(rom + rom_item::kHeaderSize).arg(block).arg(size).call(velm_rom_dma);
    }
    record.id = id;
    record.references = 1;
    record.pending_releases = 0;
    record.grace = 0;
    guest_return(ctx, index);
}

void velm_asset_release(std::uint8_t* rdram, guest_context* ctx) {
    const velm_asset_record record = asset_records(GuestMemory{rdram})[GuestArgs{rdram, ctx}.u32(0)];
    if (record.data == 0) {
        guest_return(ctx, 0);
        return;
    }
    if (record.references != 0) {
        record.references = static_cast<std::uint16_t>(record.references - 1);
        if (record.references != 0) {
            guest_return(ctx, record.references);
            return;
        }
    }
    game_heap_free(rdram, ctx, record.data);
    clear_record(record);
    guest_return_s32(ctx, -1);
}

void velm_asset_release_later(std::uint8_t* rdram, guest_context* ctx) {
    const velm_asset_record record = asset_records(GuestMemory{rdram})[GuestArgs{rdram, ctx}.u32(0)];
    if (record.data == 0) {
        guest_return(ctx, 0);
        return;
    }
    record.pending_releases = static_cast<std::uint16_t>(record.pending_releases + 1);
    guest_return(ctx, record.pending_releases);
}

void velm_asset_sweep(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    for (std::uint32_t n = 0; n < kAssetRecordCount; ++n) {
        const velm_asset_record record = asset_records(mem)[n];
        if (record.data == 0) {
            continue;
        }
        if (record.pending_releases != 0) {
            record.references = static_cast<std::uint16_t>(record.references - record.pending_releases);
            record.pending_releases = 0;
            if (record.references == 0) {
                record.grace = kAssetGraceSweeps;
            }
        }
        if (record.grace != 0) {
            record.grace = static_cast<std::uint8_t>(record.grace - 1);
            if (record.grace == 0) {
                GuestCall{rdram, ctx}.arg(n).call(velm_asset_release);
            }
        }
    }
}

// Part of the scene reset, which sets the heap up anew: every record's block goes with it, so
// every record is cleared, not only the first 512 the game clears.
void velm_asset_table_clear(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    for (std::uint32_t n = 0; n < kAssetRecordCount; ++n) {
        clear_record(asset_records(mem)[n]);
    }
}

void velm_asset_free_all(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    for (std::uint32_t n = 0; n < kAssetRecordCount; ++n) {
        const velm_asset_record record = asset_records(mem)[n];
        if (record.data != 0) {
            game_heap_free(rdram, ctx, record.data);
            clear_record(record);
        }
    }
}

void velm_s0_8002E5D0(std::uint8_t* rdram, guest_context* ctx) {
    const ObjectList list{rdram, ctx};
    if (!list.valid()) {
        return;
    }
    const std::int32_t n = GuestArgs{rdram, ctx}.s32(2);
    const std::uint32_t block = heap_alloc(rdram, ctx, 2u * static_cast<std::uint32_t>(n));
    if (block == 0 && n != 0) {
        kernel_fatal("Game heap exhausted: no block for a resource list of %d entries", n);
    }
    list.address() = block;
    list.count() = static_cast<std::uint16_t>(n);
    const GuestMemory mem{rdram};
    for (std::int32_t e = 0; e < n; ++e) {
        mem.set_u16(list.entry_address(static_cast<std::uint32_t>(e)), kEmptyEntry);
    }
}

void velm_s0_8002E214(std::uint8_t* rdram, guest_context* ctx) {
    const ObjectList list{rdram, ctx};
    if (!list.valid()) {
        return;
    }
    const GuestArgs args{rdram, ctx};
    const std::uint32_t e = args.u32(2);
    const std::uint32_t table = args.u32(3);
    const std::uint32_t item = args.u32(4);
    const std::uint32_t index = GuestCall{rdram, ctx}.arg(table).arg(item).call(velm_load_rom_item).v0();
    GuestMemory{rdram}.set_u16(list.entry_address(e), static_cast<std::uint16_t>(index));
    guest_return(ctx, index);
}

void velm_s0_8002E2D0(std::uint8_t* rdram, guest_context* ctx) {
    const ObjectList list{rdram, ctx};
    if (!list.valid()) {
        return;
    }
    const std::uint32_t e = GuestArgs{rdram, ctx}.u32(2);
    // A list that was never created has no entries to release; the game would read address 0.
    if (list.address() != 0) {
        const GuestMemory mem{rdram};
        const std::uint16_t entry = mem.u16(list.entry_address(e));
        if (entry != kEmptyEntry) {
            release_later(rdram, ctx, static_cast<std::uint32_t>(static_cast<std::int16_t>(entry)));
        }
        mem.set_u16(list.entry_address(e), kEmptyEntry);
    }
    guest_return_s32(ctx, -1);
}

void velm_s0_8002E3BC(std::uint8_t* rdram, guest_context* ctx) {
    const ObjectList list{rdram, ctx};
    if (!list.valid() || list.address() == 0 || list.count() == 0) {
        return;
    }
    const GuestMemory mem{rdram};
    // The count is read again at every step: a release may change the list.
    for (std::uint32_t e = 0; e < list.count(); ++e) {
        if (mem.u16(list.entry_address(e)) != kEmptyEntry) {
            GuestCall{rdram, ctx}.arg(list.object()).arg(list.k()).arg(e).call(velm_s0_8002E2D0);
        }
    }
}

void velm_s0_8002E754(std::uint8_t* rdram, guest_context* ctx) {
    const ObjectList list{rdram, ctx};
    if (!list.valid()) {
        return;
    }
    if (list.address() != 0) {
        GuestCall{rdram, ctx}.arg(list.object()).arg(list.k()).call(velm_s0_8002E3BC);
        game_heap_free(rdram, ctx, list.address());
    }
    list.address() = 0;
    list.count() = 0;
}

void velm_object_part_set_data_pointer(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const velm_object_record object{rdram, args.u32(0)};
    const std::uint32_t slot = args.u32(1);
    object.part_kind(slot) = kPartKindAssetData;
    object.part_handle(slot) = args.u32(2);
    guest_return(ctx, 1);
}

void velm_object_part_clear_slot(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const velm_object_record object{rdram, args.u32(0)};
    const std::uint32_t slot = args.u32(1);
    object.part_kind(slot) = 0;
    object.part_handle(slot) = kNoHandle;
    guest_return_s32(ctx, -1);
}

// An asset-data part only points into its asset record, which keeps the data; every other kind
// is released by the rendering library's table it came from.
void velm_s0_8002E990(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::uint32_t object = args.u32(0);
    const std::uint32_t slot = args.u32(1);
    const std::uint8_t kind = velm_object_record{rdram, object}.part_kind(slot) & kPartKindMask;
    if (kind == kPartKindAssetData) {
        GuestCall{rdram, ctx}.arg(object).arg(slot).call(velm_object_part_clear_slot);
    } else if (kind >= 2 && kind - 2u < kPartReleases.size()) {
        GuestCall{rdram, ctx}.arg(object).arg(slot).call(kPartReleases[kind - 2u]);
    }
}

void velm_dl_call_attachment(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const velm_object_record object{rdram, args.u32(0)};
    dl_append(GuestMemory{rdram}, kDisplayListCall, object.part_handle(args.u32(1)));
}

void velm_object_set_transform_order(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const velm_object_record object = order_target(rdram, args.u32(0), "velm_object_set_transform_order");
    for (std::uint32_t step = 0; step < 3; ++step) {
        object.transform_order(step) = static_cast<std::uint8_t>(args.u32(1 + step));
    }
}

void velm_object_set_rotation_axis_order(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const velm_object_record object = order_target(rdram, args.u32(0), "velm_object_set_rotation_axis_order");
    for (std::uint32_t step = 0; step < 3; ++step) {
        object.rotation_axis_order(step) = static_cast<std::uint8_t>(args.u32(1 + step));
    }
}

void velm_object_set_default_orders(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t object = GuestArgs{rdram, ctx}.u32(0);
    GuestCall{rdram, ctx}.arg(object).arg(2u).arg(1u).arg(0u).call(velm_object_set_transform_order);
    GuestCall{rdram, ctx}.arg(object).arg(2u).arg(1u).arg(0u).call(velm_object_set_rotation_axis_order);
}

void velm_set_node_anchor_point(std::uint8_t* rdram, guest_context* ctx) {
    const velm_object_record object{rdram, GuestArgs{rdram, ctx}.u32(0)};
    const GuestMemory mem{rdram};
    constexpr std::array<unsigned, 3> kResultRegisters{0, 2, 4};
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
        const float value = object.scale(axis);
        mem.set_f32(kBillboardScale[axis], value);
        guest_set_fpr_s(ctx, kResultRegisters[axis], value);
    }
}

void velm_object_reset_transform(std::uint8_t* rdram, guest_context* ctx) {
    const velm_object_record object{rdram, GuestArgs{rdram, ctx}.u32(0)};
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
        object.position(axis) = 0.0f;
        object.rotation(axis) = 0.0f;
    }
    object.matrix_valid = 0;
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
        object.scale(axis) = 1.0f;
    }
    GuestCall{rdram, ctx}.arg(object.address()).call(velm_object_set_default_orders);
    object.state = 0;
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
        object.world_position(axis) = 0.0f;
    }
    GuestCall{rdram, ctx}.call(velm_do_nothing);
}

void velm_object_release_resources(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const velm_object_record object{rdram, args.u32(0)};
    const std::uint32_t flags = args.u32(1);
    const auto release_own_asset = [&] {
        if (object.asset != -1) {
            release_later(rdram, ctx, static_cast<std::uint32_t>(static_cast<std::int32_t>(object.asset)));
            object.asset = -1;
        }
    };
    if ((flags & kReleaseParts) != 0) {
        for (std::uint32_t slot = 0; slot < kPartSlots; ++slot) {
            GuestCall{rdram, ctx}.arg(object.address()).arg(slot).call(velm_s0_8002E990);
        }
    }
    if ((flags & kReleaseTransform) != 0) {
        GuestCall{rdram, ctx}.arg(object.address()).call(velm_object_reset_transform);
    }
    if ((flags & kReleaseWorkBlock) != 0 && object.work != 0) {
        game_heap_free(rdram, ctx, object.work);
        object.work = 0;
    }
    if ((flags & kReleaseListEntries) != 0) {
        release_own_asset();
        for (std::uint32_t k = 0; k < kResourceLists; ++k) {
            GuestCall{rdram, ctx}.arg(object.address()).arg(k).call(velm_s0_8002E3BC);
        }
    }
    if ((flags & kReleaseLists) != 0) {
        release_own_asset();
        for (std::uint32_t k = 0; k < kResourceLists; ++k) {
            GuestCall{rdram, ctx}.arg(object.address()).arg(k).call(velm_s0_8002E754);
        }
    }
}

void velm_object_release_all(std::uint8_t* rdram, guest_context* ctx) {
    for (std::uint32_t n = 0; n < kRecordCount; ++n) {
        GuestCall{rdram, ctx}.arg(objects::record(n)).arg(kReleaseEverything).call(velm_object_release_resources);
    }
}

void velm_object_table_reset(std::uint8_t* rdram, guest_context* ctx) {
    for (std::uint32_t n = 0; n < kRecordCount; ++n) {
        const velm_object_record object{rdram, objects::record(n)};
        for (std::uint32_t slot = 0; slot < kPartSlots; ++slot) {
            object.part_kind(slot) = 0;
            object.part_handle(slot) = kNoHandle;
        }
        object.work = 0;
        object.asset = -1;
        for (std::uint32_t k = 0; k < kResourceLists; ++k) {
            object.list(k) = 0;
            object.list_count(k) = 0;
        }
        GuestCall{rdram, ctx}.arg(object.address()).call(velm_object_reset_transform);
    }
}

void velm_scene_release_all(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.call(velm_object_release_all);
    GuestCall{rdram, ctx}.call(velm_asset_free_all);
}
