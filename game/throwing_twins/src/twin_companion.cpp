// The companion both twins run, recorded (game/minigame_recording.h): the figure's walk-in rule,
// and at the first frame of the results a loser's depth scale times the section's factor.
#include "game/throwing_twins/twin_companion.h"

#include "game/throwing_twins/twin_steps.h"

namespace s0 = game::section00;

namespace game::twin_throwing {

void companion_update(std::uint8_t* rdram, guest_context* ctx, const CompanionLayout& layout) {
    constexpr std::uint32_t kNotWalk = 0x78;
    const std::uint32_t skew = layout.player_size == 16 ? 0 : 0x10;
    const std::uint32_t move = 0xCC + skew;
    const std::uint32_t back = layout.site + 4;
    const std::uint32_t routine = layout.routine;
    RecordedRoutine r{rdram, ctx, layout.rom, routine};
    const Gpr zero = r.gpr(reg::zero);
    const Gpr raised = r.let(reg::t6, r.gpr(reg::a0) << 16);
    const Gpr player = r.let(reg::t6, raised >> 16);
    const Gpr size = r.li(reg::t7, kRecordSize);
    const std::uint32_t product = player.u32() * size.u32();
    r.unreported([] {});                                       // mult t6, t7
    const Gpr offset = r.unreported_result(reg::t8, product);  // mflo
    const Gpr high = r.lui(reg::a1, mips::high(s0::objects::record(layout.first_record)));
    const Gpr at = r.let(reg::a1, high + offset);
    const Gpr companion = r.let(reg::a1, at + mips::low(s0::objects::record(layout.first_record)));
    const Gpr in_use = r.lw(reg::t9, kObjectState, companion);
    const Single step = r.single(2);
    if (r.branch(in_use.u32() == 0, back, [&] { r.mtc1(zero, 2); })) {
        r.ret();
        return;
    }
    [&] {
        const Gpr phase = r.lw(reg::t0, layout.phase);
        if (!r.branch(phase.u32() != 0, kNotWalk)) {
            // The walk-in: 20 a frame, 5 from counter 60 on, while beyond the stop depth.
            const Single z = r.lwc1(4, 0x08, companion);
            const Single stop = float_constant(r, 6, layout.depth);
            const bool beyond = stop.value() < z.value();
            r.unreported([] {});  // c.lt.s $f6, $f4
            if (r.branch(!beyond, move)) {
                return;
            }
            const Gpr counter = r.lh(reg::t1, layout.counter);
            const Gpr slow = r.unreported_result(reg::t2, counter.s32() < 61 ? 1 : 0);  // slti t2, t1, 61
            const Gpr slow_bits = r.li(reg::at, std::bit_cast<std::int32_t>(-5.0f));
            if (r.branch(slow.u32() != 0, move, [&] { r.mtc1(slow_bits, 2); })) {
                return;
            }
            const Gpr fast_bits = r.li(reg::at, std::bit_cast<std::int32_t>(-20.0f));
            r.jump(move, [&] { r.mtc1(fast_bits, 2); });
            return;
        }
        // The results' first frame: a loser's companion stretched in depth.
        block(r, routine, kNotWalk);
        const Gpr results = r.li(reg::t3, 4);
        if (r.branch(phase.u32() != results.u32(), move)) {
            return;
        }
        const Gpr counter = r.lh(reg::t4, layout.counter);
        const Gpr first = r.li(reg::t5, 80);
        if (r.branch(counter.u32() != first.u32(), move)) {
            return;
        }
        Gpr record_offset = r.let(reg::t7, player << 4);
        if (layout.player_size != 16) {
            const Gpr eight = r.let(reg::t8, player << 3);
            record_offset = record_offset + eight;
            const Gpr four = r.let(reg::t8, player << 2);
            record_offset = record_offset + four;
        }
        const Gpr players_high = r.lui(reg::t8, mips::high(layout.players));
        const Gpr record_at = r.let(reg::t8, players_high + record_offset);
        const Gpr rank = r.lh(reg::t8, mips::low(layout.players) + layout.rank, record_at);
        if (r.branch(rank.u32() == 0, move)) {
            return;
        }
        const Single scale = r.lwc1(8, 0x20, companion);
        const recording::Double wide = r.let(10, recording::to_double(scale));
        const recording::Double factor = r.ldc1(16, layout.stretch);
        const recording::Double stretched = r.let(18, wide * factor);
        r.swc1(r.let(4, recording::to_single(stretched)), 0x20, companion);
    }();
    block(r, routine, move);
    const Single z = r.lwc1(6, 0x08, companion);
    const Single moved_to = r.let(0, z + step);
    pad_to(r, routine, layout.site);
    r.swc1(moved_to, 0x08, companion, StoreTag{1, 0});
    block(r, routine, back);
    r.ret();
}

}  // namespace game::twin_throwing
