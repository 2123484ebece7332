#pragma once
// Steps the race's driving routines share on the recording layer: the player's record from n, the
// stick as a double, float literals and the listed store sites at their own addresses.

#include "game/section00/addresses.h"
#include "game/section00/controller_tables.h"
#include "game/section00/resource_manager.h"
#include "game/section21/addresses.h"
#include "race_steps.h"

#include <bit>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace game::section21 {

using game::recording::FloatWord;

// dest = `records` + 168 n from n in `n`: ((4n + n) 4 + n) 8 through `scratch`, then `base_reg`
// the base (velm_s21_players for n = 0..3, the base of numbers for k = 1..4).
inline Gpr player_record_of(RecordedRoutine& r, unsigned dest, const Gpr& n, std::uint32_t records = kPlayers,
                            unsigned scratch = reg::t6, unsigned base_reg = reg::t7) {
    Gpr scaled = r.let(scratch, n << 2);
    scaled = scaled + n;
    scaled = scaled << 2;
    scaled = scaled + n;
    scaled = scaled << 3;
    const Gpr base = address_of(r, base_reg, records);
    return r.let(dest, scaled + base);
}

// dest = the body of player n (object slot n + 1) from n in `n`: 204n as the shifts of 128, 64, 8
// and 4 through t7 and t8, then the first body.
inline Gpr body_of_player(RecordedRoutine& r, unsigned dest, const Gpr& n) {
    const Gpr times128 = r.let(reg::t7, n << 7);
    const Gpr times64 = r.let(reg::t8, n << 6);
    Gpr scaled = r.let(dest, times128 + times64);
    r.let(reg::t8, n << 3);
    scaled = scaled + r.gpr(reg::t8);
    r.let(reg::t8, n << 2);
    scaled = scaled + r.gpr(reg::t8);
    const Gpr first_body = address_of(r, reg::t7, game::section00::objects::record(1));
    return r.let(dest, scaled + first_body);
}

// lui (and ori) of the float's bits into `via`, then mtc1 into `f`.
inline Single float_literal(RecordedRoutine& r, unsigned f, float value, unsigned via = reg::at) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    r.lui(via, bits & 0xFFFF0000u);
    if ((bits & 0xFFFFu) != 0) {
        r.unreported_result(via, bits);  // ori
    }
    return r.mtc1(r.gpr(via), f);
}

// The next instruction is the listed site at `address`: the stream moves on to it, never back.
inline void store_site(RecordedRoutine& r, std::uint32_t routine, std::uint32_t address) {
    if (address < r.address()) {
        throw std::logic_error("A listed store site lies behind the code that leads to it");
    }
    r.at(address - routine);
}

// The code before the block at `block` of `routine` runs straight into it.
inline void falls_into(RecordedRoutine& r, std::uint32_t routine, std::uint32_t block) {
    if (r.address() != routine + block) {
        throw std::logic_error("The block at +" + std::to_string(block) + " of the routine at " +
                               std::to_string(routine) + " is reached from +" + std::to_string(r.address() - routine));
    }
}

// -sx as a double from the stick value in `stick`: mtc1, cvt.d.w, neg.d.
inline Double negated_stick(RecordedRoutine& r, const Gpr& stick) {
    const FloatWord word = r.mtc1_word(stick, 4);
    const Double value = r.let(6, to_double(word));
    return r.let(8, -value);
}

// The pad tables' entry of player n: the base's high half plus 2n (held buttons) or n (stick).
inline Gpr held_buttons(RecordedRoutine& r, unsigned rt, unsigned scratch, const Gpr& n) {
    Gpr entry = r.lui(rt, mips::high(game::section00::kPadHeld));
    const Gpr offset = r.let(scratch, n << 1);
    entry = entry + offset;
    return r.lhu(rt, mips::low(game::section00::kPadHeld), entry);
}

}  // namespace game::section21
