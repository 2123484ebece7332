// The computer players' direction choice both twins run, recorded (game/minigame_recording.h).
// The division and the absolute values go through the multiplier and the logic unit, which the
// recorder does not follow.
#include "game/throwing_twins/twin_computer.h"

#include "game/throwing_twins/twin_steps.h"
#include "runtime/guest_arith.h"

namespace game::twin_throwing {

void cpu_direction(std::uint8_t* rdram, guest_context* ctx, const DirectionLayout& layout) {
    constexpr std::uint32_t kApart = 0x20;
    constexpr std::uint32_t kLeft = 0x74;
    constexpr std::uint32_t kRows = 0x7C;
    constexpr std::uint32_t kUp = 0x8C;
    const std::uint32_t routine = layout.routine;
    RecordedRoutine r{rdram, ctx, layout.rom, routine};
    const Gpr raised_t = r.let(reg::t6, r.gpr(reg::a0) << 16);
    const Gpr target = r.let(reg::t6, raised_t >> 16);
    const Gpr raised_k = r.let(reg::t7, r.gpr(reg::a1) << 16);
    const Gpr current = r.let(reg::t7, raised_k >> 16);
    const Gpr columns = r.gpr(reg::t8);
    if (!r.branch(target.u32() != current.u32(), kApart, [&] { r.li(reg::t8, layout.columns); })) {
        r.ret([&] { r.li(reg::v0, 4); });
        return;
    }
    const std::int32_t w = columns.s32();
    const std::int32_t k = current.s32();
    const std::int32_t t = target.s32();
    r.unreported([] {});  // div zero, t7, t8
    const Gpr k_column = r.unreported_result(reg::t9, static_cast<std::uint32_t>(guest_remainder(k, w)));  // mfhi
    const Gpr k_row = r.unreported_result(reg::t0, static_cast<std::uint32_t>(guest_quotient(k, w)));      // mflo
    r.unreported([] {});  // div zero, t6, t8
    const Gpr t_column = r.unreported_result(reg::t1, static_cast<std::uint32_t>(guest_remainder(t, w)));  // mfhi
    const Gpr t_row = r.unreported_result(reg::t2, static_cast<std::uint32_t>(guest_quotient(t, w)));      // mflo
    const Gpr dc = r.unreported_result(reg::t3, k_column.u32() - t_column.u32());                          // subu
    const Gpr dr = r.unreported_result(reg::t4, k_row.u32() - t_row.u32());                                // subu
    // |v| as (v ^ s) - s with s the sign, spread by sra.
    const auto magnitude = [&](const Gpr& v, unsigned rd) {
        const Gpr sign = r.let(reg::at, v >> 31);
        const Gpr flipped = r.unreported_result(rd, v.u32() ^ sign.u32());  // xor
        return r.unreported_result(rd, flipped.u32() - sign.u32());         // subu
    };
    const Gpr across = magnitude(dc, reg::t5);
    const Gpr along = magnitude(dr, reg::t6);
    const Gpr rows_farther = r.unreported_result(reg::t7, across.s32() < along.s32() ? 1 : 0);  // slt
    if (!r.branch(rows_farther.u32() != 0, kRows)) {
        if (!r.branch(dc.s32() <= 0, kLeft, [&] { r.li(reg::v0, 2); })) {
            r.ret();
        } else {
            r.ret([&] { r.li(reg::v0, 3); });
        }
        return;
    }
    if (!r.branch(dr.s32() <= 0, kUp, [&] { r.li(reg::v0, 1); })) {
        r.ret();
    } else {
        r.ret([&] { r.let(reg::v0, moved(r.gpr(reg::zero))); });
    }
}

}  // namespace game::twin_throwing
