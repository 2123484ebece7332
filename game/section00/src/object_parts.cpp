// The part API. Nothing here checks the slot's kind or the handle: the object code calls each
// operation only on a slot of the kind it names, and a creator overwrites what the slot held
// without releasing it, so callers release first.
#include "game/section00/object_parts.h"

#include "game/section00/display_list.h"
#include "game/section00/material_builder.h"
#include "game/section00/model_animation.h"
#include "game/section00/model_draw.h"
#include "game/section00/model_instance.h"
#include "game/section00/model_morph.h"
#include "game/section00/model_properties.h"
#include "game/section00/node_matrices.h"
#include "osemu/errors.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"
#include "runtime/native_hook_site.h"
#include "runtime/native_hooks/object_parts.h"

#include <cstdio>

using namespace game::section00;

namespace game::section00 {

// The lists and their entries come from object descriptions, which a mod may patch: the game read
// guest address 0 for a list the description never gave and an asset record before the table for
// an entry of -1, both of which fault the host. Such a resource is reported and has no data.
std::uint32_t object_resource_data(GuestMemory mem, std::uint32_t object, std::uint32_t list, std::uint32_t k) {
    const std::uint32_t entries = velm_object_record{mem, object}.list(list);
    const char* missing = nullptr;
    std::int16_t asset = -1;
    if (!guest_range_in_window(entries, 2 * std::uint64_t{k} + 2)) {
        missing = "the object has no such list";
    } else if (asset = mem.s16(entries + 2 * k); asset < 0 || asset >= static_cast<std::int32_t>(kAssetRecordCount)) {
        missing = "the entry names no asset record";
    } else if (const std::uint32_t data = asset_records(mem)[static_cast<std::uint32_t>(asset)].data; data != 0) {
        return data;
    } else {
        missing = "the asset is not loaded";
    }
    char text[160];
    std::snprintf(text, sizeof text,
                  "Object 0x%08X: resource %u of list %u has no data (%s): the part is left as it is",
                  static_cast<unsigned>(object), static_cast<unsigned>(k), static_cast<unsigned>(list), missing);
    osemu::report_notice(text);
    return 0;
}

std::int32_t find_free_record(GuestMemory mem, const PartTable& table, std::atomic<bool>& full_reported) {
    for (std::uint32_t probe = 0; probe < table.count; ++probe) {
        std::uint32_t cursor = mem.u32(table.cursor);
        if (cursor >= table.count) {
            cursor = 0;
        }
        mem.set_u32(table.cursor, cursor + 1);
        if (mem.u32(table.record(cursor) + table.free_word) == 0) {
            return static_cast<std::int32_t>(cursor);
        }
    }
    mem.set_u32(table.cursor, table.count);
    if (!full_reported.exchange(true)) {
        std::fprintf(stderr, "%s full: all %u records are in use; the part is not created\n", table.name, table.count);
    }
    return kNoFreeRecord;
}

}  // namespace game::section00

namespace {

// The game cannot draw an object whose model was never built.

// The slot's handle: the model instance the forwarding operations work on.
std::uint32_t slot_model(std::uint8_t* rdram, const guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    return PartSlot{GuestMemory{rdram}, args.u32(0), args.u32(1)}.handle;
}

// Model data D as the material set-up reads it.
struct velm_model_data : GuestRecord {
    using GuestRecord::GuestRecord;
    GuestField<std::uint32_t> first_mesh_entry{this, 0x0C};
    GuestField<std::uint32_t> vertex_array{this, 0x2C};
    GuestField<std::uint32_t> data_segment{this, 0x44};
    GuestField<std::uint32_t> vertex_segment{this, 0x4C};
};
constexpr std::uint32_t kMeshEntryAlpha = 11;

std::uint32_t segment_command(std::uint32_t segment) { return gbi::kMoveWordSegment0 | ((4 * segment) & 0xFFFF); }

}  // namespace

void velm_object_part_create_model(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::uint32_t object = args.u32(0);
    const std::uint32_t slot = args.u32(1);
    const std::uint32_t data = object_resource_data(GuestMemory{rdram}, object, kListModels, args.u32(2));
    if (data == 0) {
        return;
    }
    GuestCall{rdram, ctx}.arg(object).arg(slot).arg(data).call(velm_object_part_create_model_from_data);
}

void velm_object_part_create_model_from_data(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const PartSlot slot{GuestMemory{rdram}, args.u32(0), args.u32(1)};
    const std::uint32_t data = args.u32(2);
    slot.kind = kPartModel;
    // The model library ends the game itself when the heap has no room for the instance.
    slot.handle = GuestCall{rdram, ctx}.arg(data).call(velm_model_create).v0();
}

void velm_object_part_release_model(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const PartSlot slot{GuestMemory{rdram}, args.u32(0), args.u32(1)};
    GuestCall{rdram, ctx}.arg(slot.handle).call(velm_model_free);
    slot.clear();
}

void velm_object_part_set_resource(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const PartSlot slot{mem, args.u32(0), args.u32(1)};
    slot.set(kPartAssetData, asset_records(mem)[args.u32(2)].data);
}

void velm_object_part_set_animation(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::uint32_t object = args.u32(0);
    const std::uint32_t slot = args.u32(1);
    const std::uint32_t data = object_resource_data(GuestMemory{rdram}, object, kListAnimations, args.u32(2));
    if (data == 0) {
        return;
    }
    GuestCall{rdram, ctx}.arg(object).arg(slot).arg(data).call(velm_object_part_set_animation_data);
}

void velm_object_part_set_animation_data(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t model = slot_model(rdram, ctx);
    const std::uint32_t animation = GuestArgs{rdram, ctx}.u32(2);
    GuestCall{rdram, ctx}.arg(model).call(velm_model_free_channel_list);
    GuestCall{rdram, ctx}.arg(model).arg(animation).call(velm_model_set_animation);
}

void velm_object_part_copy_model_data(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.arg(slot_model(rdram, ctx)).call(velm_model_copy_vertex_banks);
}

void velm_object_part_drop_model_data_copies(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.arg(slot_model(rdram, ctx)).call(velm_model_release_vertex_banks);
}

void velm_object_part_draw(std::uint8_t* rdram, guest_context* ctx) {
    // Only a0 changes: the model draw finds the caller's further arguments where they were.
    GuestCall{rdram, ctx}.arg(slot_model(rdram, ctx)).call(velm_model_draw);
}

void velm_object_part_advance_anim(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t model = slot_model(rdram, ctx);
    const std::uint32_t step = GuestArgs{rdram, ctx}.u32(2);
    GuestCall{rdram, ctx}.arg(model).call(velm_s0_800393C4);
    GuestCall{rdram, ctx}.arg(model).arg(step).call(velm_model_advance_anim_time);
}

void velm_object_part_compute_node_matrices(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.arg(slot_model(rdram, ctx)).call(velm_model_compute_node_matrices);
}

void velm_object_part_anim_ended(std::uint8_t* rdram, guest_context* ctx) {
    guest_return(ctx, GuestCall{rdram, ctx}.arg(slot_model(rdram, ctx)).call(velm_model_anim_ended).v0());
}

void velm_object_part_get_anim_length(std::uint8_t* rdram, guest_context* ctx) {
    guest_return_f32(ctx, GuestCall{rdram, ctx}.arg(slot_model(rdram, ctx)).call(velm_model_get_anim_length).f0());
}

void velm_object_part_get_anim_time(std::uint8_t* rdram, guest_context* ctx) {
    guest_return_f32(ctx, GuestCall{rdram, ctx}.arg(slot_model(rdram, ctx)).call(velm_model_get_anim_time).f0());
}

void velm_object_part_set_anim_time(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t model = slot_model(rdram, ctx);
    const std::uint32_t time = GuestArgs{rdram, ctx}.u32(2);
    GuestCall{rdram, ctx}.arg(model).arg(time).call(velm_model_set_anim_time);
}

void velm_object_part_set_anim_hold(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t model = slot_model(rdram, ctx);
    const std::uint32_t mode = GuestArgs{rdram, ctx}.u32(2);
    GuestCall{rdram, ctx}.arg(model).arg(mode).call(velm_model_set_anim_hold);
}

void velm_object_part_set_hidden(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t model = slot_model(rdram, ctx);
    const std::uint32_t mode = GuestArgs{rdram, ctx}.u32(2);
    GuestCall{rdram, ctx}.arg(model).arg(mode).call(velm_model_set_hidden);
}

void velm_object_part_set_anim_paused(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t model = slot_model(rdram, ctx);
    const std::uint32_t mode = GuestArgs{rdram, ctx}.u32(2);
    GuestCall{rdram, ctx}.arg(model).arg(mode).call(velm_model_set_anim_paused);
}

void velm_object_part_anim_paused(std::uint8_t* rdram, guest_context* ctx) {
    guest_return(ctx, GuestCall{rdram, ctx}.arg(slot_model(rdram, ctx)).call(velm_model_anim_paused).v0());
}

void velm_object_part_set_node_flag(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::uint32_t model = slot_model(rdram, ctx);
    GuestCall{rdram, ctx}.arg(model).arg(args.u32(2)).arg(args.u32(3)).call(velm_model_set_node_flag);
}

void velm_object_part_set_opacity(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::uint32_t object = args.u32(0);
    const std::uint32_t slot = args.u32(1);
    const std::uint32_t opacity = args.u32(2);
    {
        NativeHookSite site{ctx};
        site.a0 = object;
        site.a1 = slot;
        site.a2 = opacity;
        velm_native_model_opacity_recorded(rdram, ctx);
    }
    const std::uint32_t model = PartSlot{GuestMemory{rdram}, object, slot}.handle;
    GuestCall{rdram, ctx}.arg(model).arg(opacity).call(velm_model_set_opacity);
}

void velm_object_part_set_colour(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::uint32_t model = slot_model(rdram, ctx);
    GuestCall call{rdram, ctx};
    call.arg(model);
    for (unsigned i = 2; i < 6; ++i) {
        call.arg(args.u32(i) & 0xFF);
    }
    call.call(velm_model_set_colour);
}

void velm_object_part_attach_node(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t model = slot_model(rdram, ctx);
    const std::uint32_t other = PartSlot{mem, args.u32(0), args.u32(2)}.handle;
    GuestCall{rdram, ctx}.arg(model).arg(args.u32(3)).arg(other).arg(args.u32(4)).call(velm_model_attach_node);
}

void velm_object_part_detach_node(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t model = slot_model(rdram, ctx);
    const std::uint32_t node = GuestArgs{rdram, ctx}.u32(2);
    GuestCall{rdram, ctx}.arg(model).arg(node).call(velm_model_detach_node);
}

// Points the model's two segments at its data and its vertex array, then sets up its first material
// for the display lists drawn after it.
void velm_object_part_set_material(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t address = PartSlot{mem, args.u32(0), args.u32(1)}.handle;
    const velm_model_data data{mem, address};
    dl_append(mem, segment_command(data.data_segment), address - kGuestRamBase);
    dl_append(mem, segment_command(data.vertex_segment), address + data.vertex_array - kGuestRamBase);
    const std::uint32_t mesh_entry = address + data.first_mesh_entry;
    GuestCall{rdram, ctx}
        .arg(kDisplayListPointer)
        .arg(mesh_entry)
        .arg(address)
        .arg(mem.u8(mesh_entry + kMeshEntryAlpha))
        .call(velm_material_build);
}
