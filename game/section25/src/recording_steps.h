#pragma once
// What the race's routines that its update reaches tell the native minigame recorder: each is
// written on the recording layer (game/minigame_recording.h) under the section's ROM address.

#include "game/minigame_recording.h"
#include "game/section25/addresses.h"
#include "runtime/guest_context.h"

#include <cstdint>
#include <initializer_list>

namespace game::section25 {

namespace mips = formats::mips;
using game::recording::CallFlag;
using game::recording::FloatWord;
using game::recording::Gpr;
using game::recording::RecordedRoutine;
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

// The registers a routine keeps in its stack frame, each at its offset, in the order the routine
// saves and reloads them.
struct SavedRegister {
    unsigned number;
    std::int32_t offset;
};
using SavedRegisters = std::initializer_list<SavedRegister>;

// addiu sp, sp, -size, then the saves.
inline void open_frame(RecordedRoutine& r, std::int32_t size, SavedRegisters saved) {
    r.frame(size);
    for (const SavedRegister& s : saved) {
        r.save(s.number, s.offset);
    }
}
inline void reload_all(RecordedRoutine& r, SavedRegisters saved) {
    for (const SavedRegister& s : saved) {
        r.reload(s.number, s.offset);
    }
}
// The reloads, then jr ra with the frame's release in its delay slot.
inline void close_frame(RecordedRoutine& r, std::int32_t size, SavedRegisters saved) {
    reload_all(r, saved);
    r.ret([&] { r.release(size); });
}

}  // namespace game::section25
