// The actor's state routines. Three steps recur: the brake of 2.0 a tick down to a standstill,
// the speed bands that pick the walking cycle from the speed (the stopping routines never ask for
// the fast cycle), and the turn toward the fixed heading of the tricks, 10 degrees a tick, left
// while the heading error is below 180.
#include "game/section24/actor_states.h"

#include "game/section00/object_parts.h"
#include "game/section00/random_angles.h"
#include "game/section00/sprite_anims.h"
#include "game/section24/actor_motion.h"
#include "game/section24/actor_record.h"
#include "game/section24/command_dispatch.h"
#include "recorded.h"
#include "runtime/native_hook_site.h"
#include "runtime/native_hooks/player.h"

namespace mips = formats::mips;
namespace s0 = game::section00;
using namespace game::section24;
using game::recording::to_double;
using game::recording::to_single;

namespace states {

using A = velm_s24_actor;

constexpr float kBrakeStep = 2.0f;
constexpr float kHalfTurn = 180.0f;
constexpr float kTurnLeft = -10.0f;
constexpr float kTurnRight = 10.0f;
constexpr float kWalkTarget = 9.0f;
constexpr float kRecoverySpeedLimit = 25.0f;
constexpr std::int32_t kStandAnimation = 0;
constexpr std::int32_t kSlowCycle = 1;
constexpr std::int32_t kMiddleCycle = 2;
constexpr std::int32_t kFastCycle = 3;
constexpr std::int32_t kStopFromFast = 4;
constexpr std::int32_t kBrakeAnimation = 5;
constexpr std::int32_t kLieDown = 7;
constexpr std::int32_t kLying = 10;
constexpr std::int32_t kLyingStill = 11;
constexpr std::int32_t kTrick = 12;
constexpr std::int32_t kClosing = 15;
constexpr std::int32_t kFaceSpritePart = 2;
constexpr StoreTag kSpeedStore{1, 0};
constexpr StoreTag kHeadingReachedStore{2, 0};

// The frame of the routines that call: the return address, the caller's a0 and a1 kept in its
// frame.
constexpr std::int32_t kFrame = 24;
constexpr std::int32_t kObjectHome = kFrame;
constexpr std::int32_t kActorHome = kFrame + 4;

void enter(RecordedRoutine& r, bool keep_object) {
    const Gpr sp = r.gpr(reg::sp);
    r.frame(kFrame);
    r.save(reg::ra, 20);
    if (keep_object) {
        r.sw(r.gpr(reg::a0), kObjectHome, sp);
    }
    r.sw(r.gpr(reg::a1), kActorHome, sp);
}
void leave(RecordedRoutine& r) {
    r.reload(reg::ra, 20);
    r.ret([&] { r.release(kFrame); });
}
Gpr actor_again(RecordedRoutine& r) { return r.lw(reg::a1, kActorHome, r.gpr(reg::sp)); }
Gpr object_again(RecordedRoutine& r) { return r.lw(reg::a0, kObjectHome, r.gpr(reg::sp)); }

// li a1, 2; lui a2, high; jal velm_object_part_start_sprite_anim; addiu a2, a2, low: the face
// sprite restarted on the script.
void start_face(RecordedRoutine& r, std::uint32_t script) {
    r.li(reg::a1, kFaceSpritePart);
    const Gpr high = r.lui(reg::a2, mips::high(script));
    r.call(s0::fn::velm_object_part_start_sprite_anim, get_function(s0::fn::velm_object_part_start_sprite_anim),
           CallFlag::dropped, [&] { r.let(reg::a2, high + mips::low(script)); });
}

// jal velm_object_part_anim_ended with the object in a0; move a1, zero: whether the model of part
// 0 ended its animation, sampled for the recorder around the call.
bool animation_ended(RecordedRoutine& r) {
    const std::uint32_t object = r.gpr_u32(reg::a0);
    const std::uint32_t model = RecordedObject{r.mem(), object}.part_handle(0);
    r.jal(s0::fn::velm_object_part_anim_ended, get_function(s0::fn::velm_object_part_anim_ended), [&] {
        velm_native_sample_object_model_animation(r.rdram(), r.ctx(), 0);
        r.let(reg::a1, moved(r.gpr(0)));
    });
    NativeHookSite site{r.ctx()};
    const std::uint32_t ended = site.v0;
    site.a0 = model;
    velm_native_sample_model_animation(r.rdram(), r.ctx());
    site.v0 = ended;
    r.call_hook(s0::fn::velm_object_part_anim_ended, CallFlag::dropped);
    return ended != 0;
}

// The brake: speed -= 2.0 (tracked), then a speed at or below 0.0 is 0.0. Goes on at `after` when
// the actor still moves; returns whether it stopped, the code going on behind the clamp.
bool brake(RecordedRoutine& r, std::uint32_t after) {
    const Gpr actor = r.gpr(reg::a1);
    const Single speed = r.lwc1(4, A::kSpeed, actor);
    const Single step = float_constant(r, 6, kBrakeStep);
    const Single braked = r.let(8, speed - step);
    r.swc1(braked, A::kSpeed, actor, kSpeedStore);
    const Single zero = r.mtc1(r.gpr(0), 10);
    r.nop();  // c.le.s f8, f10
    if (r.branch(!(braked.value() <= zero.value()), after)) {
        return false;
    }
    r.swc1(zero, A::kSpeed, actor);
    return true;
}

// The speed bands from `base`: unless the stopping animation is asked for, the walking cycle by
// the speed, at most the middle one. Goes on at base + 0x68 on the set path (`kBandsSet`), else at
// `skip`.
constexpr std::uint32_t kBandsTwo = 0x58;
constexpr std::uint32_t kBandsOne = 0x60;
constexpr std::uint32_t kBandsSet = 0x64;
bool speed_bands(RecordedRoutine& r, std::uint32_t routine, std::uint32_t base, std::uint32_t skip) {
    const Gpr actor = r.gpr(reg::a1);
    block(r, routine, base);
    const Gpr requested = r.lw(reg::t6, A::kRequestedAnimation, actor);
    const Gpr stopping = r.li(reg::at, kStopFromFast);
    if (r.branch(requested.u32() == stopping.u32(), skip)) {
        return false;
    }
    const Single speed = r.lwc1(16, A::kSpeed, actor);
    std::int32_t band = kStandAnimation;
    const std::uint32_t limits[] = {kSpeedBand3, kSpeedBand2, kSpeedBand1};
    const unsigned registers[] = {18, 4, 6};
    bool decided = false;
    for (std::size_t i = 0; i < 3 && !decided; ++i) {
        const Single limit = r.lwc1(registers[i], limits[i]);
        r.nop();  // c.lt.s limit, f16
        if (r.branch(limit.value() < speed.value(), base + (i < 2 ? kBandsTwo : kBandsOne))) {
            band = i < 2 ? kMiddleCycle : kSlowCycle;
            decided = true;
        }
    }
    if (!decided) {
        r.jump(base + kBandsSet, [&] { r.let(reg::t7, moved(r.gpr(0))); });
    } else if (band == kMiddleCycle) {
        r.jump(base + kBandsSet, [&] { r.li(reg::t7, kMiddleCycle); });
    } else {
        r.li(reg::t7, kSlowCycle);
    }
    block(r, routine, base + kBandsSet);
    r.sw(r.gpr(reg::t7), A::kRequestedAnimation, actor);
    return true;
}

// The heading error toward a heading offset (f14 from `offset_at` in at), the yaw from the object
// in a0: e = the sum wrapped into [0, 360); the actor record is reloaded into a1 after the call.
Single heading_error(RecordedRoutine& r) {
    r.call(s0::fn::velm_angle_add_wrap360, velm_angle_add_wrap360, CallFlag::dropped,
           [&] { r.lwc1(12, kYawOffset, r.gpr(reg::a0)); });
    actor_again(r);
    return r.single(0);
}

// The turn toward the tricks' heading from `base`, the object in a0: while the error is not 0.0
// the actor turns 10 a tick (left below 180) in its slow cycle and the routine ends at `out`; at
// 0.0 the turn ends in a tracked heading store at base + 0x60, the record in a1. Returns whether
// the heading is reached.
constexpr std::uint32_t kTurnRightBlock = 0x48;
constexpr std::uint32_t kTurnSetBlock = 0x50;
constexpr std::uint32_t kTurnReached = 0x60;
bool turn_to_trick_heading(RecordedRoutine& r, std::uint32_t base, std::uint32_t out) {
    r.lwc1(14, mips::low(kTrickHeading), r.lui(reg::t2, mips::high(kTrickHeading)));
    const Single error = heading_error(r);
    const Gpr actor = r.gpr(reg::a1);
    const Single zero = r.mtc1(r.gpr(0), 16);
    r.nop();  // c.eq.s f0, f16
    if (r.branch(error.value() == zero.value(), base + kTurnReached)) {
        r.swc1(zero, A::kTurnStep, actor, kHeadingReachedStore);
        return true;
    }
    const Single half = float_constant(r, 18, kHalfTurn);
    r.nop();  // c.lt.s f0, f18
    if (r.branch(!(error.value() < half.value()), base + kTurnRightBlock)) {
        float_constant(r, 4, kTurnRight);
    } else {
        float_constant(r, 4, kTurnLeft);
        r.jump(base + kTurnSetBlock);
    }
    r.at(base + kTurnSetBlock);
    r.swc1(r.single(4), A::kTurnStep, actor);
    const Gpr slow = r.li(reg::t8, kSlowCycle);
    r.jump(out, [&] { r.sw(slow, A::kRequestedAnimation, actor); });
    return false;
}

// The heading error toward direction `state` of the heading offsets: lw state; sll; lui at; addu;
// lwc1 f14.
Single direction_error(RecordedRoutine& r) {
    const Gpr actor = r.gpr(reg::a1);
    const Gpr state = r.lw(reg::t6, A::kState, actor);
    const Gpr offset = r.let(reg::t7, state << 2);
    const Gpr high = r.lui(reg::at, mips::high(kHeadingOffsets));
    r.lwc1(14, mips::low(kHeadingOffsets), r.let(reg::at, high + offset));
    return heading_error(r);
}

}  // namespace states

void velm_s24_turn_in_place(std::uint8_t* rdram, guest_context* ctx) {
    using namespace states;
    constexpr std::uint32_t kTurning = 0x4C;
    constexpr std::uint32_t kReturn = 0x50;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s24_turn_in_place);
    enter(r, false);
    const Single error = direction_error(r);
    const Gpr actor = r.gpr(reg::a1);
    const Single zero = r.mtc1(r.gpr(0), 4);
    r.nop();  // c.eq.s f0, f4
    const Gpr slow = r.gpr(reg::t8);
    if (r.branch(!(error.value() == zero.value()), kTurning, [&] { r.li(reg::t8, kSlowCycle); })) {
        r.sw(slow, A::kRequestedAnimation, actor);
    } else {
        r.swc1(zero, A::kTurnStep, actor);
        r.sw(r.gpr(0), A::kRequestedAnimation, actor);
        r.jump(kReturn, [&] { r.sw(r.gpr(0), A::kStateStep, actor); });
    }
    r.at(kReturn);
    leave(r);
}

void velm_s24_move_turning(std::uint8_t* rdram, guest_context* ctx) {
    using namespace states;
    constexpr std::uint32_t kTurn = 0x6C;
    constexpr std::uint32_t kEleven = 0xBC;
    constexpr std::uint32_t kReturn = 0xC4;
    constexpr std::int32_t kAboutState = 12;
    const std::uint32_t routine = fn::velm_s24_move_turning;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    enter(r, true);
    const Gpr actor = r.gpr(reg::a1);
    const Gpr requested = r.lw(reg::t6, A::kRequestedAnimation, actor);
    const Gpr braking = r.li(reg::at, kBrakeAnimation);
    if (!r.branch(requested.u32() != braking.u32(), kTurn)) {
        // Braking: once stopped the actor turns about and walks on in state 12.
        if (brake(r, kReturn)) {
            r.swc1(float_constant(r, 16, kTurnAround), A::kTurnStep, actor);
            r.sw(r.li(reg::t7, kAboutState), A::kState, actor);
            r.sw(r.li(reg::t8, kFastCycle), A::kRequestedAnimation, actor);
            r.jump(kReturn, [&] { r.sw(r.gpr(0), A::kStateStep, actor); });
        }
    } else {
        const Single error = direction_error(r);
        const Single zero = r.mtc1(r.gpr(0), 18);
        r.nop();  // c.eq.s f0, f18
        if (!r.branch(!(error.value() == zero.value()), kReturn)) {
            r.swc1(zero, A::kTurnStep, actor, kHeadingReachedStore);
            const Single target = r.lwc1(4, A::kTargetSpeed, actor);
            const Single walk = float_constant(r, 6, kWalkTarget);
            r.nop();  // c.eq.s f4, f6
            const Gpr state = r.gpr(reg::t1);
            if (!r.branch(!(target.value() == walk.value()), kEleven, [&] { r.li(reg::t1, 11); })) {
                r.li(reg::t1, 9);
            }
            r.at(kEleven);
            r.sw(state, A::kState, actor);
            r.sw(r.gpr(0), A::kStateStep, actor);
        }
    }
    r.at(kReturn);
    block(r, routine, kReturn);
    leave(r);
}

void velm_s24_coast_to_stop(std::uint8_t* rdram, guest_context* ctx) {
    using namespace states;
    constexpr std::uint32_t kBands = 0x54;
    constexpr std::uint32_t kReturn = 0xC0;
    const std::uint32_t routine = fn::velm_s24_coast_to_stop;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    enter(r, true);
    start_face(r, kNormalFace);
    const Gpr actor = actor_again(r);
    if (brake(r, kBands)) {
        r.sw(r.gpr(0), A::kRequestedAnimation, actor);
        r.sw(r.gpr(0), A::kStateStep, actor);
    }
    r.at(kBands);
    if (speed_bands(r, routine, kBands, kReturn)) {
        r.sw(r.gpr(0), A::kStateStep, actor);
    }
    r.at(kReturn);
    leave(r);
}

void velm_s24_approach_speed(std::uint8_t* rdram, guest_context* ctx) {
    using namespace states;
    constexpr std::uint32_t kNotAbove = 0x44;
    constexpr std::uint32_t kEqual = 0x7C;
    constexpr std::uint32_t kBands = 0x80;
    constexpr std::uint32_t kAboveBand2 = 0xB0;
    constexpr std::uint32_t kSet = 0xC8;
    constexpr std::uint32_t kReturn = 0xD0;
    const std::uint32_t routine = fn::velm_s24_approach_speed;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr actor = r.gpr(reg::a1);
    const Single speed = r.lwc1(0, A::kSpeed, actor);
    const Single target = r.lwc1(2, A::kTargetSpeed, actor);
    r.nop();  // c.lt.s f2, f0
    if (!r.branch(!(target.value() < speed.value()), kNotAbove)) {
        // Slowing down: the floor is 0.0, not the target.
        const Double wide = r.let(4, to_double(speed));
        const Double slower = r.let(8, wide - r.ldc1(6, kDeceleration));
        const Single next = r.let(10, to_single(slower));
        r.swc1(next, A::kSpeed, actor, kSpeedStore);
        const Single zero = r.mtc1(r.gpr(0), 16);
        r.nop();  // c.le.s f10, f16
        if (!r.branch(!(next.value() <= zero.value()), kBands)) {
            r.jump(kBands, [&] { r.swc1(zero, A::kSpeed, actor); });
        }
    } else {
        r.nop();  // c.lt.s f0, f2
        if (r.branch(!(speed.value() < target.value()), kEqual)) {
            r.swc1(target, A::kSpeed, actor);
        } else {
            const Double wide = r.let(4, to_double(speed));
            const Double faster = r.let(8, wide + r.ldc1(6, kAcceleration));
            const Single next = r.let(10, to_single(faster));
            r.swc1(next, A::kSpeed, actor, kSpeedStore);
            r.nop();  // c.le.s f2, f10
            if (!r.branch(!(target.value() <= next.value()), kBands)) {
                r.jump(kBands, [&] { r.swc1(target, A::kSpeed, actor); });
            }
        }
    }
    // The walking cycle by the speed, while no stopping or special animation plays.
    r.at(kBands);
    const Gpr playing = r.lw(reg::t6, A::kAnimation, actor);
    const bool walking = playing.s32() < kStopFromFast;
    r.unreported_result(reg::at, walking ? 1 : 0);  // slti at, t6, 4
    if (!r.branch(!walking, kReturn)) {
        const Single now = r.lwc1(0, A::kSpeed, actor);
        const Single band2 = r.lwc1(4, kSpeedBand2);
        r.nop();  // c.le.s f0, f4
        if (!r.branch(!(now.value() <= band2.value()), kAboveBand2)) {
            r.jump(kSet, [&] { r.li(reg::t7, kSlowCycle); });
        } else {
            const Single band3 = r.lwc1(6, kSpeedBand3);
            r.nop();  // c.le.s f0, f6
            if (!r.branch(!(now.value() <= band3.value()), kSet, [&] { r.li(reg::t7, kFastCycle); })) {
                r.li(reg::t7, kMiddleCycle);
            }
        }
        r.at(kSet);
        r.sw(r.gpr(reg::t7), A::kRequestedAnimation, actor);
        r.sw(r.gpr(0), A::kStateStep, actor);
    }
    r.at(kReturn);
    block(r, routine, kReturn);
    r.ret();
}

void velm_s24_stop_and_play(std::uint8_t* rdram, guest_context* ctx) {
    using namespace states;
    constexpr std::uint32_t kEnded = 0x38;
    constexpr std::uint32_t kReturn = 0x54;
    const std::uint32_t routine = fn::velm_s24_stop_and_play;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    enter(r, false);
    const Gpr actor = r.gpr(reg::a1);
    const Single speed = r.lwc1(4, A::kSpeed, actor);
    const Single braked = r.let(8, speed - float_constant(r, 6, kBrakeStep));
    r.swc1(braked, A::kSpeed, actor, kSpeedStore);
    const Single zero = r.mtc1(r.gpr(0), 10);
    r.swc1(zero, A::kTurnStep, actor);
    r.nop();  // c.le.s f8, f10
    if (!r.branch(!(braked.value() <= zero.value()), kEnded)) {
        r.swc1(zero, A::kSpeed, actor);
    }
    r.at(kEnded);
    const bool ended = animation_ended(r);
    const Gpr again = actor_again(r);
    if (!r.branch(!ended, kReturn)) {
        r.sw(r.gpr(0), A::kRequestedAnimation, again);
        r.sw(r.gpr(0), A::kStateStep, again);
    }
    r.at(kReturn);
    block(r, routine, kReturn);
    leave(r);
}

namespace tricks {

using namespace states;

// The state step read at entry: lw t6; li at, 1; beq `one` (li at, 2 in the delay slot); beq
// `two`...; returns the step taken, 0 for none.
std::int32_t step_of(RecordedRoutine& r, std::int32_t steps, const std::uint32_t* blocks, std::uint32_t none) {
    const Gpr actor = r.gpr(reg::a1);
    const Gpr step = r.lw(reg::t6, A::kStateStep, actor);
    r.li(reg::at, 1);
    for (std::int32_t s = 1; s <= steps; ++s) {
        const Gpr at = r.gpr(reg::at);
        const bool last = s == steps;
        if (r.branch(step.u32() == at.u32(), blocks[s - 1], [&] {
                if (!last) {
                    r.li(reg::at, s + 1);
                }
            })) {
            return s;
        }
    }
    r.jump(none);
    return 0;
}

// State step 1 from `base`: the brake, then the stand and step 2 once stopped, then the speed
// bands; b `out` behind them.
constexpr std::uint32_t kBandsAfterBrake = 0x34;
void brake_step(RecordedRoutine& r, std::uint32_t routine, std::uint32_t base, std::uint32_t out) {
    const Gpr actor = r.gpr(reg::a1);
    block(r, routine, base);
    if (brake(r, base + kBandsAfterBrake)) {
        r.sw(r.gpr(0), A::kRequestedAnimation, actor);
        r.sw(r.li(reg::t7, 2), A::kStateStep, actor);
    }
    r.at(base + kBandsAfterBrake);
    speed_bands(r, routine, base + kBandsAfterBrake, out);
    if (r.address() == routine + base + kBandsAfterBrake + kBandsSet + 4) {
        r.jump(out);
    }
}

}  // namespace tricks

void velm_s24_trick_then_state5(std::uint8_t* rdram, guest_context* ctx) {
    using namespace tricks;
    constexpr std::uint32_t kStep1 = 0x38;
    constexpr std::uint32_t kStep2 = 0xDC;
    constexpr std::uint32_t kStep3 = 0x154;
    constexpr std::uint32_t kReturn = 0x17C;
    constexpr std::int32_t kNextState = 5;
    const std::uint32_t routine = fn::velm_s24_trick_then_state5;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    enter(r, true);
    const std::uint32_t blocks[] = {kStep1, kStep2, kStep3};
    switch (step_of(r, 3, blocks, kReturn)) {
        case 1:
            brake_step(r, routine, kStep1, kReturn);
            break;
        case 2:
            if (turn_to_trick_heading(r, kStep2, kReturn)) {
                const Gpr actor = r.gpr(reg::a1);
                r.sw(r.li(reg::t9, kTrick), A::kRequestedAnimation, actor);
                const Gpr three = r.li(reg::t0, 3);
                r.jump(kReturn, [&] { r.sw(three, A::kStateStep, actor); });
            }
            break;
        case 3: {
            r.at(kStep3);
            object_again(r);
            const bool ended = animation_ended(r);
            const Gpr actor = actor_again(r);
            if (!r.branch(!ended, kReturn)) {
                r.sw(r.gpr(0), A::kRequestedAnimation, actor);
                r.sw(r.gpr(0), A::kStateStep, actor);
                r.sw(r.li(reg::t1, kNextState), A::kState, actor);
            }
            break;
        }
        default:
            break;
    }
    r.at(kReturn);
    leave(r);
}

void velm_s24_trick_then_idle(std::uint8_t* rdram, guest_context* ctx) {
    using namespace tricks;
    constexpr std::uint32_t kStep1 = 0x44;
    constexpr std::uint32_t kStep2 = 0xE8;
    constexpr std::uint32_t kEnd = 0x160;
    constexpr std::uint32_t kReturn = 0x190;
    const std::uint32_t routine = fn::velm_s24_trick_then_idle;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    enter(r, true);
    start_face(r, kNormalFace);
    actor_again(r);
    const std::uint32_t blocks[] = {kStep1, kStep2};
    switch (step_of(r, 2, blocks, kEnd)) {
        case 1:
            brake_step(r, routine, kStep1, kEnd);
            break;
        case 2:
            object_again(r);
            if (turn_to_trick_heading(r, kStep2 + 4, kEnd)) {
                const Gpr actor = r.gpr(reg::a1);
                r.sw(r.li(reg::t9, kClosing), A::kRequestedAnimation, actor);
                r.sw(r.li(reg::t0, 3), A::kStateStep, actor);
                block(r, routine, kEnd);
            }
            break;
        default:
            break;
    }
    // At every step: the closing animation's end makes the actor idle.
    r.at(kEnd);
    const Gpr actor = r.gpr(reg::a1);
    const Gpr requested = r.lw(reg::t1, A::kRequestedAnimation, actor);
    const Gpr closing = r.li(reg::at, kClosing);
    if (!r.branch(requested.u32() != closing.u32(), kReturn)) {
        object_again(r);
        const bool ended = animation_ended(r);
        const Gpr again = actor_again(r);
        if (!r.branch(!ended, kReturn)) {
            r.sw(r.gpr(0), A::kRequestedAnimation, again);
            r.sw(r.gpr(0), A::kStateStep, again);
        }
    }
    r.at(kReturn);
    block(r, routine, kReturn);
    leave(r);
}

void velm_s24_rest_step(std::uint8_t* rdram, guest_context* ctx) {
    using namespace states;
    constexpr std::int32_t kGetUpCommand = 19;
    constexpr std::uint32_t kAnimating = 0x6C;
    constexpr std::uint32_t kNotLieDown = 0x09C;
    constexpr std::uint32_t kOther = 0xB4;
    constexpr std::uint32_t kFace = 0xB8;
    constexpr std::uint32_t kReturn = 0xCC;
    const std::uint32_t routine = fn::velm_s24_rest_step;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    enter(r, true);
    const Gpr actor = r.gpr(reg::a1);
    r.sw(r.gpr(0), A::kSpeed, actor);
    const Gpr requested = r.lw(reg::t6, A::kRequestedAnimation, actor);
    const Gpr still = r.li(reg::at, kLyingStill);
    if (!r.branch(requested.u32() != still.u32(), kAnimating)) {
        // Lying still: only the get-up command, and only while idle, stands the actor up.
        const Gpr step = r.lw(reg::t7, A::kStateStep, actor);
        if (!r.branch(step.u32() != 0, kReturn)) {
            const Gpr command = r.lw(reg::t8, kCommandWord);
            const Gpr get_up = r.li(reg::at, kGetUpCommand);
            const Gpr closing = r.gpr(reg::t9);
            if (!r.branch(command.u32() != get_up.u32(), kReturn, [&] { r.li(reg::t9, kClosing); })) {
                r.sw(closing, A::kRequestedAnimation, actor);
                r.sw(r.gpr(0), A::kBehaviourMode, actor);
                r.sw(r.gpr(0), A::kTargetSpeed, actor);
                r.sw(r.li(reg::t0, kGetUpCommand), A::kState, actor);
                r.sw(r.li(reg::t1, 1), A::kStateStep, actor);
                r.sw(r.gpr(0), A::kStuckCounter, actor);
                r.jump(kReturn, [&] { r.sw(r.gpr(0), A::kRecoveryCounter, actor); });
            }
        }
    } else {
        const bool ended = animation_ended(r);
        const Gpr again = actor_again(r);
        if (!r.branch(!ended, kReturn)) {
            const Gpr now = r.lw(reg::t2, A::kRequestedAnimation, again);
            const Gpr lie_down = r.li(reg::at, kLieDown);
            if (!r.branch(now.u32() != lie_down.u32(), kNotLieDown, [&] { r.li(reg::at, kLying); })) {
                const Gpr lying = r.li(reg::t3, kLying);
                r.jump(kFace, [&] { r.sw(lying, A::kRequestedAnimation, again); });
            } else {
                const Gpr lying = r.gpr(reg::at);
                const Gpr other = r.gpr(reg::t4);
                if (!r.branch(now.u32() != lying.u32(), kOther, [&] { r.li(reg::t4, kLieDown); })) {
                    r.sw(r.li(reg::t5, kLyingStill), A::kRequestedAnimation, again);
                    r.jump(kFace, [&] { r.sw(r.gpr(0), A::kStateStep, again); });
                } else {
                    r.sw(other, A::kRequestedAnimation, again);
                }
            }
            r.at(kFace);
            object_again(r);
            start_face(r, kNormalFace);
        }
    }
    r.at(kReturn);
    block(r, routine, kReturn);
    leave(r);
}

void velm_s24_recover_step(std::uint8_t* rdram, guest_context* ctx) {
    using namespace states;
    constexpr std::int32_t kCommandAt = 39;
    constexpr std::int32_t kRestart = 40;
    constexpr std::int32_t kLowest = 4;
    constexpr std::int32_t kWalkFastCommand = 12;
    constexpr std::int32_t kDirections = 4;
    constexpr std::uint32_t kCount = 0x54;
    constexpr std::uint32_t kTwelve = 0xAC;
    constexpr std::uint32_t kNotCommand = 0xBC;
    constexpr std::uint32_t kDiscard = 0xCC;
    constexpr std::uint32_t kReturn = 0xD8;
    const std::uint32_t routine = fn::velm_s24_recover_step;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    enter(r, true);
    start_face(r, kRecoveringFace);
    const Gpr actor = actor_again(r);
    const Gpr requested = r.lw(reg::t6, A::kRequestedAnimation, actor);
    const Gpr stuck = r.li(reg::at, kStuckAnimation);
    if (!r.branch(requested.u32() != stuck.u32(), kCount)) {
        // The stuck reaction plays out, then the actor walks on.
        object_again(r);
        const bool ended = animation_ended(r);
        const Gpr again = actor_again(r);
        const Gpr middle = r.gpr(reg::t7);
        if (!r.branch(!ended, kReturn, [&] { r.li(reg::t7, kMiddleCycle); })) {
            r.jump(kReturn, [&] { r.sw(middle, A::kRequestedAnimation, again); });
        }
    } else {
        const Gpr counter = r.let(reg::t9, r.lw(reg::t8, A::kRecoveryCounter, actor) - 1);
        r.sw(counter, A::kRecoveryCounter, actor);
        const Gpr command_at = r.li(reg::t3, kCommandAt);
        if (!r.branch(counter.u32() != command_at.u32(), kNotCommand)) {
            // A command of its own: walk fast when slow or standing, else a random direction.
            const Single target = r.lwc1(4, A::kTargetSpeed, actor);
            const Single limit = float_constant(r, 6, kRecoverySpeedLimit);
            r.nop();  // c.lt.s f4, f6
            bool walk_fast = r.branch(target.value() < limit.value(), kTwelve);
            if (!walk_fast) {
                const Single speed = r.lwc1(8, A::kSpeed, actor);
                const Single zero = r.mtc1(r.gpr(0), 10);
                r.nop();  // c.eq.s f8, f10
                walk_fast = r.branch(speed.value() == zero.value(), kTwelve);
            }
            if (walk_fast) {
                const Gpr fast = r.li(reg::t0, kWalkFastCommand);
                const Gpr high = r.lui(reg::at, mips::high(kCommandWord));
                r.jump(kReturn, [&] { r.sw(fast, mips::low(kCommandWord), high); });
            } else {
                r.call(s0::fn::velm_random_below, velm_random_below, CallFlag::dropped,
                       [&] { r.li(reg::a0, kDirections); });
                const Gpr high = r.lui(reg::at, mips::high(kCommandWord));
                r.jump(kReturn, [&] { r.sw(r.gpr(reg::v0), mips::low(kCommandWord), high); });
            }
        } else {
            const bool low = counter.s32() < kLowest;
            r.unreported_result(reg::at, low ? 1 : 0);  // slti at, t9, 4
            const Gpr restart = r.gpr(reg::t1);
            if (!r.branch(!low, kDiscard, [&] { r.li(reg::t1, kRestart); })) {
                r.sw(restart, A::kRecoveryCounter, actor);
            }
            block(r, routine, kDiscard);
            r.sw(r.li(reg::t2, -1), kCommandWord);
        }
    }
    r.at(kReturn);
    block(r, routine, kReturn);
    leave(r);
}
