// The players' steering, recorded (recording_steps.h). Every source ends in the same stick pair,
// so humans and computer players move by one dead zone, three speed levels and one heading rule.
#include "game/section28/player_steering.h"

#include "game/section00/controller_tables.h"
#include "game/section00/math.h"
#include "game/section00/object_parts.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section28/addresses.h"
#include "game/section28/computer_players.h"
#include "game/section28/player_actor.h"
#include "recording_steps.h"

#include <bit>

namespace s0 = game::section00;
using namespace game::section28;

namespace section28_steering {

constexpr std::int32_t kWorkOffset = static_cast<std::int32_t>(s0::velm_object_record::kWork);
constexpr std::int32_t kYaw = 0x10;
constexpr std::int32_t kSpeed = 0x00;
constexpr std::int32_t kHeading = 0x04;
constexpr std::int32_t kAction = 0x4C;
constexpr std::int32_t kHitPoints = 0xD0;
constexpr std::int32_t kStickX = 0x04;
constexpr std::int32_t kStickY = 0x08;
constexpr std::int32_t kComputer = 0x18;

constexpr std::int32_t kIdle = 0;
constexpr std::int32_t kRun = 1;
constexpr std::int32_t kThrow = 2;
constexpr std::int32_t kHit = 3;
constexpr std::int32_t kKnockedOut = 4;

constexpr float kDeadZone = 10.0f;
// A throw this far on gives way to the stick.
constexpr float kThrowSteerFrame = 24.0f;
constexpr float kMiddleReach = 30.0f;
constexpr float kFullReach = 60.0f;
constexpr float kSlowLevel = 6.0f;
constexpr float kMiddleLevel = 12.0f;
constexpr float kFastLevel = 18.0f;

// The script: the intro's walk from tick 25 down to 6, the finish's turn after tick 50 and its
// walk down to tick 11.
constexpr std::int32_t kIntroWalkFrom = 25;
constexpr std::int32_t kIntroWalkTo = 6;
constexpr float kIntroStep = 5.0f;
constexpr std::int32_t kFinishTurnAfter = 50;
constexpr std::int32_t kFinishWalkTo = 11;
constexpr float kFinishTurn = 100.0f;
constexpr float kFinishTurnY = -50.0f;
constexpr float kFinishWalkStep = -100.0f;

constexpr StoreTag kScriptStore{1, 0};
constexpr StoreTag kYawStore{2, 0};

// |value| > limit, tested as the two compares the game makes: value > limit, or value < -limit.
bool outside(float value, float limit) { return value > limit || value < -limit; }

}  // namespace section28_steering

// The speed level of the stick pair's length: 6 below 30, 12 below 60, 18 from there; none for a
// length that is not a number.
void velm_s28_stick_speed(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_steering;
    constexpr std::uint32_t routine = fn::velm_s28_stick_speed;
    constexpr std::uint32_t kMiddle = 0x50;
    constexpr std::uint32_t kFull = 0x70;
    constexpr std::uint32_t kNone = 0x7C;
    constexpr std::uint32_t kReturn = 0x80;
    constexpr std::int32_t kFrame = 24;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr state = r.gpr(reg::a0);
    r.frame(kFrame);
    r.save(reg::ra, 20);
    const Single x = r.lwc1(4, kStickX, state);
    const Single y = r.lwc1(6, kStickY, state);
    const Single xx = r.let(8, x * x);
    const Single yy = r.let(10, y * y);
    r.call(s0::fn::velm_sqrtf, velm_sqrtf, CallFlag::dropped, [&] { r.let(12, xx + yy); });
    const Single length = r.single(0);
    const Single nothing = r.mtc1(r.gpr(reg::zero), 2);
    const Single middle = float_constant(r, 16, kMiddleReach);
    r.nop();  // c.le.s f2, f0
    if (!r.branch(!(nothing.value() <= length.value()), kNone)) {
        r.nop();  // c.lt.s f0, f16
        if (!r.branch(!(length.value() < middle.value()), kMiddle)) {
            r.lui(reg::at, std::bit_cast<std::uint32_t>(kSlowLevel));
            r.jump(kReturn, [&] { r.mtc1(r.gpr(reg::at), 0); });
        } else {
            block(r, routine, kMiddle);
            const Single full = float_constant(r, 18, kFullReach);
            r.nop();  // c.lt.s f0, f18
            if (!r.branch(!(length.value() < full.value()), kFull)) {
                r.lui(reg::at, std::bit_cast<std::uint32_t>(kMiddleLevel));
                r.jump(kReturn, [&] { r.mtc1(r.gpr(reg::at), 0); });
            } else {
                block(r, routine, kFull);
                r.lui(reg::at, std::bit_cast<std::uint32_t>(kFastLevel));
                r.jump(kReturn, [&] { r.mtc1(r.gpr(reg::at), 0); });
            }
        }
    } else {
        block(r, routine, kNone);
        r.mtc1(r.gpr(reg::zero), 0);
    }
    block(r, routine, kReturn);
    r.reload(reg::ra, 20);
    r.ret([&] { r.release(kFrame); });
}

// Controller p's processed stick bytes into the pair.
void velm_s28_human_stick(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_steering;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s28_human_stick);
    const Gpr state = r.gpr(reg::a0);
    const Gpr controller = r.gpr(reg::a1);
    const auto stick_byte = [&](std::uint32_t table, unsigned rt, unsigned fs) {
        const Gpr high = r.lui(rt, mips::high(table));
        const Gpr entry = r.let(rt, high + controller);
        const Gpr value = r.lb(reg::t6, mips::low(table), entry);
        return r.let(fs + 2, to_single(r.mtc1_word(value, fs)));
    };
    r.swc1(stick_byte(s0::kPadStickX, reg::t7, 4), kStickX, state);
    const Single y = stick_byte(s0::kPadStickY, reg::t8, 8);
    r.ret([&] { r.swc1(y, kStickY, state); });
}

// The intro's walk-in and the finish's turn and walk, as stick input.
void velm_s28_scripted_stick(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_steering;
    constexpr std::uint32_t routine = fn::velm_s28_scripted_stick;
    constexpr std::uint32_t kIntro = 0x40;
    constexpr std::uint32_t kIntroWalk = 0x68;
    constexpr std::uint32_t kStepDown = 0xA4;
    constexpr std::uint32_t kStepSide = 0xA8;
    constexpr std::uint32_t kStepRight = 0x100;  // players 0 and 2
    constexpr std::uint32_t kStepLeft = 0x130;   // players 1 and 3
    constexpr std::uint32_t kStepY = 0x13C;
    constexpr std::uint32_t kIntroStill = 0x148;
    constexpr std::uint32_t kFinish = 0x164;
    constexpr std::uint32_t kFinishWalk = 0x1D8;
    constexpr std::uint32_t kFinishStill = 0x204;
    constexpr std::uint32_t kTurnLeft = 0x1BC;
    constexpr std::uint32_t kTurnY = 0x1C4;
    constexpr std::uint32_t kReturn = 0x218;
    constexpr std::int32_t kFrame = 32;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr zero = r.gpr(reg::zero);
    const Gpr other = r.gpr(reg::at);
    r.frame(kFrame);
    r.save(reg::ra, 28);
    r.save(reg::s2, 24);
    r.save(reg::s1, 20);
    r.save(reg::s0, 16);
    const Gpr state = r.let(reg::s0, moved(r.gpr(reg::a0)));
    const Gpr object = r.let(reg::s1, moved(r.gpr(reg::a1)));
    const Gpr player = r.let(reg::s2, moved(r.gpr(reg::a3)));
    const auto set_action = [&](std::int32_t action) {
        r.let(reg::a0, moved(object));
        r.call(fn::velm_s28_mini_801C5720, velm_s28_mini_801C5720, CallFlag::kept, [&] { r.li(reg::a1, action); });
    };
    const auto clear_pair = [&] {
        r.sw(zero, kStickX, state);
        r.sw(zero, kStickY, state);
    };
    const Gpr phase = r.lw(reg::t6, kPhase);
    const bool intro = r.branch(phase.u32() == 0, kIntro, [&] { r.li(reg::at, kPhaseFinish); });
    bool finish = false;
    if (!intro) {
        finish = r.branch(phase.u32() == other.u32(), kFinish);
        if (!finish) {
            block(r, routine, kIntro - 8);
            r.jump(kReturn);
        }
    }
    if (intro) {
        block(r, routine, kIntro);
        const Gpr timer = r.lh(reg::t7, kPhaseTimer);
        const Gpr waiting = r.unreported_result(reg::at, timer.s32() < kIntroWalkFrom + 1 ? 1 : 0);  // slti
        if (!r.branch(waiting.u32() != 0, kIntroWalk)) {
            // Before the walk: standing, the pair as it is.
            set_action(kIdle);
            block(r, routine, kIntroWalk - 8);
            r.jump(kReturn);
        } else {
            block(r, routine, kIntroWalk);
            const Gpr walking = r.unreported_result(reg::at, timer.s32() < kIntroWalkTo ? 1 : 0);  // slti
            if (r.branch(walking.u32() != 0, kIntroStill)) {
                block(r, routine, kIntroStill);
                set_action(kIdle);
                clear_pair();
                block(r, routine, kFinish - 8);
                r.jump(kReturn);
            } else {
                set_action(kRun);
                // The player's step: y down for players 0 and 1, up for 2 and 3, into f2; x right
                // for players 0 and 2, left for 1 and 3.
                const Single step = float_constant(r, 6, kIntroStep);
                const Single y = r.lwc1(8, kStickY, state);
                const Gpr upper = r.unreported_result(reg::t8, player.s32() < 2 ? 1 : 0);  // slti
                const Single x = r.single(4);
                if (!r.branch(upper.u32() == 0, kStepDown, [&] { r.lwc1(4, kStickX, state); })) {
                    r.let(2, y - step);
                    block(r, routine, kStepDown - 8);
                    r.jump(kStepSide);
                } else {
                    block(r, routine, kStepDown);
                    r.let(2, y + step);
                }
                block(r, routine, kStepSide);
                const Gpr odd = r.unreported_result(reg::t9, player.u32() & 1);  // andi
                if (!r.branch(odd.u32() != 0, kStepLeft)) {
                    r.jump(kStepRight);
                    r.swc1(r.let(0, x + step), kStickX, state, kScriptStore);
                    r.jump(kStepY);
                } else {
                    block(r, routine, kStepLeft);
                    r.swc1(r.let(4, x - step), kStickX, state, kScriptStore);
                    r.nop();
                }
                block(r, routine, kStepY);
                r.swc1(r.single(2), kStickY, state, kScriptStore);
                block(r, routine, kIntroStill - 8);
                r.jump(kReturn);
            }
        }
    }
    if (finish) {
        block(r, routine, kFinish);
        const Gpr work = r.lw(reg::t0, kWorkOffset, object);
        const Gpr left = r.lh(reg::t1, kHitPoints, work);
        if (!r.branch(left.s32() <= 0, kReturn)) {
            const Gpr timer = r.lh(reg::t2, kPhaseTimer);
            const Gpr turning = r.unreported_result(reg::at, timer.s32() < kFinishTurnAfter + 1 ? 1 : 0);  // slti
            if (!r.branch(turning.u32() != 0, kFinishWalk)) {
                set_action(kRun);
                const Single x = r.lwc1(4, kStickX, state);
                const Single turn = float_constant(r, 6, kFinishTurn);
                const Gpr odd = r.unreported_result(reg::t3, player.u32() & 1);  // andi
                if (!r.branch(odd.u32() != 0, kTurnLeft)) {
                    r.swc1(r.let(8, x + turn), kStickX, state);
                    block(r, routine, kTurnLeft - 8);
                    r.jump(kTurnY);
                } else {
                    block(r, routine, kTurnLeft);
                    r.swc1(r.let(8, x - turn), kStickX, state);
                }
                block(r, routine, kTurnY);
                r.swc1(float_constant(r, 10, kFinishTurnY), kStickY, state);
                block(r, routine, kFinishWalk - 8);
                r.jump(kReturn);
            } else {
                block(r, routine, kFinishWalk);
                const Gpr walking = r.unreported_result(reg::at, timer.s32() < kFinishWalkTo ? 1 : 0);  // slti
                if (!r.branch(walking.u32() != 0, kFinishStill)) {
                    r.sw(zero, kStickX, state);
                    const Single y = r.lwc1(4, kStickY, state);
                    const Single walk = float_constant(r, 6, kFinishWalkStep);
                    r.swc1(r.let(8, y + walk), kStickY, state);
                    block(r, routine, kFinishStill - 8);
                    r.jump(kReturn);
                } else {
                    block(r, routine, kFinishStill);
                    set_action(kIdle);
                    clear_pair();
                }
            }
        }
    }
    block(r, routine, kReturn);
    r.reload(reg::ra, 28);
    r.reload(reg::s2, 24);
    r.reload(reg::s1, 20);
    r.reload(reg::s0, 16);
    r.ret([&] { r.release(kFrame); });
}

// The stick pair of this tick, from its source, into speed, heading, facing and run or idle.
void velm_s28_player_steer(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_steering;
    constexpr std::uint32_t routine = fn::velm_s28_player_steer;
    constexpr std::uint32_t kHuman = 0x68;
    constexpr std::uint32_t kScripted = 0x78;
    constexpr std::uint32_t kFilled = 0x8C;
    constexpr std::uint32_t kFree = 0xD0;
    constexpr std::uint32_t kStill = 0x128;
    constexpr std::uint32_t kFaceLoad = 0x14C;
    constexpr std::uint32_t kFace = 0x1BC;
    constexpr std::uint32_t kReturn = 0x1C0;
    constexpr std::int32_t kFrame = 32;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr zero = r.gpr(reg::zero);
    const Gpr other = r.gpr(reg::at);
    r.frame(kFrame);
    r.save(reg::ra, 28);
    r.save(reg::s2, 24);
    r.save(reg::s1, 20);
    r.save(reg::s0, 16);
    const Gpr object = r.let(reg::s2, moved(r.gpr(reg::a0)));
    const Gpr state = r.let(reg::s0, moved(r.gpr(reg::a1)));
    const Gpr raised = r.let(reg::t6, r.gpr(reg::a2) << 16);
    const Gpr player = r.let(reg::s1, raised >> 16);
    const Gpr phase = r.lw(reg::t7, kPhase);
    const Gpr steered = r.unreported_result(reg::at, phase.s32() < kPhaseResults ? 1 : 0);  // slti
    bool done = r.branch(steered.u32() == 0, kReturn);
    if (!done) {
        // The pair from its source.
        const auto source_arguments = [&] {
            r.let(reg::a0, moved(state));
            r.let(reg::a1, moved(object));
            r.lw(reg::a2, kWorkOffset, object);
        };
        const Gpr play = r.li(reg::at, kPhasePlay);
        if (!r.branch(phase.u32() != play.u32(), kScripted)) {
            const Gpr computer = r.lh(reg::t8, kComputer, state);
            if (!r.branch(computer.u32() == 0, kHuman, [&] { r.let(reg::a0, moved(state)); })) {
                r.let(reg::a1, moved(object));
                r.lw(reg::a2, kWorkOffset, object);
                r.jal_at(fn::velm_s28_cpu_think, [&] { r.let(reg::a3, moved(player)); });
                r.call_hook(fn::velm_s28_cpu_think, CallFlag::kept);
                block(r, routine, kHuman - 8);
                r.jump(kFilled);
            } else {
                block(r, routine, kHuman);
                r.call(fn::velm_s28_human_stick, velm_s28_human_stick, CallFlag::kept,
                       [&] { r.let(reg::a1, moved(player)); });
                block(r, routine, kScripted - 8);
                r.jump(kFilled);
            }
        } else {
            block(r, routine, kScripted);
            source_arguments();
            r.call(fn::velm_s28_scripted_stick, velm_s28_scripted_stick, CallFlag::kept,
                   [&] { r.let(reg::a3, moved(player)); });
        }
        block(r, routine, kFilled);
        const Gpr work = r.lw(reg::t9, kWorkOffset, object);
        const Gpr action = r.lw(reg::t0, kAction, work);
        r.li(reg::at, kHit);
        done = r.branch(action.u32() == other.u32(), kReturn, [&] { r.li(reg::at, kKnockedOut); });
        if (!done) {
            done = r.branch(action.u32() == other.u32(), kReturn, [&] { r.li(reg::at, kThrow); });
        }
        if (!done && !r.branch(action.u32() != other.u32(), kFree)) {
            // A throw plays on until frame 24 has passed.
            r.let(reg::a0, moved(object));
            r.call(s0::fn::velm_object_part_get_anim_time, velm_object_part_get_anim_time, CallFlag::dropped,
                   [&] { r.let(reg::a1, moved(zero)); });
            const Single far = float_constant(r, 4, kThrowSteerFrame);
            r.nop();  // c.le.s f0, f4
            done = r.branch(r.single(0).value() <= far.value(), kReturn);
        }
        if (!done) {
            block(r, routine, kFree);
            const Single x = r.lwc1(6, kStickX, state);
            const Single y = r.lwc1(8, kStickY, state);
            const Single dead = float_constant(r, 10, kDeadZone);
            r.nop();  // the compares of |x| and |y| against the dead zone
            const bool moving = outside(x.value(), dead.value()) || outside(y.value(), dead.value());
            if (!r.branch(!moving, kStill)) {
                r.call(fn::velm_s28_stick_speed, velm_s28_stick_speed, CallFlag::kept,
                       [&] { r.let(reg::a0, moved(state)); });
                const Gpr moved_work = r.lw(reg::t1, kWorkOffset, object);
                r.swc1(r.single(0), kSpeed, moved_work);
                r.lwc1(12, kStickX, state);
                const Single down = r.lwc1(16, kStickY, state);
                r.call(s0::fn::velm_atan2_deg360, velm_atan2_deg360, CallFlag::dropped, [&] { r.let(14, -down); });
                const Gpr heading_work = r.lw(reg::t2, kWorkOffset, object);
                r.swc1(r.single(0), kHeading, heading_work);
                r.let(reg::a0, moved(object));
                r.call(fn::velm_s28_mini_801C5720, velm_s28_mini_801C5720, CallFlag::kept,
                       [&] { r.li(reg::a1, kRun); });
                block(r, routine, kStill - 8);
                r.jump(kFaceLoad);
            } else {
                block(r, routine, kStill);
                const Gpr still_work = r.lw(reg::t3, kWorkOffset, object);
                const Gpr still_action = r.lw(reg::t4, kAction, still_work);
                const Gpr throwing = r.li(reg::at, kThrow);
                if (!r.branch(still_action.u32() == throwing.u32(), kFaceLoad)) {
                    r.sw(zero, kSpeed, still_work);
                    r.let(reg::a0, moved(object));
                    r.call(fn::velm_s28_mini_801C5720, velm_s28_mini_801C5720, CallFlag::kept,
                           [&] { r.let(reg::a1, moved(zero)); });
                }
            }
            // The actor faces its heading.
            block(r, routine, kFaceLoad);
            const Gpr facing = r.lw(reg::t5, kWorkOffset, object);
            r.jump(kFace, [&] { r.lwc1(0, kHeading, facing); });
            block(r, routine, kFace);
            r.swc1(r.single(0), kYaw, object, kYawStore);
        }
    }
    block(r, routine, kReturn);
    r.reload(reg::ra, 28);
    r.reload(reg::s2, 24);
    r.reload(reg::s1, 20);
    r.reload(reg::s0, 16);
    r.ret([&] { r.release(kFrame); });
}
