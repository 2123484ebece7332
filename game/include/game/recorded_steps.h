#pragma once
// The small steps every minigame's recorded routines are written with, on the recording layer
// (game/minigame_recording.h): the padding up to a known instruction, an address or a float
// constant built as the compiler builds one, a halfword global's store, and the stack frame with
// its saved registers. A section adds only the steps its own code has.

#include "game/minigame_recording.h"

#include <bit>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>

namespace game::recording {

// Nops up to an instruction the recorder knows by its address; a stream that already runs past
// it is a layout fault.
inline void pad_to(RecordedRoutine& r, std::uint32_t routine, std::uint32_t offset) {
    while (r.address() < routine + offset) {
        r.nop();
    }
    block(r, routine, offset);
}

// A register holding the address of a variable or table: lui rt, high; addiu rt, rt, low.
inline Gpr address_of(RecordedRoutine& r, unsigned rt, std::uint32_t address) {
    const Gpr high = r.lui(rt, mips::high(address));
    return r.let(rt, high + mips::low(address));
}

// A halfword global stored through at: lui at, high; sh value, low(at).
inline void sh_global(RecordedRoutine& r, const Gpr& value, std::uint32_t global) {
    r.sh(value, mips::low(global), r.lui(reg::at, mips::high(global)));
}

// A float constant as the compiler builds one: its bits into at (lui, and ori where the low half
// is not zero), then mtc1 at, f<fs>; so no reported word just before may write at. The register
// comes first, as in every step of the layer; the value must be a float and the register an
// integer, so that a call with the two swapped does not compile into a constant of the wrong
// register holding the register's number.
template <std::integral Register, std::same_as<float> Value>
Single float_constant(RecordedRoutine& r, Register fs, Value value) {
    return r.mtc1(r.li(reg::at, std::bit_cast<std::int32_t>(value)), static_cast<unsigned>(fs));
}

// A routine's stack frame and the registers it keeps there, each at its offset, in the order the
// routine saves and reloads them.
struct SavedRegister {
    unsigned number;
    std::int32_t offset;
};
using SavedRegisters = std::initializer_list<SavedRegister>;

// addiu sp, sp, -size, then the saves.
inline void open_frame(RecordedRoutine& r, std::int32_t size, std::span<const SavedRegister> saved) {
    r.frame(size);
    for (const SavedRegister& s : saved) {
        r.save(s.number, s.offset);
    }
}
inline void reload_all(RecordedRoutine& r, std::span<const SavedRegister> saved) {
    for (const SavedRegister& s : saved) {
        r.reload(s.number, s.offset);
    }
}
// The reloads, then jr ra with the frame's release in its delay slot.
inline void close_frame(RecordedRoutine& r, std::int32_t size, std::span<const SavedRegister> saved) {
    reload_all(r, saved);
    r.ret([&] { r.release(size); });
}

}  // namespace game::recording
