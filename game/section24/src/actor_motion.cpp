// The actor's motion update, every tick of the play, stop and result steps: the heading by the
// turn step, the velocity along the new heading, the switch to the requested animation, and the
// end of a one-tick turn-around. A switch between the three locomotion cycles keeps the position
// within the cycle: the new cycle starts at the old one's fraction of its length, on an even frame.
#include "game/section24/actor_motion.h"

#include "game/section00/math.h"
#include "game/section00/object_parts.h"
#include "game/section00/random_angles.h"
#include "game/section24/actor_record.h"
#include "recorded.h"

namespace mips = formats::mips;
namespace s0 = game::section00;
using namespace game::section24;
using game::recording::to_double;
using game::recording::to_single;
using game::recording::truncated;

namespace motion {

using A = velm_s24_actor;

// The frame: the old animation's time and fraction of its length.
constexpr std::int32_t kFrame = 48;
constexpr std::int32_t kFraction = 32;
constexpr std::int32_t kTime = 36;

// The blocks' offsets in the routine.
constexpr std::uint32_t kSwitch = 0x78;
constexpr std::uint32_t kSet = 0xC0;
constexpr std::uint32_t kUnsigned = 0x128;
constexpr std::uint32_t kTurnAroundTest = 0x13C;
constexpr std::uint32_t kReturn = 0x15C;

// Whether the animation is one of the locomotion cycles: addiu t, n, -1; sltiu at, t, 3.
bool is_cycle(RecordedRoutine& r, const Gpr& animation, unsigned scratch) {
    const Gpr offset = r.let(scratch, animation - kFirstCycle);
    const bool cycle = offset.u32() < static_cast<std::uint32_t>(kLastCycle - kFirstCycle + 1);
    r.unreported_result(reg::at, cycle ? 1 : 0);
    return cycle;
}

// velocity := speed × f(yaw × R), the product rounded to single before the call, the speed read
// after it.
void velocity(RecordedRoutine& r, std::uint32_t callee, guest_func function, std::int32_t velocity_offset) {
    const Gpr object = r.gpr(reg::s0);
    const Gpr actor = r.gpr(reg::s1);
    const Double yaw = r.let(6, to_double(r.lwc1(4, kYawOffset, object)));
    const Double radians = r.let(10, yaw * r.ldc1(8, kDegreesToRadians));
    r.call(callee, function, CallFlag::dropped, [&] { r.let(12, to_single(radians)); });
    const Single speed = r.lwc1(16, A::kSpeed, actor);
    r.swc1(r.let(18, speed * r.single(0)), velocity_offset, actor, kMotionStore);
}

}  // namespace motion

void velm_s24_actor_motion_update(std::uint8_t* rdram, guest_context* ctx) {
    using namespace motion;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s24_actor_motion_update);
    const Gpr sp = r.gpr(reg::sp);
    const Gpr zero = r.gpr(0);
    r.frame(kFrame);
    r.save(reg::ra, 28);
    r.save(reg::s0, 20);
    r.save(reg::s1, 24);
    const Gpr object = r.let(reg::s0, moved(r.gpr(reg::a0)));
    const Gpr actor = r.let(reg::s1, moved(r.gpr(reg::a1)));

    // 1. The heading.
    r.lwc1(12, kYawOffset, object);
    r.call(s0::fn::velm_angle_add_wrap360, velm_angle_add_wrap360, CallFlag::dropped,
           [&] { r.lwc1(14, A::kTurnStep, actor); });
    r.swc1(r.single(0), kYawOffset, object, kMotionStore);

    // 2. The velocity along it.
    velocity(r, s0::fn::velm_sinf, velm_sinf, A::kVelocityX);
    velocity(r, s0::fn::velm_cosf, velm_cosf, A::kVelocityZ);

    // 3. The animation switch.
    r.at(kSwitch);
    const Gpr requested = r.lw(reg::t6, A::kRequestedAnimation, actor);
    const Gpr current = r.lw(reg::t7, A::kAnimation, actor);
    if (!r.branch(requested.u32() == current.u32(), kTurnAroundTest)) {
        if (!r.branch(!is_cycle(r, requested, reg::t8), kSet)) {
            r.let(reg::a0, moved(object));
            r.call(s0::fn::velm_object_part_get_anim_time, get_function(s0::fn::velm_object_part_get_anim_time),
                   CallFlag::dropped, [&] { r.let(reg::a1, moved(zero)); });
            r.swc1(r.single(0), kTime, sp);
            r.let(reg::a0, moved(object));
            r.call(s0::fn::velm_object_part_get_anim_length, get_function(s0::fn::velm_object_part_get_anim_length),
                   CallFlag::dropped, [&] { r.let(reg::a1, moved(zero)); });
            const Single time = r.lwc1(4, kTime, sp);
            r.swc1(r.let(6, time / r.single(0)), kFraction, sp);
        }
        r.at(kSet);
        const Gpr next = r.lw(reg::a2, A::kRequestedAnimation, actor);
        r.sw(next, A::kAnimation, actor);
        r.let(reg::a0, moved(object));
        r.call(s0::fn::velm_object_part_set_animation, get_function(s0::fn::velm_object_part_set_animation),
               CallFlag::dropped, [&] { r.let(reg::a1, moved(zero)); });
        const Gpr started = r.lw(reg::t9, A::kRequestedAnimation, actor);
        if (!r.branch(!is_cycle(r, started, reg::t0), kTurnAroundTest)) {
            r.let(reg::a0, moved(object));
            r.call(s0::fn::velm_object_part_get_anim_length, get_function(s0::fn::velm_object_part_get_anim_length),
                   CallFlag::dropped, [&] { r.let(reg::a1, moved(zero)); });
            const Single fraction = r.lwc1(8, kFraction, sp);
            const Single frames = r.let(10, r.single(0) * fraction);
            const Gpr whole = r.mfc1(reg::t1, r.let(16, truncated(frames)));
            const Gpr mask = r.li(reg::at, -2);
            // and t1, t1, at: the recorder follows no and, so the even frame stays in t1, whose
            // shadow the mfc1 of the truncated frame just cleared; a register still shadowing a
            // word an earlier routine of the tick loaded would be stale at the mtc1.
            const Gpr even = r.unreported_result(reg::t1, whole.u32() & mask.u32());
            const Double frame = r.let(6, to_double(r.mtc1_word(even, 18)));
            if (!r.branch(even.s32() >= 0, kUnsigned)) {
                r.let(6, frame + r.ldc1(8, kUnsignedBias));
            }
            r.at(kUnsigned);
            r.mfc1(reg::a2, r.let(4, to_single(frame)));
            r.let(reg::a0, moved(object));
            r.call(s0::fn::velm_object_part_set_anim_time, get_function(s0::fn::velm_object_part_set_anim_time),
                   CallFlag::dropped, [&] { r.let(reg::a1, moved(zero)); });
        }
    }

    // 4. A turn-around lasts one tick.
    r.at(kTurnAroundTest);
    const Single turn = r.lwc1(8, A::kTurnStep, actor);
    const Single around = float_constant(r, 10, kTurnAround);
    r.nop();  // c.eq.s f8, f10
    if (!r.branch(!(turn.value() == around.value()), kReturn)) {
        r.swc1(r.mtc1(zero, 0), A::kTurnStep, actor);
    }
    r.at(kReturn);
    r.reload(reg::ra, 28);
    r.reload(reg::s0, 20);
    r.reload(reg::s1, 24);
    r.ret([&] { r.release(kFrame); });
}
