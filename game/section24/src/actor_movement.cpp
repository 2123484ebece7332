// The actor's move. The candidate position (the object's position plus the velocity) is clipped
// against the course's boxes, each test against the candidate as it was before any clipping; the
// move counts a tick of no progress when the squared distance from the course origin changes by
// less than 1 while the actor has speed, and the hundredth such tick in a row starts the stuck
// reaction once; then the object stands at the candidate on the ground below it.
#include "game/section24/actor_movement.h"

#include "box_table.h"
#include "game/section24/actor_record.h"
#include "game/section24/command_dispatch.h"
#include "recorded.h"

namespace mips = formats::mips;
namespace s0 = game::section00;
using namespace game::section24;

namespace boxes {

using A = velm_s24_actor;

// The blocks' offsets in the routine.
constexpr std::uint32_t kLoop = 0x18;
constexpr std::uint32_t kBody = 0x70;
constexpr std::uint32_t kXMax = 0x094;
constexpr std::uint32_t kZ = 0xA4;
constexpr std::uint32_t kZMax = 0xB8;
constexpr std::uint32_t kSolid = 0xCC;
constexpr std::uint32_t kSolidXMax = 0x114;
constexpr std::uint32_t kSolidZMin = 0x128;
constexpr std::uint32_t kSolidZMax = 0x140;
constexpr std::uint32_t kNext = 0x150;
constexpr std::uint32_t kEnd = 0x164;

// A clip: b `next`; swc1 bound, offset(a1) in the delay slot.
void clip_and_next(RecordedRoutine& r, const Single& bound, std::int32_t offset) {
    r.jump(kNext, [&] { r.swc1(bound, offset, r.gpr(reg::a1)); });
}

// An area the actor stays inside: x and z clipped each on its own.
void stay_inside(RecordedRoutine& r, float cx, float cz) {
    const Gpr actor = r.gpr(reg::a1);
    const Single x_min = r.single(4);
    const Single x_max = r.single(6);
    const Single z_min = r.single(8);
    const Single z_max = r.single(10);
    r.nop();  // c.lt.s f0, f4
    if (r.branch(!(cx < x_min.value()), kXMax)) {
        r.nop();  // c.lt.s f6, f0
        if (!r.branch(!(x_max.value() < cx), kZ)) {
            r.swc1(x_max, A::kCandidateX, actor);
        }
    } else {
        r.jump(kZ, [&] { r.swc1(x_min, A::kCandidateX, actor); });
    }
    r.at(kZ);
    r.nop();  // c.lt.s f2, f8
    if (r.branch(!(cz < z_min.value()), kZMax)) {
        r.nop();  // c.lt.s f10, f2
        if (!r.branch(!(z_max.value() < cz), kNext)) {
            clip_and_next(r, z_max, A::kCandidateZ);
        }
    } else {
        clip_and_next(r, z_min, A::kCandidateZ);
    }
}

// A solid box: a candidate strictly inside is put back on the side the object comes from.
void stay_outside(RecordedRoutine& r, float cx, float cz) {
    const Gpr object = r.gpr(reg::a0);
    const Single x_min = r.single(4);
    const Single x_max = r.single(6);
    const Single z_min = r.single(8);
    const Single z_max = r.single(10);
    for (const bool inside : {x_min.value() < cx, cx < x_max.value(), z_min.value() < cz, cz < z_max.value()}) {
        r.nop();  // c.lt.s
        if (r.branch(!inside, kNext)) {
            return;
        }
    }
    const Single ox = r.lwc1(18, kXOffset, object);
    r.nop();  // c.le.s f18, f4
    if (!r.branch(!(ox.value() <= x_min.value()), kSolidXMax)) {
        clip_and_next(r, x_min, A::kCandidateX);
        return;
    }
    r.nop();  // c.le.s f6, f18
    if (!r.branch(!(x_max.value() <= ox.value()), kSolidZMin)) {
        clip_and_next(r, x_max, A::kCandidateX);
        return;
    }
    const Single oz = r.lwc1(18, kZOffset, object);
    r.nop();  // c.le.s f18, f8
    if (!r.branch(!(oz.value() <= z_min.value()), kSolidZMax)) {
        clip_and_next(r, z_min, A::kCandidateZ);
        return;
    }
    r.nop();  // c.le.s f10, f18
    if (!r.branch(!(z_max.value() <= oz.value()), kNext)) {
        r.swc1(z_max, A::kCandidateZ, r.gpr(reg::a1));
    }
}

}  // namespace boxes

void velm_s24_collide_boxes(std::uint8_t* rdram, guest_context* ctx) {
    using namespace boxes;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s24_collide_boxes);
    const Gpr actor = r.gpr(reg::a1);
    const float cx = r.lwc1(0, A::kCandidateX, actor).value();
    const float cz = r.lwc1(2, A::kCandidateZ, actor).value();
    const Single zero = r.mtc1(r.gpr(0), 12);
    const Single inside_kind = float_constant(r, 14, kStayInside);
    Gpr index = r.li(reg::v1, 0);
    while (true) {
        r.at(kLoop);
        const Gpr record = box_record(r, index, "velm_s24_collide_boxes");
        if (box_table_ends(r, record, zero, kBody, kEnd)) {
            break;
        }
        const Single kind = r.lwc1(16, 16, record);
        r.nop();  // c.eq.s f16, f14
        if (r.branch(!(kind.value() == inside_kind.value()), kSolid)) {
            stay_outside(r, cx, cz);
        } else {
            stay_inside(r, cx, cz);
        }
        r.at(kNext);
        index = index + 1;
        const Gpr shifted = r.let(reg::t8, index << 16);
        index = shifted >> 16;
        r.jump(kLoop);
    }
    r.at(kEnd);
    r.ret();
}

namespace move {

using A = velm_s24_actor;

constexpr float kProgress = 1.0f;
constexpr float kGroundProbeHeight = 100.0f;

// The frame: the ground height's result.
constexpr std::int32_t kFrame = 48;
constexpr std::int32_t kGround = 44;

// The blocks' offsets in the routine.
constexpr std::uint32_t kDistance = 0x84;
constexpr std::uint32_t kStuckJoin = 0xCC;
constexpr std::uint32_t kBelowStuck = 0x100;
constexpr std::uint32_t kBelowNearly = 0x114;
constexpr std::uint32_t kPlace = 0x128;
// The object's x and z stores, at the two sites whose stores the recorder takes as tracked
// coordinates, so that a walking actor moves on between ticks: x ahead of the probe's arguments,
// z in the delay slot of the probe's call. The three words before the call stay unreported.
constexpr std::uint32_t kObjectX = 0x140;
constexpr std::uint32_t kProbeCall = 0x15C;

}  // namespace move

void velm_s24_actor_move(std::uint8_t* rdram, guest_context* ctx) {
    using namespace move;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s24_actor_move);
    const Gpr sp = r.gpr(reg::sp);
    const Gpr zero = r.gpr(0);
    r.frame(kFrame);
    r.save(reg::ra, 36);
    r.save(reg::s0, 28);
    r.save(reg::s1, 32);
    // The object stays in s1, where the ground height's recorder hook finds it.
    const Gpr object = r.let(reg::s1, moved(r.gpr(reg::a0)));
    const Gpr actor = r.let(reg::s0, moved(r.gpr(reg::a1)));

    // 1. The candidate.
    const Single x = r.lwc1(4, kXOffset, object);
    r.swc1(r.let(8, x + r.lwc1(6, A::kVelocityX, actor)), A::kCandidateX, actor, kMotionStore);
    const Single z = r.lwc1(10, kZOffset, object);
    r.swc1(r.let(18, z + r.lwc1(16, A::kVelocityZ, actor)), A::kCandidateZ, actor, kMotionStore);

    // 2. The boxes.
    r.let(reg::a0, moved(object));
    r.call(fn::velm_s24_collide_boxes, velm_s24_collide_boxes, CallFlag::kept, [&] { r.let(reg::a1, moved(actor)); });

    // 3. The change of the squared distance from the origin, made positive.
    const Single ox = r.lwc1(4, kXOffset, object);
    const Single ox2 = r.let(6, ox * ox);
    const Single oz = r.lwc1(8, kZOffset, object);
    const Single before = r.let(16, ox2 + r.let(10, oz * oz));
    const Single cx = r.lwc1(18, A::kCandidateX, actor);
    const Single cx2 = r.let(4, cx * cx);
    const Single cz = r.lwc1(6, A::kCandidateZ, actor);
    const Single after = r.let(10, cx2 + r.let(8, cz * cz));
    const Single change = r.let(0, before - after);
    const Single origin = r.mtc1(zero, 12);
    r.nop();  // c.lt.s f0, f12
    if (!r.branch(!(change.value() < origin.value()), kDistance)) {
        r.let(0, origin - change);
    }

    // 4. A tick of no progress with speed.
    r.at(kDistance);
    const Single progress = float_constant(r, 14, kProgress);
    r.nop();  // c.lt.s f0, f14
    if (!r.branch(!(r.single(0).value() < progress.value()), kStuckJoin)) {
        const Single speed = r.lwc1(16, A::kSpeed, actor);
        r.nop();  // c.eq.s f16, f12
        if (!r.branch(speed.value() == origin.value(), kStuckJoin)) {
            const Gpr counted = r.let(reg::t7, r.lw(reg::t6, A::kStuckCounter, actor) + 1);
            r.sw(counted, A::kStuckCounter, actor);
            const Gpr limit = r.li(reg::at, kStuckTicks);
            if (!r.branch(counted.u32() != limit.u32(), kStuckJoin)) {
                r.let(reg::a0, moved(object));
                r.jal(fn::velm_s24_start_stuck_reaction, velm_s24_start_stuck_reaction,
                      [&] { r.let(reg::a1, moved(actor)); });
            }
        }
    }
    r.at(kStuckJoin);
    r.call_hook(fn::velm_s24_start_stuck_reaction, CallFlag::kept);

    // 5. The face's stuck mark and the recovery.
    const Gpr stuck = r.lw(reg::t8, A::kStuckCounter, actor);
    const bool below_stuck = stuck.s32() < kStuckTicks;
    r.unreported_result(reg::at, below_stuck ? 1 : 0);  // slti at, t8, 100
    const Gpr marked = r.gpr(reg::t9);
    if (!r.branch(below_stuck, kBelowStuck, [&] { r.li(reg::t9, -1); })) {
        r.sw(marked, A::kFaceTimer, actor);
        r.sw(r.li(reg::t0, kStuckTicks), A::kStuckCounter, actor);
        const Gpr recovery = r.lw(reg::t1, A::kRecoveryCounter, actor);
        const bool raise = recovery.s32() < 21;
        r.unreported_result(reg::at, raise ? 1 : 0);  // slti at, t1, 21
        const Gpr raised = r.gpr(reg::t2);
        if (!r.branch(!raise, kPlace, [&] { r.li(reg::t2, 40); })) {
            r.jump(kPlace, [&] { r.sw(raised, A::kRecoveryCounter, actor); });
        }
    } else {
        r.at(kBelowStuck);
        const bool below_nearly = stuck.s32() < kNearlyStuckTicks;
        r.unreported_result(reg::at, below_nearly ? 1 : 0);  // slti at, t8, 50
        if (!r.branch(below_nearly, kBelowNearly)) {
            r.jump(kPlace, [&] { r.sw(marked, A::kFaceTimer, actor); });
        } else {
            r.at(kBelowNearly);
            const Gpr face = r.lw(reg::t3, A::kFaceTimer, actor);
            if (!r.branch(face.u32() != marked.u32(), kPlace)) {
                r.sw(zero, A::kFaceTimer, actor);
                r.sw(zero, A::kRecoveryCounter, actor);
            }
        }
    }

    // 6, 7. The object at the candidate, on the ground below it.
    r.at(kPlace);
    const Single placed_x = r.lwc1(4, A::kCandidateX, actor);
    const Single placed_z = r.lwc1(6, A::kCandidateZ, actor);
    const Single probe = float_constant(r, 10, kGroundProbeHeight);
    r.let(14, r.lwc1(8, kYOffset, object) + probe);
    r.at(kObjectX);
    r.swc1(placed_x, kXOffset, object, kMotionStore);
    r.lwc1(12, kXOffset, object);
    r.lw(reg::a2, A::kCandidateZ, actor);
    r.let(reg::a3, sp + kGround);
    r.at(kProbeCall);
    r.call(fn::velm_s24_ground_height, velm_s24_ground_height, CallFlag::kept,
           [&] { r.swc1(placed_z, kZOffset, object, kMotionStore); });
    r.swc1(r.lwc1(16, kGround, sp), kYOffset, object, kMotionStore);
    r.reload(reg::ra, 36);
    r.reload(reg::s0, 28);
    r.reload(reg::s1, 32);
    r.ret([&] { r.release(kFrame); });
}
