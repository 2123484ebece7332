// Image parts, and the tables of part kinds 6, 7 and 8. A release resets the slot in any case but
// touches a table record only when the handle names one: a stale or empty slot never writes
// outside its table.
#include "game/section00/image_parts.h"

#include "game/section00/image_draw.h"
#include "runtime/guest_call.h"

using namespace game::section00;

namespace {

constexpr float kTexelStepUnits = 1024.0f;
constexpr std::int32_t kUnlinked = -1;

std::atomic<bool> g_image_part_table_full_reported{false};

// The scale the image draw works with: the texture rectangle's 5.10 step turned back into a scale.
float rectangle_scale(float scale) { return kTexelStepUnits / (kTexelStepUnits / scale); }

void clear_part_record(GuestMemory mem, std::uint32_t record, const PartRecordClearFields& fields) {
    mem.set_u32(record + fields.word, 0);
    mem.set_s32(record + fields.link, kUnlinked);
    mem.set_s16(record + fields.origin_x, 0);
    mem.set_s16(record + fields.origin_y, 0);
}

void reset_table(std::uint8_t* rdram, guest_context* ctx, const PartTable& table, guest_func clear) {
    for (std::uint32_t n = 0; n < table.count; ++n) {
        GuestCall{rdram, ctx}.arg(table.record(n)).call(clear);
    }
    GuestMemory{rdram}.set_u32(table.cursor, 0);
}

void release_record(std::uint8_t* rdram, guest_context* ctx, const PartTable& table, guest_func clear) {
    const GuestArgs args{rdram, ctx};
    const PartSlot slot{GuestMemory{rdram}, args.u32(0), args.u32(1)};
    if (table.holds(slot.handle)) {
        GuestCall{rdram, ctx}.arg(table.record(slot.handle)).call(clear);
    }
    slot.clear();
}

// Clears the kind-7 record a link names; a cleared link names -1, which is no record.
void clear_named_part7(std::uint8_t* rdram, guest_context* ctx, const velm_part8_link& link) {
    const auto index = static_cast<std::uint32_t>(static_cast<std::int32_t>(link.part7));
    if (kPart7Table.holds(index)) {
        GuestCall{rdram, ctx}.arg(kPart7Table.record(index)).call(velm_part7_clear);
    }
}

}  // namespace

void velm_image_part_clear(std::uint8_t* rdram, guest_context* ctx) {
    const velm_image_part record{rdram, GuestArgs{rdram, ctx}.u32(0)};
    record.pixels = 0;
    record.palette = 0;
    record.width = 0;
    record.height = 0;
    record.option = 0;
    record.link = kUnlinked;
    record.origin_x = 0;
    record.origin_y = 0;
}

void velm_image_part_table_reset(std::uint8_t* rdram, guest_context* ctx) {
    reset_table(rdram, ctx, kImagePartTable, velm_image_part_clear);
}

void velm_image_part_find_free(std::uint8_t* rdram, guest_context* ctx) {
    guest_return_s32(ctx, find_free_record(GuestMemory{rdram}, kImagePartTable, g_image_part_table_full_reported));
}

// A full table leaves the slot as it was: no record of another object is taken over.
void velm_object_part_create_image(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const PartSlot slot{mem, args.u32(0), args.u32(1)};
    const std::int32_t index = GuestCall{rdram, ctx}.call(velm_image_part_find_free).s_v0();
    if (index != kNoFreeRecord) {
        slot.set(kPartImage, static_cast<std::uint32_t>(index));
        const velm_image_part record{mem, kImagePartTable.record(static_cast<std::uint32_t>(index))};
        record.pixels = args.u32(2);
        record.palette = args.u32(3);
        record.width = args.s32(4);
        record.height = args.s32(5);
        record.option = args.s32(6);
    }
    guest_return_s32(ctx, index);
}

// Draws the image with its origin at the object's position, scaled by the object's scale.
void velm_object_part_draw_image(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const GuestArgs args{rdram, ctx};
    const velm_object_record object{mem, args.u32(0)};
    const velm_image_part record{mem, kImagePartTable.record(PartSlot{mem, args.u32(0), args.u32(1)}.handle)};
    if (record.link != kUnlinked) {
        return;
    }
    const float scale_x = object.scale(0);
    const float scale_y = object.scale(1);
    const float x = object.position(0) - static_cast<float>(record.origin_x) * scale_x;
    const float y = object.position(1) - static_cast<float>(record.origin_y) * scale_y;
    const auto format = static_cast<std::int16_t>(record.option & 0xFFFF);
    GuestCall{rdram, ctx}
        .f12(x)
        .f14(y)
        .arg(record.width)
        .arg(record.height)
        .arg_float_bits(rectangle_scale(scale_x))
        .arg_float_bits(rectangle_scale(scale_y))
        .arg(record.pixels)
        .arg(record.palette)
        .arg(static_cast<std::int32_t>(format))
        .call(velm_draw_image);
}

void velm_object_part_release_image(std::uint8_t* rdram, guest_context* ctx) {
    release_record(rdram, ctx, kImagePartTable, velm_image_part_clear);
}

void velm_part6_clear(std::uint8_t* rdram, guest_context* ctx) {
    clear_part_record(GuestMemory{rdram}, GuestArgs{rdram, ctx}.u32(0), kPart6Fields);
}

void velm_part6_table_reset(std::uint8_t* rdram, guest_context* ctx) {
    reset_table(rdram, ctx, kPart6Table, velm_part6_clear);
}

void velm_object_part_release_part6(std::uint8_t* rdram, guest_context* ctx) {
    release_record(rdram, ctx, kPart6Table, velm_part6_clear);
}

void velm_part7_clear(std::uint8_t* rdram, guest_context* ctx) {
    clear_part_record(GuestMemory{rdram}, GuestArgs{rdram, ctx}.u32(0), kPart7Fields);
}

void velm_part7_table_reset(std::uint8_t* rdram, guest_context* ctx) {
    reset_table(rdram, ctx, kPart7Table, velm_part7_clear);
}

void velm_object_part_release_part7(std::uint8_t* rdram, guest_context* ctx) {
    release_record(rdram, ctx, kPart7Table, velm_part7_clear);
}

void velm_part8_clear(std::uint8_t* rdram, guest_context* ctx) {
    const velm_part8_link link{rdram, GuestArgs{rdram, ctx}.u32(0)};
    for (std::uint32_t n = 0; n < 4; ++n) {
        link.word[n] = 0;
    }
    link.part7 = -1;
    link.next = 0;
}

void velm_part8_table_reset(std::uint8_t* rdram, guest_context* ctx) {
    reset_table(rdram, ctx, kPart8Table, velm_part8_clear);
}

// Releases the chain from the slot's first link: each link's kind-7 record, then the link. The
// slot is reset before the walk, and a link index outside the table ends it. Every link visited
// is cleared, so a chain that runs back into itself ends at the first link it meets again.
void velm_object_part_release_part8(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const PartSlot slot{mem, args.u32(0), args.u32(1)};
    std::uint32_t index = slot.handle;
    slot.clear();
    while (kPart8Table.holds(index)) {
        const velm_part8_link link{mem, kPart8Table.record(index)};
        const auto next = static_cast<std::uint32_t>(static_cast<std::int32_t>(link.next));
        clear_named_part7(rdram, ctx, link);
        GuestCall{rdram, ctx}.arg(link.address()).call(velm_part8_clear);
        if (next == 0) {
            return;
        }
        index = next;
    }
}
