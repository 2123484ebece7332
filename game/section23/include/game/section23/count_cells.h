#pragma once
// The digit cells of the minigames' counts, which sections 23 and 24 share: the UPDATE process
// splits a number into a work copy of its cells and copies that to the cells the DRAW process
// draws from, each cell one digit image of the framework's strips.

#include "game/minigame_recording.h"
#include "game/section00/render_state.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"

#include <cstdint>

namespace game::section23::count_cells {

using game::recording::CallFlag;
using game::recording::Gpr;
using game::recording::RecordedRoutine;

inline constexpr std::uint32_t cell(std::uint32_t cells, std::uint32_t i) { return cells + 2 * i; }

// div, mflo: the quotient, truncated towards zero; unreported, as the recorder follows no division.
inline Gpr quotient(RecordedRoutine& r, unsigned rd, const Gpr& dividend, std::int32_t divisor) {
    return r.unreported_result(rd, static_cast<std::uint32_t>(guest_quotient(dividend.s32(), divisor)));
}
// mult, mflo, subu: what is left of `value` after `count` times `unit`; unreported too.
inline Gpr remainder(RecordedRoutine& r, unsigned rd, const Gpr& value, const Gpr& count, std::int32_t unit) {
    return r.unreported_result(rd, value.u32() - count.u32() * static_cast<std::uint32_t>(unit));
}

inline void store_cell(RecordedRoutine& r, const Gpr& value, std::uint32_t cells, std::uint32_t i) {
    namespace mips = formats::mips;
    r.sh(value, mips::low(cell(cells, i)), r.lui(reg::at, mips::high(cell(cells, i))));
}

// Tens and units of the number in a0 into the two work cells.
inline void split_tens_and_units(RecordedRoutine& r, std::uint32_t cells) {
    const Gpr number = r.gpr(reg::a0);
    const Gpr tens = quotient(r, reg::t6, number, 10);
    store_cell(r, tens, cells, 0);
    store_cell(r, remainder(r, reg::t7, number, tens, 10), cells, 1);
    r.ret();
}

// The display step: split the source (a0 given by `load_source`), then copy the work cells to the
// drawn cells.
template <typename LoadSource>
void display_step(RecordedRoutine& r, std::uint32_t split, guest_func split_function, LoadSource&& load_source,
                  std::uint32_t work, std::uint32_t drawn, std::uint32_t count) {
    namespace mips = formats::mips;
    r.frame(24);
    r.save(reg::ra, 20);
    load_source();
    r.call(split, split_function, CallFlag::kept);
    const Gpr base = r.lui(reg::t6, mips::high(work));
    for (std::uint32_t i = 0; i < count; ++i) {
        const Gpr value = r.lh(reg::t7, mips::low(cell(work, i)), base);
        r.sh(value, mips::low(cell(drawn, i)), base);
    }
    r.reload(reg::ra, 20);
    r.ret([&] { r.release(24); });
}

// The drawn cells from (x, y) on, `step` apart, each by the strip's draw routine at scale 1.
inline void draw_cells(std::uint8_t* rdram, guest_context* ctx, std::uint32_t drawn, std::uint32_t count, float x,
                       float step, float y, std::uint32_t draw) {
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.call(velm_dl_set_shade_mode);
    for (std::uint32_t i = 0; i < count; ++i) {
        GuestCall{rdram, ctx}
            .f12(x + step * static_cast<float>(i))
            .f14(y)
            .arg_float_bits(1.0f)
            .arg_float_bits(1.0f)
            .arg(static_cast<std::int32_t>(mem.s16(cell(drawn, i))))
            .call_at(draw);
    }
}

}  // namespace game::section23::count_cells
