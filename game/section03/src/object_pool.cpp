// The pool's slot routines and the object library's point query. A record is free exactly when
// its state word is 0; world objects take slots 30 to 599.
#include "game/section03/object_pool.h"

#include "game/section00/collision.h"
#include "game/section03/collision_boxes.h"
#include "game/section03/player_collision.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"

#include <bit>

using namespace game::section03;

namespace {

std::int32_t first_free_slot(GuestMemory mem, std::int32_t from) {
    for (std::int32_t slot = from; slot < kPoolSlots; ++slot) {
        if (velm_object_record{mem, object_record_address(slot)}.state == velm_object_record::kFree) {
            return slot;
        }
    }
    return kNoSlot;
}

}  // namespace

void velm_object_slot_of(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t offset = GuestArgs{rdram, ctx}.u32(0) - kObjectRecords;
    guest_return(ctx, guest_div(static_cast<std::int32_t>(offset), static_cast<std::int32_t>(kObjectRecordSize)).lo);
}

void velm_object_find_free_slot(std::uint8_t* rdram, guest_context* ctx) {
    guest_return_s32(ctx, first_free_slot(GuestMemory{rdram}, kFirstWorldObjectSlot));
}

void velm_object_find_free_slot_from(std::uint8_t* rdram, guest_context* ctx) {
    guest_return_s32(ctx, first_free_slot(GuestMemory{rdram}, GuestArgs{rdram, ctx}.s32(0)));
}

// Both report through the debug print, which the release build leaves empty: nothing a caller or
// the guest state could observe remains of them.
void velm_object_group_dump(std::uint8_t*, guest_context*) {}

void velm_object_check(std::uint8_t*, guest_context*) {}

void velm_collision_query_point(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const double x = args.f12();
    const double y = args.f14();
    const double z = args.float_bits(2);
    GuestCall{rdram, ctx}.d12(x).d14(y).arg64(std::bit_cast<std::uint64_t>(z)).call(velm_collision_query_height);
    GuestCall{rdram, ctx}.call(velm_collision_result_check);
}
