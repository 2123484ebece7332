// The panel lookup both twins run, recorded (game/minigame_recording.h): a point lies on a panel
// when it is within 25 below and 24 above its centre on both axes, the upper bound formed as
// (centre + 25) - 1 in single precision.
#include "game/throwing_twins/twin_board.h"

#include "game/throwing_twins/twin_steps.h"

namespace game::twin_throwing {

namespace twin_board_steps {

constexpr float kHalfCell = 25.0f;
constexpr float kCellGap = 1.0f;

}  // namespace twin_board_steps

using namespace twin_board_steps;

void panel_at(std::uint8_t* rdram, guest_context* ctx, const BoardLayout& layout) {
    const std::uint32_t routine = layout.routine;
    const std::uint32_t loop = layout.per_player ? 0x40 : 0x28;
    const std::uint32_t next = loop + 0x58;
    RecordedRoutine r{rdram, ctx, layout.rom, routine};
    if (layout.per_player) {
        const Gpr raised = r.let(reg::t6, r.gpr(reg::a0) << 16);
        r.let(reg::t6, raised >> 16);
    }
    const Single x = r.mtc1(r.gpr(reg::a1), 4);
    const Single y = r.mtc1(r.gpr(reg::a2), 6);
    Gpr panel = r.gpr(reg::t9);
    if (layout.per_player) {
        const Gpr block_size = r.li(reg::t7, layout.panel_size * layout.count);
        const std::uint32_t block_offset = r.gpr(reg::t6).u32() * block_size.u32();
        r.unreported([] {});                                            // mult t6, t7
        const Gpr offset = r.unreported_result(reg::t8, block_offset);  // mflo
        const Gpr high = r.lui(reg::t9, mips::high(layout.panels));
        const Gpr at = r.let(reg::t9, high + offset);
        r.let(reg::t9, at + mips::low(layout.panels));
    } else {
        address_of(r, reg::t9, layout.panels);
    }
    Gpr index = r.let(reg::v0, moved(r.gpr(reg::zero)));
    const Single half = float_constant(r, 8, kHalfCell);
    const Single gap = float_constant(r, 10, kCellGap);
    const Gpr count = r.li(reg::t0, layout.count);
    for (std::int32_t i = 0; i < layout.count; ++i) {
        block(r, routine, loop);
        // Each axis: centre - 25 <= v, then v <= (centre + 25) - 1.
        const auto inside = [&](std::int32_t field, const Single& v) {
            const Single centre = r.lwc1(16, field, panel);
            const Single low = r.let(18, centre - half);
            const bool above_low = low.value() <= v.value();
            r.unreported([] {});  // c.le.s
            if (r.branch(!above_low, next)) {
                return false;
            }
            Single high = r.let(2, centre + half);
            high = high - gap;
            const bool below_high = v.value() <= high.value();
            r.unreported([] {});  // c.le.s
            return !r.branch(!below_high, next);
        };
        if (inside(0, x) && inside(4, y)) {
            r.ret();
            return;
        }
        block(r, routine, next);
        index = index + 1;
        if (!r.branch(index.u32() != count.u32(), loop, [&] { panel = panel + layout.panel_size; })) {
            break;
        }
    }
    r.ret([&] { r.let(reg::v0, moved(r.gpr(reg::zero))); });
}

}  // namespace game::twin_throwing
