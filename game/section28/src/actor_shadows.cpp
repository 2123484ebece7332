// The actors' shadows and the getters of an object's drawing place, recorded
// (recording_steps.h). The shadow keeps its own height, so it stays on the ground while its
// actor jumps or flies after a hit.
#include "game/section28/actor_shadows.h"

#include "game/section00/resource_manager.h"
#include "game/section28/addresses.h"
#include "recording_steps.h"

namespace s0 = game::section00;
using namespace game::section28;

namespace section28_shadows {

constexpr std::int32_t kRecordSize = 204;
constexpr std::int32_t kDrawX = 0x00;
constexpr std::int32_t kDrawZ = 0x08;
constexpr std::int32_t kRoll = 0x14;
constexpr std::int32_t kStateOffset = static_cast<std::int32_t>(s0::velm_object_record::kState);
constexpr StoreTag kPlaceStore{3, 0};
constexpr StoreTag kRollStore{2, 0};

// The record of object `first` + `index` (a register), reached by a multiply the recorder does
// not follow: rt := records + 204 first + 204 index.
Gpr record_of(RecordedRoutine& r, unsigned rt, const Gpr& index, std::uint32_t first, unsigned scratch) {
    const Gpr size = r.li(scratch, kRecordSize);
    const std::uint32_t product = index.u32() * size.u32();
    r.unreported([] {});  // mult, into lo
    const Gpr records = address_of(r, reg::t8, s0::objects::kArray);
    const Gpr start = r.let(reg::t8, records + kRecordSize * static_cast<std::int32_t>(first));
    const Gpr offset = r.unreported_result(reg::t9, product);  // mflo
    return r.let(rt, start + offset);
}

// f0 := the float at `field` of object record a0 (its low half, signed).
void object_float(std::uint8_t* rdram, guest_context* ctx, std::uint32_t routine, std::int32_t field) {
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr raised = r.let(reg::t6, r.gpr(reg::a0) << 16);
    const Gpr index = r.let(reg::t7, raised >> 16);
    const Gpr size = r.li(reg::at, kRecordSize);
    const std::uint32_t product = index.u32() * size.u32();
    r.unreported([] {});  // mult, into lo
    const Gpr high = r.lui(reg::t8, mips::high(s0::objects::kArray));
    const Gpr offset = r.unreported_result(reg::t9, product);  // mflo
    const Gpr record = r.let(reg::t8, high + offset);
    r.lwc1(0, mips::low(s0::objects::kArray) + field, record);
    r.ret();
}

}  // namespace section28_shadows

void velm_s28_actor_x(std::uint8_t* rdram, guest_context* ctx) {
    section28_shadows::object_float(rdram, ctx, fn::velm_s28_actor_x, section28_shadows::kDrawX);
}

void velm_s28_actor_z(std::uint8_t* rdram, guest_context* ctx) {
    section28_shadows::object_float(rdram, ctx, fn::velm_s28_actor_z, section28_shadows::kDrawZ);
}

void velm_s28_actor_roll(std::uint8_t* rdram, guest_context* ctx) {
    section28_shadows::object_float(rdram, ctx, fn::velm_s28_actor_roll, section28_shadows::kRoll);
}

// The shadow takes its actor's drawing x and z and its roll of this tick.
void velm_s28_actor_shadow_update(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_shadows;
    constexpr std::uint32_t routine = fn::velm_s28_actor_shadow_update;
    constexpr std::uint32_t kReturn = 0x68;
    constexpr std::int32_t kFrame = 32;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    r.frame(kFrame);
    r.save(reg::ra, 28);
    r.save(reg::s1, 24);
    r.save(reg::s0, 20);
    const Gpr raised = r.let(reg::t6, r.gpr(reg::a0) << 16);
    const Gpr player = r.let(reg::s1, raised >> 16);
    const Gpr shadow = record_of(r, reg::s0, player, kFirstActorShadowRecord, reg::t7);
    const Gpr state = r.lw(reg::t0, kStateOffset, shadow);
    if (!r.branch(state.u32() == 0, kReturn)) {
        const auto with_player = [&] { r.let(reg::a0, moved(player)); };
        with_player();
        r.call(fn::velm_s28_actor_x, velm_s28_actor_x, CallFlag::kept);
        with_player();
        r.call(fn::velm_s28_actor_z, velm_s28_actor_z, CallFlag::kept,
               [&] { r.swc1(r.single(0), kDrawX, shadow, kPlaceStore); });
        with_player();
        r.call(fn::velm_s28_actor_roll, velm_s28_actor_roll, CallFlag::kept,
               [&] { r.swc1(r.single(0), kDrawZ, shadow, kPlaceStore); });
        r.swc1(r.single(0), kRoll, shadow, kRollStore);
    }
    block(r, routine, kReturn);
    r.reload(reg::ra, 28);
    r.reload(reg::s1, 24);
    r.reload(reg::s0, 20);
    r.ret([&] { r.release(kFrame); });
}
