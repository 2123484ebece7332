// The column stops. Time-up comes first in a player's step, so a press in the tick the time runs
// out finds every column stopped; a computer player waits out its cool-down and then stops the
// next column at the first tick in which its prediction for it equals its plan.
#include "game/section26/column_stops.h"

#include "game/section00/addresses.h"
#include "game/section00/random_angles.h"
#include "game/section00/rumble.h"
#include "game/section26/addresses.h"
#include "game/section26/cube_spin.h"
#include "osemu/os_records.h"
#include "recording_steps.h"

using namespace game::section26;

namespace column_stops {

namespace s0 = game::section00;
using game::recording::moved;
using Player = velm_s26_player_record;
using Record = s0::objects::velm_object_record;

constexpr std::int32_t kStopped = static_cast<std::int32_t>(Player::kStopped);
constexpr std::int32_t kComputer = static_cast<std::int32_t>(Player::kComputer);
constexpr std::int32_t kCoolDownField = static_cast<std::int32_t>(Player::kCoolDown);
constexpr std::int32_t kState = static_cast<std::int32_t>(Record::kState);
constexpr std::int32_t kRotationX = static_cast<std::int32_t>(Record::kRotation);
constexpr std::int32_t kAxisField = static_cast<std::int32_t>(velm_s26_cube_cell::kAxis);
constexpr std::int32_t kSpeedField = static_cast<std::int32_t>(velm_s26_cube_cell::kSpeed);

// The human stop's rumble: strength, length and count.
constexpr std::int32_t kRumble[3] = {4, 1, 1};

// The stopped count of the record in s1 raised by one: lh, addiu, sh.
void count_a_stop(RecordedRoutine& r, unsigned rt) {
    const Gpr record = r.gpr(reg::s1);
    Gpr count = r.lh(rt, kStopped, record);
    count = count + 1;
    r.sh(count, kStopped, record);
}

}  // namespace column_stops

void velm_s26_cpu_planned_count(std::uint8_t* rdram, guest_context* ctx) {
    using namespace column_stops;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s26_cpu_planned_count);
    const Gpr p = narrowed(r, reg::a0, r.gpr(reg::a0));
    const Gpr c = narrowed(r, reg::a1, r.gpr(reg::a1));
    r.let(reg::t6, p << 1);
    r.let(reg::t6, r.gpr(reg::t6) + p);
    const Gpr six_p = r.let(reg::t6, r.gpr(reg::t6) << 1);
    const Gpr two_c = r.let(reg::t7, c << 1);
    const Gpr offset = r.let(reg::t6, six_p + two_c);
    const Gpr entry = r.let(reg::at, r.lui(reg::at, mips::high(kCpuPlans)) + offset);
    r.ret([&] { r.lh(reg::v0, mips::low(kCpuPlans), entry); });
}

// A stop now lands the cube on the target when its axis angle lies 1 to 89 degrees before the
// target angle in its spin direction, or on it exactly (locals: the target angle at 20(sp), the
// window's ends at 24(sp) and 28(sp)).
void velm_s26_cpu_cube_would_match(std::uint8_t* rdram, guest_context* ctx) {
    using namespace column_stops;
    constexpr std::int32_t kFrame = 48;
    constexpr std::uint32_t kRowY = 0xAC;
    constexpr std::uint32_t kHaveRow = 0xB0;
    constexpr std::uint32_t kBelow = 0x108;
    constexpr std::uint32_t kCompare = 0x138;
    constexpr std::uint32_t kAxisBlocks[4] = {0x150, 0x168, 0x174, 0x178};
    constexpr std::uint32_t kExact = 0x1A0;
    constexpr std::uint32_t kZero = 0x1B8;
    constexpr std::uint32_t kReturn = 0x1BC;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s26_cpu_cube_would_match);
    const SavedRegisters saved = {{reg::ra, 44}, {reg::s0, 40}, {reg::s1, 36}};
    open_frame(r, kFrame, saved);
    const Gpr sp = r.gpr(reg::sp);
    const Gpr p = r.gpr(reg::a0);
    const Gpr c = r.gpr(reg::a1);
    const Gpr row = r.gpr(reg::a2);
    const Gpr object = object_record_at(r, reg::s0, reg::t9, cube_slot_of(r, reg::t6, reg::t7, p, c, row));
    const Gpr cell = cube_cell_of(r, reg::s1, reg::t5, p, c, row);
    bool matches = false;
    const Gpr state = r.lw(reg::t6, kState, object);
    if (!r.branch(state.u32() == 0, kZero)) {
        const Gpr target = target_row_of(r, reg::t0, reg::t1);
        const Gpr axis = r.lh(reg::t2, kAxisField, cell);
        if (!r.branch(axis.u32() != 0, kRowY)) {
            r.lh(reg::t3, 0, target);
            r.jump(kHaveRow);
        } else {
            r.at(kRowY);
            r.lh(reg::t3, 2, target);
        }
        r.at(kHaveRow);
        to_float(r, 12, r.gpr(reg::t3));
        r.mtc1(r.gpr(reg::zero), 14);
        r.call(s0::fn::velm_angle_add_wrap360, velm_angle_add_wrap360, CallFlag::dropped);
        r.swc1(r.single(0), 20, sp);
        const auto window_end = [&](float offset, std::int32_t local) {
            r.lwc1(12, 20, sp);
            float_constant(r, 14, offset);
            r.call(s0::fn::velm_angle_add_wrap360, velm_angle_add_wrap360, CallFlag::dropped);
            return local;
        };
        const Gpr speed = r.lh(reg::t4, kSpeedField, cell);
        if (!r.branch(speed.s32() <= 0, kBelow)) {
            r.swc1(r.single(0), window_end(-kWindowFar, 24), sp);
            const std::int32_t hi = window_end(-kWindowNear, 28);
            r.jump(kCompare, [&] { r.swc1(r.single(0), hi, sp); });
        } else {
            r.at(kBelow);
            r.swc1(r.single(0), window_end(kWindowNear, 24), sp);
            r.swc1(r.single(0), window_end(kWindowFar, 28), sp);
            pad_to(r, fn::velm_s26_cpu_cube_would_match, kCompare);
        }
        r.at(kCompare);
        load_axis_angle(r, 2, cell, object, reg::t5, reg::t6, kAxisBlocks);
        r.at(kAxisBlocks[3]);
        const float a = r.single(2).value();
        const float lo = r.lwc1(4, 24, sp).value();
        r.unreported([] {});  // c.le.s f4, f2
        bool inside = !r.branch(!(lo <= a), kExact);
        if (inside) {
            const float hi = r.lwc1(6, 28, sp).value();
            r.unreported([] {});  // c.le.s f2, f6
            inside = !r.branch(!(a <= hi), kExact);
        }
        if (inside) {
            r.jump(kReturn, [&] { r.li(reg::v0, 1); });
            matches = true;
        } else {
            r.at(kExact);
            const float t = r.lwc1(8, 20, sp).value();
            r.unreported([] {});  // c.eq.s f2, f8
            if (!r.branch(a != t, kZero)) {
                r.jump(kReturn, [&] { r.li(reg::v0, 1); });
                matches = true;
            }
        }
    }
    if (!matches) {
        r.at(kZero);
        r.let(reg::v0, moved(r.gpr(reg::zero)));
    }
    r.at(kReturn);
    close_frame(r, kFrame, saved);
}

// The column is ready when as many of its three cubes are predicted to land on the target as
// the plan says.
void velm_s26_cpu_column_ready(std::uint8_t* rdram, guest_context* ctx) {
    using namespace column_stops;
    constexpr std::int32_t kFrame = 40;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s26_cpu_column_ready);
    const SavedRegisters saved = {{reg::ra, 36}, {reg::s0, 32}, {reg::s1, 28}, {reg::s2, 24}, {reg::s3, 20}};
    open_frame(r, kFrame, saved);
    const Gpr p = r.let(reg::s0, moved(r.gpr(reg::a0)));
    const Gpr c = r.let(reg::s1, moved(r.gpr(reg::a1)));
    const Gpr plan = narrowed(r, reg::s2, r.gpr(reg::a2));
    Gpr sum = r.let(reg::s3, moved(r.gpr(reg::zero)));
    for (std::int32_t row = 0; row < kRows; ++row) {
        r.let(reg::a0, moved(p));
        r.let(reg::a1, moved(c));
        r.call(fn::velm_s26_cpu_cube_would_match, velm_s26_cpu_cube_would_match, CallFlag::kept,
               [&] { r.li(reg::a2, row); });
        const Gpr match = narrowed(r, reg::v0, r.gpr(reg::v0));
        sum = sum + match;
    }
    narrowed(r, reg::s3, sum);
    constexpr std::uint32_t kReturn = 4 * 37;
    if (!r.branch(sum.u32() != plan.u32(), kReturn, [&] { r.let(reg::v0, moved(r.gpr(reg::zero))); })) {
        r.li(reg::v0, 1);
    }
    pad_to(r, fn::velm_s26_cpu_column_ready, kReturn);
    close_frame(r, kFrame, saved);
}

void velm_s26_player_stop_input(std::uint8_t* rdram, guest_context* ctx) {
    using namespace column_stops;
    constexpr std::uint32_t routine = fn::velm_s26_player_stop_input;
    constexpr std::int32_t kFrame = 32;
    constexpr std::uint32_t kTimeUpSound = 0x70;
    constexpr std::uint32_t kHuman = 0x78;
    constexpr std::uint32_t kHumanSound = 0xD0;
    constexpr std::uint32_t kComputerStep = 0xF0;
    constexpr std::uint32_t kComputerSound = 0x16C;
    constexpr std::uint32_t kReturn = 0x174;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const SavedRegisters saved = {{reg::ra, 28}, {reg::s0, 24}, {reg::s1, 20}};
    open_frame(r, kFrame, saved);
    const Gpr p = narrowed(r, reg::s0, r.gpr(reg::a0));
    const Gpr record = player_record_of(r, reg::s1, reg::t6, p);

    // The time is up: every column counts as stopped, with the stop sound the first time.
    const Gpr left = r.lh(reg::t7, kPhaseCountdown);
    if (!r.branch(left.s32() > 0, kHuman)) {
        const Gpr stopped = r.lh(reg::t8, kStopped, record);
        if (!branch_if(r, stopped.s32() >= kTimeUpStops, kTimeUpSound)) {
            play_effect_at_level(r, routine, kStopSound);
        } else {
            r.call_hook(s0::fn::velm_sound_set_channel_param, CallFlag::dropped);
        }
        r.sh(r.li(reg::t9, kTimeUpStops), kStopped, record);
    }

    r.at(kHuman);
    const Gpr computer = r.lh(reg::t0, kComputer, record);
    if (!r.branch(computer.u32() != 0, kComputerStep)) {
        const Gpr offset = r.let(reg::t1, p << 1);
        const Gpr pressed = r.lhu(reg::t2, mips::low(s0::kPadNewlyPressed),
                                  r.let(reg::at, r.lui(reg::at, mips::high(s0::kPadNewlyPressed)) + offset));
        const bool stop_button = (pressed.u32() & (osemu::kContButtonA | osemu::kContButtonB)) != 0;
        r.unreported_result(reg::t3, pressed.u32() & (osemu::kContButtonA | osemu::kContButtonB));  // andi
        if (!r.branch(!stop_button, kComputerStep)) {
            const Gpr stopped = r.lh(reg::t4, kStopped, record);
            if (!branch_if(r, stopped.s32() >= kColumns, kComputerStep)) {
                play_effect_at_level(r, routine, kStopSound);
                pad_to(r, routine, kHumanSound);
                r.let(reg::a0, moved(p));
                r.li(reg::a1, kRumble[0]);
                r.li(reg::a2, kRumble[1]);
                r.call(s0::fn::velm_rumble_start, velm_rumble_start, CallFlag::dropped,
                       [&] { r.li(reg::a3, kRumble[2]); });
                count_a_stop(r, reg::t5);
            }
        }
    }

    r.at(kComputerStep);
    const Gpr cpu = r.lh(reg::t6, kComputer, record);
    bool stops = !r.branch(cpu.s32() <= 0, kReturn);
    if (stops) {
        const Gpr cool = r.lh(reg::t7, kCoolDownField, record);
        stops = !r.branch(cool.u32() != 0, kReturn);
    }
    if (stops) {
        const Gpr column = r.lh(reg::a1, kStopped, record);
        stops = !branch_if(r, column.s32() >= kColumns, kReturn);
    }
    if (stops) {
        r.let(reg::a0, moved(p));
        r.call(fn::velm_s26_cpu_planned_count, velm_s26_cpu_planned_count, CallFlag::dropped);
        r.let(reg::a0, moved(p));
        r.lh(reg::a1, kStopped, record);
        r.call(fn::velm_s26_cpu_column_ready, velm_s26_cpu_column_ready, CallFlag::kept,
               [&] { r.let(reg::a2, moved(r.gpr(reg::v0))); });
        r.li(reg::at, 1);
        if (!r.branch(r.gpr(reg::v0).u32() != 1, kReturn)) {
            count_a_stop(r, reg::t8);
            play_effect_at_level(r, routine, kStopSound);
            pad_to(r, routine, kComputerSound);
            r.sh(r.li(reg::t9, kCpuCoolDown), kCoolDownField, record);
        }
    }
    r.at(kReturn);
    close_frame(r, kFrame, saved);
}
