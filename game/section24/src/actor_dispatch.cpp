// The actor's tick by phase. In play the second controller's buttons give commands (B lays the
// actor down), the behaviour mode picks the command states, the lying down or the lying; after
// play the actor brakes, then turns to direction 1. Whatever the phase, the actor then moves, the
// view follows it, its animations advance and it picks up what it reaches.
#include "game/section24/actor_dispatch.h"

#include "game/section00/addresses.h"
#include "game/section00/object_parts.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/addresses.h"
#include "game/section24/actor_motion.h"
#include "game/section24/actor_movement.h"
#include "game/section24/actor_record.h"
#include "game/section24/actor_states.h"
#include "game/section24/command_dispatch.h"
#include "game/section24/command_input.h"
#include "game/section24/item_pickup.h"
#include "osemu/os_records.h"
#include "recorded.h"

namespace mips = formats::mips;
namespace s0 = game::section00;
namespace s3 = game::section03;
using namespace game::section24;
using game::recording::jump_table;

namespace actor_tick {

using A = velm_s24_actor;

constexpr std::int32_t kFrame = 32;
constexpr std::uint32_t kFaceSpritePart = 2;

void enter(RecordedRoutine& r) {
    r.frame(kFrame);
    r.save(reg::ra, 28);
    r.save(reg::s1, 24);
    r.save(reg::s0, 20);
}
void leave(RecordedRoutine& r) {
    r.reload(reg::ra, 28);
    r.reload(reg::s1, 24);
    r.reload(reg::s0, 20);
    r.ret([&] { r.release(kFrame); });
}
// s1 := the actor record: lui s1, high; addiu s1, s1, low.
Gpr actor_record(RecordedRoutine& r) {
    const Gpr high = r.lui(reg::s1, mips::high(kActorRecord));
    return r.let(reg::s1, high + mips::low(kActorRecord));
}
// move a0, s0; jal; move a1, s1: a routine of the section on the object and the record.
void on_actor(RecordedRoutine& r, std::uint32_t callee, guest_func function) {
    r.let(reg::a0, moved(r.gpr(reg::s0)));
    r.call(callee, function, CallFlag::kept, [&] { r.let(reg::a1, moved(r.gpr(reg::s1))); });
}
// The same with a0 already the object: the jal, move a1, s1 in its delay slot.
void on_actor_from_a0(RecordedRoutine& r, std::uint32_t callee, guest_func function) {
    r.call(callee, function, CallFlag::kept, [&] { r.let(reg::a1, moved(r.gpr(reg::s1))); });
}
// li a1, 2; lui a2, high; jal velm_object_part_start_sprite_anim; addiu a2, a2, low.
void start_face(RecordedRoutine& r, std::uint32_t script) {
    r.li(reg::a1, kFaceSpritePart);
    const Gpr high = r.lui(reg::a2, mips::high(script));
    r.call(s0::fn::velm_object_part_start_sprite_anim, get_function(s0::fn::velm_object_part_start_sprite_anim),
           CallFlag::dropped, [&] { r.let(reg::a2, high + mips::low(script)); });
}

}  // namespace actor_tick

void velm_s24_actor_play_step(std::uint8_t* rdram, guest_context* ctx) {
    using namespace actor_tick;
    constexpr std::uint32_t kMode = 0x40;
    constexpr std::uint32_t kNotNormal = 0x70;
    constexpr std::uint32_t kLying = 0xA0;
    constexpr std::uint32_t kMotion = 0xA8;
    const std::uint32_t routine = fn::velm_s24_actor_play_step;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    enter(r);
    const Gpr object = r.let(reg::s0, moved(r.gpr(reg::a1)));
    const Gpr actor = actor_record(r);
    r.let(reg::a2, moved(actor));
    r.call(fn::velm_s24_read_pad_command, velm_s24_read_pad_command, CallFlag::kept,
           [&] { r.let(reg::a1, moved(object)); });

    // B lays the actor down; the mode is read after it, so the same step enters the lying pose.
    const Gpr pressed = r.lhu(reg::t6, s0::kPadNewlyPressed + 2 * kCommandController);
    const Gpr b = r.unreported_result(reg::t7, pressed.u32() & osemu::kContButtonB);  // andi
    const Gpr one = r.gpr(reg::t8);
    if (!r.branch(b.u32() == 0, kMode, [&] { r.li(reg::t8, 1); })) {
        r.sw(one, A::kBehaviourMode, actor);
    }
    r.at(kMode);
    const Gpr mode = r.lw(reg::t9, A::kBehaviourMode, actor);
    if (!r.branch(mode.u32() != 0, kNotNormal, [&] { r.let(reg::a0, moved(object)); })) {
        start_face(r, kNormalFace);
        on_actor(r, fn::velm_s24_mini_801C7B34, velm_s24_mini_801C7B34);
        r.jump(kMotion + 4, [&] { r.let(reg::a0, moved(object)); });
    } else {
        const Gpr lying_down = r.li(reg::at, 1);
        if (!r.branch(mode.u32() != lying_down.u32(), kLying)) {
            start_face(r, kLyingDownFace);
            on_actor(r, fn::velm_s24_enter_rest, velm_s24_enter_rest);
            r.jump(kMotion + 4, [&] { r.let(reg::a0, moved(object)); });
        } else {
            on_actor_from_a0(r, fn::velm_s24_rest_step, velm_s24_rest_step);
            block(r, routine, kMotion);
            r.let(reg::a0, moved(object));
        }
    }
    r.at(kMotion + 4);
    on_actor_from_a0(r, fn::velm_s24_actor_motion_update, velm_s24_actor_motion_update);
    r.call(fn::velm_s24_clear_command, velm_s24_clear_command, CallFlag::kept);
    leave(r);
}

void velm_s24_actor_stop_step(std::uint8_t* rdram, guest_context* ctx) {
    using namespace actor_tick;
    constexpr std::int32_t kFacingCommand = 1;
    constexpr std::uint32_t kMoving = 0x58;
    constexpr std::uint32_t kMotion = 0x70;
    const std::uint32_t routine = fn::velm_s24_actor_stop_step;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    enter(r);
    const Gpr object = r.let(reg::s0, moved(r.gpr(reg::a1)));
    const Gpr actor = actor_record(r);
    const Single speed = r.lwc1(4, A::kSpeed, actor);
    const Single zero = r.mtc1(r.gpr(0), 6);
    r.nop();  // c.eq.s f4, f6
    const Gpr facing = r.gpr(reg::t6);
    if (!r.branch(!(speed.value() == zero.value()), kMoving, [&] { r.li(reg::t6, kFacingCommand); })) {
        // Standing: turn on the spot to direction 1.
        r.sw(facing, kCommandWord);
        on_actor(r, fn::velm_s24_accept_direction, velm_s24_accept_direction);
        on_actor(r, fn::velm_s24_turn_in_place, velm_s24_turn_in_place);
        r.jump(kMotion + 4, [&] { r.let(reg::a0, moved(object)); });
    } else {
        on_actor(r, fn::velm_s24_accept_action, velm_s24_accept_action);
        on_actor(r, fn::velm_s24_coast_to_stop, velm_s24_coast_to_stop);
        block(r, routine, kMotion);
        r.let(reg::a0, moved(object));
    }
    r.at(kMotion + 4);
    on_actor_from_a0(r, fn::velm_s24_actor_motion_update, velm_s24_actor_motion_update);
    leave(r);
}

void velm_s24_check_goal(std::uint8_t* rdram, guest_context* ctx) {
    constexpr std::uint32_t kReturn = 0x20;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s24_check_goal);
    const Gpr gone = r.lw(reg::t6, velm_s24_actor::kGone, r.gpr(reg::a1));
    const Gpr goal = r.lw(reg::t7, kGoalCount);
    const bool short_of_goal = gone.s32() < goal.s32();
    r.unreported_result(reg::at, short_of_goal ? 1 : 0);  // slt at, t6, t7
    if (!r.branch(short_of_goal, kReturn)) {
        r.sw(r.gpr(0), kPhaseTimer);
    }
    r.at(kReturn);
    r.ret();
}

namespace dispatcher_tick {

using namespace actor_tick;

constexpr std::uint32_t kPhaseTable = 0x801CA300;
constexpr std::uint32_t kPhaseCount = 6;
constexpr std::uint32_t kPlay = 0x60;
constexpr std::uint32_t kStop = 0x80;
constexpr std::uint32_t kResult = 0x094;
constexpr std::uint32_t kFreeze = 0xA8;
constexpr std::uint32_t kJoin = 0xB8;
constexpr std::uint32_t kAnimationStep = 0x40400000;  // 3.0 frames a tick, as float bits

// The phase's step from its block, then b past the join's first word with a0 the object.
void phase_step(RecordedRoutine& r, std::int32_t phase) {
    const Gpr object = r.gpr(reg::s0);
    const Gpr zero = r.gpr(0);
    switch (phase) {
        case 2:
            r.at(kPlay);
            r.let(reg::a0, moved(zero));
            r.call(fn::velm_s24_actor_play_step, velm_s24_actor_play_step, CallFlag::kept,
                   [&] { r.let(reg::a1, moved(object)); });
            on_actor(r, fn::velm_s24_check_goal, velm_s24_check_goal);
            break;
        case 3:
            r.at(kStop);
            r.let(reg::a0, moved(zero));
            r.call(fn::velm_s24_actor_stop_step, velm_s24_actor_stop_step, CallFlag::kept,
                   [&] { r.let(reg::a1, moved(object)); });
            break;
        case 4:
            r.at(kResult);
            r.let(reg::a0, moved(zero));
            r.call(fn::velm_s24_mini_801C8164, velm_s24_mini_801C8164, CallFlag::kept,
                   [&] { r.let(reg::a1, moved(object)); });
            break;
        default:
            return;
    }
    r.jump(kJoin + 4, [&] { r.let(reg::a0, moved(object)); });
}

}  // namespace dispatcher_tick

void velm_s24_mini_801C8BA8(std::uint8_t* rdram, guest_context* ctx) {
    using namespace dispatcher_tick;
    const std::uint32_t routine = fn::velm_s24_mini_801C8BA8;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    enter(r);
    // 1. The object of the slot: the array + 204 × slot, as 3 × slot, × 17, × 4.
    const Gpr slot = r.gpr(reg::a0);
    const Gpr twice = r.let(reg::t6, slot << 1);
    const Gpr thrice = r.let(reg::t6, twice + slot);
    const Gpr times48 = r.let(reg::t7, thrice << 4);
    const Gpr times51 = r.let(reg::t7, times48 + thrice);
    const Gpr offset = r.let(reg::t7, times51 << 2);
    const Gpr array = r.let(reg::t8, r.lui(reg::t8, mips::high(s0::objects::kArray)) + mips::low(s0::objects::kArray));
    const Gpr object = r.let(reg::s0, offset + array);
    [[maybe_unused]] const Gpr actor = actor_record(r);

    // 2. The phase's step; phases 0 and 1 and a phase past the table take the join at once.
    const Gpr phase = r.lw(reg::t9, kPhase);
    const std::int32_t p = phase.s32();
    const bool inside = jump_table(r, phase, kPhaseCount, kPhaseTable, kJoin, reg::t0);
    bool joined_by_branch = true;
    if (inside && p >= 2 && p <= 4) {
        phase_step(r, p);
        joined_by_branch = false;
    } else if (inside && p == 5) {
        // The frozen pose: the model's animation stops advancing.
        r.at(kFreeze);
        r.let(reg::a0, moved(object));
        r.let(reg::a1, moved(r.gpr(0)));
        r.jal(s0::fn::velm_object_part_set_anim_paused, get_function(s0::fn::velm_object_part_set_anim_paused),
              [&] { r.li(reg::a2, 1); });
        block(r, routine, kJoin);
    } else {
        r.at(kJoin);
    }
    // The return point of the freeze's call: every path but phases 2-4 passes its hook.
    if (joined_by_branch) {
        r.call_hook(s0::fn::velm_object_part_set_anim_paused, CallFlag::dropped);
        r.let(reg::a0, moved(object));
    }

    // 3-7. In every phase: the move, the view point, the animations and the pickup.
    on_actor_from_a0(r, fn::velm_s24_actor_move, velm_s24_actor_move);
    for (std::int32_t axis = 0; axis < 3; ++axis) {
        const Single at = r.lwc1(4 + 2 * static_cast<unsigned>(axis), kXOffset + 4 * axis, object);
        r.swc1(at, s3::kViewPoint[static_cast<std::size_t>(axis)], kMotionStore);
    }
    r.let(reg::a0, moved(object));
    r.let(reg::a1, moved(r.gpr(0)));
    r.call(s0::fn::velm_object_part_advance_anim, get_function(s0::fn::velm_object_part_advance_anim),
           CallFlag::dropped, [&] { r.lui(reg::a2, kAnimationStep); });
    r.let(reg::a0, moved(object));
    r.call(s0::fn::velm_object_part_sprite_anim_step, get_function(s0::fn::velm_object_part_sprite_anim_step),
           CallFlag::dropped, [&] { r.li(reg::a1, static_cast<std::int32_t>(kFaceSpritePart)); });
    on_actor(r, fn::velm_s24_collect_items, velm_s24_collect_items);
    leave(r);
}
