#pragma once
// How section 28's recorded routines are written on the recording layer (game/minigame_recording.h):
// under the section's ROM address, with the blocks of a routine at their offsets.

#include "game/minigame_recording.h"
#include "game/recorded_steps.h"
#include "game/section00/resource_manager.h"
#include "game/section00/sound_interface.h"
#include "game/section28/addresses.h"
#include "runtime/guest_context.h"

#include <cstdint>

namespace game::section28 {

using game::recording::address_of;
using game::recording::block;
using game::recording::CallFlag;
using game::recording::float_constant;
using game::recording::Gpr;
using game::recording::pad_to;
using game::recording::RecordedRoutine;
using game::recording::sh_global;
using game::recording::Single;
using game::recording::StoreTag;
namespace mips = formats::mips;

inline RecordedRoutine recorded(std::uint8_t* rdram, guest_context* ctx, std::uint32_t routine) {
    return RecordedRoutine{rdram, ctx, kRomAddress, routine};
}

// Halfword loads of the section's variables, through lui rt, high.
inline Gpr lh_global(RecordedRoutine& r, unsigned rt, std::uint32_t address) { return r.lh(rt, address); }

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
