// The stop geometry. The angles are truncated to whole degrees before every test, so a cube
// counts as on a stop once its angle has passed the stop by less than a degree; the face test
// compares exactly, as the cubes land on their stops in whole-degree steps.
#include "game/section26/cube_stop_geometry.h"

#include "game/section00/random_angles.h"
#include "game/section26/addresses.h"
#include "game/section26/cube_spin.h"
#include "recording_steps.h"

using namespace game::section26;

namespace cube_stop_geometry {

namespace s0 = game::section00;
using game::recording::moved;
using game::recording::truncated;
using Record = s0::objects::velm_object_record;

constexpr std::int32_t kState = static_cast<std::int32_t>(Record::kState);
constexpr std::int32_t kRotationX = static_cast<std::int32_t>(Record::kRotation);
constexpr std::int32_t kRotationY = kRotationX + 4;
constexpr std::int32_t kRotationZ = kRotationX + 8;
constexpr std::int32_t kAxisField = static_cast<std::int32_t>(velm_s26_cube_cell::kAxis);
constexpr std::int32_t kSpeedField = static_cast<std::int32_t>(velm_s26_cube_cell::kSpeed);
constexpr std::int32_t kStops = 4;

// An angle of the object in t0 truncated to a signed 16-bit whole degree in `rt`, through f<fs>.
Gpr whole_degrees(RecordedRoutine& r, unsigned rt, unsigned fs, unsigned word, std::int32_t field) {
    const Single angle = r.lwc1(fs, field, r.gpr(reg::t0));
    const FloatWord whole = r.let(word, truncated(angle));
    return narrowed(r, rt, r.mfc1(rt, whole));
}

}  // namespace cube_stop_geometry

// 90 m - A up to the first stop above the axis angle A for a positive speed, A - 90 (m - 1) down
// to the stop at or below it otherwise; 0 once every angle sits on a stop.
void velm_s26_cube_distance_to_stop(std::uint8_t* rdram, guest_context* ctx) {
    using namespace cube_stop_geometry;
    constexpr std::uint32_t routine = fn::velm_s26_cube_distance_to_stop;
    constexpr std::uint32_t kOff = 0xD4;
    constexpr std::uint32_t kAxisBlocks[4] = {0x11C, 0x134, 0x140, 0x144};
    constexpr std::uint32_t kUpLoop = 0x168;
    constexpr std::uint32_t kUpNext = 0x188;
    constexpr std::uint32_t kDown = 0x1A4;
    constexpr std::uint32_t kDownLoop = 0x1AC;
    constexpr std::uint32_t kDownNext = 0x1D0;
    constexpr std::uint32_t kZero = 0x1EC;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr p = narrowed(r, reg::a0, r.gpr(reg::a0));
    const Gpr c = narrowed(r, reg::a1, r.gpr(reg::a1));
    const Gpr row = narrowed(r, reg::a2, r.gpr(reg::a2));
    const Gpr object = object_record_at(r, reg::t0, reg::t9, cube_slot_of(r, reg::t6, reg::t7, p, c, row));
    const Gpr state = r.lw(reg::t1, kState, object);
    bool off = false;
    if (!r.branch(state.u32() == 0, kZero)) {
        for (const std::int32_t field : {kRotationX, kRotationY, kRotationZ}) {
            const Gpr whole = whole_degrees(r, reg::t2, 4, 6, field);
            const Gpr ninety = r.li(reg::at, kQuarterTurn);
            r.unreported([] {});  // div t2, at
            const Gpr left = r.unreported_result(
                reg::t3, static_cast<std::uint32_t>(guest_remainder(whole.s32(), ninety.s32())));  // mfhi
            if (r.branch(left.u32() != 0, kOff)) {
                off = true;
                break;
            }
        }
        if (!off) {
            r.jump(kZero);
        }
    }
    if (off) {
        r.at(kOff);
        const Gpr cell = cube_cell_of(r, reg::t4, reg::t5, p, c, row);
        load_axis_angle(r, 8, cell, object, reg::t6, reg::t7, kAxisBlocks);
        r.at(kAxisBlocks[3]);
        const FloatWord whole = r.let(10, truncated(r.single(8)));
        const Gpr a = narrowed(r, reg::t8, r.mfc1(reg::t8, whole));
        const Gpr speed = r.lh(reg::t9, kSpeedField, cell);
        const bool up = !r.branch(speed.s32() <= 0, kDown);
        if (!up) {
            r.at(kDown);
        }
        Gpr m = r.li(reg::t1, 1);
        Gpr stop = r.li(reg::t2, kQuarterTurn);
        const std::uint32_t loop = up ? kUpLoop : kDownLoop;
        const std::uint32_t next = up ? kUpNext : kDownNext;
        for (;;) {
            r.at(loop);
            const bool below = a.s32() < stop.s32();
            r.unreported_result(reg::at, below ? 1 : 0);  // slt at, t8, t2
            if (!r.branch(!below, next)) {
                std::int32_t distance = stop.s32() - a.s32();
                if (!up) {
                    const Gpr previous = r.let(reg::t3, stop + -kQuarterTurn);
                    distance = a.s32() - previous.s32();
                }
                r.unreported_result(reg::v0, static_cast<std::uint32_t>(distance));  // subu
                narrowed(r, reg::v0, r.gpr(reg::v0));
                r.ret();
                return;
            }
            r.at(next);
            m = m + 1;
            stop = stop + kQuarterTurn;
            if (!branch_if(r, m.s32() < kStops + 1, loop)) {
                break;
            }
        }
        r.jump(kZero);
    }
    r.at(kZero);
    r.ret([&] { r.let(reg::v0, moved(r.gpr(reg::zero))); });
}

// Nearer to its stop than the largest speed of the set, a stopped column's cube creeps on by one
// degree a tick, so it lands on the stop whatever its speed was.
void velm_s26_cube_brake(std::uint8_t* rdram, guest_context* ctx) {
    using namespace cube_stop_geometry;
    constexpr std::int32_t kFrame = 32;
    constexpr std::uint32_t kNotPositive = 0x64;
    constexpr std::uint32_t kReturn = 4 * 29;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s26_cube_brake);
    const SavedRegisters saved = {{reg::ra, 28}, {reg::s0, 24}};
    open_frame(r, kFrame, saved);
    const Gpr cell = r.let(reg::s0, moved(r.gpr(reg::a3)));
    r.call(fn::velm_s26_cube_distance_to_stop, velm_s26_cube_distance_to_stop, CallFlag::kept);
    const Gpr distance = narrowed(r, reg::v0, r.gpr(reg::v0));
    const Gpr brake = r.lh(reg::t6, kThirdSpeed);
    const bool near = distance.s32() < brake.s32();
    if (branch_if(r, !near, kReturn)) {
        r.at(kReturn);
        close_frame(r, kFrame, saved);
        return;
    }
    const Gpr speed = r.lh(reg::t7, kSpeedField, cell);
    r.li(reg::at, 1);
    bool done = r.branch(speed.s32() == 1, kReturn);
    if (!done) {
        r.li(reg::at, -1);
        done = r.branch(speed.s32() == -1, kReturn);
    }
    if (!done) {
        if (!r.branch(speed.s32() <= 0, kNotPositive)) {
            const Gpr one = r.li(reg::t8, 1);
            r.jump(kReturn, [&] { r.sh(one, kSpeedField, cell); });
        } else {
            r.at(kNotPositive);
            if (!r.branch(speed.u32() == 0, kReturn)) {
                r.sh(r.li(reg::t9, -1), kSpeedField, cell);
            }
        }
    }
    r.at(kReturn);
    close_frame(r, kFrame, saved);
}

// Axis-1 cubes of a top or bottom target count by their z angle alone; every other cube by the
// first face-table row its x and y angles match exactly.
void velm_s26_cube_shows_target(std::uint8_t* rdram, guest_context* ctx) {
    using namespace cube_stop_geometry;
    constexpr std::int32_t kFrame = 48;
    constexpr std::uint32_t kZTest = 0xB0;
    constexpr std::uint32_t kRowsStart = 0xCC;
    constexpr std::uint32_t kRow = 0xD8;
    constexpr std::uint32_t kNextRow = 0x140;
    constexpr std::uint32_t kZero = 0x154;
    constexpr std::uint32_t kReturn = 0x158;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s26_cube_shows_target);
    const SavedRegisters saved = {{reg::ra, 44}, {reg::s0, 40}, {reg::s1, 36}, {reg::s2, 32}, {reg::s3, 28}};
    open_frame(r, kFrame, saved);
    const Gpr zero = r.gpr(reg::zero);
    const Gpr p = r.gpr(reg::a0);
    const Gpr c = r.gpr(reg::a1);
    const Gpr row = r.gpr(reg::a2);
    const Gpr object = object_record_at(r, reg::s0, reg::t9, cube_slot_of(r, reg::t6, reg::t7, p, c, row));
    const Gpr cell = cube_cell_of(r, reg::s1, reg::t5, p, c, row);
    bool shows = false;
    const Gpr state = r.lw(reg::t6, kState, object);
    if (r.branch(state.u32() == 0, kZero)) {
        r.at(kZero);
    } else {
        const Gpr axis = r.lh(reg::t7, kAxisField, cell);
        r.li(reg::at, 1);
        bool rows = r.branch(axis.s32() != 1, kRowsStart);
        if (!rows) {
            const Gpr face = r.lh(reg::t8, kTargetFace);
            if (!r.branch(face.u32() == 0, kZTest)) {
                r.li(reg::at, kTargetFaceBottom);
                rows = r.branch(face.s32() != kTargetFaceBottom, kRowsStart);
            }
        }
        bool decided = false;
        if (!rows) {
            r.at(kZTest);
            const Single z = r.lwc1(4, kRotationZ, object);
            const Single flat = r.mtc1(zero, 6);
            const bool level = z.value() == flat.value();
            r.unreported([] {});  // c.eq.s
            if (!r.branch(!level, kZero)) {
                r.jump(kReturn, [&] { r.li(reg::v0, 1); });
                shows = true;
            } else {
                r.at(kZero);
            }
            decided = true;
        }
        if (!decided) {
            r.at(kRowsStart);
            Gpr s = r.let(reg::s2, moved(zero));
            Gpr entry = address_of(r, reg::s3, kFaceTable);
            const auto wrapped_row_angle = [&](unsigned rt, std::int32_t offset) {
                to_float(r, 12, r.lh(rt, offset, entry));
                r.mtc1(zero, 14);
                r.call(s0::fn::velm_angle_add_wrap360, velm_angle_add_wrap360, CallFlag::dropped);
                return r.single(0).value();
            };
            for (;;) {
                r.at(kRow);
                const float want_x = wrapped_row_angle(reg::t9, 0);
                const bool x_matches = r.lwc1(4, kRotationX, object).value() == want_x;
                r.unreported([] {});  // c.eq.s
                bool matches = !r.branch(!x_matches, kNextRow);
                if (matches) {
                    const float want_y = wrapped_row_angle(reg::t0, 2);
                    const bool y_matches = r.lwc1(6, kRotationY, object).value() == want_y;
                    r.unreported([] {});  // c.eq.s
                    matches = !r.branch(!y_matches, kNextRow);
                }
                if (matches) {
                    const Gpr face = r.lh(reg::t1, kTargetFace);
                    if (!r.branch(s.u32() != face.u32(), kZero)) {
                        r.jump(kReturn, [&] { r.li(reg::v0, 1); });
                        shows = true;
                    }
                    break;
                }
                r.at(kNextRow);
                s = s + 1;
                entry = entry + static_cast<std::int32_t>(kFaceRowSize);
                if (!branch_if(r, s.s32() < kFaces, kRow)) {
                    break;
                }
            }
            if (!shows) {
                pad_to(r, fn::velm_s26_cube_shows_target, kZero);
            }
        }
    }
    if (!shows) {
        r.at(kZero);
        r.let(reg::v0, moved(zero));
    }
    r.at(kReturn);
    close_frame(r, kFrame, saved);
}
