// Pooled models. The bundle library's globals are shared by every user of the library, so each
// operation loads its record's copy first; the creation, the animation bind and the free store
// what they changed back into the record.
#include "game/section00/pool_models.h"

#include "game/section00/bundle_animation.h"
#include "game/section00/bundle_draw.h"
#include "game/section00/display_list.h"
#include "game/section00/model_bundle.h"
#include "runtime/guest_call.h"

using namespace game::section00;

namespace {

// An object's pool-entry resource (list kListPoolEntry): the bundle's entry to instance, read as
// the low byte of its first word.
struct velm_pool_entry_data : GuestRecord {
    using GuestRecord::GuestRecord;
    GuestField<std::int8_t> entry{this, 0x3};
};

constexpr std::uint32_t kAnimationLengthOffset = 0x0C;
constexpr std::uint32_t kFirstAnimation = 0;

std::atomic<bool> g_pool_model_table_full_reported{false};

velm_pool_model slot_record(GuestMemory mem, const guest_context* ctx) {
    const GuestArgs args{mem.rdram(), ctx};
    return velm_pool_model{mem, kPoolModelTable.record(PartSlot{mem, args.u32(0), args.u32(1)}.handle)};
}

void load_state(std::uint8_t* rdram, guest_context* ctx, const velm_pool_model& record) {
    GuestCall{rdram, ctx}.arg(record.address()).call(velm_pool_model_load_state);
}

void save_state(std::uint8_t* rdram, guest_context* ctx, const velm_pool_model& record) {
    GuestCall{rdram, ctx}.arg(record.address()).call(velm_pool_model_save_state);
}

std::uint32_t bundle_prepare(std::uint8_t* rdram, guest_context* ctx, std::uint32_t bundle) {
    return GuestCall{rdram, ctx}.arg(bundle).call(velm_bundle_prepare).v0();
}

void bundle_info_free(std::uint8_t* rdram, guest_context* ctx, std::uint32_t info) {
    GuestCall{rdram, ctx}.arg(info).call(velm_bundle_info_free);
}

void bundle_anim_free(std::uint8_t* rdram, guest_context* ctx, std::uint32_t anim) {
    GuestCall{rdram, ctx}.arg(anim).call(velm_bundle_anim_free);
}

}  // namespace

void velm_pool_model_clear(std::uint8_t* rdram, guest_context* ctx) {
    const velm_pool_model record{rdram, GuestArgs{rdram, ctx}.u32(0)};
    record.info = 0;
    record.instance = 0;
    record.anim = 0;
    record.time = 0.0f;
    record.flags = 0;
}

void velm_pool_model_table_reset(std::uint8_t* rdram, guest_context* ctx) {
    for (std::uint32_t n = 0; n < kPoolModelTable.count; ++n) {
        GuestCall{rdram, ctx}.arg(kPoolModelTable.record(n)).call(velm_pool_model_clear);
    }
    GuestMemory{rdram}.set_u32(kPoolModelTable.cursor, 0);
}

void velm_model_state_clear(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    for (std::size_t n = 0; n < kClearedBundleStateWords; ++n) {
        mem.set_u32(kBundleStateWords[n].global, 0);
    }
}

void velm_pool_model_save_state(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t record = GuestArgs{rdram, ctx}.u32(0);
    for (const BundleStateWord& word : kBundleStateWords) {
        mem.set_u32(record + word.record_offset, mem.u32(word.global));
    }
}

void velm_pool_model_load_state(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t record = GuestArgs{rdram, ctx}.u32(0);
    for (const BundleStateWord& word : kBundleStateWords) {
        mem.set_u32(word.global, mem.u32(record + word.record_offset));
    }
}

void velm_pool_model_find_free(std::uint8_t* rdram, guest_context* ctx) {
    guest_return_s32(ctx, find_free_record(GuestMemory{rdram}, kPoolModelTable, g_pool_model_table_full_reported));
}

void velm_object_part_create_pool_model(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t object = args.u32(0);
    const std::uint32_t slot = args.u32(1);
    const std::uint32_t bundle = object_resource_data(mem, object, kListModels, args.u32(2));
    const std::uint32_t pool_entry = object_resource_data(mem, object, kListPoolEntry, 0);
    if (bundle == 0 || pool_entry == 0) {
        return;
    }
    const std::int8_t entry = velm_pool_entry_data{mem, pool_entry}.entry;
    GuestCall{rdram, ctx}
        .arg(object)
        .arg(slot)
        .arg(static_cast<std::int32_t>(entry))
        .arg(bundle)
        .call(velm_object_part_create_pool_model_from_data);
}

// A full table leaves the slot as it was: no record of another object is taken over.
void velm_object_part_create_pool_model_from_data(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const PartSlot slot{mem, args.u32(0), args.u32(1)};
    const std::uint32_t entry = args.u32(2);
    const std::uint32_t bundle = args.u32(3);
    const std::int32_t index = GuestCall{rdram, ctx}.call(velm_pool_model_find_free).s_v0();
    if (index != kNoFreeRecord) {
        slot.set(kPartPoolModel, static_cast<std::uint32_t>(index));
        const velm_pool_model record{mem, kPoolModelTable.record(static_cast<std::uint32_t>(index))};
        record.bundle = bundle;
        GuestCall{rdram, ctx}.call(velm_model_state_clear);
        mem.set_u32(bundle_state::kInfo, bundle_prepare(rdram, ctx, bundle));
        record.instance = GuestCall{rdram, ctx}.arg(bundle).arg(entry).call(velm_bundle_instance_create).v0();
        save_state(rdram, ctx, record);
    }
    guest_return_s32(ctx, index);
}

// The animation's bundle info takes the place of the model bundle's; hidden, hold and paused are
// cleared with the rest of the flags.
void velm_object_part_set_pool_model_anim_data(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_pool_model record = slot_record(mem, ctx);
    const std::uint32_t animation = GuestArgs{rdram, ctx}.u32(2);
    load_state(rdram, ctx, record);
    if (record.anim != 0) {
        bundle_anim_free(rdram, ctx, record.anim);
        record.anim = 0;
    }
    if (const std::uint32_t info = mem.u32(bundle_state::kInfo); info != 0) {
        bundle_info_free(rdram, ctx, info);
        mem.set_u32(bundle_state::kInfo, 0);
    }
    mem.set_u32(bundle_state::kInfo, bundle_prepare(rdram, ctx, animation));
    record.anim = GuestCall{rdram, ctx}.arg(record.instance).arg(kFirstAnimation).call(velm_bundle_anim_create).v0();
    record.time = 0.0f;
    record.flags = 0;
    save_state(rdram, ctx, record);
}

// Poses the model at its time, paused or not, then moves the time on; at the end it holds or
// starts over. The state is not saved back: posing changes the instance, not the globals.
void velm_object_part_advance_pool_model_anim(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_pool_model record = slot_record(mem, ctx);
    const float step = GuestArgs{rdram, ctx}.float_bits(2);
    load_state(rdram, ctx, record);
    if (record.anim == 0) {
        return;
    }
    GuestCall{rdram, ctx}.arg(record.anim).arg_float_bits(record.time).call(velm_bundle_anim_apply);
    if ((record.flags & kPoolPaused) != 0) {
        return;
    }
    const float t = record.time + step;
    record.time = t;
    const auto length = static_cast<float>(mem.s32(mem.u32(bundle_state::kAnims) + kAnimationLengthOffset));
    if (t >= length) {
        // Held, the time goes back by the step just taken, which in single precision need not be
        // the time before it.
        record.time = (record.flags & kPoolHold) != 0 ? t - step : 0.0f;
        record.flags = record.flags | kPoolEndReached;
    } else {
        record.flags = record.flags & ~kPoolEndReached;
    }
}

void velm_object_part_draw_pool_model(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_pool_model record = slot_record(mem, ctx);
    if ((record.flags & kPoolHidden) != 0) {
        return;
    }
    load_state(rdram, ctx, record);
    const std::uint32_t bundle = record.bundle;
    // The bundle is the base of all four segments it names.
    const std::uint32_t next_slot = GuestCall{rdram, ctx}
                                        .arg(record.instance)
                                        .arg(kDisplayListPointer)
                                        .arg(bundle)
                                        .arg(bundle)
                                        .arg(bundle)
                                        .arg(bundle)
                                        .arg(mem.u32(kMatrixSlotCounter))
                                        .call(velm_bundle_instance_draw)
                                        .v0();
    mem.set_u32(kMatrixSlotCounter, next_slot);
}

// The current info keeps its value in the globals; only the record forgets it.
void velm_pool_model_free_contents(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_pool_model record{mem, GuestArgs{rdram, ctx}.u32(0)};
    load_state(rdram, ctx, record);
    if (record.anim != 0) {
        bundle_anim_free(rdram, ctx, record.anim);
        record.anim = 0;
    }
    if (record.instance != 0) {
        GuestCall{rdram, ctx}.arg(record.instance).call(velm_bundle_instance_free);
        record.instance = 0;
    }
    if (const std::uint32_t info = mem.u32(bundle_state::kInfo); info != 0) {
        bundle_info_free(rdram, ctx, info);
        record.info = 0;
    }
}

void velm_object_part_release_pool_model(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const PartSlot slot{GuestMemory{rdram}, args.u32(0), args.u32(1)};
    if (kPoolModelTable.holds(slot.handle)) {
        const std::uint32_t record = kPoolModelTable.record(slot.handle);
        GuestCall{rdram, ctx}.arg(record).call(velm_pool_model_free_contents);
        GuestCall{rdram, ctx}.arg(record).call(velm_pool_model_clear);
    }
    slot.clear();
}

void velm_object_part_set_pool_model_anim(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::uint32_t object = args.u32(0);
    const std::uint32_t slot = args.u32(1);
    const std::uint32_t data = object_resource_data(GuestMemory{rdram}, object, kListAnimations, args.u32(2));
    if (data == 0) {
        return;
    }
    GuestCall{rdram, ctx}.arg(object).arg(slot).arg(data).call(velm_object_part_set_pool_model_anim_data);
}
