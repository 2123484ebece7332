// The command and state dispatch of the actor, and the routines that accept a command into a
// state. A command is taken only while the actor is idle; one the actor's character cannot give
// is dropped. The idle ticks grow only while no command is given and the actor stands; the 101st
// such tick shows the idle face. The states' routines carry the accepted move out.
#include "game/section24/command_dispatch.h"

#include "game/section00/random_angles.h"
#include "game/section24/actor_record.h"
#include "game/section24/actor_states.h"
#include "game/section24/addresses.h"
#include "game/section24/shots.h"
#include "recorded.h"
#include "runtime/fatal.h"

namespace mips = formats::mips;
namespace s0 = game::section00;
using namespace game::section24;
using game::recording::jump_table;

namespace dispatch {

using A = velm_s24_actor;

// A call of a section-24 routine with the object and the record: move a0, s0; jal; move a1, s1.
void call_on_actor(RecordedRoutine& r, std::uint32_t callee, guest_func function) {
    r.let(reg::a0, moved(r.gpr(reg::s0)));
    r.call(callee, function, CallFlag::kept, [&] { r.let(reg::a1, moved(r.gpr(reg::s1))); });
}

// The command word, through lui rt, high.
Gpr command_word(RecordedRoutine& r, unsigned rt) { return r.lw(rt, kCommandWord); }

}  // namespace dispatch

// A direction command (26-29 the same four as 0-3) turns the actor toward the direction; a fast
// actor facing more than a quarter turn away brakes first instead.
namespace direction {

using A = velm_s24_actor;
using namespace dispatch;

constexpr float kFastSpeed = 16.0f;
constexpr float kQuarterTurn = 90.0f;
constexpr float kThreeQuarterTurn = 270.0f;
constexpr float kTurnLeft = -10.0f;
constexpr float kTurnRight = 10.0f;
constexpr std::int32_t kBrakeAnimation = 5;
constexpr std::int32_t kSecondDirections = 26;

constexpr std::int32_t kFrame = 32;
constexpr std::uint32_t kHeading = 0x38;
constexpr std::uint32_t kFast = 0x074;
constexpr std::uint32_t kFastTurn = 0xA8;
constexpr std::uint32_t kFastRight = 0xC4;
constexpr std::uint32_t kSlow = 0xD4;
constexpr std::uint32_t kSlowRight = 0xF8;
constexpr std::uint32_t kAccept = 0x104;

// The turn by the error e against a quarter turn in f8: -10 up to it, else +10 (at `right`); each
// ends at `accept` unless the right turn falls through into it.
void turn_by_error(RecordedRoutine& r, const Single& error, std::uint32_t right, bool right_falls_through) {
    const Gpr actor = r.gpr(reg::s1);
    const Single quarter = r.single(8);
    r.nop();  // c.le.s f0, f8
    if (!r.branch(!(error.value() <= quarter.value()), right)) {
        const Single left = float_constant(r, 16, kTurnLeft);
        r.jump(kAccept, [&] { r.swc1(left, A::kTurnStep, actor); });
        return;
    }
    const Single step = float_constant(r, 18, kTurnRight);
    if (right_falls_through) {
        r.swc1(step, A::kTurnStep, actor);
    } else {
        r.jump(kAccept, [&] { r.swc1(step, A::kTurnStep, actor); });
    }
}

}  // namespace direction

void velm_s24_accept_direction(std::uint8_t* rdram, guest_context* ctx) {
    using namespace direction;
    const std::uint32_t routine = fn::velm_s24_accept_direction;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    r.frame(kFrame);
    r.save(reg::ra, 28);
    r.save(reg::s1, 24);
    r.save(reg::s0, 20);
    const Gpr object = r.let(reg::s0, moved(r.gpr(reg::a0)));
    const Gpr actor = r.let(reg::s1, moved(r.gpr(reg::a1)));

    // 1. The second set of directions stands for the first.
    const Gpr command = command_word(r, reg::t6);
    const Gpr first = r.let(reg::t7, command - kSecondDirections);
    const bool second = first.u32() < 4;
    r.unreported_result(reg::at, second ? 1 : 0);  // sltiu at, t7, 4
    if (!r.branch(!second, kHeading)) {
        r.sw(first, kCommandWord);
    }

    // 2. The heading error toward the direction.
    r.at(kHeading);
    const Gpr direction = command_word(r, reg::t8);
    const Gpr offset = r.let(reg::t9, direction << 2);
    const Gpr high = r.lui(reg::at, mips::high(kHeadingOffsets));
    r.lwc1(14, mips::low(kHeadingOffsets), r.let(reg::at, high + offset));
    r.lwc1(12, kYawOffset, object);
    r.call(s0::fn::velm_angle_add_wrap360, velm_angle_add_wrap360, CallFlag::dropped);
    const Single error = r.single(0);

    // 3, 4. The turn, or the brake of a fast actor facing away.
    const Single speed = r.lwc1(4, A::kSpeed, actor);
    const Single fast = float_constant(r, 6, kFastSpeed);
    r.nop();  // c.lt.s f6, f4
    if (r.branch(!(fast.value() < speed.value()), kSlow)) {
        float_constant(r, 8, kQuarterTurn);
        turn_by_error(r, error, kSlowRight, true);
    } else {
        block(r, routine, kFast);
        const Single quarter = float_constant(r, 8, kQuarterTurn);
        r.nop();  // c.lt.s f8, f0
        bool facing_away = false;
        if (!r.branch(!(quarter.value() < error.value()), kFastTurn)) {
            const Single three_quarters = float_constant(r, 10, kThreeQuarterTurn);
            r.nop();  // c.lt.s f0, f10
            if (!r.branch(!(error.value() < three_quarters.value()), kFastTurn)) {
                facing_away = true;
                const Gpr brake = r.li(reg::t0, kBrakeAnimation);
                r.jump(kAccept, [&] { r.sw(brake, A::kRequestedAnimation, actor); });
            }
        }
        if (!facing_away) {
            turn_by_error(r, error, kFastRight, false);
        }
    }

    // 5. The state.
    r.at(kAccept);
    r.sw(r.li(reg::t1, 1), A::kStateStep, actor);
    r.sw(command_word(r, reg::t2), A::kState, actor);
    r.reload(reg::ra, 28);
    r.reload(reg::s1, 24);
    r.reload(reg::s0, 20);
    r.ret([&] { r.release(kFrame); });
}

// A halting action: the actor slows to a stop, leaving the fast cycle through its stopping
// animation.
void velm_s24_accept_action(std::uint8_t* rdram, guest_context* ctx) {
    constexpr std::int32_t kFastCycle = 3;
    constexpr std::int32_t kStopFromFast = 4;
    constexpr std::uint32_t kStep = 0x18;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s24_accept_action);
    const Gpr actor = r.gpr(reg::a1);
    r.sw(r.gpr(0), velm_s24_actor::kTargetSpeed, actor);
    const Gpr playing = r.lw(reg::t6, velm_s24_actor::kAnimation, actor);
    const Gpr fast = r.li(reg::at, kFastCycle);
    const Gpr stopping = r.gpr(reg::t7);
    if (!r.branch(playing.u32() != fast.u32(), kStep, [&] { r.li(reg::t7, kStopFromFast); })) {
        r.sw(stopping, velm_s24_actor::kRequestedAnimation, actor);
    }
    r.at(kStep);
    r.sw(r.li(reg::t8, 1), velm_s24_actor::kStateStep, actor);
    const Gpr command = dispatch::command_word(r, reg::t9);
    r.ret([&] { r.sw(command, velm_s24_actor::kState, actor); });
}

// A speed command: the actor walks on toward the command's target speed, starting the slow cycle
// from standing.
void velm_s24_accept_speed(std::uint8_t* rdram, guest_context* ctx) {
    constexpr std::uint32_t kStep = 0x2C;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s24_accept_speed);
    const Gpr actor = r.gpr(reg::a1);
    const Gpr command = dispatch::command_word(r, reg::t6);
    const Gpr offset = r.let(reg::t7, command << 2);
    const Gpr high = r.lui(reg::at, mips::high(kTargetSpeeds));
    const Single target = r.lwc1(4, mips::low(kTargetSpeeds), r.let(reg::at, high + offset));
    r.swc1(target, velm_s24_actor::kTargetSpeed, actor);
    const Gpr requested = r.lw(reg::t8, velm_s24_actor::kRequestedAnimation, actor);
    const Gpr one = r.gpr(reg::t9);
    // 1 is the slow cycle and the state step alike.
    if (!r.branch(requested.u32() != 0, kStep, [&] { r.li(reg::t9, kFirstCycle); })) {
        r.sw(one, velm_s24_actor::kRequestedAnimation, actor);
    }
    r.at(kStep);
    r.sw(one, velm_s24_actor::kStateStep, actor);
    const Gpr state = dispatch::command_word(r, reg::t0);
    r.ret([&] { r.sw(state, velm_s24_actor::kState, actor); });
}

// Commands 14 and 15: the actor stops and plays its fetch animation, and an item is placed ahead.
void velm_s24_accept_fetch(std::uint8_t* rdram, guest_context* ctx) {
    constexpr std::int32_t kFetchAnimation = 6;
    constexpr std::int32_t kFrame = 24;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s24_accept_fetch);
    const Gpr actor = r.gpr(reg::a1);
    r.frame(kFrame);
    r.save(reg::ra, 20);
    r.sw(r.li(reg::t6, kFetchAnimation), velm_s24_actor::kRequestedAnimation, actor);
    r.sw(r.gpr(0), velm_s24_actor::kTargetSpeed, actor);
    r.sw(r.li(reg::t7, 1), velm_s24_actor::kStateStep, actor);
    const Gpr command = dispatch::command_word(r, reg::t8);
    r.call(fn::velm_s24_fire_shot, velm_s24_fire_shot, CallFlag::kept,
           [&] { r.sw(command, velm_s24_actor::kState, actor); });
    r.reload(reg::ra, 20);
    r.ret([&] { r.release(kFrame); });
}

// The lying pose: the actor halts and lies down, in behaviour mode 2.
void velm_s24_enter_rest(std::uint8_t* rdram, guest_context* ctx) {
    constexpr std::int32_t kLieDownAnimation = 7;
    constexpr std::int32_t kRestState = 17;
    constexpr std::int32_t kLying = 2;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s24_enter_rest);
    const Gpr actor = r.gpr(reg::a1);
    const Gpr zero = r.gpr(0);
    r.sw(r.li(reg::t6, kLieDownAnimation), velm_s24_actor::kRequestedAnimation, actor);
    r.sw(r.li(reg::t7, kRestState), velm_s24_actor::kState, actor);
    r.sw(r.li(reg::t8, 1), velm_s24_actor::kStateStep, actor);
    r.sw(zero, velm_s24_actor::kTargetSpeed, actor);
    r.sw(zero, velm_s24_actor::kSpeed, actor);
    r.sw(zero, velm_s24_actor::kTurnStep, actor);
    const Gpr lying = r.li(reg::t9, kLying);
    r.ret([&] { r.sw(lying, velm_s24_actor::kBehaviourMode, actor); });
}

void velm_s24_start_stuck_reaction(std::uint8_t* rdram, guest_context* ctx) {
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s24_start_stuck_reaction);
    const Gpr actor = r.gpr(reg::a1);
    const Gpr zero = r.gpr(0);
    const Gpr animation = r.li(reg::t6, kStuckAnimation);
    const Gpr state = r.li(reg::t7, kStuckState);
    r.sw(animation, velm_s24_actor::kRequestedAnimation, actor);
    r.sw(zero, velm_s24_actor::kTargetSpeed, actor);
    r.sw(zero, velm_s24_actor::kSpeed, actor);
    r.sw(zero, velm_s24_actor::kTurnStep, actor);
    r.ret([&] { r.sw(state, velm_s24_actor::kState, actor); });
}

// An acceptance routine of the closing animation that no routine of the game calls; nothing the
// update reaches, so it reports nothing.
void velm_s24_accept_closing_action(std::uint8_t* rdram, guest_context* ctx) {
    constexpr std::int32_t kClosingAnimation = 15;
    const GuestMemory mem{rdram};
    const std::uint32_t actor = static_cast<std::uint32_t>(ctx->r[reg::a1]);
    mem.set_s32(actor + velm_s24_actor::kRequestedAnimation, kClosingAnimation);
    mem.set_f32(actor + velm_s24_actor::kTargetSpeed, 0.0f);
    mem.set_s32(actor + velm_s24_actor::kStateStep, 1);
    mem.set_s32(actor + velm_s24_actor::kState, mem.s32(kCommandWord));
}

namespace dispatcher {

using A = velm_s24_actor;
using namespace dispatch;

constexpr std::uint32_t kCommandTable = 0x801CA148;
constexpr std::uint32_t kStateTable = 0x801CA200;
constexpr std::int32_t kGetUpCommand = 18;
constexpr std::int32_t kIdleLimit = 100;
constexpr std::int32_t kIdleFace = 6;

constexpr std::int32_t kFrame = 32;

// The blocks' offsets in the routine: the command step, its cases, the idle counter, the state
// step and its cases.
constexpr std::uint32_t kCommand = 0x4C;
constexpr std::uint32_t kDirection = 0x78;
constexpr std::uint32_t kSpeed = 0x8C;
constexpr std::uint32_t kFetch = 0xA0;
constexpr std::uint32_t kCharacter0Action = 0xB4;
constexpr std::uint32_t kClear = 0xC4;
constexpr std::uint32_t kAction = 0xCC;
constexpr std::uint32_t kCharacterAction = 0xE0;  // characters 1-5, a block of 20 bytes each
constexpr std::uint32_t kCharacter0Rest = 0x144;
constexpr std::uint32_t kCharacter5Rest = 0x154;
constexpr std::uint32_t kRest = 0x160;
constexpr std::uint32_t kIdle = 0x17C;
constexpr std::uint32_t kNotIdle = 0x1C8;
constexpr std::uint32_t kState = 0x1CC;
constexpr std::uint32_t kDirectionState = 0x1F4;
constexpr std::uint32_t kMovingDirectionState = 0x21C;
constexpr std::uint32_t kSpeedState = 0x230;
constexpr std::uint32_t kFetchState = 0x244;
constexpr std::uint32_t kClosingState = 0x258;
constexpr std::uint32_t kCharacter0Trick = 0x26C;
constexpr std::uint32_t kTrick = 0x274;
constexpr std::uint32_t kCharacterTrick = 0x288;  // characters 1-5, a block of 20 bytes each
constexpr std::uint32_t kCharacter0RestState = 0x2EC;
constexpr std::uint32_t kCharacter5RestState = 0x2FC;
constexpr std::uint32_t kRestState = 0x308;
constexpr std::uint32_t kCoastState = 0x31C;
constexpr std::uint32_t kReturn = 0x328;
constexpr std::uint32_t kCharacterBlock = 20;

// The command table's cases and the state table's, by code.
enum class Case { none, direction, action, speed, fetch, character_action, rest, clear, idle_trick, trick, coast };
struct Entry {
    Case what;
    std::int32_t character = -1;  // the only character it works for, or -1
};
constexpr Entry command_case(std::int32_t c) {
    if ((c >= 0 && c <= 3) || (c >= 26 && c <= 29)) {
        return {Case::direction};
    }
    if ((c >= 4 && c <= 8) || c == 30 || c == 31) {
        return {Case::action};
    }
    if ((c >= 9 && c <= 13) || (c >= 22 && c <= 25)) {
        return {Case::speed};
    }
    if (c == 14 || c == 15) {
        return {Case::fetch};
    }
    if (c == 16 || c == 32) {
        return {Case::character_action, 0};
    }
    if (c == 17) {
        return {Case::rest, 0};
    }
    if ((c >= 18 && c <= 21) || c == 44) {
        return {Case::clear};
    }
    if (c >= 33 && c <= 42) {
        return {Case::character_action, (c - 31) / 2};
    }
    return {Case::rest, 5};  // 43
}
constexpr Entry state_case(std::int32_t s) {
    if ((s >= 0 && s <= 3) || (s >= 26 && s <= 29)) {
        return {Case::direction};
    }
    if ((s >= 9 && s <= 13) || (s >= 22 && s <= 25)) {
        return {Case::speed};
    }
    if (s == 14 || s == 15) {
        return {Case::fetch};
    }
    if (s == 16 || s == 32) {
        return {Case::trick, 0};
    }
    if (s == 17) {
        return {Case::rest, 0};
    }
    if (s == 19 || s == 44) {
        return {Case::idle_trick};
    }
    if (s >= 33 && s <= 42) {
        return {Case::trick, (s - 31) / 2};
    }
    if (s == 43) {
        return {Case::rest, 5};
    }
    return {Case::coast};  // 4-8, 18, 20, 21, 30, 31
}

// The character gate of a case for characters 1-5 (li at, n; bne t1, at, `out`; nop) or for
// character 0 (bne t1, zero, `out`; nop): whether the actor's character passes.
bool character_gate(RecordedRoutine& r, std::int32_t character, std::uint32_t out) {
    const Gpr actual = r.gpr(reg::t1);
    if (character == 0) {
        return !r.branch(actual.u32() != 0, out);
    }
    const Gpr wanted = r.li(reg::at, character);
    return !r.branch(actual.u32() != wanted.u32(), out);
}

// A case that calls one routine and leaves for `out`: the call, then b `out`; nop.
void call_case(RecordedRoutine& r, std::uint32_t callee, guest_func function, std::uint32_t out) {
    call_on_actor(r, callee, function);
    r.jump(out);
}

void command_step(RecordedRoutine& r, std::uint32_t routine) {
    const Gpr actor = r.gpr(reg::s1);
    const Gpr zero = r.gpr(0);
    r.lw(reg::t1, A::kCharacter, actor);
    const Gpr command = command_word(r, reg::t9);
    const std::int32_t c = command.s32();
    if (!jump_table(r, command, kCommandCount, kCommandTable, kIdle, reg::t0)) {
        return;
    }
    const Entry entry = command_case(c);
    switch (entry.what) {
        case Case::direction:
            r.at(kDirection);
            call_case(r, fn::velm_s24_accept_direction, velm_s24_accept_direction, kIdle);
            return;
        case Case::speed:
            r.at(kSpeed);
            call_case(r, fn::velm_s24_accept_speed, velm_s24_accept_speed, kIdle);
            return;
        case Case::fetch:
            r.at(kFetch);
            call_case(r, fn::velm_s24_accept_fetch, velm_s24_accept_fetch, kIdle);
            return;
        case Case::clear:
            r.at(kClear);
            r.sw(zero, A::kStuckCounter, actor);
            r.sw(zero, A::kRecoveryCounter, actor);
            break;
        case Case::character_action:
            if (entry.character == 0) {
                r.at(kCharacter0Action);
                if (!character_gate(r, 0, kIdle)) {
                    return;
                }
                r.jump(kAction);
            } else {
                r.at(kCharacterAction + kCharacterBlock * static_cast<std::uint32_t>(entry.character - 1));
                if (!character_gate(r, entry.character, kIdle)) {
                    return;
                }
                r.jump(kAction);
            }
            break;
        case Case::rest:
            if (entry.character == 0) {
                r.at(kCharacter0Rest);
                if (!character_gate(r, 0, kIdle)) {
                    return;
                }
                r.jump(kRest);
            } else {
                r.at(kCharacter5Rest);
                if (!character_gate(r, entry.character, kIdle)) {
                    return;
                }
            }
            block(r, routine, kRest);
            r.sw(r.li(reg::t2, 1), A::kBehaviourMode, actor);
            call_case(r, fn::velm_s24_enter_rest, velm_s24_enter_rest, kIdle);
            return;
        case Case::action:
            r.at(kAction);
            break;
        default:
            switch_error("velm_s24_mini_801C7B34", routine + kCommand + 0x24, kCommandTable);
    }
    block(r, routine, kAction);
    call_case(r, fn::velm_s24_accept_action, velm_s24_accept_action, kIdle);
}

void idle_counter(RecordedRoutine& r) {
    const Gpr actor = r.gpr(reg::s1);
    const Gpr command = command_word(r, reg::t3);
    const Gpr none = r.li(reg::at, -1);
    if (r.branch(command.u32() != none.u32(), kNotIdle, [&] { r.lwc1(4, A::kSpeed, actor); })) {
        r.sw(r.gpr(0), A::kIdleTicks, actor);
        return;
    }
    const Single speed = r.single(4);
    const Single zero = r.mtc1(r.gpr(0), 6);
    r.nop();  // c.eq.s f4, f6
    if (r.branch(!(speed.value() == zero.value()), kState)) {
        return;
    }
    const Gpr ticks = r.let(reg::t5, r.lw(reg::t4, A::kIdleTicks, actor) + 1);
    r.sw(ticks, A::kIdleTicks, actor);
    const bool within = ticks.s32() < kIdleLimit + 1;
    r.unreported_result(reg::at, within ? 1 : 0);  // slti at, t5, 101
    const Gpr limit = r.gpr(reg::t6);
    if (r.branch(within, kState, [&] { r.li(reg::t6, kIdleLimit); })) {
        return;
    }
    r.sw(limit, A::kIdleTicks, actor);
    const Gpr face = r.li(reg::t7, kIdleFace);
    r.jump(kState, [&] { r.sw(face, A::kFaceIndex, actor); });
}

void state_step(RecordedRoutine& r, std::uint32_t routine) {
    const Gpr actor = r.gpr(reg::s1);
    r.at(kState);
    const Gpr state = r.lw(reg::t8, A::kState, actor);
    r.lw(reg::t1, A::kCharacter, actor);
    const std::int32_t s = state.s32();
    if (!jump_table(r, state, kCommandCount, kStateTable, kReturn, reg::t0)) {
        return;
    }
    const Entry entry = state_case(s);
    switch (entry.what) {
        case Case::direction: {
            r.at(kDirectionState);
            const Single speed = r.lwc1(8, A::kSpeed, actor);
            const Single zero = r.mtc1(r.gpr(0), 10);
            r.nop();  // c.le.s f8, f10
            if (r.branch(!(speed.value() <= zero.value()), kMovingDirectionState)) {
                call_on_actor(r, fn::velm_s24_move_turning, velm_s24_move_turning);
                break;
            }
            call_case(r, fn::velm_s24_turn_in_place, velm_s24_turn_in_place, kReturn);
            return;
        }
        case Case::speed:
            r.at(kSpeedState);
            call_case(r, fn::velm_s24_approach_speed, velm_s24_approach_speed, kReturn);
            return;
        case Case::fetch:
            r.at(kFetchState);
            call_case(r, fn::velm_s24_stop_and_play, velm_s24_stop_and_play, kReturn);
            return;
        case Case::idle_trick:
            r.at(kClosingState);
            call_case(r, fn::velm_s24_trick_then_idle, velm_s24_trick_then_idle, kReturn);
            return;
        case Case::trick:
            if (entry.character == 0) {
                r.at(kCharacter0Trick);
                if (!character_gate(r, 0, kReturn)) {
                    return;
                }
            } else {
                r.at(kCharacterTrick + kCharacterBlock * static_cast<std::uint32_t>(entry.character - 1));
                if (!character_gate(r, entry.character, kReturn)) {
                    return;
                }
                r.jump(kTrick);
            }
            block(r, routine, kTrick);
            call_case(r, fn::velm_s24_trick_then_state5, velm_s24_trick_then_state5, kReturn);
            return;
        case Case::rest:
            if (entry.character == 0) {
                r.at(kCharacter0RestState);
                if (!character_gate(r, 0, kReturn)) {
                    return;
                }
                r.jump(kRestState);
            } else {
                r.at(kCharacter5RestState);
                if (!character_gate(r, entry.character, kReturn)) {
                    return;
                }
            }
            block(r, routine, kRestState);
            call_case(r, fn::velm_s24_rest_step, velm_s24_rest_step, kReturn);
            return;
        case Case::coast:
            r.at(kCoastState);
            call_on_actor(r, fn::velm_s24_coast_to_stop, velm_s24_coast_to_stop);
            break;
        default:
            switch_error("velm_s24_mini_801C7B34", routine + kState + 0x20, kStateTable);
    }
    block(r, routine, entry.what == Case::direction ? kMovingDirectionState + 12 : kReturn);
    if (entry.what == Case::direction) {
        r.jump(kReturn);
    }
}

}  // namespace dispatcher

void velm_s24_mini_801C7B34(std::uint8_t* rdram, guest_context* ctx) {
    using namespace dispatcher;
    const std::uint32_t routine = fn::velm_s24_mini_801C7B34;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    r.frame(kFrame);
    r.save(reg::ra, 28);
    r.save(reg::s1, 24);
    r.save(reg::s0, 20);
    r.let(reg::s0, moved(r.gpr(reg::a0)));
    const Gpr actor = r.let(reg::s1, moved(r.gpr(reg::a1)));

    // 1. The command step, while the actor is idle; the recovery comes first unless the command
    // is the one that ends it.
    const Gpr step = r.lw(reg::t6, A::kStateStep, actor);
    const Gpr recovery = r.gpr(reg::t7);
    if (!r.branch(step.u32() != 0, kIdle, [&] { r.lw(reg::t7, A::kRecoveryCounter, actor); })) {
        if (!r.branch(recovery.u32() == 0, kCommand)) {
            const Gpr command = command_word(r, reg::t8);
            const Gpr get_up = r.li(reg::at, kGetUpCommand);
            if (!r.branch(command.u32() == get_up.u32(), kCommand)) {
                r.let(reg::a0, moved(r.gpr(reg::s0)));
                r.jal(fn::velm_s24_recover_step, velm_s24_recover_step, [&] { r.let(reg::a1, moved(actor)); });
            }
        }
        r.at(kCommand);
        r.call_hook(fn::velm_s24_recover_step, CallFlag::kept);
        command_step(r, routine);
    }

    // 2, 3. The idle counter and the state step.
    r.at(kIdle);
    idle_counter(r);
    state_step(r, routine);
    r.at(kReturn);
    r.reload(reg::ra, 28);
    r.reload(reg::s1, 24);
    r.reload(reg::s0, 20);
    r.ret([&] { r.release(kFrame); });
}
