#pragma once
// The walk over the course's box table that the actor's move and the shots share: the record of
// an index, its four bounds into f4, f6, f8 and f10, and the test for the end record (all four
// bounds 0.0, against the zero in f12).

#include "game/section00/damaged_data.h"
#include "game/section24/actor_movement.h"
#include "recorded.h"

#include <cstdint>

namespace game::section24 {

// The table lies in the section's loaded data; a table a mod left without its end record would
// walk on past it, so the walk ends through the fatal path naming the routine instead.
// The record of index i: table + 20 × i, as (i × 4 + i) × 4, in a2.
inline Gpr box_record(RecordedRoutine& r, const Gpr& index, const char* routine_name) {
    namespace mips = formats::mips;
    constexpr std::uint32_t kImageEnd = kRamAddress + kSize;
    const Gpr times4 = r.let(reg::t6, index << 2);
    const Gpr times5 = r.let(reg::t6, times4 + index);
    const Gpr offset = r.let(reg::t6, times5 << 2);
    const Gpr table = r.let(reg::t7, r.lui(reg::t7, mips::high(kBoxTable)) + mips::low(kBoxTable));
    const Gpr record = r.let(reg::a2, offset + table);
    if (record.u32() < kBoxTable || record.u32() + velm_s24_box::kSize > kImageEnd) {
        game::section00::damaged_data_fatal("%s: the box table at 0x%08X has no end record", routine_name, kBoxTable);
    }
    return record;
}

// The bounds' loads and the end test: three bne to `body` as soon as a bound is not 0.0, the last
// beq to `end`. Returns whether the table ends here; else the stream goes on at `body`.
inline bool box_table_ends(RecordedRoutine& r, const Gpr& record, const Single& zero, std::uint32_t body,
                           std::uint32_t end) {
    const float bounds[] = {r.lwc1(4, 0, record).value(), r.lwc1(6, 4, record).value(), r.lwc1(8, 8, record).value(),
                            r.lwc1(10, 12, record).value()};
    for (std::size_t i = 0; i < 4; ++i) {
        r.nop();  // c.eq.s f<bound>, f12
        const bool is_zero = bounds[i] == zero.value();
        if (i < 3) {
            if (r.branch(!is_zero, body)) {
                return false;
            }
        } else if (r.branch(is_zero, end)) {
            return true;
        }
    }
    r.at(body);
    return false;
}

}  // namespace game::section24
