// The actor's shots. The fire puts a shot at the muzzle, √2425 ahead of the actor, when the ground
// there is open; each tick the shot steps 36 units along its yaw, the box table clips the step
// (the course's bounds 20 units out, a solid box 20 units in, judged from where the shot came from)
// and the first hittable target within 80 units takes the hit; a shot that hit anything starts an
// impact effect where it stands and is released.
#include "game/section24/shots.h"

#include "box_table.h"
#include "game/section00/math.h"
#include "game/section00/object_parts.h"
#include "game/section00/resource_manager.h"
#include "game/section23/recorded_objects.h"
#include "game/section24/actor_record.h"
#include "game/section24/effect_pools.h"
#include "game/section24/ground_marks.h"
#include "game/section24/target_setup.h"
#include "reach_steps.h"
#include "recorded.h"

#include <bit>

namespace mips = formats::mips;
namespace s0 = game::section00;
using namespace game::section24;
using game::recording::to_double;
using game::recording::to_single;
using S = velm_s24_shot_record;

namespace shots {

constexpr std::uint32_t kModelList = 1;
constexpr float kMuzzleSquared = 2425.0f;
constexpr float kProbeHeight = 500.0f;
constexpr float kShotLift = 45.0f;
constexpr StoreTag kStepStore{1, 0};

// The record of the shot in `slot`: base + 20 × slot, as (slot × 4 + slot) × 4.
Gpr shot_record_of(RecordedRoutine& r, const Gpr& slot, unsigned into) {
    const Gpr times4 = r.let(reg::t7, slot << 2);
    const Gpr times5 = r.let(reg::t7, times4 + slot);
    const Gpr offset = r.let(reg::t7, times5 << 2);
    const Gpr base = r.let(reg::t8, r.lui(reg::t8, mips::high(S::kBase)) + mips::low(S::kBase));
    return r.let(into, offset + base);
}

// f(yaw × K) of the object's yaw, the product formed in double and rounded to single in the
// call's delay slot; the result in f0.
void trig_of_yaw(RecordedRoutine& r, const Gpr& object, std::uint32_t factor, std::uint32_t callee,
                 guest_func function) {
    const Double yaw = r.let(6, to_double(r.lwc1(4, kYawOffset, object)));
    const Double radians = r.let(10, yaw * r.ldc1(8, factor));
    r.call(callee, function, CallFlag::dropped, [&] { r.let(12, to_single(radians)); });
}

// The fire's frame: the ground's height word, the muzzle point and its distance.
namespace fire {
constexpr std::int32_t kFrame = 56;
constexpr SavedRegister kSaved[] = {{reg::ra, 52}, {reg::s3, 48}, {reg::s2, 44}, {reg::s1, 40}, {reg::s0, 36}};
constexpr std::int32_t kGround = 20;
constexpr std::int32_t kMuzzleX = 24;
constexpr std::int32_t kMuzzleZ = 28;
constexpr std::int32_t kMuzzleDistance = 32;
constexpr std::uint32_t kRoot = 0x40;
constexpr std::uint32_t kFind = 0xD4;
constexpr std::uint32_t kFound = 0xF8;
constexpr std::uint32_t kReturn = 0x19C;
}  // namespace fire

// The muzzle coordinate ahead of the actor: its own plus the distance times f(yaw), kept at
// `home` on the stack.
void muzzle(RecordedRoutine& r, const Gpr& actor, std::uint32_t callee, guest_func function, std::int32_t offset,
            std::int32_t home) {
    const Gpr sp = r.gpr(reg::sp);
    trig_of_yaw(r, actor, kFireRadians, callee, function);
    const Single along = r.let(18, r.lwc1(16, fire::kMuzzleDistance, sp) * r.single(0));
    r.swc1(r.let(6, r.lwc1(4, offset, actor) + along), home, sp);
}

}  // namespace shots

void velm_s24_fire_shot(std::uint8_t* rdram, guest_context* ctx) {
    using namespace shots;
    using namespace shots::fire;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s24_fire_shot);
    const Gpr sp = r.gpr(reg::sp);
    open_frame(r, kFrame, kSaved);
    const Gpr actor = r.li(reg::s0, address_word(s0::objects::record(kActorSlot)));

    // The muzzle point ahead of the actor.
    float_constant(r, 12, kMuzzleSquared);
    root_of_f12(r, fn::velm_s24_fire_shot, kRoot);
    r.swc1(r.single(0), kMuzzleDistance, sp);
    muzzle(r, actor, s0::fn::velm_sinf, velm_sinf, kXOffset, kMuzzleX);
    muzzle(r, actor, s0::fn::velm_cosf, velm_cosf, kZOffset, kMuzzleZ);

    // Only over open ground.
    r.lwc1(12, kMuzzleX, sp);
    float_constant(r, 14, kProbeHeight);
    r.lw(reg::a2, kMuzzleZ, sp);
    r.call(fn::velm_s24_ground_height, velm_s24_ground_height, CallFlag::kept, [&] { r.let(reg::a3, sp + kGround); });
    const Gpr open = r.unreported_result(reg::at, kOpenGround);  // ori at, zero, 0xE600
    if (r.branch(r.gpr(reg::v0).u32() != open.u32(), kReturn)) {
        r.at(kReturn);
        close_frame(r, kFrame, kSaved);
        return;
    }

    // The first free shot slot; with all ten flying nothing is fired.
    if (!game::section23::find_free_slot(r, reg::s1, reg::s2, reg::t6, kFirstShot, kShotEnd, kFind, kFound)) {
        r.jump(kReturn);
        r.at(kReturn);
        close_frame(r, kFrame, kSaved);
        return;
    }
    const Gpr slot = r.gpr(reg::s1);
    const Gpr shot = r.gpr(reg::s2);
    const Gpr record = shot_record_of(r, slot, reg::s3);
    const Gpr zero = r.gpr(0);
    r.sw(zero, S::kStepX, record);
    r.sw(zero, S::kStepZ, record);
    r.sw(zero, S::kHit, record);
    r.sw(r.li(reg::t9, 1), kStateOffset, shot);
    make_list(r, shot, kModelList, 1);
    load_entry(r, shot, kModelList, zero, r.li(reg::t0, kShotModelItem));
    on_part0(r, shot, s0::fn::velm_object_part_create_model, 0);

    // At the muzzle, above the actor's feet, along its yaw.
    const Single x = r.lwc1(4, kMuzzleX, sp);
    r.swc1(x, kXOffset, shot);
    r.swc1(x, S::kNextX, record);
    const Single actor_y = r.lwc1(6, kYOffset, actor);
    r.swc1(r.let(10, actor_y + float_constant(r, 8, kShotLift)), kYOffset, shot);
    const Single z = r.lwc1(16, kMuzzleZ, sp);
    r.swc1(z, kZOffset, shot);
    r.swc1(z, S::kNextZ, record);
    r.swc1(r.lwc1(18, kYawOffset, actor), kYawOffset, shot);
    r.call(fn::velm_s24_attach_shot_mark, velm_s24_attach_shot_mark, CallFlag::kept,
           [&] { r.let(reg::a0, moved(slot)); });
    block(r, fn::velm_s24_fire_shot, kReturn);
    close_frame(r, kFrame, kSaved);
}

namespace shots::box_test {

// The blocks' offsets in the routine.
constexpr std::uint32_t kLoop = 0x18;
constexpr std::uint32_t kBody = 0x70;
constexpr std::uint32_t kBoundsXMax = 0xA8;
constexpr std::uint32_t kBoundsZ = 0xC4;
constexpr std::uint32_t kBoundsZMax = 0xE4;
constexpr std::uint32_t kSolid = 0x104;
constexpr std::uint32_t kSideXMax = 0x168;
constexpr std::uint32_t kSideZMin = 0x180;
constexpr std::uint32_t kSideZMax = 0x19C;
constexpr std::uint32_t kSideNone = 0x1B4;
constexpr std::uint32_t kNext = 0x1BC;
constexpr std::uint32_t kEnd = 0x1C8;

// b `next` with the clipped coordinate's store in the delay slot.
void clip_and_next(RecordedRoutine& r, const Single& bound, std::int32_t offset) {
    r.jump(kNext, [&] { r.swc1(bound, offset, r.gpr(reg::a1)); });
}

// The hit flag raised: li scratch, 1; sw, or the sw in the delay slot of a b `target`.
void raise_hit(RecordedRoutine& r, unsigned scratch) { r.sw(r.li(scratch, 1), S::kHit, r.gpr(reg::a1)); }
void raise_hit_and_jump(RecordedRoutine& r, unsigned scratch, std::uint32_t target) {
    const Gpr one = r.li(scratch, 1);
    r.jump(target, [&] { r.sw(one, S::kHit, r.gpr(reg::a1)); });
}

// The course's bounds: a coordinate more than 20 past a side is put on that side, x and z each on
// their own.
void stay_inside(RecordedRoutine& r, float nx, float nz) {
    const Gpr record = r.gpr(reg::a1);
    const Single margin = r.single(16);
    const Single low_x = r.let(18, r.single(4) - margin);
    r.nop();  // c.lt.s f0, f18
    if (!r.branch(!(nx < low_x.value()), kBoundsXMax)) {
        r.swc1(r.single(4), S::kNextX, record);
        raise_hit_and_jump(r, reg::t8, kBoundsZ);
    } else {
        const Single high_x = r.let(18, r.single(6) + margin);
        r.nop();  // c.lt.s f18, f0
        if (!r.branch(!(high_x.value() < nx), kBoundsZ)) {
            r.swc1(r.single(6), S::kNextX, record);
            raise_hit(r, reg::t8);
            block(r, fn::velm_s24_shot_box_test, kBoundsZ);
        }
    }
    r.at(kBoundsZ);
    const Single low_z = r.let(18, r.single(8) - margin);
    r.nop();  // c.lt.s f2, f18
    if (!r.branch(!(nz < low_z.value()), kBoundsZMax)) {
        r.swc1(r.single(8), S::kNextZ, record);
        raise_hit_and_jump(r, reg::t9, kNext);
        return;
    }
    const Single high_z = r.let(18, r.single(10) + margin);
    r.nop();  // c.lt.s f18, f2
    if (!r.branch(!(high_z.value() < nz), kNext)) {
        r.swc1(r.single(10), S::kNextZ, record);
        raise_hit_and_jump(r, reg::t9, kNext);
    }
}

// c.le.s (the compare's operands computed before it); bc1f to the next side's test at `otherwise`.
// Returns whether the shot is put back on this side.
bool put_back(RecordedRoutine& r, bool on_this_side, std::uint32_t otherwise) {
    r.nop();  // c.le.s
    if (r.branch(!on_this_side, otherwise)) {
        return false;
    }
    return true;
}

// A solid box, shrunk by 20 on each side: a target inside it is a hit, and the shot is put back on
// the side it came from, judged from its place before the move; from nowhere outside, it stays.
void stay_outside(RecordedRoutine& r, float nx, float nz) {
    const Gpr object = r.gpr(reg::a0);
    const Gpr record = r.gpr(reg::a1);
    const Single margin = r.single(16);
    const Single x_min = r.single(4);
    const Single x_max = r.single(6);
    const Single z_min = r.single(8);
    const Single z_max = r.single(10);
    const bool plus[] = {true, false, true, false};
    const Single* bounds[] = {&x_min, &x_max, &z_min, &z_max};
    const float targets[] = {nx, nx, nz, nz};
    for (std::size_t i = 0; i < 4; ++i) {
        const Single inner = plus[i] ? r.let(18, *bounds[i] + margin) : r.let(18, *bounds[i] - margin);
        r.nop();  // c.le.s
        const bool inside = plus[i] ? inner.value() <= targets[i] : targets[i] <= inner.value();
        if (r.branch(!inside, kNext)) {
            return;
        }
    }
    raise_hit(r, reg::t8);
    const Single ox = r.lwc1(14, kXOffset, object);
    if (put_back(r, ox.value() <= r.let(18, x_min + margin).value(), kSideXMax)) {
        clip_and_next(r, x_min, S::kNextX);
        return;
    }
    if (put_back(r, r.let(18, x_max - margin).value() <= ox.value(), kSideZMin)) {
        clip_and_next(r, x_max, S::kNextX);
        return;
    }
    const Single oz = r.lwc1(14, kZOffset, object);
    if (put_back(r, oz.value() <= r.let(18, z_min + margin).value(), kSideZMax)) {
        clip_and_next(r, z_min, S::kNextZ);
        return;
    }
    if (put_back(r, r.let(18, z_max - margin).value() <= oz.value(), kSideNone)) {
        clip_and_next(r, z_max, S::kNextZ);
        return;
    }
    r.at(kSideNone);
    r.swc1(r.single(0), S::kNextX, record);
    r.swc1(r.single(2), S::kNextZ, record);
    block(r, fn::velm_s24_shot_box_test, kNext);
}

}  // namespace shots::box_test

void velm_s24_shot_box_test(std::uint8_t* rdram, guest_context* ctx) {
    using namespace shots::box_test;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s24_shot_box_test);
    const Gpr record = r.gpr(reg::a1);
    const float nx = r.lwc1(0, S::kNextX, record).value();
    const float nz = r.lwc1(2, S::kNextZ, record).value();
    const Single zero = r.mtc1(r.gpr(0), 12);
    float_constant(r, 16, kShotBoxMargin);
    Gpr index = r.li(reg::v1, 0);
    while (true) {
        r.at(kLoop);
        const Gpr box = box_record(r, index, "velm_s24_shot_box_test");
        if (box_table_ends(r, box, zero, kBody, kEnd)) {
            break;
        }
        const Single inside_kind = float_constant(r, 14, kStayInside);
        const Single kind = r.lwc1(18, 16, box);
        r.nop();  // c.eq.s f18, f14
        if (r.branch(!(kind.value() == inside_kind.value()), kSolid)) {
            stay_outside(r, nx, nz);
        } else {
            stay_inside(r, nx, nz);
        }
        r.at(kNext);
        index = index + 1;
        r.jump(kLoop);
    }
    r.at(kEnd);
    r.ret();
}

// next = position + step; the box test; position = next. The height stays. The two position stores
// keep their places, which the recorder knows by address.
void velm_s24_shot_move(std::uint8_t* rdram, guest_context* ctx) {
    constexpr std::int32_t kFrame = 24;
    constexpr std::uint32_t kPositionXStore = 0x40;
    constexpr std::uint32_t kPositionZStore = 0x48;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s24_shot_move);
    const Gpr sp = r.gpr(reg::sp);
    r.frame(kFrame);
    r.save(reg::ra, 20);
    const Gpr object = r.gpr(reg::a0);
    const Gpr record = r.gpr(reg::a1);
    r.sw(object, kFrame, sp);
    r.sw(record, kFrame + 4, sp);
    const Single x = r.lwc1(4, kXOffset, object);
    const Single step_x = r.lwc1(6, S::kStepX, record);
    const Single z = r.lwc1(10, kZOffset, object);
    const Single step_z = r.lwc1(16, S::kStepZ, record);
    const Single next_x = r.let(8, x + step_x);
    const Single next_z = r.let(18, z + step_z);
    r.swc1(next_x, S::kNextX, record, kMotionStore);
    r.call(fn::velm_s24_shot_box_test, velm_s24_shot_box_test, CallFlag::kept,
           [&] { r.swc1(next_z, S::kNextZ, record, kMotionStore); });
    const Gpr moved_object = r.lw(reg::a0, kFrame, sp);
    const Gpr moved_record = r.lw(reg::a1, kFrame + 4, sp);
    const Single clipped_x = r.lwc1(4, S::kNextX, moved_record);
    block(r, fn::velm_s24_shot_move, kPositionXStore);
    r.swc1(clipped_x, kXOffset, moved_object, kMotionStore);
    const Single clipped_z = r.lwc1(6, S::kNextZ, moved_record);
    block(r, fn::velm_s24_shot_move, kPositionZStore);
    r.swc1(clipped_z, kZOffset, moved_object, kMotionStore);
    r.reload(reg::ra, 20);
    r.ret([&] { r.release(kFrame); });
}

namespace shots::target_test {

constexpr std::int32_t kFrame = 48;
constexpr SavedRegister kSaved[] = {{reg::ra, 44}, {reg::s4, 40}, {reg::s3, 36},
                                    {reg::s2, 32}, {reg::s1, 28}, {reg::s0, 24}};
constexpr std::int32_t kSpecialDivisors[] = {11, 29, 31};
constexpr std::int32_t kCheerTicks = 30;
constexpr std::int32_t kCheerFace = 3;

// The blocks' offsets in the routine.
constexpr std::uint32_t kLoop = 0x38;
constexpr std::uint32_t kRoot = 0x8C;
constexpr std::uint32_t kSpecial = 0xD4;
constexpr std::uint32_t kCommon = 0xEC;
constexpr std::uint32_t kNext = 0x12C;
constexpr std::uint32_t kReturn = 0x140;

// Whether the target's slot is a multiple of 11, 29 or 31: one remainder after another, the next
// divisor loaded in the delay slot; the last goes to the common target's block otherwise.
bool special(RecordedRoutine& r, const Gpr& slot) {
    Gpr divisor = r.li(reg::at, kSpecialDivisors[0]);
    for (std::size_t i = 0; i < std::size(kSpecialDivisors); ++i) {
        const Gpr remainder = remainder_of(r, slot, divisor, reg::t8);
        if (i + 1 < std::size(kSpecialDivisors)) {
            if (r.branch(remainder.u32() == 0, kSpecial, [&] { r.li(reg::at, kSpecialDivisors[i + 1]); })) {
                return true;
            }
        } else {
            return !r.branch(remainder.u32() != 0, kCommon);
        }
    }
    return false;
}

// The hit on both records: the shot's flag, the target's hit, its hittable flag cleared.
void hit(RecordedRoutine& r, unsigned scratch) {
    const Gpr one = r.li(scratch, 1);
    r.sw(one, S::kHit, r.gpr(reg::s1));
    r.sw(one, kTargetHit, r.gpr(reg::s4));
    r.sw(r.gpr(0), kTargetHittable, r.gpr(reg::s4));
}

}  // namespace shots::target_test

void velm_s24_shot_hits_target(std::uint8_t* rdram, guest_context* ctx) {
    using namespace shots::target_test;
    using A = velm_s24_actor;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s24_shot_hits_target);
    open_frame(r, kFrame, kSaved);
    r.let(reg::s0, moved(r.gpr(reg::a0)));
    r.let(reg::s1, moved(r.gpr(reg::a1)));
    Gpr slot = r.li(reg::s2, static_cast<std::int32_t>(kFirstItem));
    Gpr target = r.li(reg::s3, address_word(s0::objects::record(kFirstItem)));
    Gpr record = r.li(reg::s4, address_word(item_record(kFirstItem)));
    while (true) {
        r.at(kLoop);
        const Gpr state = r.lw(reg::t6, kStateOffset, target);
        if (!r.branch(state.u32() == 0, kNext)) {
            const Gpr hittable = r.lw(reg::t7, kTargetHittable, record);
            if (!r.branch(hittable.u32() == 0, kNext) &&
                within_horizontal_reach(r, fn::velm_s24_shot_hits_target, kRoot, kShotReach, kNext)) {
                if (special(r, slot)) {
                    r.at(kSpecial);
                    hit(r, reg::t9);
                    r.jump(kReturn);
                } else {
                    r.at(kCommon);
                    const Gpr actor = r.li(reg::t0, address_word(kActorRecord));
                    r.sw(r.let(reg::t2, r.lw(reg::t1, A::kGone, actor) + 1), A::kGone, actor);
                    hit(r, reg::t3);
                    const Gpr timer = r.lw(reg::t4, A::kFaceTimer, actor);
                    if (!r.branch(timer.s32() < 0, kReturn, [&] { r.li(reg::t5, kCheerTicks); })) {
                        r.sw(r.gpr(reg::t5), A::kFaceTimer, actor);
                        const Gpr face = r.li(reg::t6, kCheerFace);
                        r.jump(kReturn, [&] { r.sw(face, A::kFaceIndex, actor); });
                    }
                }
                break;
            }
        }
        r.at(kNext);
        slot = slot + 1;
        const bool more = slot.u32() < kItemEnd;
        r.unreported_result(reg::at, more ? 1 : 0);  // slti at, s2, 200
        target = target + static_cast<std::int32_t>(s0::objects::kRecordSize);
        if (!r.branch(more, kLoop, [&] { record = record + static_cast<std::int32_t>(kItemRecordSize); })) {
            block(r, fn::velm_s24_shot_hits_target, kReturn);
            break;
        }
    }
    r.at(kReturn);
    close_frame(r, kFrame, kSaved);
}

namespace shots::step {

constexpr std::int32_t kFrame = 32;
constexpr SavedRegister kSaved[] = {{reg::ra, 28}, {reg::s2, 24}, {reg::s1, 20}, {reg::s0, 16}};
constexpr std::uint32_t kReturn = 0xEC;

// step = f(yaw × K2) × 36, stored as the shot's motion.
void step_along(RecordedRoutine& r, const Gpr& shot, const Gpr& record, std::uint32_t callee, guest_func function,
                std::int32_t offset) {
    trig_of_yaw(r, shot, kShotStepRadians, callee, function);
    r.swc1(r.let(16, r.single(0) * float_constant(r, 14, kShotSpeed)), offset, record, kStepStore);
}

}  // namespace shots::step

void velm_s24_shot_step(std::uint8_t* rdram, guest_context* ctx) {
    using namespace shots;
    using namespace shots::step;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s24_shot_step);
    open_frame(r, kFrame, kSaved);
    const Gpr slot = r.let(reg::s2, moved(r.gpr(reg::a0)));
    const Gpr shot = game::section23::object_of(r, slot, reg::s0);
    const Gpr state = r.lw(reg::t9, kStateOffset, shot);
    if (!r.branch(state.u32() == 0, kReturn)) {
        const Gpr record = shot_record_of(r, slot, reg::s1);
        step_along(r, shot, record, s0::fn::velm_sinf, velm_sinf, S::kStepX);
        step_along(r, shot, record, s0::fn::velm_cosf, velm_cosf, S::kStepZ);
        r.let(reg::a0, moved(shot));
        r.call(fn::velm_s24_shot_move, velm_s24_shot_move, CallFlag::kept, [&] { r.let(reg::a1, moved(record)); });
        r.let(reg::a0, moved(shot));
        r.call(fn::velm_s24_shot_hits_target, velm_s24_shot_hits_target, CallFlag::kept,
               [&] { r.let(reg::a1, moved(record)); });
        const Gpr hit = r.lw(reg::t0, S::kHit, record);
        if (!r.branch(hit.u32() == 0, kReturn)) {
            r.call(fn::velm_s24_start_impact_effect, velm_s24_start_impact_effect, CallFlag::kept,
                   [&] { r.let(reg::a0, moved(slot)); });
            game::section23::release_object(r, shot);
            block(r, fn::velm_s24_shot_step, kReturn);
        }
    }
    r.at(kReturn);
    close_frame(r, kFrame, kSaved);
}
