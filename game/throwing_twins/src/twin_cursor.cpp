// The cursor step both twins run, recorded (game/minigame_recording.h): a move under way counts
// its distance down; an idle cursor reads the stick, and a push past 60 starts a move of 40 along
// one axis (x first on a diagonal, after a draw of the generator that always answers 0) when its
// target lies strictly inside the window. Every call then adds the steps to the point.
#include "game/throwing_twins/twin_cursor.h"

#include "game/section00/controller_tables.h"
#include "game/section00/random_angles.h"
#include "game/throwing_twins/twin_steps.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"

#include <bit>

namespace s0 = game::section00;

namespace game::twin_throwing {

namespace twin_cursor_steps {

constexpr std::int32_t kThreshold = 60;
constexpr float kStepFactor = 0.25f;

// One axis of a move: the candidate from the point's truncated coordinate, the window test and,
// inside, the move's distance and its step per call. Laid out from `start`; every path leaves
// for `done`.
struct AxisMove {
    std::int32_t coordinate;  // 0 x, 4 y of the point
    unsigned centre;          // the window centre's register
    const Gpr& distance;
    std::int32_t step;
};

void move_along(RecordedRoutine& r, const CursorStepLayout& layout, const Gpr& record, const AxisMove& axis,
                std::uint32_t done) {
    const Gpr point = r.gpr(layout.point);
    const Single at = r.lwc1(4, axis.coordinate, point);
    const recording::FloatWord whole = r.let(6, recording::truncated(at));
    Gpr candidate = r.mfc1(reg::t0, whole);
    candidate = candidate << 16;
    candidate = candidate >> 16;
    candidate = candidate + axis.distance;
    const recording::FloatWord as_word = r.mtc1_word(candidate, 8);
    const Single target = r.let(10, recording::to_single(as_word));
    const Single centre = r.single(axis.centre);
    Single low = float_constant(r, 16, layout.below);
    low = centre - low;
    const bool above_low = low.value() < target.value();
    r.unreported([] {});  // c.lt.s $f16, $f10
    if (r.branch(!above_low, done)) {
        return;
    }
    Single high = float_constant(r, 18, layout.above);
    high = centre + high;
    const bool below_high = target.value() < high.value();
    r.unreported([] {});  // c.lt.s $f10, $f18
    if (r.branch(!below_high, done)) {
        return;
    }
    r.sh(axis.distance, layout.remaining, record);
    const recording::FloatWord distance_word = r.mtc1_word(axis.distance, 4);
    Single scaled = r.let(4, recording::to_single(distance_word));
    const Single factor = float_constant(r, 6, kStepFactor);
    scaled = scaled * factor;
    const recording::FloatWord step = r.let(8, recording::truncated(scaled));
    const Gpr step_bits = r.mfc1(reg::t1, step);
    r.jump(done, [&] { r.sh(step_bits, axis.step, record); });
}

// 40 times a direction of -1, 0 or 1, as a signed halfword: (d << 3) + (d << 5).
Gpr start_distance(RecordedRoutine& r, unsigned rd, unsigned low, unsigned high, const Gpr& direction) {
    const Gpr eight = r.let(low, direction << 3);
    const Gpr thirty_two = r.let(high, direction << 5);
    Gpr forty = r.let(low, eight + thirty_two);
    forty = forty << 16;
    return r.let(rd, forty >> 16);
}

}  // namespace twin_cursor_steps

using namespace twin_cursor_steps;

void cursor_step(std::uint8_t* rdram, guest_context* ctx, const CursorStepLayout& layout) {
    constexpr std::int32_t kFrame = 40;
    constexpr std::uint32_t kByY = 0x60;
    constexpr std::uint32_t kIdle = 0x70;
    constexpr std::uint32_t kXNotPlus = 0xAC;
    constexpr std::uint32_t kXDone = 0xBC;
    constexpr std::uint32_t kYNotPlus = 0xCC;
    constexpr std::uint32_t kYDone = 0xDC;
    constexpr std::uint32_t kPushed = 0xF0;
    constexpr std::uint32_t kOneAxis = 0x10C;
    constexpr std::uint32_t kAxisBlock = 0x78;
    const std::uint32_t window_end = kOneAxis + (layout.per_player ? 0x1C : 0x0C);
    const std::uint32_t along_y = window_end + 0x30 + kAxisBlock;
    const std::uint32_t apply = layout.x_site - 0x14;
    const std::uint32_t back = layout.y_site + 4;
    const std::uint32_t routine = layout.routine;
    RecordedRoutine r{rdram, ctx, layout.rom, routine};
    const Gpr zero = r.gpr(reg::zero);
    r.frame(kFrame);
    r.save(reg::ra, 36);
    r.save(layout.point, 32);
    r.save(reg::s2, 28);
    r.save(reg::s1, 24);
    r.save(reg::s0, 20);
    const Gpr raised = r.let(reg::t6, r.gpr(reg::a0) << 16);
    const Gpr player = r.let(reg::s1, raised >> 16);
    r.let(layout.point, moved(r.gpr(reg::a1)));
    const Gpr part_a = r.let(reg::t7, player << layout.shift_a);
    const Gpr part_b = r.let(reg::t8, player << layout.shift_b);
    const Gpr offset = r.let(reg::t7, part_a + part_b);
    const Gpr records_high = r.lui(reg::s0, mips::high(layout.records));
    const Gpr records_at = r.let(reg::s0, records_high + offset);
    const Gpr record = r.let(reg::s0, records_at + mips::low(layout.records));

    [&] {
        // A move under way counts down by whichever step it has.
        const Gpr remaining = r.lh(reg::t9, layout.remaining, record);
        if (!r.branch(remaining.u32() == 0, kIdle)) {
            const Gpr step_x = r.lh(reg::t0, layout.step_x, record);
            unsigned step = reg::t0;
            if (r.branch(step_x.u32() == 0, kByY)) {
                step = r.lh(reg::t2, layout.step_y, record).number();
            }
            const Gpr left = r.unreported_result(reg::t1, remaining.u32() - r.gpr(step).u32());  // subu
            r.jump(apply, [&] { r.sh(left, layout.remaining, record); });
            return;
        }
        r.sh(zero, layout.remaining, record);
        r.sh(zero, layout.step_x, record);
        r.sh(zero, layout.step_y, record);
        const Gpr stick_x_at = r.lui(reg::t3, mips::high(s0::kPadStickX));
        const Gpr stick_x_of = r.let(reg::t3, stick_x_at + player);
        const Gpr stick_x = r.lb(reg::t3, mips::low(s0::kPadStickX), stick_x_of);
        const Gpr stick_y_at = r.lui(reg::t4, mips::high(s0::kPadStickY));
        const Gpr stick_y_of = r.let(reg::t4, stick_y_at + player);
        const Gpr stick_y = r.lb(reg::t4, mips::low(s0::kPadStickY), stick_y_of);
        const Gpr direction_x = r.let(reg::a2, moved(zero));
        const Gpr direction_y = r.let(reg::a3, moved(zero));
        const auto direction = [&](const Gpr& stick, const Gpr& into, std::uint32_t not_plus, std::uint32_t done) {
            const Gpr small = r.unreported_result(reg::at, stick.s32() < kThreshold + 1 ? 1 : 0);  // slti
            if (!r.branch(small.u32() != 0, not_plus)) {
                r.li(into.number(), 1);
            }
            block(r, routine, not_plus);
            const Gpr negative = r.unreported_result(reg::at, stick.s32() < -kThreshold ? 1 : 0);  // slti
            if (!r.branch(negative.u32() == 0, done)) {
                r.li(into.number(), -1);
            }
            block(r, routine, done);
        };
        direction(stick_x, direction_x, kXNotPlus, kXDone);
        direction(stick_y, direction_y, kYNotPlus, kYDone);
        const Gpr pushed = r.let(reg::t5, direction_x | direction_y);
        if (!r.branch(pushed.u32() != 0, kPushed)) {
            r.jump(back);
            return;
        }
        // A diagonal push moves along x; the draw between stays in the generator's sequence.
        if (!r.branch(direction_x.u32() == 0, kOneAxis) && !r.branch(direction_y.u32() == 0, kOneAxis)) {
            r.call(s0::fn::velm_random_below, velm_random_below, CallFlag::dropped, [&] { r.li(reg::a0, 1); });
            r.let(reg::a3, moved(zero));
        }
        block(r, routine, kOneAxis);
        if (layout.per_player) {
            const Gpr four = r.let(reg::t1, player << 2);
            const Gpr eight = r.let(reg::t2, player << 3);
            const Gpr twelve = r.let(reg::t1, four + eight);
            const Gpr centres_high = r.lui(reg::t3, mips::high(layout.centres));
            const Gpr centre = r.let(reg::t3, centres_high + twelve);
            r.lwc1(14, mips::low(layout.centres), centre);
            r.lwc1(2, mips::low(layout.centres) + 4, centre);
        } else {
            const Gpr centre = r.lui(reg::t3, mips::high(layout.centres));
            r.lwc1(14, mips::low(layout.centres), centre);
            r.lwc1(2, mips::low(layout.centres) + 4, centre);
        }
        block(r, routine, window_end);
        const Gpr distance_x = start_distance(r, reg::s2, reg::t6, reg::t7, r.gpr(reg::a2));
        const Gpr distance_y = start_distance(r, reg::v1, reg::t8, reg::t9, r.gpr(reg::a3));
        if (!r.branch(distance_x.u32() == 0, along_y)) {
            move_along(r, layout, record, {0, 14, distance_x, layout.step_x}, apply);
        } else {
            move_along(r, layout, record, {4, 2, distance_y, layout.step_y}, apply);
        }
    }();

    if (r.address() == routine + apply) {
        const auto add_step = [&](std::int32_t step_field, std::int32_t coordinate, unsigned scratch, unsigned word,
                                  unsigned as_float, unsigned at_point, std::uint32_t site) {
            const Gpr step = r.lh(scratch, step_field, record);
            const recording::FloatWord step_word = r.mtc1_word(step, word);
            const Single step_float = r.let(as_float, recording::to_single(step_word));
            const Single now = r.lwc1(at_point, coordinate, r.gpr(layout.point));
            const Single moved_to = r.let(0, now + step_float);
            pad_to(r, routine, site);
            r.swc1(moved_to, coordinate, r.gpr(layout.point), StoreTag{1, 0});
        };
        add_step(layout.step_x, 0, reg::t6, 4, 6, 8, layout.x_site);
        add_step(layout.step_y, 4, reg::t7, 10, 16, 18, layout.y_site);
    }
    block(r, routine, back);
    r.reload(reg::ra, 36);
    r.reload(layout.point, 32);
    r.reload(reg::s2, 28);
    r.reload(reg::s1, 24);
    r.reload(reg::s0, 20);
    r.ret([&] { r.release(kFrame); });
}

// The stick's step along one axis: 4 beyond 10, 9 from 60 on, either way.
std::int32_t stick_step(std::int8_t stick) {
    constexpr std::int32_t kDeadZone = 10;
    constexpr std::int32_t kFast = 60;
    const std::int32_t magnitude = stick < 0 ? -stick : stick;
    const std::int32_t step = magnitude >= kFast ? 9 : magnitude > kDeadZone ? 4 : 0;
    return stick < 0 ? -step : step;
}

void cursor_stick_move(std::uint8_t* rdram, guest_context* ctx, const StickMoveWindow& window) {
    const GuestMemory mem{rdram};
    const GuestArgs args{rdram, ctx};
    const std::int16_t player = static_cast<std::int16_t>(args.u32(0));
    const std::uint32_t point = args.u32(1);
    const std::uint32_t centre = window.centres + (window.per_player ? 12u * static_cast<std::uint32_t>(player) : 0u);
    const auto move = [&](std::uint32_t coordinate, std::uint32_t stick_bytes, std::uint32_t centre_at) {
        const std::int8_t stick = mem.s8(stick_bytes + static_cast<std::uint32_t>(player));
        const std::int16_t next =
            static_cast<std::int16_t>(guest_trunc_w(mem.f32(point + coordinate)) + stick_step(stick));
        const float at = static_cast<float>(next);
        const float middle = mem.f32(centre_at);
        if (middle - window.below < at && at < middle + window.above) {
            mem.set_f32(point + coordinate, at);
        }
    };
    move(0, s0::kPadStickX, centre);
    move(4, s0::kPadStickY, centre + 4);
}

}  // namespace game::twin_throwing
