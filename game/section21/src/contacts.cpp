// The contact passes. Every pass starts again from the tick's start position, so the pushes of
// earlier passes, which stay in the thrust vectors, make the passes converge; a clamp or a push
// clears the settled flag and asks for another pass. A boundary box keeps a racer inside, an
// obstacle box pushes it back out on the side it came from; a racer already inside an obstacle at
// the start of the tick stays where it is.
#include "game/section21/contacts.h"

#include "driving_steps.h"
#include "game/section00/math.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section00/rumble.h"
#include "game/section21/addresses.h"
#include "game/section21/race_state.h"
#include "race_steps.h"

#include <cmath>

using namespace game::section21;
namespace s0 = game::section00;

namespace contacts {

using P = velm_s21_player;
using O = s0::velm_object_record;

constexpr std::int32_t kNextX = 0x34;
constexpr std::int32_t kNextZ = 0x38;
constexpr std::int32_t kPrevZ = 0x58;
constexpr std::int32_t kBodyX = O::kWorldPosition;
constexpr std::int32_t kBodyZ = O::kWorldPositionZ;

constexpr std::uint32_t kBoxSize = kCourseBoxSize;
constexpr std::uint32_t kBoxCount = (kCourseFirstBox - kCourseBoxes) / kBoxSize;
constexpr float kBoundaryKind = kBoundaryBoxKind;

// The box sides.
constexpr std::uint32_t kBelowXMin = 0x1;
constexpr std::uint32_t kAboveXMax = 0x2;
constexpr std::uint32_t kBelowZMin = 0x4;
constexpr std::uint32_t kAboveZMax = 0x8;

}  // namespace contacts

// ---- the box contacts --------------------------------------------------------------------------

namespace box_blocks {
constexpr std::uint32_t kLoop = 0x70;
constexpr std::uint32_t kKind = kLoop + 0x40;
constexpr std::uint32_t kAboveX = kLoop + 0x84;
constexpr std::uint32_t kXDone = kLoop + 0xA8;
constexpr std::uint32_t kAboveZ = kXDone + 0x2C;
constexpr std::uint32_t kObstacle = 0x190;
constexpr std::uint32_t kSides = kObstacle + 0x40;
constexpr std::uint32_t kSideSize = 0x24;
constexpr std::uint32_t kNext = kSides + 4 * kSideSize;
constexpr std::uint32_t kDone = kNext + 0x10;
}  // namespace box_blocks

void velm_s21_course_box_contacts(std::uint8_t* rdram, guest_context* ctx) {
    using namespace contacts;
    using namespace box_blocks;
    const std::uint32_t routine = fn::velm_s21_course_box_contacts;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr zero = r.gpr(reg::zero);
    const Gpr record = player_record_of(r, reg::v0, r.gpr(reg::a0));
    const float x = r.lwc1(12, kNextX, record).value();
    const float z = r.lwc1(14, kNextZ, record).value();
    r.sh(zero, P::kContactBits, record);
    const Gpr course = r.lh(reg::t6, kCourse);
    const Gpr offset = r.let(reg::t7, course << 1);
    Gpr entry = r.lui(reg::at, mips::high(kCourseFirstBox));
    entry = entry + offset;
    const Gpr first = r.lh(reg::t8, mips::low(kCourseFirstBox), entry);
    const Gpr times16 = r.let(reg::t0, first << 4);
    const Gpr times4 = r.let(reg::t1, first << 2);
    Gpr box = r.let(reg::t0, times16 + times4);
    box = box + address_of(r, reg::t1, kCourseBoxes);
    Gpr j = r.let(reg::t2, moved(first));
    r.mtc1(zero, 2);
    const auto set_bit = [&](std::uint32_t bit) {
        const Gpr bits = r.lhu(reg::t3, P::kContactBits, record);
        r.sh(r.unreported_result(reg::t4, bits.u32() | bit), P::kContactBits, record);  // ori
    };
    const auto unsettle = [&] {
        r.sh(zero, mips::low(kContactsSettled), r.lui(reg::t5, mips::high(kContactsSettled)));
    };
    for (std::uint32_t pass = 0; pass <= kBoxCount; ++pass) {
        // A box outside the table (patched course data) ends the run.
        const Gpr in_table = r.unreported_result(reg::at, j.u32() < kBoxCount ? 1 : 0);  // sltiu
        if (r.branch(in_table.u32() == 0, kDone)) {
            break;
        }
        if (pass == 0) {
            falls_into(r, routine, kLoop);
        }
        r.at(kLoop);
        const float x_min = r.lwc1(4, 0x0, box).value();
        const float x_max = r.lwc1(6, 0x4, box).value();
        const float z_min = r.lwc1(8, 0x8, box).value();
        const float z_max = r.lwc1(10, 0xC, box).value();
        bool empty = true;
        for (const float bound : {x_min, x_max, z_min, z_max}) {
            r.nop();  // c.eq.s
            if (r.branch(!(bound == 0.0f), kKind)) {
                empty = false;
                break;
            }
        }
        if (empty) {
            r.jump(kDone);
            break;
        }
        r.at(kKind);
        const float kind = r.lwc1(16, 0x10, box).value();
        float_literal(r, 18, kBoundaryKind);
        r.nop();  // c.eq.s f16, f18
        if (!r.branch(!(kind == kBoundaryKind), kObstacle)) {
            // Kept inside the boundary, x then z.
            r.nop();  // c.lt.s f12, f4
            if (!r.branch(!(x < x_min), kAboveX)) {
                r.swc1(r.single(4), kNextX, record);
                unsettle();
                set_bit(kBelowXMin);
                r.jump(kXDone);
            } else {
                r.nop();  // c.lt.s f6, f12
                if (!r.branch(!(x_max < x), kXDone)) {
                    r.swc1(r.single(6), kNextX, record);
                    unsettle();
                    set_bit(kAboveXMax);
                }
            }
            falls_into(r, routine, kXDone);
            r.nop();  // c.lt.s f14, f8
            if (!r.branch(!(z < z_min), kAboveZ)) {
                r.swc1(r.single(8), kNextZ, record);
                unsettle();
                set_bit(kBelowZMin);
                r.jump(kNext);
            } else {
                r.nop();  // c.lt.s f10, f14
                if (!r.branch(!(z_max < z), kNext)) {
                    r.swc1(r.single(10), kNextZ, record);
                    unsettle();
                    set_bit(kAboveZMax);
                    r.jump(kNext);
                }
            }
        } else {
            // Pushed back out of the obstacle on the side it came from.
            const bool inside = x_min <= x && x <= x_max && z_min <= z && z <= z_max;
            bool checked = true;
            for (const bool holds : {x_min <= x, x <= x_max, z_min <= z, z <= z_max}) {
                r.nop();  // c.le.s
                if (r.branch(!holds, kNext)) {
                    checked = false;
                    break;
                }
            }
            if (checked && inside) {
                unsettle();
                const float prev_x = r.lwc1(16, P::kPrevX, record).value();
                const float prev_z = r.lwc1(18, kPrevZ, record).value();
                struct Side {
                    bool holds;
                    unsigned bound;
                    std::int32_t field;
                    std::uint32_t bit;
                };
                const Side sides[4] = {{prev_x <= x_min, 4, kNextX, kAboveXMax},
                                       {x_max <= prev_x, 6, kNextX, kBelowXMin},
                                       {prev_z <= z_min, 8, kNextZ, kAboveZMax},
                                       {z_max <= prev_z, 10, kNextZ, kBelowZMin}};
                for (std::uint32_t i = 0; i < 4; ++i) {
                    const std::uint32_t not_this = kSides + kSideSize * (i + 1);
                    r.nop();  // c.le.s
                    if (r.branch(!sides[i].holds, not_this)) {
                        continue;
                    }
                    r.swc1(r.single(sides[i].bound), sides[i].field, record);
                    set_bit(sides[i].bit);
                    r.jump(kNext);
                    break;
                }
            }
        }
        r.at(kNext);
        box = box + static_cast<std::int32_t>(kBoxSize);
        j = j + 1;
        r.jump(kLoop - 0xC);
        r.at(kLoop - 0xC);
    }
    r.at(kDone);
    r.ret();
}

// ---- the move ----------------------------------------------------------------------------------

namespace move_blocks {
constexpr std::uint32_t kBodyStores = 0xAC;
constexpr std::int32_t kFrame = 24;
constexpr StoreTag kBodyTag{3};
}  // namespace move_blocks

void velm_s21_player_move(std::uint8_t* rdram, guest_context* ctx) {
    using namespace contacts;
    using namespace move_blocks;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s21_player_move);
    const Gpr sp = r.gpr(reg::sp);
    r.frame(kFrame);
    r.save(reg::ra, 20);
    r.save(reg::s0, 16);
    r.sw(r.gpr(reg::a1), kFrame + 4, sp);
    const Gpr record = player_record_of(r, reg::s0, r.gpr(reg::a0));
    // 1. From the tick's start by the thrust, then the slide.
    const Single x = r.let(8, r.lwc1(4, P::kPrevX, record) + r.lwc1(6, P::kThrustX, record));
    r.swc1(r.let(16, x + r.lwc1(10, P::kSlideX, record)), kNextX, record);
    const Single z = r.let(8, r.lwc1(4, kPrevZ, record) + r.lwc1(6, P::kThrustZ, record));
    r.swc1(r.let(16, z + r.lwc1(10, P::kSlideZ, record)), kNextZ, record);
    r.call(fn::velm_s21_course_box_contacts, velm_s21_course_box_contacts, CallFlag::kept);
    // 3. Two or more sides touched: the drive drops to 1.0.
    const Gpr bits = r.lhu(reg::t0, P::kContactBits, record);
    const Gpr few = r.unreported_result(reg::at, bits.u32() < 2 ? 1 : 0);  // sltiu
    if (!r.branch(few.u32() != 0, kBodyStores)) {
        const Gpr side = r.lh(reg::t1, P::kContactBits, record);
        bool single = false;
        for (const std::int32_t one_side : {2, 4, 8}) {
            const Gpr value = r.li(reg::at, one_side);
            if (r.branch(side.u32() == value.u32(), kBodyStores)) {
                single = true;
                break;
            }
        }
        if (!single) {
            r.swc1(float_literal(r, 4, 1.0f, reg::t2), P::kDrive, record);  // at still holds the last side
        }
    }
    r.at(kBodyStores);
    const Gpr body = r.lw(reg::a1, kFrame + 4, sp);
    r.swc1(r.lwc1(4, kNextX, record), kBodyX, body, kBodyTag);
    r.swc1(r.lwc1(6, kNextZ, record), kBodyZ, body, kBodyTag);
    r.reload(reg::s0, 16);
    r.reload(reg::ra, 20);
    r.ret([&] { r.release(kFrame); });
}

// ---- the bumps ---------------------------------------------------------------------------------

namespace bump_blocks {
constexpr std::uint32_t kBumpDistance = 0x801CC988;  // double
constexpr std::uint32_t kToRadians = 0x801CC990;     // double
constexpr float kStandingShare = 0.705f;
constexpr float kMovingShare = 0.505f;
constexpr float kAway = 180.0f;
constexpr std::uint32_t kFirstRecords = 0x801CCA28;  // record k at + 168k
constexpr std::int32_t kRecordSize = 168;
constexpr std::int32_t kBodySize = static_cast<std::int32_t>(s0::objects::kRecordSize);
constexpr std::int32_t kLast = 4;
constexpr StoreTag kThrustTag{4};

constexpr std::int32_t kFrame = 64;
constexpr std::int32_t kDx = 16;  // then the away angle
constexpr std::int32_t kDz = 20;  // then the push
constexpr std::int32_t kOverlap = 24;
constexpr std::int32_t kSavedS = 28;  // s0..s5
constexpr std::int32_t kSavedRa = 52;

constexpr std::uint32_t kOuter = 0x34;
constexpr std::uint32_t kInner = kOuter + 0x14;
constexpr std::uint32_t kHaveRoot = kInner + 0x48;
constexpr std::uint32_t kRumbleOther = kHaveRoot + 0x64;
constexpr std::uint32_t kAngle = kRumbleOther + 0x2C;
constexpr std::uint32_t kMoving = kAngle + 0x40;
constexpr std::uint32_t kShared = kMoving + 0x0C;
constexpr std::uint32_t kNextOther = 0x94 + kShared;
constexpr std::uint32_t kNextPlayer = kNextOther + 0x18;
constexpr std::uint32_t kReturn = kNextPlayer + 0x18;
}  // namespace bump_blocks

void velm_s21_player_bumps(std::uint8_t* rdram, guest_context* ctx) {
    using namespace contacts;
    using namespace bump_blocks;
    const std::uint32_t routine = fn::velm_s21_player_bumps;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr sp = r.gpr(reg::sp);
    const Gpr zero = r.gpr(reg::zero);
    r.frame(kFrame);
    r.save(reg::ra, kSavedRa);
    for (unsigned s = 0; s < 6; ++s) {
        r.save(reg::s0 + s, kSavedS + 4 * static_cast<std::int32_t>(s));
    }
    Gpr i = r.li(reg::s0, 1);
    Gpr record_i = address_of(r, reg::s2, kFirstRecords + kRecordSize);
    Gpr body_i = address_of(r, reg::s4, s0::objects::record(1));
    falls_into(r, routine, kOuter);
    // Rumble for player k (record in `record`) when human and not yet placed.
    const auto rumble = [&](const Gpr& k, const Gpr& record, std::uint32_t skip) {
        const Gpr computer = r.lh(reg::t6, P::kComputer, record);
        if (r.branch(computer.u32() != 0, skip)) {
            return;
        }
        const Gpr place = r.lh(reg::t7, P::kPlace, record);
        if (r.branch(place.u32() != 0, skip)) {
            return;
        }
        r.let(reg::a0, k + -1);
        r.li(reg::a1, 2);
        r.li(reg::a2, 1);
        r.call(s0::fn::velm_rumble_start, velm_rumble_start, CallFlag::dropped, [&] { r.li(reg::a3, 1); });
    };
    // thrust += push x f(w x K3), w the away angle turned by 180.
    const auto push_along = [&](std::int32_t thrust, std::uint32_t trig, guest_func fn) {
        r.lwc1(12, kDx, sp);
        float_literal(r, 14, kAway);
        r.call(s0::fn::velm_angle_add_wrap360, velm_angle_add_wrap360, CallFlag::dropped);
        const Double wide = r.let(4, to_double(r.single(0)));
        const Double k = r.ldc1(6, kToRadians);
        r.let(12, to_single(r.let(8, wide * k)));
        r.call(trig, fn, CallFlag::dropped);
        const Single push = r.lwc1(4, kDz, sp);
        const Single along = r.let(6, r.single(0) * push);
        const Single before = r.lwc1(8, thrust, record_i);
        r.swc1(r.let(10, before + along), thrust, record_i, kThrustTag);
    };
    for (std::int32_t pi = 1; pi <= kLast; ++pi) {
        r.at(kOuter);
        Gpr j = r.li(reg::s1, 1);
        Gpr record_j = address_of(r, reg::s3, kFirstRecords + kRecordSize);
        Gpr body_j = address_of(r, reg::s5, s0::objects::record(1));
        falls_into(r, routine, kInner);
        for (std::int32_t pj = 1; pj <= kLast; ++pj) {
            r.at(kInner);
            if (!r.branch(j.u32() == i.u32(), kNextOther)) {
                const Single dx = r.let(4, r.lwc1(4, kBodyX, body_j) - r.lwc1(6, kBodyX, body_i));
                r.swc1(dx, kDx, sp);
                const Single dz = r.let(8, r.lwc1(8, kBodyZ, body_j) - r.lwc1(10, kBodyZ, body_i));
                r.swc1(dz, kDz, sp);
                const Single xx = r.let(16, dx * dx);
                const Single zz = r.let(18, dz * dz);
                const Single square = r.let(12, xx + zz);
                const Single root = r.let(0, square_root(square));
                // The library's root stands in only where the instruction gave none.
                if (!r.branch(!std::isnan(root.value()), kHaveRoot)) {  // c.eq.s f0, f0; bc1t
                    r.call(s0::fn::velm_sqrtf, velm_sqrtf, CallFlag::dropped);
                }
                falls_into(r, routine, kHaveRoot);
                const Double dist = r.let(4, to_double(r.single(0)));
                const Double reach = r.ldc1(6, kBumpDistance);
                r.nop();  // c.lt.d f4, f6
                if (!r.branch(!(dist.value() < reach.value()), kNextOther)) {
                    r.swc1(r.let(8, to_single(r.let(8, reach - dist))), kOverlap, sp);
                    const Gpr phase = r.lh(reg::t6, kPhase);
                    const Gpr racing = r.li(reg::at, 2);
                    if (!r.branch(phase.u32() != racing.u32(), kAngle)) {
                        rumble(i, record_i, kRumbleOther);
                        falls_into(r, routine, kRumbleOther);
                        r.at(kRumbleOther);
                        rumble(j, record_j, kAngle);
                    }
                    falls_into(r, routine, kAngle);
                    r.lwc1(12, kDx, sp);
                    r.call(s0::fn::velm_atan2_deg360, velm_atan2_deg360, CallFlag::dropped,
                           [&] { r.lwc1(14, kDz, sp); });
                    r.swc1(r.single(0), kDx, sp);
                    r.sh(zero, mips::low(kContactsSettled), r.lui(reg::t8, mips::high(kContactsSettled)));
                    const Single drive = r.lwc1(4, P::kDrive, record_i);
                    r.mtc1(zero, 6);
                    r.nop();  // c.eq.s f4, f6
                    if (!r.branch(!(drive.value() == 0.0f), kMoving)) {
                        float_literal(r, 10, kStandingShare);
                        r.jump(kShared);
                    } else {
                        float_literal(r, 10, kMovingShare);
                    }
                    falls_into(r, routine, kShared);
                    r.swc1(r.let(10, r.lwc1(8, kOverlap, sp) * r.single(10)), kDz, sp);
                    push_along(P::kThrustX, s0::fn::velm_sinf, velm_sinf);
                    push_along(P::kThrustZ, s0::fn::velm_cosf, velm_cosf);
                }
            }
            falls_into(r, routine, kNextOther);
            j = j + 1;
            record_j = record_j + kRecordSize;
            body_j = body_j + kBodySize;
            const Gpr more = r.unreported_result(reg::at, j.s32() <= kLast ? 1 : 0);  // slti
            if (!r.branch(more.u32() != 0, kInner)) {
                break;
            }
        }
        falls_into(r, routine, kNextPlayer);
        i = i + 1;
        record_i = record_i + kRecordSize;
        body_i = body_i + kBodySize;
        const Gpr more = r.unreported_result(reg::at, i.s32() <= kLast ? 1 : 0);  // slti
        if (!r.branch(more.u32() != 0, kOuter)) {
            break;
        }
    }
    falls_into(r, routine, kReturn);
    for (unsigned s = 6; s-- > 0;) {
        r.reload(reg::s0 + s, kSavedS + 4 * static_cast<std::int32_t>(s));
    }
    r.reload(reg::ra, kSavedRa);
    r.ret([&] { r.release(kFrame); });
}
