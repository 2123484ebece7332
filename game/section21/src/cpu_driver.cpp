// The computer driver. It reasons from the racer's snapshot and heading: a racer whose point 150
// units ahead lies behind it along its checkpoint's line steers hard left with A held; any other
// scans pairs of probes spread ever wider around the heading and steers to the side where the
// road goes on, opens the throttle unless the body is turned far from the heading, lets go of it
// off the road above a small drive and leaves the rest to the course's throttle check. The body
// holds the near probe while the routine runs and gets its place and lean back on every way out.
// A racer in no checkpoint zone (999) has no line and no target: it skips the wrong-way test and
// the throttle check, and no zone number indexes past the course's tables.
#include "game/section21/cpu_driver.h"

#include "driving_steps.h"
#include "game/section00/addresses.h"
#include "game/section00/controller_tables.h"
#include "game/section00/math.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section21/addresses.h"
#include "game/section21/cpu_support.h"
#include "game/section21/driving.h"
#include "osemu/os_records.h"
#include "race_steps.h"

using namespace game::section21;
namespace s0 = game::section00;

namespace cpu_driver {

using P = velm_s21_player;
using O = s0::velm_object_record;

constexpr std::uint32_t kUnsignedBias = 0x801CC910;
constexpr std::uint32_t kNearToRadians = 0x801CC918;
constexpr std::uint32_t kFanToRadians = 0x801CC920;
constexpr std::uint32_t kFanStepsWideFirst = 0x801CC928;  // courses 2 and 3
constexpr std::uint32_t kFanStepsWideSecond = 0x801CC930;
constexpr std::uint32_t kFanStepsFirst = 0x801CC938;  // courses 0 and 1
constexpr std::uint32_t kFanStepsSecond = 0x801CC940;

constexpr float kNearProbe = 150.0f;
constexpr float kProbeHeight = 100.0f;
constexpr float kTurnLimit = 60.0f;
constexpr float kOffRoadDrive = 6.0f;
constexpr float kTopBit = 2147483648.0f;
constexpr std::int32_t kWrongWayStick = -60;
constexpr std::int32_t kMarginDraw = -5;
constexpr std::int32_t kNarrowFanSteps = 40;
constexpr std::int32_t kWideFanSteps = 15;
constexpr std::uint16_t kHoldA = osemu::kContButtonA;
constexpr std::uint32_t kLetGoOfA = 0xFFFFu & ~std::uint32_t{kHoldA};

constexpr std::int32_t kSnapX = 0x6C;
constexpr std::int32_t kSnapZ = 0x70;
constexpr std::int32_t kCheckpoint = 0x64;
constexpr std::int32_t kBodyX = O::kWorldPosition;
constexpr std::int32_t kBodyY = O::kWorldPositionY;
constexpr std::int32_t kBodyZ = O::kWorldPositionZ;
constexpr std::int32_t kLeanX = O::kRotation;
constexpr std::int32_t kLeanZ = O::kRotationZ;
constexpr std::int32_t kLinePointX = 0x10;
constexpr std::int32_t kLinePointZ = 0x14;
constexpr std::int32_t kLineKind = 0x18;
constexpr std::int32_t kLineDirection = 0x1C;
constexpr StoreTag kProbeTag{3};

// The stack frame: the body's five floats, the surface as a float, the turn gap, the zone, the
// look-ahead, the near probe's x, the two fan offsets and the first fan probe's surface.
constexpr std::int32_t kFrame = 112;
constexpr std::int32_t kSaved = 16;
constexpr std::int32_t kSurfaceFloat = 36;
constexpr std::int32_t kGap = 40;
constexpr std::int32_t kZone = 44;
constexpr std::int32_t kLookahead = 48;
constexpr std::int32_t kNearX = 52;
constexpr std::int32_t kOffsets = 56;
constexpr std::int32_t kFirstSurface = 64;
constexpr std::int32_t kSavedS = 80;
constexpr std::int32_t kSavedRa = 100;

// The blocks of the routine.
constexpr std::uint32_t kBiased = 0xBC;
constexpr std::uint32_t kZoneSearch = 0x100;
constexpr std::uint32_t kZoneLoop = 0x1A0;
constexpr std::uint32_t kOutside = 0x1E8;
constexpr std::uint32_t kZoneDone = 0x248;
constexpr std::uint32_t kNearProbeBlock = 0x280;
constexpr std::uint32_t kWrongWay = 0x320;
constexpr std::uint32_t kAlongX = 0x3A0;
constexpr std::uint32_t kAlongZ = 0x3C0;
constexpr std::uint32_t kAroundPoint = 0x3E0;
constexpr std::uint32_t kCompareLine = 0x440;
constexpr std::uint32_t kLargerAhead = kCompareLine + 0x20;
constexpr std::uint32_t kFired = 0x480;
constexpr std::uint32_t kFan = 0x500;
constexpr std::uint32_t kShorten = 0x540;
constexpr std::uint32_t kNoShortening = 0x544;
constexpr std::uint32_t kFanLoop = 0x570;
constexpr std::uint32_t kWideFactors = kFanLoop + 0x2C;
constexpr std::uint32_t kFactorsDone = kFanLoop + 0x3C;
constexpr std::uint32_t kFanDecide = 0x6F0;
constexpr std::uint32_t kFirstOnly = kFanDecide + 0x18;
constexpr std::uint32_t kOnlySecond = kFanDecide + 0x40;
constexpr std::uint32_t kFanNext = kFanDecide + 0x70;
constexpr std::uint32_t kAfterFan = 0x790;
constexpr std::uint32_t kThrottleSet = kAfterFan + 0x30;
constexpr std::uint32_t kCourseCheck = kAfterFan + 0x88;
constexpr std::uint32_t kCourseChecks = 0x850;
constexpr std::uint32_t kRestore = 0x8A0;
constexpr std::uint32_t kExit = 0x900;
constexpr std::uint32_t kLow = kExit + 0x30;
constexpr std::uint32_t kStoreSurface = kExit + 0x38;

Single literal(RecordedRoutine& r, unsigned f, float value, unsigned via = reg::at) {
    return float_literal(r, f, value, via);
}

void wrap(RecordedRoutine& r) { r.call(s0::fn::velm_angle_add_wrap360, velm_angle_add_wrap360, CallFlag::dropped); }

// f12 = (float)((double)f`angle` x the double at `factor`).
void to_radians(RecordedRoutine& r, unsigned angle, std::uint32_t factor) {
    const Double wide = r.let(4, to_double(r.single(angle)));
    const Double k = r.ldc1(6, factor);
    r.let(12, to_single(r.let(8, wide * k)));
}

// The next block, by a jump.
void go(RecordedRoutine& r, std::uint32_t block) { r.jump(block); }

Gpr sp_of(RecordedRoutine& r) { return r.gpr(reg::sp); }

// The surface at (f12, 100.0, the float in f`z`), v0.
void probe(RecordedRoutine& r, unsigned z) {
    r.mfc1(reg::a2, r.single(z));
    literal(r, 14, kProbeHeight);
    r.call(fn::velm_s21_surface_at, velm_s21_surface_at, CallFlag::kept);
}

// One fan probe at heading + the offset on the stack at `offset`: x from the sine, z from the
// cosine of the turned heading, each turned anew, at the look-ahead's distance; leaves the
// surface in v0.
void fan_probe(RecordedRoutine& r, std::int32_t offset) {
    const Gpr sp = sp_of(r);
    const Gpr record = r.gpr(reg::s2);
    r.lwc1(12, P::kHeading, record);
    r.lwc1(14, offset, sp);
    wrap(r);
    to_radians(r, 0, kFanToRadians);
    r.call(s0::fn::velm_sinf, velm_sinf, CallFlag::dropped);
    r.let(16, r.single(0) * r.lwc1(18, kLookahead, sp));
    r.swc1(r.let(16, r.lwc1(10, kSnapX, record) + r.single(16)), kNearX, sp);
    r.lwc1(12, P::kHeading, record);
    r.lwc1(14, offset, sp);
    wrap(r);
    to_radians(r, 0, kFanToRadians);
    r.call(s0::fn::velm_cosf, velm_cosf, CallFlag::dropped);
    r.let(16, r.single(0) * r.lwc1(18, kLookahead, sp));
    r.let(16, r.lwc1(10, kSnapZ, record) + r.single(16));
    r.lwc1(12, kNearX, sp);
    probe(r, 16);
}

}  // namespace cpu_driver

void velm_s21_cpu_drive(std::uint8_t* rdram, guest_context* ctx) {
    using namespace cpu_driver;
    const std::uint32_t routine = fn::velm_s21_cpu_drive;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr sp = r.gpr(reg::sp);
    const Gpr zero = r.gpr(reg::zero);
    r.frame(kFrame);
    r.save(reg::ra, kSavedRa);
    for (unsigned s = 0; s < 4; ++s) {
        r.save(reg::s0 + s, kSavedS + 4 * static_cast<std::int32_t>(s));
    }
    const Gpr n = r.let(reg::s0, moved(r.gpr(reg::a0)));
    const Gpr body = r.let(reg::s1, moved(r.gpr(reg::a1)));
    const Gpr record = player_record_of(r, reg::s2, n);

    // 1. The inputs cleared.
    Gpr pad = r.lui(reg::t0, mips::high(s0::kPadHeld));
    const Gpr pad2 = r.let(reg::t1, n << 1);
    pad = pad + pad2;
    r.sh(zero, mips::low(s0::kPadHeld), pad);
    Gpr pressed = r.lui(reg::t2, mips::high(s0::kPadNewlyPressed));
    pressed = pressed + pad2;
    r.sh(zero, mips::low(s0::kPadNewlyPressed), pressed);
    Gpr stick_x = r.lui(reg::t3, mips::high(s0::kPadStickX));
    stick_x = stick_x + n;
    r.sb(zero, mips::low(s0::kPadStickX), stick_x);
    Gpr stick_y = r.lui(reg::t4, mips::high(s0::kPadStickY));
    stick_y = stick_y + n;
    r.sb(zero, mips::low(s0::kPadStickY), stick_y);

    // 2. The body's five floats saved; the surface word as an unsigned number in a float.
    const std::int32_t saved_fields[5] = {kBodyX, kBodyY, kBodyZ, kLeanX, kLeanZ};
    for (std::int32_t i = 0; i < 5; ++i) {
        r.swc1(r.lwc1(4, saved_fields[i], body), kSaved + 4 * i, sp);
    }
    const Gpr surface = r.lw(reg::t5, P::kSurface, record);
    const FloatWord surface_word = r.mtc1_word(surface, 4);
    r.let(6, to_double(surface_word));
    if (!r.branch(static_cast<std::int32_t>(surface.u32()) >= 0, kBiased)) {
        const Double bias = r.ldc1(8, kUnsignedBias);
        r.let(6, r.dbl(6) + bias);
    }
    falls_into(r, fn::velm_s21_cpu_drive, kBiased);
    r.swc1(r.let(10, to_single(r.dbl(6))), kSurfaceFloat, sp);

    // 3. The turn gap.
    r.let(reg::a0, moved(n));
    r.call(fn::velm_s21_turn_gap, velm_s21_turn_gap, CallFlag::kept, [&] { r.let(reg::a1, moved(body)); });
    r.swc1(r.single(0), kGap, sp);
    go(r, kZoneSearch);

    // 4. The zone of the snapshot, 999 for none.
    const Gpr course = r.lh(reg::t6, kCourse);
    const Gpr course_offset = r.let(reg::t7, course << 1);
    Gpr first_entry = r.lui(reg::at, mips::high(kCourseFirstCheckpoint));
    first_entry = first_entry + course_offset;
    const Gpr first = r.lh(reg::t8, mips::low(kCourseFirstCheckpoint), first_entry);
    const Gpr no_zone = r.li(reg::t9, kNoZone);
    r.sw(no_zone, kZone, sp);
    r.let(reg::t0, first << 5);
    const Gpr zones = address_of(r, reg::t1, kCheckpointZones);
    Gpr zone = r.let(reg::t0, r.gpr(reg::t0) + zones);
    Gpr counter = r.let(reg::t2, moved(zero));
    const float x = r.lwc1(12, kSnapX, record).value();
    const float z = r.lwc1(14, kSnapZ, record).value();
    r.mtc1(zero, 2);
    const Gpr first_in_table = r.unreported_result(reg::at, first.u32() < kZoneCount ? 1 : 0);  // sltiu
    const auto zero_box = [&](std::uint32_t not_zero) {
        for (std::int32_t field = 0; field < 16; field += 4) {
            const float value = r.lwc1(4, field, zone).value();
            r.nop();  // c.eq.s f4, f2
            if (r.branch(!(value == 0.0f), not_zero)) {
                return false;
            }
        }
        return true;
    };
    if (!r.branch(first_in_table.u32() == 0, kZoneDone) && zero_box(kZoneLoop)) {
        r.jump(kZoneDone);
    } else if (r.address() == routine + kZoneLoop) {
        for (std::uint32_t i = first.u32(); i < kZoneCount; ++i) {
            r.at(kZoneLoop);
            const float bounds[4] = {r.lwc1(4, 0x0, zone).value(), r.lwc1(6, 0x4, zone).value(),
                                     r.lwc1(8, 0x8, zone).value(), r.lwc1(10, 0xC, zone).value()};
            r.nop();  // c.le.s
            bool inside = !r.branch(!(bounds[0] <= x), kOutside);
            if (inside) {
                r.nop();
                inside = !r.branch(!(x <= bounds[1]), kOutside);
            }
            if (inside) {
                r.nop();
                inside = !r.branch(!(bounds[2] <= z), kOutside);
            }
            if (inside) {
                r.nop();
                inside = !r.branch(!(z <= bounds[3]), kOutside);
            }
            if (inside) {
                r.jump(kZoneDone, [&] { r.sw(counter, kZone, sp); });
                break;
            }
            r.at(kOutside);
            zone = zone + static_cast<std::int32_t>(kZoneSize);
            counter = counter + 1;
            const Gpr next = r.let(reg::t3, first + counter);
            const Gpr next_in_table = r.unreported_result(reg::at, next.u32() < kZoneCount ? 1 : 0);  // sltiu
            if (r.branch(next_in_table.u32() == 0, kZoneDone)) {
                break;
            }
            if (zero_box(kZoneLoop)) {
                r.jump(kZoneDone);
                break;
            }
        }
    }
    r.at(kZoneDone);
    go(r, kNearProbeBlock);

    // 5. The near probe, 150 units along the heading, held in the body.
    r.lwc1(10, P::kHeading, record);
    to_radians(r, 10, kNearToRadians);
    r.call(s0::fn::velm_sinf, velm_sinf, CallFlag::dropped);
    literal(r, 16, kNearProbe);
    r.let(16, r.single(0) * r.single(16));
    r.swc1(r.let(16, r.lwc1(18, kSnapX, record) + r.single(16)), kNearX, sp);
    r.lwc1(10, P::kHeading, record);
    to_radians(r, 10, kNearToRadians);
    r.call(s0::fn::velm_cosf, velm_cosf, CallFlag::dropped);
    literal(r, 16, kNearProbe);
    r.let(16, r.single(0) * r.single(16));
    const Single near_z = r.let(16, r.lwc1(18, kSnapZ, record) + r.single(16));
    const Single near_x = r.lwc1(10, kNearX, sp);
    r.swc1(near_x, kBodyX, body, kProbeTag);
    r.swc1(literal(r, 8, kProbeHeight), kBodyY, body);
    r.swc1(near_z, kBodyZ, body, kProbeTag);
    go(r, kWrongWay);

    // 6. The wrong-way test on the line of the racer's zone; no zone, no test.
    const Gpr s = r.lw(reg::t0, kZone, sp);
    const Gpr none = r.li(reg::at, kNoZone);
    bool fired = false;
    if (!r.branch(s.u32() == none.u32(), kFan)) {
        const Gpr course_again = r.lh(reg::t6, kCourse);
        const Gpr offset_again = r.let(reg::t7, course_again << 1);
        Gpr entry = r.lui(reg::at, mips::high(kCourseFirstCheckpoint));
        entry = entry + offset_again;
        const Gpr first_again = r.lh(reg::t8, mips::low(kCourseFirstCheckpoint), entry);
        const Gpr index = r.let(reg::t0, s + first_again);
        r.let(reg::t0, index << 5);
        const Gpr line = r.let(reg::s3, r.gpr(reg::t0) + address_of(r, reg::t1, kCheckpointZones));
        const Gpr kind = r.mfc1(reg::t2, r.let(6, truncated(r.lwc1(4, kLineKind, line))));
        const float direction = r.lwc1(8, kLineDirection, line).value();
        r.mtc1(zero, 2);
        float own = 0.0f;
        float ahead = 0.0f;
        bool has_rule = true;
        if (r.branch(kind.u32() == 0, kAlongX)) {
            own = r.lwc1(10, kSnapX, record).value();
            r.jump(kCompareLine, [&] { ahead = r.lwc1(16, kBodyX, body).value(); });
        } else if (r.branch(kind.u32() == r.li(reg::at, 2).u32(), kAlongZ)) {
            own = r.lwc1(10, kSnapZ, record).value();
            r.jump(kCompareLine, [&] { ahead = r.lwc1(16, kBodyZ, body).value(); });
        } else if (r.branch(kind.u32() == r.li(reg::at, 1).u32(), kAroundPoint)) {
            // The angles around the line's point of the racer and of the probe the body holds.
            r.lwc1(18, kLinePointX, line);
            r.let(12, r.lwc1(12, kSnapX, record) - r.single(18));
            r.lwc1(18, kLinePointZ, line);
            r.let(14, r.lwc1(14, kSnapZ, record) - r.single(18));
            r.call(s0::fn::velm_atan2_deg360, velm_atan2_deg360, CallFlag::dropped);
            r.swc1(r.single(0), kOffsets, sp);
            r.lwc1(18, kLinePointX, line);
            r.let(12, r.lwc1(12, kBodyX, body) - r.single(18));
            r.lwc1(18, kLinePointZ, line);
            r.let(14, r.lwc1(14, kBodyZ, body) - r.single(18));
            r.call(s0::fn::velm_atan2_deg360, velm_atan2_deg360, CallFlag::dropped);
            ahead = r.let(16, moved(r.single(0))).value();
            own = r.lwc1(10, kOffsets, sp).value();
            r.jump(kCompareLine, [&] { r.lwc1(8, kLineDirection, line); });
        } else {
            // Any other kind never fires.
            has_rule = false;
            r.jump(kFan);
        }
        if (has_rule) {
            // The probe lies behind along the line: on the side of the racer that is not ahead.
            r.nop();  // c.eq.s f8, f2
            if (!r.branch(!(direction == 0.0f), kLargerAhead)) {
                r.nop();  // c.lt.s f10, f16
                fired = own < ahead;
                if (!r.branch(!fired, kFan)) {
                    r.jump(kFired);
                }
            } else {
                r.nop();  // c.lt.s f16, f10
                fired = ahead < own;
                if (!r.branch(!fired, kFan)) {
                    r.jump(kFired);
                }
            }
        }
    }
    if (fired) {
        // 7. Hard left with the throttle open; nothing else runs.
        Gpr wrong_way = r.lui(reg::t3, mips::high(s0::kPadStickX));
        wrong_way = wrong_way + n;
        r.sb(r.li(reg::t4, kWrongWayStick), mips::low(s0::kPadStickX), wrong_way);
        Gpr held = r.lui(reg::t5, mips::high(s0::kPadHeld));
        held = held + r.let(reg::t6, n << 1);
        const Gpr buttons = r.lhu(reg::t7, mips::low(s0::kPadHeld), held);
        r.sh(r.unreported_result(reg::t8, buttons.u32() | kHoldA), mips::low(s0::kPadHeld), held);  // ori
        r.jump(kRestore);
    } else {
        r.at(kFan);
        // 8. The fan: a look-ahead from the level and a draw, one unit shorter on course 1 at
        // checkpoints 1 and 3.
        r.call(s0::fn::velm_random_below, velm_random_below, CallFlag::dropped, [&] { r.li(reg::a0, kMarginDraw); });
        const Gpr draw = r.gpr(reg::v0);
        const Gpr level = r.lh(reg::t0, kCpuLookahead);
        Gpr steps = r.let(reg::t0, level + draw);
        const Gpr course_now = r.lh(reg::t1, kCourse);
        const Gpr checkpoint = r.lw(reg::t2, kCheckpoint, record);
        const Gpr one = r.li(reg::at, 1);
        if (!r.branch(course_now.u32() != one.u32(), kNoShortening)) {
            bool shorter = r.branch(checkpoint.u32() == one.u32(), kShorten);
            if (!shorter) {
                const Gpr three = r.li(reg::at, 3);
                shorter = !r.branch(checkpoint.u32() != three.u32(), kNoShortening);
            }
            if (shorter) {
                r.at(kShorten);
                steps = steps - 1;
            }
        }
        r.at(kNoShortening);
        const Gpr times64 = r.let(reg::t3, steps << 6);
        const Gpr times16 = r.let(reg::t4, steps << 4);
        const Gpr units = r.let(reg::t3, times64 + times16);
        r.swc1(r.let(4, to_single(r.mtc1_word(units, 6))), kLookahead, sp);
        // The scan steps.
        const bool wide = course_now.s32() >= 2;
        const std::int32_t first_step = wide ? 1 : 0;
        const std::int32_t last_step = wide ? kWideFanSteps : kNarrowFanSteps - 1;
        const Gpr two = r.li(reg::at, 2);
        const Gpr wide_flag = r.unreported_result(reg::t5, course_now.s32() < two.s32() ? 0 : 1);  // slt + xori
        r.sw(wide_flag, kFirstSurface + 4, sp);
        r.let(reg::s3, moved(zero));
        if (wide) {
            r.let(reg::s3, r.gpr(reg::s3) + 1);
        } else {
            r.nop();
        }
        falls_into(r, fn::velm_s21_cpu_drive, kFanLoop);
        for (std::int32_t i = first_step; i <= last_step; ++i) {
            r.at(kFanLoop);
            const Gpr is_wide = r.lw(reg::t5, kFirstSurface + 4, sp);
            const FloatWord step_word = r.mtc1_word(r.gpr(reg::s3), 4);
            const Double step = r.let(6, to_double(step_word));
            if (!r.branch(is_wide.u32() != 0, kWideFactors)) {
                r.ldc1(8, kFanStepsFirst);
                r.ldc1(10, kFanStepsSecond);
                r.jump(kFactorsDone);
            } else {
                r.ldc1(8, kFanStepsWideFirst);
                r.ldc1(10, kFanStepsWideSecond);
            }
            r.at(kFactorsDone);
            r.swc1(r.let(16, to_single(r.let(16, step * r.dbl(8)))), kOffsets, sp);
            r.swc1(r.let(16, to_single(r.let(16, step * r.dbl(10)))), kOffsets + 4, sp);
            fan_probe(r, kOffsets);
            r.sw(r.gpr(reg::v0), kFirstSurface, sp);
            fan_probe(r, kOffsets + 4);
            falls_into(r, fn::velm_s21_cpu_drive, kFanDecide);
            const bool first_road = r.lw(reg::t6, kFirstSurface, sp).u32() == velm_s21_road_surface;
            const bool second_road = r.gpr(reg::v0).u32() == velm_s21_road_surface;
            const Gpr road = r.lui(reg::at, velm_s21_road_surface);
            (void)road;
            if (!r.branch(!first_road, kOnlySecond)) {
                if (r.branch(second_road, kAfterFan)) {
                    break;
                }
                r.at(kFirstOnly);
                literal(r, 4, kTurnLimit);
                const Single gap = r.lwc1(6, kGap, sp);
                const Gpr value = r.mfc1(reg::t7, r.let(8, truncated(r.let(8, r.single(4) - gap))));
                Gpr entry = r.lui(reg::t8, mips::high(s0::kPadStickX));
                entry = entry + n;
                r.jump(kAfterFan, [&] { r.sb(value, mips::low(s0::kPadStickX), entry); });
                break;
            }
            r.at(kOnlySecond);
            if (!r.branch(!second_road, kFanNext)) {
                literal(r, 4, kTurnLimit);
                const Single gap = r.lwc1(6, kGap, sp);
                const Gpr value = r.mfc1(reg::t7, r.let(8, truncated(r.let(8, gap - r.single(4)))));
                Gpr entry = r.lui(reg::t8, mips::high(s0::kPadStickX));
                entry = entry + n;
                r.jump(kAfterFan, [&] { r.sb(value, mips::low(s0::kPadStickX), entry); });
                break;
            }
            r.at(kFanNext);
            r.let(reg::s3, r.gpr(reg::s3) + 1);
            const Gpr limit = r.li(reg::at, wide ? kWideFanSteps + 1 : kNarrowFanSteps);
            if (!r.branch(r.gpr(reg::s3).u32() != limit.u32(), kFanLoop)) {
                r.jump(kAfterFan);
                break;
            }
        }
        r.at(kAfterFan);
        // 8.4 A held while the body is near the heading.
        literal(r, 4, kTurnLimit, reg::t9);
        const float gap = r.lwc1(6, kGap, sp).value();
        r.nop();  // c.lt.s f6, f4
        if (!r.branch(!(gap < kTurnLimit), kThrottleSet)) {
            Gpr held = r.lui(reg::t5, mips::high(s0::kPadHeld));
            held = held + r.let(reg::t6, n << 1);
            const Gpr buttons = r.lhu(reg::t7, mips::low(s0::kPadHeld), held);
            r.sh(r.unreported_result(reg::t8, buttons.u32() | kHoldA), mips::low(s0::kPadHeld), held);  // ori
        }
        falls_into(r, fn::velm_s21_cpu_drive, kThrottleSet);
        // 8.5 Off the road above a small drive, A let go.
        r.lwc1(12, kSnapX, record);
        r.lwc1(16, kSnapZ, record);
        probe(r, 16);
        const Gpr record_again = r.gpr(reg::s2);
        const float drive = r.lwc1(4, P::kDrive, record_again).value();
        literal(r, 6, kOffRoadDrive);
        const bool off_road = r.gpr(reg::v0).u32() != velm_s21_road_surface;
        r.lui(reg::at, velm_s21_road_surface);
        if (!r.branch(!off_road, kCourseCheck)) {
            r.nop();  // c.lt.s f6, f4
            if (!r.branch(!(kOffRoadDrive < drive), kCourseCheck)) {
                Gpr held = r.lui(reg::t5, mips::high(s0::kPadHeld));
                held = held + r.let(reg::t6, n << 1);
                const Gpr buttons = r.lhu(reg::t7, mips::low(s0::kPadHeld), held);
                r.sh(r.unreported_result(reg::t8, buttons.u32() & kLetGoOfA), mips::low(s0::kPadHeld), held);  // andi
            }
        }
        falls_into(r, fn::velm_s21_cpu_drive, kCourseCheck);
        // 8.6 The course's throttle check, for a racer in a zone.
        const Gpr zone_now = r.lw(reg::a1, kZone, sp);
        const Gpr none_again = r.li(reg::at, kNoZone);
        const std::int16_t c = GuestMemory{rdram}.s16(kCourse);
        if (!r.branch(zone_now.u32() == none_again.u32(), kRestore)) {
            const Gpr c_now = r.lh(reg::t0, kCourse);
            const Gpr in_range = r.unreported_result(reg::at, c_now.u32() < kCourseCount ? 1 : 0);  // sltiu
            if (!r.branch(in_range.u32() == 0, kRestore, [&] { r.let(reg::a0, moved(n)); })) {
                static constexpr guest_func kChecks[kCourseCount] = {
                    velm_s21_cpu_throttle_course0, velm_s21_cpu_throttle_course1, velm_s21_cpu_throttle_course2,
                    velm_s21_cpu_throttle_course3};
                static constexpr std::uint32_t kCheckAddresses[kCourseCount] = {
                    fn::velm_s21_cpu_throttle_course0, fn::velm_s21_cpu_throttle_course1,
                    fn::velm_s21_cpu_throttle_course2, fn::velm_s21_cpu_throttle_course3};
                const std::uint32_t block = kCourseChecks + 0x10 * static_cast<std::uint32_t>(c);
                r.jump(block);
                r.call(kCheckAddresses[c], kChecks[c], CallFlag::kept);
                r.jump(kRestore);
            }
        }
    }

    // Every way out: the body's five floats back.
    r.at(kRestore);
    for (std::int32_t i = 0; i < 5; ++i) {
        r.swc1(r.lwc1(4, kSaved + 4 * i, sp), saved_fields[i], body);
    }
    go(r, kExit);
    // 9. The surface back from its float: past 2^31 through the top bit.
    const Single g = r.lwc1(4, kSurfaceFloat, sp);
    const Single top = literal(r, 6, kTopBit);
    r.nop();  // c.le.s f6, f4
    if (!r.branch(!(kTopBit <= g.value()), kLow)) {
        const Gpr low_part = r.mfc1(reg::t0, r.let(8, truncated(r.let(8, g - top))));
        const Gpr top_bit = r.lui(reg::t1, 0x8000u << 16);
        r.jump(kStoreSurface, [&] { r.let(reg::t0, low_part | top_bit); });
    } else {
        r.mfc1(reg::t0, r.let(8, truncated(g)));
    }
    r.at(kStoreSurface);
    r.sw(r.gpr(reg::t0), P::kSurface, r.gpr(reg::s2));
    for (unsigned s = 4; s-- > 0;) {
        r.reload(reg::s0 + s, kSavedS + 4 * static_cast<std::int32_t>(s));
    }
    r.reload(reg::ra, kSavedRa);
    r.ret([&] { r.release(kFrame); });
}
