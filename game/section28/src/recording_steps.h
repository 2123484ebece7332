#pragma once
// How section 28's recorded routines are written on the recording layer (game/minigame_recording.h):
// under the section's ROM address, with the blocks of a routine at their offsets.

#include "game/minigame_recording.h"
#include "game/section00/resource_manager.h"
#include "game/section00/sound_interface.h"
#include "game/section28/addresses.h"
#include "runtime/guest_context.h"

#include <bit>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace game::section28 {

using game::recording::block;
using game::recording::CallFlag;
using game::recording::Gpr;
using game::recording::RecordedRoutine;
using game::recording::Single;
using game::recording::StoreTag;
namespace mips = formats::mips;

inline RecordedRoutine recorded(std::uint8_t* rdram, guest_context* ctx, std::uint32_t routine) {
    return RecordedRoutine{rdram, ctx, kRomAddress, routine};
}

// A register's value after an address of the section's variables: lui rt, high; addiu rt, rt, low.
inline Gpr address_of(RecordedRoutine& r, unsigned rt, std::uint32_t address) {
    const Gpr high = r.lui(rt, mips::high(address));
    return r.let(rt, high + mips::low(address));
}

// Halfword loads and stores of the section's variables, through lui at (or rt), high.
inline Gpr lh_global(RecordedRoutine& r, unsigned rt, std::uint32_t address) { return r.lh(rt, address); }
inline void sh_global(RecordedRoutine& r, const Gpr& value, std::uint32_t address) {
    r.sh(value, mips::low(address), r.lui(reg::at, mips::high(address)));
}

// A float constant as the compiler builds one: its bits in at (lui, and ori where the low half is
// not 0), then mtc1 at, f<fs>.
inline Single float_constant(RecordedRoutine& r, unsigned fs, float value) {
    return r.mtc1(r.li(reg::at, std::bit_cast<std::int32_t>(value)), fs);
}

// Nops up to an instruction that the recorder knows by its address.
inline void pad_to(RecordedRoutine& r, std::uint32_t routine, std::uint32_t offset) {
    while (r.address() < routine + offset) {
        r.nop();
    }
    block(r, routine, offset);
}

using game::recording::jump_table;

// li a0, effect before it; jal velm_sound_play_effect; li a1, 1 in the delay slot; the call hook.
inline void play_effect(RecordedRoutine& r) {
    r.call(game::section00::fn::velm_sound_play_effect, velm_sound_play_effect, CallFlag::dropped,
           [&] { r.li(reg::a1, 1); });
}

// The player record of p (a register): rt := records + 48 p, as 16 p + 32 p.
inline Gpr player_state_at(RecordedRoutine& r, unsigned rt, const Gpr& player) {
    const Gpr sixteen = r.let(reg::t3, player << 4);
    const Gpr thirty_two = r.let(reg::t4, player << 5);
    const Gpr offset = r.let(reg::t3, sixteen + thirty_two);
    const Gpr high = r.lui(rt, mips::high(kPlayerStates));
    const Gpr sum = r.let(rt, high + offset);
    return r.let(rt, sum + mips::low(kPlayerStates));
}

// Object record i (a register): rt := records + 204 i, through the multiplier.
inline Gpr object_record_at(RecordedRoutine& r, unsigned rt, const Gpr& index) {
    namespace s0 = game::section00;
    const Gpr size = r.li(reg::at, static_cast<std::int32_t>(s0::objects::kRecordSize));
    const std::uint32_t product = index.u32() * size.u32();
    r.unreported([] {});  // multu, into lo
    const Gpr high = r.lui(reg::t6, mips::high(s0::objects::kArray));
    const Gpr offset = r.unreported_result(reg::t7, product);  // mflo
    const Gpr sum = r.let(rt, high + offset);
    return r.let(rt, sum + mips::low(s0::objects::kArray));
}

}  // namespace game::section28
