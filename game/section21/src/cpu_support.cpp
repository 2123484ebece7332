// The computer driver's questions to the course. The throttle check lets go of A when the racer's
// drive is above its zone's target plus a random margin, worked in double precision; a zone
// number the course's table has no target for (999 for a racer in no zone) leaves the buttons
// and the random numbers alone.
#include "game/section21/cpu_support.h"

#include "driving_steps.h"
#include "game/section00/collision.h"
#include "game/section00/controller_tables.h"
#include "game/section00/random_angles.h"
#include "game/section21/addresses.h"
#include "race_steps.h"

using namespace game::section21;
namespace s0 = game::section00;

namespace cpu_support {

constexpr std::uint32_t kBelow = s0::collision::kGroundResult;
constexpr std::uint32_t kAbove = s0::collision::kCeilingResult;
constexpr std::uint32_t kStandAbove = s0::collision::kStatus;
constexpr std::uint32_t kResultSurface = 0x14;

// A course's target drive per zone and the factor of its random margin.
struct CourseTargets {
    std::uint32_t routine;
    std::uint32_t table;
    std::uint32_t entries;
    std::uint32_t factor;
};
constexpr CourseTargets kCourseTargets[kCourseCount] = {
    {fn::velm_s21_cpu_throttle_course0, 0x801CC420, 8, 0x801CC8F0},
    {fn::velm_s21_cpu_throttle_course1, 0x801CC440, 10, 0x801CC8F8},
    {fn::velm_s21_cpu_throttle_course2, 0x801CC468, 17, 0x801CC900},
    {fn::velm_s21_cpu_throttle_course3, 0x801CC4AC, 14, 0x801CC908},
};

// The margin's draw: 0..9 with the second option set, else -9..10.
constexpr std::int32_t kNarrowMargin = 10;
constexpr std::int32_t kWideMargin = -10;
constexpr std::uint32_t kLetGoOfA = 0x7FFF;

namespace throttle_blocks {
constexpr std::uint32_t kWide = 0x3C;
constexpr std::uint32_t kLimit = 0x44;
constexpr std::uint32_t kDone = 0xC8;
constexpr std::int32_t kFrame = 24;
}  // namespace throttle_blocks

void throttle_check(std::uint8_t* rdram, guest_context* ctx, const CourseTargets& course) {
    using namespace throttle_blocks;
    RecordedRoutine r = recorded(rdram, ctx, course.routine);
    const Gpr sp = r.gpr(reg::sp);
    r.frame(kFrame);
    r.save(reg::ra, 20);
    r.sw(r.gpr(reg::a0), kFrame, sp);
    r.sw(r.gpr(reg::a1), kFrame + 4, sp);
    const Gpr zone = r.gpr(reg::a1);
    const Gpr has_target = r.unreported_result(reg::at, zone.u32() < course.entries ? 1 : 0);  // sltiu
    if (!r.branch(has_target.u32() == 0, kDone)) {
        const Gpr option = r.lh(reg::t6, kOptionB);
        if (!r.branch(option.u32() == 0, kWide)) {
            r.call(s0::fn::velm_random_below, velm_random_below, CallFlag::dropped,
                   [&] { r.li(reg::a0, kNarrowMargin); });
            r.jump(kLimit);
        } else {
            r.call(s0::fn::velm_random_below, velm_random_below, CallFlag::dropped,
                   [&] { r.li(reg::a0, kWideMargin); });
        }
        r.at(kLimit);
        // limit = table[k] + r x factor, in double precision.
        const FloatWord margin_word = r.mtc1_word(r.gpr(reg::v0), 4);
        const Single margin = r.let(6, to_single(margin_word));
        const Double margin_d = r.let(8, to_double(margin));
        const Double factor = r.ldc1(10, course.factor);
        const Double margin_part = r.let(16, margin_d * factor);
        const Gpr k = r.lw(reg::a1, kFrame + 4, sp);
        const Gpr offset = r.let(reg::t7, k << 2);
        Gpr entry = r.lui(reg::at, mips::high(course.table));
        entry = entry + offset;
        const Single target = r.lwc1(18, mips::low(course.table), entry);
        const Double target_d = r.let(4, to_double(target));
        const Double limit = r.let(6, target_d + margin_part);
        const Gpr n = r.lw(reg::a0, kFrame, sp);
        const Gpr record = player_record_of(r, reg::v1, n);
        const Single drive = r.lwc1(8, velm_s21_player::kDrive, record);
        const Double drive_d = r.let(10, to_double(drive));
        r.nop();  // c.lt.d limit, drive
        if (!r.branch(!(limit.value() < drive_d.value()), kDone)) {
            Gpr held = r.lui(reg::t8, mips::high(s0::kPadHeld));
            const Gpr pad_offset = r.let(reg::t9, n << 1);
            held = held + pad_offset;
            const Gpr buttons = r.lhu(reg::t0, mips::low(s0::kPadHeld), held);
            const Gpr without_a = r.unreported_result(reg::t1, buttons.u32() & kLetGoOfA);  // andi
            r.sh(without_a, mips::low(s0::kPadHeld), held);
        }
    }
    r.at(kDone);
    r.reload(reg::ra, 20);
    r.ret([&] { r.release(kFrame); });
}

namespace surface_blocks {
constexpr std::uint32_t kBelowBlock = 0x3C;
constexpr std::uint32_t kDone = 0x40;
constexpr std::int32_t kFrame = 32;
}  // namespace surface_blocks

}  // namespace cpu_support

void velm_s21_surface_at(std::uint8_t* rdram, guest_context* ctx) {
    using namespace cpu_support;
    using namespace surface_blocks;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s21_surface_at);
    const Gpr sp = r.gpr(reg::sp);
    r.frame(kFrame);
    r.save(reg::ra, 28);
    r.let(12, to_double(r.single(12)));
    r.let(14, to_double(r.single(14)));
    const Single z = r.mtc1(r.gpr(reg::a2), 4);
    const Double z_d = r.let(6, to_double(z));
    r.call(s0::fn::velm_collision_query_height, velm_collision_query_height, CallFlag::dropped,
           [&] { r.sdc1(z_d, 16, sp); });
    const Gpr stand = r.lw(reg::t6, kStandAbove);
    const Gpr above = r.unreported_result(reg::t7, stand.u32() & 1u);  // andi
    // Both results share the high half of their address.
    static_assert(mips::high(kAbove + kResultSurface) == mips::high(kBelow + kResultSurface));
    const Gpr results = r.gpr(reg::v0);
    if (!r.branch(above.u32() == 0, kBelowBlock, [&] { r.lui(reg::v0, mips::high(kBelow + kResultSurface)); })) {
        r.jump(kDone, [&] { r.lw(reg::v0, mips::low(kAbove + kResultSurface), results); });
    } else {
        r.lw(reg::v0, mips::low(kBelow + kResultSurface), results);
    }
    r.at(kDone);
    r.reload(reg::ra, 28);
    r.ret([&] { r.release(kFrame); });
}

void velm_s21_cpu_throttle_course0(std::uint8_t* rdram, guest_context* ctx) {
    cpu_support::throttle_check(rdram, ctx, cpu_support::kCourseTargets[0]);
}
void velm_s21_cpu_throttle_course1(std::uint8_t* rdram, guest_context* ctx) {
    cpu_support::throttle_check(rdram, ctx, cpu_support::kCourseTargets[1]);
}
void velm_s21_cpu_throttle_course2(std::uint8_t* rdram, guest_context* ctx) {
    cpu_support::throttle_check(rdram, ctx, cpu_support::kCourseTargets[2]);
}
void velm_s21_cpu_throttle_course3(std::uint8_t* rdram, guest_context* ctx) {
    cpu_support::throttle_check(rdram, ctx, cpu_support::kCourseTargets[3]);
}

// Not reached from the update: plain code. An exponent up to 32767 multiplies that often; the
// game's 16-bit loop counter would never reach a larger one, so its power is taken by squaring,
// the same product in 32-bit arithmetic.
void velm_s21_int_power(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    std::uint32_t base = args.u32(0);
    std::int32_t exponent = args.s32(1);
    std::uint32_t power = 1;
    while (exponent > 0) {
        if ((exponent & 1) != 0) {
            power *= base;
        }
        base *= base;
        exponent >>= 1;
    }
    guest_return(ctx, power);
}
