// The bomb's launch, recorded (recording_steps.h). A bomb and its shadow leave together on the
// release tick with the same place and motion; neither knows the other afterwards. A work block the
// heap cannot give gives the record back: no object is left active without one.
#include "game/section28/bomb_launch.h"

#include "game/section00/float_matrix_ops.h"
#include "game/section00/game_heap.h"
#include "game/section00/matrix.h"
#include "game/section00/object_parts.h"
#include "game/section00/resource_manager.h"
#include "game/section00/service_wrappers.h"
#include "game/section28/addresses.h"
#include "recording_steps.h"

#include <bit>

namespace s0 = game::section00;
using namespace game::section28;
using game::recording::FloatWord;

namespace section28_launch {

// The section's data: the launch offsets, x, y, z as s16 in the actor's frame, one row by
// character (row 0 for character 0 and every unknown one), and the jump table of characters 1..5.
constexpr std::uint32_t kLaunchOffsets = 0x801C85C0;
constexpr std::uint32_t kLaunchRowTable = 0x801C8730;
constexpr std::uint32_t kLaunchRows = 5;  // characters 1..5 in the table

constexpr std::int32_t kStateOffset = static_cast<std::int32_t>(s0::velm_object_record::kState);
constexpr std::int32_t kWorkOffset = static_cast<std::int32_t>(s0::velm_object_record::kWork);
constexpr std::int32_t kPositionX = static_cast<std::int32_t>(s0::velm_object_record::kWorldPosition);
constexpr std::int32_t kPositionY = kPositionX + 4;
constexpr std::int32_t kPositionZ = kPositionX + 8;
constexpr std::int32_t kYaw = 0x10;

constexpr std::int32_t kSpeed = 0x00;
constexpr std::int32_t kHeading = 0x04;
constexpr std::int32_t kVelocityY = 0x14;
constexpr std::int32_t kGravity = 0x1C;
constexpr std::int32_t kKind = 0x20;
constexpr std::int32_t kWord22 = 0x22;
constexpr std::int32_t kLaunchX = 0xBE;
constexpr std::int32_t kLaunchY = 0xC0;
constexpr std::int32_t kLaunchZ = 0xC2;
constexpr std::int32_t kHarm = 0xD8;
constexpr std::int32_t kOwner = 0xDB;
constexpr std::int32_t kStrongThrow = 0x0C;  // of the player record

constexpr std::int32_t kWorkSize = static_cast<std::int32_t>(velm_s28_object_work::kSize);
constexpr std::int32_t kBombKind = 0;
constexpr std::int32_t kShadowKind = 2;
constexpr std::int32_t kModelList = 1;
constexpr std::int32_t kSecondList = 4;
constexpr std::int32_t kBombModel = 0x212;
constexpr std::int32_t kBombSecond = 0x213;
constexpr std::int32_t kShadowModel = 0x307;

constexpr float kStrongSpeed = 30.0f;
constexpr float kStrongRise = 35.0f;
constexpr float kWeakSpeed = 20.0f;
constexpr float kWeakRise = 25.0f;
constexpr float kFlightGravity = 4.0f;

// The record s0 that the search found: its state (t6 holds 1), its work block from the heap into
// s1 and a0; false when the heap has none, with the record given back on the way out (v0 is
// still the heap's 0). The block's code starts at `taken`.
bool take_record(RecordedRoutine& r, std::uint32_t routine, std::uint32_t taken, std::uint32_t out) {
    const Gpr zero = r.gpr(reg::zero);
    const Gpr record = r.gpr(reg::s0);
    const Gpr v0 = r.gpr(reg::v0);
    r.sw(r.gpr(reg::t6), kStateOffset, record);
    r.call(s0::fn::velm_heap_alloc, velm_heap_alloc, CallFlag::dropped, [&] { r.li(reg::a0, kWorkSize); });
    r.sw(v0, kWorkOffset, record);
    const Gpr work = r.let(reg::s1, moved(v0));
    if (r.branch(work.u32() != 0, taken, [&] { r.let(reg::a0, moved(work)); })) {
        return true;
    }
    block(r, routine, taken - 8);
    r.jump(out, [&] { r.sw(zero, kStateOffset, record); });
    return false;
}

// The first free record into s0, or out (v0 0) when there is none; t6 := 1 on the way.
bool find_record(RecordedRoutine& r, std::uint32_t out) {
    const Gpr v0 = r.gpr(reg::v0);
    const Gpr record = r.let(reg::s0, moved(v0));
    return !r.branch(record.u32() == 0, out, [&] { r.li(reg::t6, 1); });
}

// Resource `item` into slot 0 of the object's list `list` (one slot): 8002E5D0 makes the list,
// 8002E214 loads the item, passed as the fifth word.
void load_resource(RecordedRoutine& r, std::int32_t list, std::int32_t item, bool list_loaded = false) {
    const Gpr zero = r.gpr(reg::zero);
    const Gpr record = r.gpr(reg::s0);
    const Gpr sp = r.gpr(reg::sp);
    r.let(reg::a0, moved(record));
    if (!list_loaded) {
        r.li(reg::a1, list);
    }
    r.call(s0::fn::velm_s0_8002E5D0, velm_s0_8002E5D0, CallFlag::dropped, [&] { r.li(reg::a2, 1); });
    r.sw(r.li(reg::t7, item), 16, sp);
    r.let(reg::a0, moved(record));
    r.li(reg::a1, list);
    r.let(reg::a2, moved(zero));
    r.call(s0::fn::velm_s0_8002E214, velm_s0_8002E214, CallFlag::dropped, [&] { r.let(reg::a3, moved(zero)); });
}

void create_model(RecordedRoutine& r) {
    const Gpr zero = r.gpr(reg::zero);
    r.let(reg::a0, moved(r.gpr(reg::s0)));
    r.let(reg::a1, moved(zero));
    r.call(s0::fn::velm_object_part_create_model, velm_object_part_create_model, CallFlag::dropped,
           [&] { r.let(reg::a2, moved(zero)); });
}

}  // namespace section28_launch

void velm_s28_actor_yaw(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_launch;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s28_actor_yaw);
    const Gpr record = object_record_at(r, reg::t8, r.gpr(reg::a0));
    r.ret([&] { r.lwc1(0, kYaw, record); });
}

// The first free flying-object record, or 0 when all fifty are in use.
void velm_s28_find_free_object(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_launch;
    constexpr std::uint32_t routine = fn::velm_s28_find_free_object;
    constexpr std::uint32_t kLoop = 0x10;
    constexpr std::uint32_t kFound = 0x30;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    Gpr record = address_of(r, reg::v1, s0::objects::record(kFirstFlyingRecord));
    const Gpr end = address_of(r, reg::a0, s0::objects::record(kLastFlyingRecord + 1));
    bool found = false;
    for (std::uint32_t k = kFirstFlyingRecord; k <= kLastFlyingRecord && !found; ++k) {
        block(r, routine, kLoop);
        const Gpr state = r.lw(reg::t6, kStateOffset, record);
        found = r.branch(state.u32() == 0, kFound);
        if (!found) {
            record = record + static_cast<std::int32_t>(s0::objects::kRecordSize);
            r.branch(record.u32() != end.u32(), kLoop);
        }
    }
    if (!found) {
        r.ret([&] { r.let(reg::v0, moved(r.gpr(reg::zero))); });
        return;
    }
    block(r, routine, kFound);
    r.ret([&] { r.let(reg::v0, moved(record)); });
}

// The launch point: the character's offset turned by the actor's yaw and moved to its drawing
// place, written to the three floats a1, a2 and a3 point to.
void velm_s28_mini_801C4084(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_launch;
    constexpr std::uint32_t routine = fn::velm_s28_mini_801C4084;
    constexpr std::uint32_t kRows = 0xD0;
    constexpr std::uint32_t kRowZero = 0xF8;
    constexpr std::uint32_t kRowKnown = 0xFC;
    constexpr std::int32_t kFrame = 120;
    constexpr std::int32_t kMatrix = 48;
    constexpr std::int32_t kStateSlot = 112;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr zero = r.gpr(reg::zero);
    const Gpr sp = r.gpr(reg::sp);
    r.frame(kFrame);
    r.save(reg::ra, 44);
    r.save(reg::s3, 40);
    r.save(reg::s2, 36);
    r.save(reg::s1, 32);
    r.save(reg::s0, 28);
    r.let(reg::s1, moved(r.gpr(reg::a1)));
    r.let(reg::s2, moved(r.gpr(reg::a2)));
    r.let(reg::s3, moved(r.gpr(reg::a3)));
    const Gpr player = r.gpr(reg::a0);
    const Gpr state = player_state_at(r, reg::t5, player);
    r.sw(state, kStateSlot, sp);
    const Gpr actor = object_record_at(r, reg::s0, player);
    r.let(reg::a0, sp + kMatrix);
    r.call(s0::fn::velm_mtxf_identity, velm_mtxf_identity, CallFlag::dropped);
    r.let(reg::a0, sp + kMatrix);
    r.lw(reg::a1, 0x00, actor);
    r.lw(reg::a2, 0x04, actor);
    r.call(s0::fn::velm_mtxf_translate_in_place, velm_mtxf_translate_in_place, CallFlag::dropped,
           [&] { r.lw(reg::a3, 0x08, actor); });
    r.let(reg::a0, sp + kMatrix);
    r.call(s0::fn::velm_mtxf_rotate_y_in_place, velm_mtxf_rotate_y_in_place, CallFlag::dropped,
           [&] { r.lw(reg::a1, kYaw, actor); });
    r.let(reg::a0, sp + kMatrix);
    r.call(s0::fn::velm_mtxf_rotate_x_in_place, velm_mtxf_rotate_x_in_place, CallFlag::dropped,
           [&] { r.let(reg::a1, moved(zero)); });
    r.let(reg::a0, sp + kMatrix);
    r.call(s0::fn::velm_mtxf_rotate_z_in_place, velm_mtxf_rotate_z_in_place, CallFlag::dropped,
           [&] { r.let(reg::a1, moved(zero)); });
    // The row: characters 1..5 through the table, every other value row 0.
    const Gpr saved_state = r.lw(reg::t6, kStateSlot, sp);
    const Gpr character = r.lhu(reg::t7, 0x00, saved_state);
    const Gpr index = r.let(reg::t8, character - 1);
    const Gpr narrowed = r.let(reg::t9, index << 16);
    const Gpr d = r.let(reg::t9, narrowed >> 16);
    const std::uint32_t row_index = d.u32();
    Gpr row = r.gpr(reg::v1);
    if (jump_table(r, d, kLaunchRows, kLaunchRowTable, kRowZero, reg::t0)) {
        block(r, routine, kRows);
        r.at(kRows + 8 * row_index);
        r.jump(kRowKnown, [&] { r.li(reg::v1, static_cast<std::int32_t>(row_index) + 1); });
    } else {
        block(r, routine, kRowZero);
        r.let(reg::v1, moved(zero));
    }
    block(r, routine, kRowKnown);
    // 6 bytes a row: 4 row + 2 row.
    const Gpr four = r.let(reg::t1, row << 2);
    const Gpr two = r.let(reg::t2, row << 1);
    const Gpr offset = r.let(reg::t1, four + two);
    const Gpr high = r.lui(reg::t3, mips::high(kLaunchOffsets));
    const Gpr entry = r.let(reg::t3, high + offset);
    const std::int32_t low = mips::low(kLaunchOffsets);
    // Each offset into a float, its bits into the argument register.
    const auto offset_word = [&](unsigned rt, std::int32_t field, unsigned fs) {
        const Gpr value = r.lh(reg::t4, low + field, entry);
        const FloatWord word = r.mtc1_word(value, fs);
        const Single converted = r.let(fs, to_single(word));
        r.mfc1(rt, converted);
    };
    offset_word(reg::a1, 0, 4);
    offset_word(reg::a2, 2, 6);
    offset_word(reg::a3, 4, 8);
    r.sw(r.gpr(reg::s1), 16, sp);
    r.sw(r.gpr(reg::s2), 20, sp);
    r.sw(r.gpr(reg::s3), 24, sp);
    r.call(s0::fn::velm_mtxf_transform_point, velm_mtxf_transform_point, CallFlag::dropped,
           [&] { r.let(reg::a0, sp + kMatrix); });
    r.reload(reg::ra, 44);
    r.reload(reg::s3, 40);
    r.reload(reg::s2, 36);
    r.reload(reg::s1, 32);
    r.reload(reg::s0, 28);
    r.ret([&] { r.release(kFrame); });
}

// The bomb's shadow: the next free record, flying from the bomb's place with the bomb's motion.
void velm_s28_spawn_companion_object(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_launch;
    constexpr std::uint32_t routine = fn::velm_s28_spawn_companion_object;
    constexpr std::uint32_t kTaken = 0x4C;
    constexpr std::uint32_t kReturn = 0xF0;
    constexpr std::int32_t kFrame = 40;
    // The bomb and its work block wait in the caller's argument words.
    constexpr std::int32_t kBombSlot = kFrame;
    constexpr std::int32_t kBombWorkSlot = kFrame + 4;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr zero = r.gpr(reg::zero);
    const Gpr sp = r.gpr(reg::sp);
    r.frame(kFrame);
    r.save(reg::ra, 28);
    r.save(reg::s1, 24);
    r.save(reg::s0, 20);
    r.sw(r.gpr(reg::a0), kBombSlot, sp);
    r.call(fn::velm_s28_find_free_object, velm_s28_find_free_object, CallFlag::dropped,
           [&] { r.sw(r.gpr(reg::a1), kBombWorkSlot, sp); });
    if (find_record(r, kReturn) && take_record(r, routine, kTaken, kReturn)) {
        block(r, routine, kTaken);
        const Gpr record = r.gpr(reg::s0);
        const Gpr work = r.gpr(reg::s1);
        r.call(s0::fn::velm_object_work_init, velm_object_work_init, CallFlag::dropped,
               [&] { r.li(reg::a1, kModelList); });
        load_resource(r, kModelList, kShadowModel, true);
        create_model(r);
        r.let(reg::a0, moved(record));
        r.let(reg::a1, moved(zero));
        r.li(reg::a2, 1);
        r.call(s0::fn::velm_object_set_rotation_axis_order, velm_object_set_rotation_axis_order, CallFlag::dropped,
               [&] { r.li(reg::a3, 2); });
        r.sh(r.li(reg::t8, kShadowKind), kKind, work);
        const Gpr bomb = r.lw(reg::t9, kBombSlot, sp);
        for (const std::int32_t axis : {kPositionX, kPositionY, kPositionZ}) {
            r.swc1(r.lwc1(4, axis, bomb), axis, record);
        }
        r.sh(zero, kHarm, work);
        const Gpr bomb_work = r.lw(reg::t0, kBombWorkSlot, sp);
        for (const std::int32_t field : {kHeading, kSpeed, kVelocityY, kGravity}) {
            r.swc1(r.lwc1(6, field, bomb_work), field, work);
        }
        r.li(reg::v0, 1);
    }
    block(r, routine, kReturn);
    r.reload(reg::ra, 28);
    r.reload(reg::s1, 24);
    r.reload(reg::s0, 20);
    r.ret([&] { r.release(kFrame); });
}

// The bomb, from the thrower's launch point along its yaw, at the speed and rise of its throw.
void velm_s28_spawn_thrown_object(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_launch;
    constexpr std::uint32_t routine = fn::velm_s28_spawn_thrown_object;
    constexpr std::uint32_t kTaken = 0x54;
    constexpr std::uint32_t kMotion = 0x15C;
    constexpr std::uint32_t kReturn = 0x180;
    constexpr std::int32_t kFrame = 56;
    constexpr std::int32_t kPointX = 44;
    constexpr std::int32_t kPointY = 48;
    constexpr std::int32_t kPointZ = 52;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr zero = r.gpr(reg::zero);
    const Gpr sp = r.gpr(reg::sp);
    r.frame(kFrame);
    r.save(reg::ra, 36);
    r.save(reg::s3, 32);
    r.save(reg::s2, 28);
    r.save(reg::s1, 24);
    r.save(reg::s0, 20);
    const Gpr thrower = r.let(reg::s2, moved(r.gpr(reg::a0)));
    const Gpr state = r.gpr(reg::s3);
    r.call(fn::velm_s28_find_free_object, velm_s28_find_free_object, CallFlag::dropped,
           [&] { r.let(reg::s3, moved(r.gpr(reg::a1))); });
    if (find_record(r, kReturn) && take_record(r, routine, kTaken, kReturn)) {
        const Gpr record = r.gpr(reg::s0);
        block(r, routine, kTaken);
        const Gpr work = r.gpr(reg::s1);
        r.call(s0::fn::velm_object_work_init, velm_object_work_init, CallFlag::dropped);
        r.sh(zero, kKind, work);
        load_resource(r, kModelList, kBombModel);
        load_resource(r, kSecondList, kBombSecond);
        create_model(r);
        r.let(reg::a0, moved(thrower));
        r.let(reg::a1, sp + kPointX);
        r.let(reg::a2, sp + kPointY);
        r.call(fn::velm_s28_mini_801C4084, velm_s28_mini_801C4084, CallFlag::kept,
               [&] { r.let(reg::a3, sp + kPointZ); });
        r.sh(zero, kWord22, work);
        const std::int32_t point[] = {kPointX, kPointY, kPointZ};
        const std::int32_t position[] = {kPositionX, kPositionY, kPositionZ};
        const std::int32_t launch[] = {kLaunchX, kLaunchY, kLaunchZ};
        for (std::size_t i = 0; i < 3; ++i) {
            const Single value = r.lwc1(4, point[i], sp);
            r.swc1(value, position[i], record);
            const FloatWord whole = r.let(6, truncated(value));
            r.sh(r.mfc1(reg::t8, whole), launch[i], work);
        }
        // The bomb flies along the thrower's facing.
        r.call(fn::velm_s28_actor_yaw, velm_s28_actor_yaw, CallFlag::kept, [&] { r.let(reg::a0, moved(thrower)); });
        r.swc1(r.single(0), kHeading, work);
        r.sh(r.li(reg::t9, 1), kHarm, work);
        r.sb(thrower, kOwner, work);
        // The strong throw's motion, which a weak one replaces.
        const Gpr strong = r.lw(reg::t0, kStrongThrow, state);
        float_constant(r, 8, kStrongSpeed);
        const Gpr rise = r.lui(reg::at, std::bit_cast<std::uint32_t>(kStrongRise));
        if (!r.branch(strong.u32() != 0, kMotion, [&] { r.mtc1(rise, 10); })) {
            float_constant(r, 8, kWeakSpeed);
            float_constant(r, 10, kWeakRise);
        }
        block(r, routine, kMotion);
        r.swc1(r.single(8), kSpeed, work);
        r.swc1(r.single(10), kVelocityY, work);
        r.swc1(float_constant(r, 16, kFlightGravity), kGravity, work);
        r.let(reg::a0, moved(record));
        r.call(fn::velm_s28_spawn_companion_object, velm_s28_spawn_companion_object, CallFlag::kept,
               [&] { r.let(reg::a1, moved(work)); });
        r.li(reg::v0, 1);
    }
    block(r, routine, kReturn);
    r.reload(reg::ra, 36);
    r.reload(reg::s3, 32);
    r.reload(reg::s2, 28);
    r.reload(reg::s1, 24);
    r.reload(reg::s0, 20);
    r.ret([&] { r.release(kFrame); });
}
