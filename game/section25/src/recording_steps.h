#pragma once
// What the race's routines that its update reaches tell the native minigame recorder: each is
// written on the recording layer (game/minigame_recording.h) under the section's ROM address.

#include "game/minigame_recording.h"
#include "game/recorded_steps.h"
#include "game/section25/addresses.h"
#include "runtime/guest_context.h"

#include <cstdint>

namespace game::section25 {

namespace mips = formats::mips;
using game::recording::address_of;
using game::recording::CallFlag;
using game::recording::close_frame;
using game::recording::FloatWord;
using game::recording::Gpr;
using game::recording::open_frame;
using game::recording::RecordedRoutine;
using game::recording::reload_all;
using game::recording::SavedRegister;
using game::recording::SavedRegisters;
using game::recording::Single;
using game::recording::StoreTag;

inline RecordedRoutine recorded(std::uint8_t* rdram, guest_context* ctx, std::uint32_t routine) {
    return RecordedRoutine{rdram, ctx, kRomAddress, routine};
}

// The address of cell (c, r) of a record's grid as the game forms it: the column times 10 as
// (c << 2) + c, doubled, plus the row doubled, plus the record.
inline Gpr cell_address(RecordedRoutine& r, unsigned rd, unsigned scratch, const Gpr& record, const Gpr& column,
                        const Gpr& row) {
    const Gpr times4 = r.let(scratch, column << 2);
    const Gpr times5 = r.let(scratch, times4 + column);
    const Gpr times10 = r.let(scratch, times5 << 1);
    const Gpr row2 = r.let(rd, row << 1);
    const Gpr offset = r.let(rd, times10 + row2);
    return r.let(rd, record + offset);
}

}  // namespace game::section25
